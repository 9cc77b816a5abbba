// Fuzz target of the preferences file: any bytes read as the preferences (the program's
// options and the acquisition windows' sections), then written; reading and writing what
// was written again gives the same bytes.
#include "acquisition/reglagesAcquisition.h"
#include "app/options.h"
#include "app/reglagesProgramme.h"
#include "document/reglagesAjustement.h"
#include "graph/graphkerDefs.h"
#include "numerics/fichierIni.h"
#include "numerics/reglagesCalcul.h"

#include "cibles.h"
#include "essai.h"

namespace {

void lit()
{
    TOptionsDlg::LitConfig();
    const TfichierIni ini(NomFichierIni);
    TreglagesAcquisition &a = ReglagesAcquisition;
    a.Arduino.Lit(ini);
    a.Video.Lit(ini);
    a.Bitmap.Lit(ini);
    a.Optique.Lit(ini);
    a.OscilloArduino.Lit(ini);
}

void ecrit()
{
    Exige(TOptionsDlg::EcritConfig() && TOptionsDlg::EcritConfigFin(), "préférences non écrites");
    TfichierIni ini(NomFichierIni);
    const TreglagesAcquisition &a = ReglagesAcquisition;
    a.Arduino.Ecrit(ini);
    a.Video.Ecrit(ini);
    a.Bitmap.Ecrit(ini);
    a.Optique.Ecrit(ini);
    a.OscilloArduino.Ecrit(ini);
    Exige(ini.Enregistre(), "préférences non écrites");
}

} // namespace

int EssaiFichierIni(const uint8_t *donnees, size_t taille)
{
    // Every input starts from the defaults: a key the file lacks keeps the value it had.
    static const TreglagesGraphe graphe = ReglagesGraphe;
    static const TreglagesCalcul calcul = ReglagesCalcul;
    static const TreglagesAjustement ajustement = ReglagesAjustement;
    static const TreglagesFichiers fichiers = ReglagesFichiers;
    static const TreglagesProgramme programme = ReglagesProgramme;
    static const QString nom = FichierEssai("ini");
    ReglagesGraphe = graphe;
    ReglagesCalcul = calcul;
    ReglagesAjustement = ajustement;
    ReglagesFichiers = fichiers;
    ReglagesProgramme = programme;
    ReglagesAcquisition = {};
    NomFichierIni = nom;
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    try {
        lit();
        ecrit();
        const QByteArray premier = ContenuEssai(nom);
        lit();
        ecrit();
        Exige(ContenuEssai(nom) == premier, "préférences lues et écrites deux fois : octets différents");
    } catch (...) {
        Exige(false, "une exception sort des préférences");
    }
    return 0;
}

CIBLE_FUZZ(EssaiFichierIni)
