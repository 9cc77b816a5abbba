#pragma once
// The settings sections of the document files belong to the windows that own the settings
// (variables graph, Fourier window, statistics options, parameters graph). Each owner
// installs, under the keyword of its section, what writes and reads its "&" sub-sections
// of the native file and its element of the XML variant; the document writers and readers
// call them and pass over the sections of an owner that is absent.
#include <QString>
#include <QStringView>

#include <functional>

class QDomElement;

struct TsectionReglages
{
    // The owner exists: its section is written. Empty: always.
    std::function<bool()> existe{};
    // Appends the owner's "&" sub-sections to LignesWin, right after the £0 tag line.
    std::function<void()> ecrit{};
    // Reads them: on entry LigneWin is the first line after the tag line; returns with the
    // first line that does not begin with '&' as LigneWin. Creates the owner when needed.
    std::function<void()> lit{};
    // The same settings as children of the owner's element of the XML variant.
    std::function<void(QDomElement &)> ecritXML{};
    std::function<void(const QDomElement &)> litXML{};
    // A quantity read took another name (a name the formulas keep for themselves): the
    // names the owner's settings hold follow it.
    std::function<void(const QString &ancien, const QString &nouveau)> renomme{};
};

// Keywords of the settings sections, in the order the writer writes them.
inline constexpr QStringView CleFourier = u"FOURIER";
inline constexpr QStringView CleGrapheVar = u"GRAPHE VAR";
inline constexpr QStringView CleStatistique = u"STATISTIQUE";
// The parameters graph has settings in the XML variant only.
inline constexpr QStringView CleGrapheParam = u"GrapheParam";

// Installs (or replaces) the handler of a section and returns the one it replaces (empty
// when none); a handler whose functions are all empty removes it.
TsectionReglages InstalleSectionReglages(QStringView cle, TsectionReglages section);
// The handler installed under cle, or nullptr.
const TsectionReglages *SectionReglages(QStringView cle);
// Every installed owner's settings that name the quantity ancien name nouveau instead.
void RenommeDansReglages(const QString &ancien, const QString &nouveau);

// Installs a handler for its lifetime, then puts back the one it replaced.
class TgardeSectionReglages
{
public:
    TgardeSectionReglages(QStringView cle, TsectionReglages section)
        : cle_(cle.toString()), precedent_(InstalleSectionReglages(cle, std::move(section)))
    {
    }
    ~TgardeSectionReglages() { InstalleSectionReglages(cle_, std::move(precedent_)); }
    TgardeSectionReglages(const TgardeSectionReglages &) = delete;
    TgardeSectionReglages &operator=(const TgardeSectionReglages &) = delete;

private:
    QString cle_;
    TsectionReglages precedent_;
};
