// A WAV sound file as one page of the document: the time and one column per channel,
// decimated so that the page never exceeds 131,072 rows.
#include "files/mesfile.h"
#include "files/mesfileWin.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/vecteurson.h"

#include <array>
#include <cmath>

namespace {

// The quantities receiving t and the channels: created in a document without a page; the
// document's quantities 0, 1 (and 2) otherwise, which must be experimental Variables.
// False when they cannot be had.
bool quantitesSon(bool stereo, std::array<CodeGrandeur, 3> &codes)
{
    const int n = stereo ? 3 : 2;
    if (pageCourante > 0) {
        for (int j = 0; j < n; ++j) {
            if (!QuantiteExperimentale(j, Variable))
                return false;
            codes[j] = j;
        }
        return true;
    }
    const std::array<QString, 3> noms{QStringLiteral("t"), stereo ? QStringLiteral("sD") : QStringLiteral("s"),
                                      QStringLiteral("sG")};
    for (int j = 0; j < n; ++j) {
        codes[j] = AjouteExperimentale(noms[j], Variable);
        if (!QuantiteExperimentale(codes[j], Variable))
            return false;
    }
    grandeurs[codes[0]]->setNomUnite(QStringLiteral("s"));
    return true;
}

} // namespace

bool TFichierMesuriel::LitWav(const QString &Nom)
{
    const bool ajout = pageCourante > 0;
    const TlectureEnCours lecture(ajout);
    const TetatAjout avant;
    ErreurFichier = constmes::erDonneesFichier;
    TvecteurSon son;
    try {
        son.lit(Nom);
    } catch (const EWavError &e) {
        ErreurFichier = e.Message;
        return false;
    }
    // A rate of 0 Hz would give an infinite time step.
    if (son.FNbrePoints <= 0 || son.freqAudio == 0)
        return false;
    std::array<CodeGrandeur, 3> codes{grandeurInconnue, grandeurInconnue, grandeurInconnue};
    if (!quantitesSon(son.stereo, codes) || !AjoutePage()) {
        avant.restaure();
        return false;
    }
    Tpage &p = *pages[pageCourante];
    const int64_t k = son.FNbrePoints / NmesMaxAbsolu + 1;
    const double dt = double(k) / son.freqAudio;
    // The page's rate: its rows are k samples apart.
    const auto fech = static_cast<long long>(std::nearbyint(double(son.freqAudio) / double(k)));
    p.CommentaireP = QStringLiteral("Acquisition à fech=") + QString::number(fech) + QStringLiteral(" Hz");
    const int n = p.SetNmes(int(son.FNbrePoints / k));
    double *t = p.ValeurVar[codes[0]]->data();
    double *s1 = p.ValeurVar[codes[1]]->data();
    double *s2 = son.stereo ? p.ValeurVar[codes[2]]->data() : nullptr;
    for (int i = 0; i < n; ++i) {
        t[i] = i * dt;
        s1[i] = son.valeur[size_t(i * k)];
        if (s2 != nullptr)
            s2[i] = son.valeurBis[size_t(i * k)];
    }
    ModeAcquisition = AcqSon;
    if (ajout) {
        p.RecalculP();
        ModifFichier = true;
    }
    p.affecteConstParam();
    p.affecteVariableP(false);
    return true;
}
