#include "files/reglagesfichier.h"

#include <map>

namespace {

std::map<QString, TsectionReglages> &registre()
{
    static std::map<QString, TsectionReglages> r;
    return r;
}

} // namespace

void InstalleSectionReglages(QStringView cle, TsectionReglages section)
{
    if (!section.ecrit && !section.lit && !section.ecritXML && !section.litXML)
        registre().erase(cle.toString());
    else
        registre()[cle.toString()] = std::move(section);
}

const TsectionReglages *SectionReglages(QStringView cle)
{
    const auto it = registre().find(cle.toString());
    return it == registre().end() ? nullptr : &it->second;
}
