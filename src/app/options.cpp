/*
 * Reads and writes the general keys of the preferences file and runs the preferences dialog.
 * LitConfig fills the global settings objects from the file, taking each integer only within the
 * range the program can use. EcritConfig writes the keys the dialog edits at OK, and
 * EcritConfigFin, called from the destructor, writes the colours, styles, graph and Fourier keys
 * at the end. Both writers load the file again first, so keys they do not touch stay as they were.
 * Each shown key is written by one writer or both and read back by LitConfig, so what one writes
 * the other must be able to take back.
 */
#include "app/options.h"

#include "app/optionCouleur.h"
#include "app/reglagesProgramme.h"
#include "document/reglagesAjustement.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/mesfile.h"
#include "graph/graphkerDefs.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/fft.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierIni.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "numerics/reglagesCalcul.h"
#include "platform/fiche.h"

#include <QDir>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The last pen style the dialog and the pages offer (the crosshair's line list).
constexpr int dernierTrait = int(TStrokeDash::DashDotDot);
// The highest number of displayed harmonics taken from the file.
constexpr int maxiHarmoniques = 1024;

// An integer of the file that the program can use, within [mini, maxi]; anything else
// (a file edited by hand, another program's key) gives the default.
int litBorne(const TfichierIni &ini, const char *section, const char *cle, int defaut, int mini, int maxi)
{
    // The comparison is made on the long before narrowing to int, so a value beyond int is refused
    // rather than truncated; with mini 1 and maxi 9, a file value of 12 gives the default.
    const long v = ini.GetLongValue(section, cle, defaut);
    return v >= mini && v <= maxi ? int(v) : defaut;
}

// The letter followed by the index: 'C' and 12 give "C12", 'O' and 3 give "O3".
QByteArray cleIndex(char lettre, int i) { return lettre + QByteArray::number(i); }

void ecritCouleur(TfichierIni &ini, const char *cle, TAlphaColor c)
{
    // The colour goes through CouleurSansAlpha and is stored as an integer in the Color section.
    ini.EcritEntier("Color", cle, long(CouleurSansAlpha(c)));
}

// "Grille" and "ZeroIdem" only ever add their option: a file that says 0 leaves it set.
void litOptionGraphe(const TfichierIni &ini, const char *cle, ToptionGraphe option)
{
    TsetOptionGraphe &defaut = ReglagesGraphe.OptionGrapheDefaut;
    // The current state is the default, so a missing key also leaves the option as it is.
    if (ini.LitBooleen("Graphe", cle, defaut.contient(option)))
        defaut.inclut(option);
}

// The highest coverage factor taken from the file as it is: beyond, the ellipses would cover
// the graph, and the value written back would no longer be a sensible integer.
constexpr long coeffEllipseMaxi = 10;

// 1 is sigma, 2 the 95 % and 3 the 99.7 % coverage factor; another factor up to
// coeffEllipseMaxi is taken as it is, anything else gives sigma.
double CoeffEllipseLu(long v)
{
    // A factor written by the program comes back as read: 1.96 is written as 2 and read as 1.96,
    // 2.58 as 3 and read as 2.58; 5 stays 5, while 0, -3 or 11 give 1.
    switch (v) {
    case 1:
        return 1;
    case 2:
        return 1.96;
    case 3:
        return 2.58;
    default:
        return v > 0 && v <= coeffEllipseMaxi ? double(v) : 1;
    }
}

void litStyles(const TfichierIni &ini, char lettre, int i, TAlphaColor &couleur, TStrokeDash &style, Tmotif &motif)
{
    // The same key names the entry in three sections, Color, PenStyle and PointStyle, as
    // ecritStyles writes it.
    const QByteArray cle = cleIndex(lettre, i);
    litAttributCouleur(ini, cle.constData(), couleur);
    // The current style and marker are the defaults, so a missing or out-of-range key keeps them;
    // a style is taken in 0..dernierTrait, a marker in 0..mLigneH.
    style = TStrokeDash(litBorne(ini, "PenStyle", cle.constData(), int(style), 0, dernierTrait));
    motif = Tmotif(litBorne(ini, "PointStyle", cle.constData(), int(motif), 0, mLigneH));
}

void ecritStyles(TfichierIni &ini, char lettre, int i, TAlphaColor couleur, TStrokeDash style, Tmotif motif)
{
    const QByteArray cle = cleIndex(lettre, i);
    ecritCouleur(ini, cle.constData(), couleur);
    ini.EcritEntier("PenStyle", cle.constData(), int(style));
    ini.EcritEntier("PointStyle", cle.constData(), int(motif));
}

// x to the nearest integer within [mini, maxi], as the reader takes it back; a value outside
// (or NaN, infinite) is written as the default the reader would give.
long arrondi(double x, long defaut, long mini, long maxi)
{
    // ArrondiEntier gives no value for NaN or an infinite x; 2.58 with [1, 10] gives 3, 11.4 gives
    // the default.
    const std::optional<long> n = ArrondiEntier<long>(x);
    return n && *n >= mini && *n <= maxi ? *n : defaut;
}

} // namespace

TOptionsDlg::TOptionsDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // Each click goes through Commande, as do the option controls below.
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OptionsBtn, &QPushButton::clicked, this, Commande([this] { OptionsBtnClick(); }));
    // The ellipse size changes at once, even when the dialog is then abandoned.
    connect(sigmaRB, &QRadioButton::toggled, this, Commande([](bool coche) { if (coche) ReglagesGraphe.CoeffEllipse = 1; }));
    connect(e95RB, &QRadioButton::toggled, this, Commande([](bool coche) { if (coche) ReglagesGraphe.CoeffEllipse = 1.96; }));
    connect(e99RB, &QRadioButton::toggled, this, Commande([](bool coche) { if (coche) ReglagesGraphe.CoeffEllipse = 2.58; }));
    // The two boxes of the ellipses are one option: each follows the other.
    connect(UseChi2CB, &QCheckBox::toggled, IncertitudeCB, &QCheckBox::setChecked);
    // The two connections do not loop: setChecked with the state a box already has emits no
    // toggled, so the pair stops after one round.
    connect(IncertitudeCB, &QCheckBox::toggled, UseChi2CB, &QCheckBox::setChecked);
    // Any click on these boxes or change of these spin boxes marks the graph settings as changed;
    // FormActivate's setValue calls also trigger it, which is why it clears modifGraphe last.
    const auto graphe = [this] { modifGraphe = true; };
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{GrilleCB, IncertitudeCB, GraduationZeroCB,
                                                                        GraduationPiCB})
        connect(b, &QAbstractButton::clicked, this, Commande(graphe));
    for (QSpinBox *s : {OrdreSplineSE, DimPointSE, WidthEcranSE})
        connect(s, &QSpinBox::valueChanged, this, Commande(graphe));
    // The options are read once here, before the dialog is ever shown.
    LitConfig();
}

TOptionsDlg::~TOptionsDlg()
{
    // The global no longer points at a dialog being destroyed.
    if (OptionsDlg == this)
        OptionsDlg = nullptr;
    try {
        EcritConfigFin();
    } catch (...) {
        // The program is ending: the preferences keep the last keys written.
    }
}

void TOptionsDlg::LitConfig()
{
    // A missing file or key gives the default passed. Some defaults are the current option, so
    // such a key keeps what is set; others are constants (Degre true, Taille 3), so a missing key
    // resets them.
    const TfichierIni ini(NomFichierIni);
    TreglagesGraphe &G = ReglagesGraphe;
    TreglagesCalcul &C = ReglagesCalcul;
    TreglagesAjustement &A = ReglagesAjustement;
    TreglagesFichiers &F = ReglagesFichiers;
    A.ModeleCosinus = ini.LitBooleen("Calcul", "Cosinus", A.ModeleCosinus);
    // The crosshair style defaults to 0, not to the current style.
    G.StyleReticule = litBorne(ini, "PenStyle", "Reticule", 0, 0, dernierTrait);
    litAttributCouleur(ini, "Reticule", G.CouleurReticule);
    CouleurTraitFoncee(G.CouleurReticule);
    litAttributCouleur(ini, "FondReticule", G.CouleurFondReticule);
    CouleurFondClaire(G.CouleurFondReticule);
    C.OrdreFiltrage = litBorne(ini, "Calcul", "OrdreFiltrage", C.OrdreFiltrage, 1, 9);
    // The raw integer goes through CoeffEllipseLu: 2 gives 1.96, 7 gives 7, 0 gives 1.
    G.CoeffEllipse = CoeffEllipseLu(ini.GetLongValue("Graphe", "CoeffEllipse", 1));
    litOptionGraphe(ini, "ZeroGradue", OgZeroGradue);
    C.AngleEnDegre = ini.LitBooleen("Calcul", "Degre", true);
    // The angle unit read is applied at once, not only stored.
    ChangeUniteAngle(C.AngleEnDegre);
    A.GainDecibel = ini.LitBooleen("Calcul", "Decibel", false);
    A.FacteurQualite = ini.LitBooleen("Calcul", "Qualite", true);
    C.ExtrapoleDerivee = ini.LitBooleen("Derivee", "Extrapole", true);
    OptimiseFFT = ini.LitBooleen("FFT", "Optimise", false);
    G.TaillePoint = litBorne(ini, "Point", "Taille", 3, 0, 10);
    F.DataTrie = ini.LitBooleen("Mesuriel", "DataTrie", false);
    C.UniteParenthese = ini.LitBooleen("Mesuriel", "UnitePar", C.UniteParenthese);
    G.WidthEcran = float(litBorne(ini, "Graphe", "WidthEcran", 3, 0, 10));
    C.Precision = litBorne(ini, "Format", "Chiffres", 4, 1, 9);
    const int derivee = litBorne(ini, "Derivee", "Nombre", 5, 3, 15);
    // A count in 3..15 that is even gives 5: 8 gives 5, 7 stays 7; outside 3..15 litBorne already
    // gave 5.
    C.NbreDerivee = derivee % 2 == 1 ? derivee : 5;
    G.GraduationPi = ini.LitBooleen("Mesuriel", "GraduationPi", true);
    A.TraceEllipse = ini.LitBooleen("Graphe", "Ellipse", false);
    G.TraceIntersection = ini.LitBooleen("Graphe", "Intersection", false);
    F.VraiCSV = ini.LitBooleen("CSV", "Vrai", true);
    F.ValeursSeules = ini.LitBooleen("CSV", "Valeurs", false);
    // The mark is taken between SPstyle and SPcouleur, compared as integers; anything else keeps
    // the current mark.
    G.ReperePage = TreperePage(litBorne(ini, "Graphe", "ReperePage", G.ReperePage, SPstyle, SPcouleur));
    // Thirteen page entries, keys C0 to C12; the ordinates use O1 to O6.
    for (int i = 0; i <= 12; ++i)
        litStyles(ini, 'C', i, G.CouleurPages[i], G.StylePages[i], G.MotifPages[i]);
    litAttributCouleur(ini, "Vitesse", G.CouleurVecteur[1]);
    litAttributCouleur(ini, "Acceleration", G.CouleurVecteur[2]);
    G.CouleurVitesseImposee = ini.LitBooleen("Color", "VitesseImposee", true);
    litAttributCouleur(ini, "Grille", G.CouleurGrille);
    litAttributCouleur(ini, "Texte", G.CouleurTexte);
    litAttributCouleur(ini, "Ligne", G.CouleurLigne);
    for (int i = 1; i <= 6; ++i)
        litStyles(ini, 'O', i, G.CouleurCoord[i], G.StyleCoord[i], G.MotifCoord[i]);
    for (int i = 1; i <= 4; ++i) {
        litAttributCouleur(ini, cleIndex('M', i).constData(), G.CouleurModele[i]);
        // Models M1..M4 fill CouleurModele[1..4], superposed functions S1..S4 fill
        // CouleurModele[-1..-4].
        litAttributCouleur(ini, cleIndex('S', i).constData(), G.CouleurModele[-i]);
    }
    // The tangent line is taken between lrXdeY and lrTangente; lrXdeY is also the default.
    G.LigneRappelTangente = TligneRappel(litBorne(ini, "Graphe", "Tangente", lrXdeY, lrXdeY, lrTangente));
    G.OptionsXY = ini.LitBooleen("Graphe", "OptionsXY", G.OptionsXY);
    NbreHarmAff = litBorne(ini, "FFT", "NbreHarmAff", NbreHarmAff, 0, maxiHarmoniques);
    litOptionGraphe(ini, "Grille", OgQuadrillage);
    litOptionGraphe(ini, "ZeroIdem", OgMemeZero);
    // Any positive int is taken; 0, a negative value or a missing key gives 5000.
    Fourier().FreqSonMax = litBorne(ini, "FFT", "FreqSonMax", 5000, 1, std::numeric_limits<int>::max());
    // A missing date counts as now.
    ReglagesProgramme.DateVerifVersion = ini.LitDate("VerifVersion", "Date", QDateTime::currentDateTime());
}

bool TOptionsDlg::EcritConfig()
{
    TfichierIni ini(NomFichierIni); // read again: the sections other windows wrote stay
    const TreglagesGraphe &G = ReglagesGraphe;
    const TreglagesCalcul &C = ReglagesCalcul;
    const TreglagesAjustement &A = ReglagesAjustement;
    const TreglagesFichiers &F = ReglagesFichiers;
    ini.EcritBooleen("Calcul", "Cosinus", A.ModeleCosinus);
    ini.EcritEntier("PenStyle", "Reticule", G.StyleReticule);
    ecritCouleur(ini, "Reticule", G.CouleurReticule);
    ecritCouleur(ini, "FondReticule", G.CouleurFondReticule);
    ini.EcritEntier("Calcul", "OrdreFiltrage", C.OrdreFiltrage);
    // Rounded so that CoeffEllipseLu gives the factor back: 1.96 is written as 2, 2.58 as 3; a
    // factor outside 1..10 is written as 1.
    ini.EcritEntier("Graphe", "CoeffEllipse", arrondi(G.CoeffEllipse, 1, 1, coeffEllipseMaxi));
    ini.EcritBooleen("Graphe", "ZeroGradue", G.OptionGrapheDefaut.contient(OgZeroGradue));
    // The preferred unit, not the open document's, which its file may have changed.
    ini.EcritBooleen("Calcul", "Degre", C.AngleEnDegre);
    ini.EcritBooleen("Calcul", "Decibel", A.GainDecibel);
    ini.EcritBooleen("Calcul", "Qualite", A.FacteurQualite);
    ini.EcritBooleen("Derivee", "Extrapole", C.ExtrapoleDerivee);
    ini.EcritBooleen("FFT", "Optimise", OptimiseFFT);
    ini.EcritEntier("Point", "Taille", G.TaillePoint);
    ini.EcritBooleen("Mesuriel", "DataTrie", F.DataTrie);
    ini.EcritBooleen("Mesuriel", "UnitePar", C.UniteParenthese);
    // A width outside 0..10 after rounding, or not finite, is written as 3, the reader's default.
    ini.EcritEntier("Graphe", "WidthEcran", arrondi(G.WidthEcran, 3, 0, 10));
    ini.EcritEntier("Format", "Chiffres", C.Precision);
    ini.EcritEntier("Derivee", "Nombre", C.NbreDerivee);
    ini.EcritBooleen("Mesuriel", "GraduationPi", G.GraduationPi);
    ini.EcritBooleen("Graphe", "Ellipse", A.TraceEllipse);
    ini.EcritBooleen("Graphe", "Intersection", G.TraceIntersection);
    ini.EcritBooleen("CSV", "Vrai", F.VraiCSV);
    ini.EcritBooleen("CSV", "Valeurs", F.ValeursSeules);
    ini.EcritEntier("Graphe", "ReperePage", G.ReperePage);
    // The grid colour is also written under "Axe", a key LitConfig does not read.
    ecritCouleur(ini, "Axe", G.CouleurGrille);
    // These three keys get fixed values whatever the options say, and LitConfig reads none of them
    // back.
    ini.EcritEntier("Derivee", "Degre", 2);
    ini.EcritBooleen("Mesuriel", "AjusteAutoLin", true);
    ini.SupprimeCle("Impression", "Bold");
    // False when the file could not be saved; OKBtnClick then shows an error.
    return ini.Enregistre();
}

bool TOptionsDlg::EcritConfigFin()
{
    TfichierIni ini(NomFichierIni);
    const TreglagesGraphe &G = ReglagesGraphe;
    const TreglagesFichiers &F = ReglagesFichiers;
    // These keys are also written by EcritConfig; writing them again at the end keeps any change
    // made after the last OK.
    ecritCouleur(ini, "Reticule", G.CouleurReticule);
    ecritCouleur(ini, "FondReticule", G.CouleurFondReticule);
    ini.EcritBooleen("Graphe", "ZeroGradue", G.OptionGrapheDefaut.contient(OgZeroGradue));
    ini.EcritBooleen("CSV", "Vrai", F.VraiCSV);
    ini.EcritBooleen("CSV", "Valeurs", F.ValeursSeules);
    // Written with the same key names litStyles reads: C0..C12 and O1..O6 in Color, PenStyle and
    // PointStyle.
    for (int i = 0; i <= 12; ++i)
        ecritStyles(ini, 'C', i, G.CouleurPages[i], G.StylePages[i], G.MotifPages[i]);
    ecritCouleur(ini, "Vitesse", G.CouleurVecteur[1]);
    ecritCouleur(ini, "Acceleration", G.CouleurVecteur[2]);
    ini.EcritBooleen("Color", "VitesseImposee", G.CouleurVitesseImposee);
    ecritCouleur(ini, "Grille", G.CouleurGrille);
    ecritCouleur(ini, "Texte", G.CouleurTexte);
    ecritCouleur(ini, "Ligne", G.CouleurLigne);
    for (int i = 1; i <= 6; ++i)
        ecritStyles(ini, 'O', i, G.CouleurCoord[i], G.StyleCoord[i], G.MotifCoord[i]);
    for (int i = 1; i <= 4; ++i) {
        ecritCouleur(ini, cleIndex('M', i).constData(), G.CouleurModele[i]);
        ecritCouleur(ini, cleIndex('S', i).constData(), G.CouleurModele[-i]);
    }
    ini.EcritEntier("Graphe", "Tangente", G.LigneRappelTangente);
    ini.EcritBooleen("Graphe", "OptionsXY", G.OptionsXY);
    ini.EcritEntier("FFT", "NbreHarmAff", NbreHarmAff);
    ini.EcritBooleen("Graphe", "Grille", G.OptionGrapheDefaut.contient(OgQuadrillage));
    ini.EcritBooleen("Graphe", "ZeroIdem", G.OptionGrapheDefaut.contient(OgMemeZero));
    // The flag is cleared at every normal end of the program.
    ini.EcritBooleen("Sauvegarde", "Arecuperer", false);
    // A frequency outside 1..INT_MAX after rounding is written as 5000, the reader's default.
    ini.EcritEntier("FFT", "FreqSonMax", arrondi(Fourier().FreqSonMax, 5000, 1, std::numeric_limits<int>::max()));
    ini.EcritDate("VerifVersion", "Date", ReglagesProgramme.DateVerifVersion);
    ecritCouleur(ini, "Axe", G.CouleurGrille);
    // The crosshair background colour is also written under "FondMarque", a key LitConfig does not
    // read.
    ecritCouleur(ini, "FondMarque", G.CouleurFondReticule);
    // The window is stored as its integer value; the two step keys get fixed numbers.
    ini.EcritEntier("FFT", "Fenetre", int(Fourier().FenetreFFT));
    ini.EcritEntier("FFT", "PasSonAff", 30);
    ini.EcritEntier("FFT", "PasSonCalcul", 3000);
    return ini.Enregistre();
}

void TOptionsDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restored window; only a show the
    // program asks for refills the controls, so edits in progress are not overwritten.
    if (!event->spontaneous())
        FormActivate();
}

void TOptionsDlg::FormActivate()
{
    const TreglagesGraphe &G = ReglagesGraphe;
    const TreglagesCalcul &C = ReglagesCalcul;
    OrdreFiltrageSE->setValue(C.OrdreFiltrage);
    NbrePointsDerSB->setValue(C.NbreDerivee);
    // Both ellipse boxes show the same option.
    UseChi2CB->setChecked(ReglagesAjustement.TraceEllipse);
    ExtrapoleDerCB->setChecked(C.ExtrapoleDerivee);
    ChiffresSignifSE->setValue(C.Precision);
    OrdreSplineSE->setValue(G.OrdreLissage);
    DimPointSE->setValue(G.TaillePoint);
    // The width goes through arrondi, so a stored width outside 0..10 shows as 3.
    WidthEcranSE->setValue(int(arrondi(G.WidthEcran, 3, 0, 10)));
    GrilleCB->setChecked(G.OptionGrapheDefaut.contient(OgQuadrillage));
    IncertitudeCB->setChecked(ReglagesAjustement.TraceEllipse);
    GraduationZeroCB->setChecked(G.OptionGrapheDefaut.contient(OgZeroGradue));
    GraduationPiCB->setChecked(G.GraduationPi);
    UniteParCB->setChecked(C.UniteParenthese);
    const double coeff = G.CoeffEllipse; // the buttons below would set it
    (coeff < 1.1 ? sigmaRB : coeff < 2 ? e95RB : e99RB)->setChecked(true);
    ReglagesGraphe.CoeffEllipse = coeff;
    // A stored style outside the combo's range shows as the nearest end.
    LigneCombo->setCurrentIndex(std::clamp(G.StyleReticule, 0, dernierTrait));
    ReticuleCB->setChecked(G.ReticuleComplet);
    VraiCSVCB->setChecked(ReglagesFichiers.VraiCSV);
    ValeursSeulesCB->setChecked(ReglagesFichiers.ValeursSeules);
    modifDerivee = false;
    // Cleared last, after the setValue calls above have set it.
    modifGraphe = false;
}

void TOptionsDlg::OKBtnClick()
{
    TreglagesGraphe &G = ReglagesGraphe;
    TreglagesCalcul &C = ReglagesCalcul;
    C.UniteParenthese = UniteParCB->isChecked();
    // The sorting of data takes the preferred value, which this dialog does not edit.
    TriDonnees = ReglagesFichiers.DataTrie;
    ReglagesFichiers.VraiCSV = VraiCSVCB->isChecked();
    ReglagesFichiers.ValeursSeules = ValeursSeulesCB->isChecked();
    const auto option = [&](ToptionGraphe o, bool avec) {
        if (avec)
            G.OptionGrapheDefaut.inclut(o);
        else
            G.OptionGrapheDefaut.exclut(o);
    };
    option(OgZeroGradue, GraduationZeroCB->isChecked());
    G.WidthEcran = float(WidthEcranSE->value());
    G.TaillePoint = DimPointSE->value();
    // Once set, modifDerivee stays true; each setting that differs from the stored one also sets
    // it.
    modifDerivee = modifDerivee || ExtrapoleDerCB->isChecked() != C.ExtrapoleDerivee;
    C.ExtrapoleDerivee = ExtrapoleDerCB->isChecked();
    // The number of points of the derivative: an odd number from 3 to 15.
    const int points = NbrePointsDerSB->value() | 1;
    modifDerivee = modifDerivee || points != C.NbreDerivee;
    C.NbreDerivee = points;
    option(OgQuadrillage, GrilleCB->isChecked());
    G.GraduationPi = GraduationPiCB->isChecked();
    C.Precision = ChiffresSignifSE->value();
    // The two boxes follow each other, so either one gives the same result.
    ReglagesAjustement.TraceEllipse = UseChi2CB->isChecked() || IncertitudeCB->isChecked();
    G.OrdreLissage = OrdreSplineSE->value();
    C.OrdreFiltrage = OrdreFiltrageSE->value();
    // OK replaces any other factor read from the file with one of the three the buttons offer.
    G.CoeffEllipse = sigmaRB->isChecked() ? 1 : e95RB->isChecked() ? 1.96 : 2.58;
    G.StyleReticule = LigneCombo->currentIndex();
    G.ReticuleComplet = ReticuleCB->isChecked();
    // A file that cannot be written gets a different message depending on FichierProtege; the
    // dialog closes either way.
    if (!EcritConfig())
        AfficheErreur(FichierProtege(NomFichierIni)
                          ? constmes::erFichierProtege.arg(QDir::toNativeSeparators(NomFichierIni))
                          : constmes::EcritureFichier(NomFichierIni));
    accept();
}

// The default colours, for no particular graph.
void TOptionsDlg::OptionsBtnClick()
{
    TOptionCouleurDlg couleurs(this);
    // No graph: the edited ordinate defaults go to the options alone.
    couleurs.Graphe = nullptr;
    CentreFiche(&couleurs);
    couleurs.exec();
    // Set even when the colour dialog is abandoned, since its Pages, Modéles and Courbes choices
    // are stored as they are made.
    modifGraphe = true;
}
