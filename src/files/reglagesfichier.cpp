/*
 * A registry of settings sections keyed by name, each holding optional callbacks for writing,
 * reading, XML and renaming. Installing a section replaces any section already under that key; a
 * section with no callback removes the key.
 */
#include "files/reglagesfichier.h"

#include <map>

namespace {

std::map<QString, TsectionReglages> &registre()
{
    static std::map<QString, TsectionReglages> r;
    return r;
}

} // namespace

TsectionReglages InstalleSectionReglages(QStringView cle, TsectionReglages section)
{
    TsectionReglages ancien;
    const auto it = registre().find(cle.toString());
    if (it != registre().end()) {
        ancien = std::move(it->second);
        registre().erase(it);
    }
    // An empty section is not stored, so installing one only removes the key and returns what was
    // there.
    if (section.ecrit || section.lit || section.ecritXML || section.litXML || section.renomme)
        registre().emplace(cle.toString(), std::move(section));
    return ancien;
}

const TsectionReglages *SectionReglages(QStringView cle)
{
    const auto it = registre().find(cle.toString());
    return it == registre().end() ? nullptr : &it->second;
}

void RenommeDansReglages(const QString &ancien, const QString &nouveau)
{
    // The sections are called in the map's key order, and only those that have a renomme callback.
    for (const auto &[cle, section] : registre())
        if (section.renomme)
            section.renomme(ancien, nouveau);
}
