/*
 * Reads and writes the acquisition settings through TfichierIni, one section per window, with the
 * oscilloscope sharing section Arduino. Each Lit starts from a default-built copy of its struct,
 * so an integer outside its range falls back to the member's initialiser; strings and booleans are
 * not range-checked. Indexed keys are built as a root followed by its number. Ecrit writes the
 * same keys, skipping empty name, unit, bound and conversion cells, so their defaults come back on
 * the next read.
 */
#include "acquisition/reglagesAcquisition.h"

#include "numerics/constmes.h"
#include "numerics/fichierIni.h"

namespace {

const char *const Section = "Arduino";

// The integer of key cle when it lies in mini..maxi, else the default.
int entierBorne(const TfichierIni &ini, const char *cle, int defaut, int mini, int maxi)
{
    const int n = ini.LitEntier(Section, cle, defaut);
    return n >= mini && n <= maxi ? n : defaut;
}

// For example, ("Commande", 2) gives the key "Commande2".
QByteArray cleIndicee(const char *racine, int k) { return QByteArray(racine) + QByteArray::number(k); }

} // namespace

void TreglagesArduino::Lit(const TfichierIni &ini)
{
    const TreglagesArduino defaut;
    Com = ini.LitChaine(Section, "Com");
    Baud = entierBorne(ini, "Baud", defaut.Baud, 14, 19);
    Terminateur = entierBorne(ini, "Terminateur", defaut.Terminateur, 0, 3);
    // Commande runs 0..3 but Caption only 1..3, so Caption[0] is never read or written and stays
    // empty.
    for (int k = 0; k < 4; ++k)
        Commande[k] = ini.LitChaine(Section, cleIndicee("Commande", k).constData());
    for (int k = 1; k < 4; ++k)
        Caption[k] = ini.LitChaine(Section, cleIndicee("Caption", k).constData());
    TempsArduino = ini.LitBooleen(Section, "TempsArduino", defaut.TempsArduino);
    Start = ini.LitChaine(Section, "Start");
    Stop = ini.LitChaine(Section, "Stop");
    DureeMax = entierBorne(ini, "DureeMax", defaut.DureeMax, 1, 3600);
    Seuil = entierBorne(ini, "Seuil", defaut.Seuil, 0, 1023);
    Mode = entierBorne(ini, "Mode", defaut.Mode, 0, 2);
    Monocoup = ini.LitBooleen(Section, "Monocoup", defaut.Monocoup);
    PointParPoint = ini.LitBooleen(Section, "PointParPoint", defaut.PointParPoint);
    Trigger = entierBorne(ini, "Trigger", defaut.Trigger, 0, 2);
    // Keys Nom0 .. Nom6 and so on. Only Unite[0] has a default ("s"); the other units default to
    // empty.
    for (int k = 0; k < NbreMondes; ++k) {
        Nom[k] = ini.LitChaine(Section, cleIndicee("Nom", k).constData(), defaut.Nom[k]);
        Unite[k] = ini.LitChaine(Section, cleIndicee("Unite", k).constData(), defaut.Unite[k]);
        Mini[k] = ini.LitChaine(Section, cleIndicee("Mini", k).constData(), defaut.Mini[k]);
        Maxi[k] = ini.LitChaine(Section, cleIndicee("Maxi", k).constData(), defaut.Maxi[k]);
    }
}

void TreglagesArduino::Ecrit(TfichierIni &ini) const
{
    ini.EcritChaine(Section, "Com", Com);
    for (int k = 0; k < 4; ++k)
        ini.EcritChaine(Section, cleIndicee("Commande", k).constData(), Commande[k]);
    for (int k = 1; k < 4; ++k)
        ini.EcritChaine(Section, cleIndicee("Caption", k).constData(), Caption[k]);
    ini.EcritChaine(Section, "Start", Start);
    ini.EcritChaine(Section, "Stop", Stop);
    ini.EcritEntier(Section, "DureeMax", DureeMax);
    ini.EcritEntier(Section, "Terminateur", Terminateur);
    ini.EcritEntier(Section, "Baud", Baud);
    ini.EcritEntier(Section, "Mode", Mode);
    ini.EcritEntier(Section, "Seuil", Seuil);
    ini.EcritEntier(Section, "Trigger", Trigger);
    ini.EcritBooleen(Section, "Monocoup", Monocoup);
    ini.EcritBooleen(Section, "PointParPoint", PointParPoint);
    ini.EcritBooleen(Section, "TempsArduino", TempsArduino);
    // Empty cells are not written. For example, Maxi[0] defaults to empty, so Maxi0 appears only
    // once the user fills it.
    const auto ecrit = [&](const char *racine, int k, const QString &valeur) {
        if (!valeur.isEmpty())
            ini.EcritChaine(Section, cleIndicee(racine, k).constData(), valeur);
    };
    for (int k = 0; k < NbreMondes; ++k) {
        ecrit("Nom", k, Nom[k]);
        ecrit("Unite", k, Unite[k]);
        ecrit("Mini", k, Mini[k]);
        ecrit("Maxi", k, Maxi[k]);
    }
}

// --- section "Video"

namespace {

const char *const SectionVideo = "Video";

// The same inclusive range test as entierBorne, in section Video.
int entierVideo(const TfichierIni &ini, const char *cle, int defaut, int mini, int maxi)
{
    const int n = ini.LitEntier(SectionVideo, cle, defaut);
    return n >= mini && n <= maxi ? n : defaut;
}

} // namespace

void TreglagesVideo::Lit(const TfichierIni &ini)
{
    const TreglagesVideo defaut;
    Echelle = ini.LitChaine(SectionVideo, "Echelle", defaut.Echelle);
    TracePoints = ini.LitBooleen(SectionVideo, "TracePoints", defaut.TracePoints);
    TraceEch = ini.LitBooleen(SectionVideo, "TraceEch", defaut.TraceEch);
    IncertXY = entierVideo(ini, "IncertXY", defaut.IncertXY, 1, 8);
    Trigo = ini.LitBooleen(SectionVideo, "Trigo", defaut.Trigo);
    NbrePoints = entierVideo(ini, "NbrePoints", defaut.NbrePoints, 1, 3);
    // Zero is inside the range, so no rolling-shutter delay is a valid stored value.
    RollingShutter = entierVideo(ini, "RollingShutter", defaut.RollingShutter, 0, 50);
}

void TreglagesVideo::Ecrit(TfichierIni &ini) const
{
    ini.EcritChaine(SectionVideo, "Echelle", Echelle);
    ini.EcritBooleen(SectionVideo, "TracePoints", TracePoints);
    ini.EcritBooleen(SectionVideo, "TraceEch", TraceEch);
    ini.EcritEntier(SectionVideo, "IncertXY", IncertXY);
    ini.EcritBooleen(SectionVideo, "Trigo", Trigo);
    ini.EcritEntier(SectionVideo, "NbrePoints", NbrePoints);
    ini.EcritEntier(SectionVideo, "RollingShutter", RollingShutter);
}

// --- section "Bitmap"

namespace {

const char *const SectionBitmap = "Bitmap";

// The key is the shared unit root followed by the axis letter, one key per axis.
QByteArray cleUnite(char axe) { return constmes::stUniteIni.toUtf8() + axe; }

} // namespace

void TreglagesBitmap::Lit(const TfichierIni &ini)
{
    const TreglagesBitmap d;
    nomX = ini.LitChaine(SectionBitmap, "nomX", d.nomX);
    nomY = ini.LitChaine(SectionBitmap, "nomY", d.nomY);
    nomT = ini.LitChaine(SectionBitmap, "nomT", d.nomT);
    uniteX = ini.LitChaine(SectionBitmap, cleUnite('X').constData(), d.uniteX);
    uniteY = ini.LitChaine(SectionBitmap, cleUnite('Y').constData(), d.uniteY);
    uniteT = ini.LitChaine(SectionBitmap, cleUnite('T').constData(), d.uniteT);
    polaire = ini.LitBooleen(SectionBitmap, "polaire", d.polaire);
    avecT = ini.LitBooleen(SectionBitmap, "avecT", d.avecT);
    logX = ini.LitBooleen(SectionBitmap, "logX", d.logX);
    logY = ini.LitBooleen(SectionBitmap, "logY", d.logY);
}

void TreglagesBitmap::Ecrit(TfichierIni &ini) const
{
    ini.EcritChaine(SectionBitmap, "nomX", nomX);
    ini.EcritChaine(SectionBitmap, "nomY", nomY);
    ini.EcritChaine(SectionBitmap, "nomT", nomT);
    ini.EcritChaine(SectionBitmap, cleUnite('X').constData(), uniteX);
    ini.EcritChaine(SectionBitmap, cleUnite('Y').constData(), uniteY);
    ini.EcritChaine(SectionBitmap, cleUnite('T').constData(), uniteT);
    ini.EcritBooleen(SectionBitmap, "polaire", polaire);
    ini.EcritBooleen(SectionBitmap, "avecT", avecT);
    ini.EcritBooleen(SectionBitmap, "logX", logX);
    ini.EcritBooleen(SectionBitmap, "logY", logY);
}

// --- section "Optique"

namespace {

const char *const SectionOptique = "Optique";

int entierOptique(const TfichierIni &ini, const char *cle, int defaut, int mini, int maxi)
{
    const int n = ini.LitEntier(SectionOptique, cle, defaut);
    return n >= mini && n <= maxi ? n : defaut;
}

} // namespace

void TreglagesOptique::Lit(const TfichierIni &ini)
{
    const TreglagesOptique d;
    // Gamma is stored times 100: 100..300 stands for a gamma of 1 to 3.
    Largeur = entierOptique(ini, "Largeur", d.Largeur, 1, 9);
    Echelle = ini.LitChaine(SectionOptique, "Echelle", d.Echelle);
    Gamma = entierOptique(ini, "Gamma", d.Gamma, 100, 300);
    // The unit index is stored under the same unit root as the Bitmap keys, with no axis letter.
    // Its range 0..3 is the four units m, mm, µm and nm.
    Unite = entierOptique(ini, constmes::stUniteIni.toUtf8().constData(), d.Unite, 0, 3);
    TypeEchelle = entierOptique(ini, "TypeEchelle", d.TypeEchelle, 0, 2);
    Moyenne = entierOptique(ini, "Moyenne", d.Moyenne, 1, 8);
    // FilterOpen is kept as read, with no range test.
    FilterOpen = ini.LitEntier(SectionOptique, "FilterOpen", d.FilterOpen);
}

void TreglagesOptique::Ecrit(TfichierIni &ini) const
{
    ini.EcritEntier(SectionOptique, "Largeur", Largeur);
    ini.EcritChaine(SectionOptique, "Echelle", Echelle);
    ini.EcritEntier(SectionOptique, "Gamma", Gamma);
    ini.EcritEntier(SectionOptique, constmes::stUniteIni.toUtf8().constData(), Unite);
    ini.EcritEntier(SectionOptique, "TypeEchelle", TypeEchelle);
    ini.EcritEntier(SectionOptique, "Moyenne", Moyenne);
    ini.EcritEntier(SectionOptique, "FilterOpen", FilterOpen);
}

// --- the oscilloscope

void TreglagesOscilloArduino::Lit(const TfichierIni &ini)
{
    // This reads section Arduino through Section, so Com, Baud and Monocoup are the line window's
    // values.
    const TreglagesOscilloArduino defaut;
    Com = ini.LitChaine(Section, "Com");
    Baud = entierBorne(ini, "Baud", defaut.Baud, 14, 19);
    // First the range, then the power-of-two test. For example, 1000 is in range but 1000 & 999 =
    // 992, so it falls back to 256; 4096 & 4095 = 0, so 4096 is kept.
    NbreOscillo = entierBorne(ini, "NbreOscillo", defaut.NbreOscillo, 256, 8192);
    if ((NbreOscillo & (NbreOscillo - 1)) != 0) // a power of two
        NbreOscillo = defaut.NbreOscillo;
    Fech = entierBorne(ini, "Fech", defaut.Fech, 0, 9);
    Resolution = entierBorne(ini, "Resolution", defaut.Resolution, 0, 3);
    Synchro = entierBorne(ini, "Synchro", defaut.Synchro, 0, 2);
    Monocoup = ini.LitBooleen(Section, "Monocoup", defaut.Monocoup);
    OrdreSinc = entierBorne(ini, "OrdreSinc", defaut.OrdreSinc, 1, 16);
    Sinc = ini.LitBooleen(Section, "Sinc", defaut.Sinc);
    // Only channels 1 and 2; entry 0 is never read or written.
    for (int k = 1; k <= 2; ++k) {
        const std::size_t i = std::size_t(k);
        Nom[i] = ini.LitChaine(Section, cleIndicee("Nom", k).constData(), defaut.Nom[i]);
        Unite[i] = ini.LitChaine(Section, cleIndicee("Unite", k).constData(), defaut.Unite[i]);
        Convert[i] = ini.LitChaine(Section, cleIndicee("Convert", k).constData(), defaut.Convert[i]);
    }
    // NVoies is limited to one or two channels.
    NVoies = entierBorne(ini, "NVoies", defaut.NVoies, 1, 2);
}

void TreglagesOscilloArduino::Ecrit(TfichierIni &ini) const
{
    // These are the same keys that TreglagesArduino::Ecrit writes, so whichever window writes last
    // leaves its values.
    ini.EcritChaine(Section, "Com", Com);
    ini.EcritEntier(Section, "Baud", Baud);
    ini.EcritEntier(Section, "Resolution", Resolution);
    ini.EcritEntier(Section, "NbreOscillo", NbreOscillo);
    ini.EcritEntier(Section, "OrdreSinc", OrdreSinc);
    ini.EcritBooleen(Section, "Sinc", Sinc);
    for (int k = 1; k <= 2; ++k) {
        const std::size_t i = std::size_t(k);
        // Pointers avoid copying the strings. An empty Convert is not written, so the next read
        // restores "V*5.0/1024".
        for (const auto &[racine, valeur] : {std::pair{"Nom", &Nom[i]}, {"Unite", &Unite[i]}, {"Convert", &Convert[i]}})
            if (!valeur->isEmpty())
                ini.EcritChaine(Section, cleIndicee(racine, k).constData(), *valeur);
    }
    ini.EcritEntier(Section, "Fech", Fech);
    ini.EcritEntier(Section, "NVoies", NVoies);
    ini.EcritEntier(Section, "Synchro", Synchro);
    ini.EcritBooleen(Section, "Monocoup", Monocoup);
}
