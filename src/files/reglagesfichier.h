#pragma once
// The settings sections of the native file belong to the windows that own the settings
// (variables graph, Fourier window, statistics options). Each owner installs, under the
// keyword of its section tag, what writes and reads its "&" sub-sections; the document
// writer and reader call them and pass over the sections of an owner that is absent.
#include <QString>
#include <QStringView>

#include <functional>

struct TsectionReglages
{
    // The owner exists: its section is written. Empty: always.
    std::function<bool()> existe;
    // Appends the owner's "&" sub-sections to LignesWin, right after the £0 tag line.
    std::function<void()> ecrit;
    // Reads them: on entry LigneWin is the first line after the tag line; returns with the
    // first line that does not begin with '&' as LigneWin. Creates the owner when needed.
    std::function<void()> lit;
};

// Keywords of the settings sections, in the order the writer writes them.
inline constexpr QStringView CleFourier = u"FOURIER";
inline constexpr QStringView CleGrapheVar = u"GRAPHE VAR";
inline constexpr QStringView CleStatistique = u"STATISTIQUE";

// Installs (or replaces) the handler of a section and returns the one it replaces (empty
// when none); an empty `ecrit` and `lit` removes it.
TsectionReglages InstalleSectionReglages(QStringView cle, TsectionReglages section);
// The handler installed under cle, or nullptr.
const TsectionReglages *SectionReglages(QStringView cle);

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
