// Unit texts for display: a unit for a power of ten, powers of ten, prefixes and the
// LaTeX (siunitx) forms.
#include "numerics/uniteker.h"

namespace {


} // namespace

QString ExposantVersLatex(const QString &s)
{
    QString r;
    bool groupe = false;
    auto ouvre = [&] {
        if (!groupe)
            r += QStringLiteral("^{");
        groupe = true;
    };
    for (QChar c : s) {
        if (const qsizetype k = ChiffreExposant.indexOf(c); k >= 0) {
            ouvre();
            r += QChar(char16_t(u'0' + k));
        } else if (c == PlusExposant || c == MoinsExposant) {
            ouvre();
            if (c == MoinsExposant)
                r += u'-';
        } else {
            if (groupe)
                r += u'}';
            groupe = false;
            r += c;
        }
    }
    if (groupe)
        r += u'}';
    return r;
}
