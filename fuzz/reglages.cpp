// Fuzz target of the native and XML readers with every settings section's owner present:
// the program's main window made after the views and modelling installed their services,
// so that the variables graph, the Fourier window, the statistics options and the
// parameters graph read (and write) their sections. An input that begins with '<' is read
// as XML, any other as a native file; a document that was read goes through the round trip
// once it has been written and read once (see VerifieAllerRetour). Before each document the
// main window closes the one open and the preferences are read again, as the program does
// when it opens a file; after each, the preferences are written as at the end of the program,
// with what the document's sections set in them.
#include "app/demarrage.h"
#include "app/mesMain.h"
#include "app/options.h"
#include "modelling/modelisation.h"
#include "views/vues.h"

#include "cibles.h"
#include "essai.h"

#include <cctype>

namespace {

// The program as main() starts it, once.
void demarre()
{
    static const bool fait = [] {
        Demarrage();
        InstalleVues();
        InstalleModelisation();
        new TFMesurielMain; // kept for the run: it owns the graphs whose sections are read
        return true;
    }();
    (void)fait;
}

// Between two documents: the open one closed as the main window closes it (the graphs drop
// its annotations), then the preferences read again.
void fermeDocument()
{
    FMesurielMain->FermeDocument();
    TOptionsDlg::LitConfig();
}

bool estXML(const uint8_t *donnees, size_t taille)
{
    for (size_t i = 0; i < taille; ++i)
        if (!std::isspace(donnees[i]))
            return donnees[i] == '<' || (donnees[i] == 0xEF && i + 3 < taille && donnees[i + 3] == '<');
    return false;
}

} // namespace

int EssaiReglages(const uint8_t *donnees, size_t taille)
{
    demarre();
    struct Fermeture
    {
        Fermeture() { AvantDocumentEssai = fermeDocument; }
        ~Fermeture() { AvantDocumentEssai = nullptr; }
    } fermeture;
    // Every input starts from the default preferences.
    static const QString ini = FichierEssai("reglages.ini");
    NomFichierIni = ini;
    QFile::remove(ini);
    const bool xml = estXML(donnees, taille);
    static const QString win = FichierEssai("mw3"), sortieWin = FichierEssai("sortie.mw3");
    static const QString mxml = FichierEssai("mxml"), sortieXML = FichierEssai("sortie.mxml");
    const QString &nom = xml ? mxml : win;
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (xml) {
        if (Lecture([&] { return LitXMLEssai(nom); }))
            VerifieAllerRetour(sortieXML, EcritXMLEssai, LitXMLEssai, true);
    } else if (Lecture([&] { return LitWinEssai(nom); })) {
        VerifieAllerRetour(sortieWin, EcritWinEssai, LitWinEssai, true);
    }
    // The end of the program: what the last document set goes to the preferences.
    try {
        Exige(TOptionsDlg::EcritConfig() && TOptionsDlg::EcritConfigFin(), "préférences non écrites");
    } catch (...) {
        Exige(false, "une exception sort des préférences");
    }
    return 0;
}

CIBLE_FUZZ(EssaiReglages)
