#include "files/mesfile.h"

#include "files/mesfileWin.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/ligneswin.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/mesutil.h"
#include "numerics/verrouLecture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Position of the extension's dot in the name, or -1 (a dot of a folder does not count).
qsizetype pointExtension(const QString &nom)
{
    const qsizetype point = nom.lastIndexOf(u'.');
    const qsizetype dossier = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    return point > dossier + 1 ? point : -1;
}

bool extensionEst(const QString &nom, QStringView ext)
{
    return ExtensionMajuscule(nom) == ext.toString().toUpper();
}

// A name without extension names a native file: the one on disk with ".mw3", or with ".MW3"
// as older files have it, else the new name with ".mw3".
QString avecExtensionParDefaut(const QString &nom)
{
    if (pointExtension(nom) >= 0)
        return nom;
    const QString minuscule = nom + QStringLiteral(".mw3");
    const QString majuscule = nom + QStringLiteral(".MW3");
    return !QFileInfo::exists(minuscule) && QFileInfo::exists(majuscule) ? majuscule : minuscule;
}

} // namespace

QString ExtensionMajuscule(const QString &nom)
{
    const qsizetype point = pointExtension(nom);
    return point < 0 ? QString() : nom.mid(point).toUpper();
}

QString ChangeExtension(const QString &nom, QStringView ext)
{
    if (extensionEst(nom, ext))
        return nom;
    const qsizetype point = pointExtension(nom);
    return (point < 0 ? nom : nom.left(point)) + ext.toString();
}

// The reader of a name by its extension: methodes for .mw3, .csv, .wav, .mxml, then for
// anything else (a spreadsheet).
static TchoixFichier choixParExtension(const QString &nom, const std::array<TmethodeFichier, 5> &methodes)
{
    const QString n = avecExtensionParDefaut(nom);
    constexpr std::array<QStringView, 4> extensions{u".mw3", u".csv", u".wav", u".mxml"};
    for (std::size_t i = 0; i < extensions.size(); ++i)
        if (extensionEst(n, extensions[i]))
            return {methodes[i], n};
    return {methodes[4], n};
}

TchoixFichier ChoixOuverture(const QString &nom)
{
    using enum TmethodeFichier;
    return choixParExtension(nom, {LitWin, LitCSV, LitWav, LitXML, LitTableur});
}

TchoixFichier ChoixEnregistrement(const QString &nom)
{
    if (extensionEst(nom, u".mw3"))
        return {TmethodeFichier::EcritWin, nom};
    return {TmethodeFichier::EcritXML, ChangeExtension(nom, u".mxml")};
}

TchoixFichier ChoixEnregistrementSous(const QString &nom)
{
    return {TmethodeFichier::EcritWin, ChangeExtension(nom, u".mw3")};
}

bool RemplacementAccepte(const QString &nom, const QString &propre)
{
    const QFileInfo fichier(nom);
    if (!fichier.exists() || (!propre.isEmpty() && fichier == QFileInfo(propre)))
        return true;
    return OKformat(constmes::RemplacerFichier, {cibleReelle(nom)}); // through a link, the file it names
}

void AjouteCaracteres(TcaracteresLieux &liste, const QString &lieu, const QString &caracteres,
                      const std::function<QString(const QString &)> &devient)
{
    if (caracteres.isEmpty())
        return;
    auto l = std::find_if(liste.begin(), liste.end(), [&](const TcaracteresLieu &x) { return x.lieu == lieu; });
    if (l == liste.end()) {
        liste.push_back({lieu, {}, {}});
        l = liste.end() - 1;
    }
    for (qsizetype i = 0; i < caracteres.size(); ++i) {
        const qsizetype n =
            caracteres[i].isHighSurrogate() && i + 1 < caracteres.size() && caracteres[i + 1].isLowSurrogate() ? 2 : 1;
        const QString c = caracteres.sliced(i, n);
        i += n - 1;
        if (l->caracteres.contains(c))
            continue;
        l->caracteres += c;
        if (devient)
            l->devient.append(devient(c));
    }
}

namespace {

// A character as the user can see it: itself, or its code when it shows nothing (a control,
// a lone half of a pair, a noncharacter, a blank other than the space).
QString caractereVisible(char32_t c)
{
    const bool visible = c == U' ' || (QChar::isPrint(c) && !QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format);
    return visible ? QString::fromUcs4(&c, 1) : QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
}

// Each character of a text as the user can see it; "∅" for no text.
QString texteVisible(const QString &texte)
{
    if (texte.isEmpty())
        return QStringLiteral("∅");
    QString visible;
    for (char32_t c : texte.toUcs4())
        visible += caractereVisible(c);
    return visible;
}

} // namespace

QString TexteCaracteresLieux(const TcaracteresLieux &liste)
{
    QStringList parties;
    for (const TcaracteresLieu &l : liste) {
        // A place of many characters shows the first ones: the message stays one box.
        constexpr qsizetype maxi = 12;
        QStringList caracteres;
        for (qsizetype i = 0; i < l.caracteres.size(); ++i) {
            if (caracteres.size() == maxi) {
                caracteres.append(QStringLiteral("…"));
                break;
            }
            char32_t c = l.caracteres[i].unicode();
            if (l.caracteres[i].isHighSurrogate() && i + 1 < l.caracteres.size() && l.caracteres[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(l.caracteres[i], l.caracteres[i + 1]);
                ++i;
            }
            QString texte = caractereVisible(c);
            if (caracteres.size() < l.devient.size())
                texte += u'→' + texteVisible(l.devient[caracteres.size()]);
            caracteres.append(texte);
        }
        parties.append(constmes::CaracteresLieu.arg(caracteres.join(u' '), l.lieu));
    }
    return parties.join(QStringLiteral(", "));
}

TchoixFichier ChoixAjout(const QString &nom)
{
    using enum TmethodeFichier;
    return choixParExtension(nom, {AjouteWin, AjouteCSV, LitWav, AjouteXML, AjouteTableur});
}

bool TFichierMesuriel::AjouteXML(const QString &)
{
    ErreurFichier = constmes::erFormatFichier;
    return false;
}

// --- the native file on disk

namespace {

// Files are read and copied by pieces small enough to stay in the caches while a piece's
// lines are cut and read (a larger piece, fresh memory each time, cost an open a tenth more).
constexpr qint64 taillePiece = qint64(256) << 10;

// The file that the recovery copy holds, as it was when the copy was made.
struct Empreinte
{
    QString chemin;
    qint64 taille = -1;
    QDateTime modifie;
    qint64 tailleCopie = -1;
    QDateTime modifieCopie;
};

Empreinte &CopieActuelle()
{
    static Empreinte e;
    return e;
}

// Remembers that the recovery copy now holds the file nom (faite), or no known file.
void noteCopie(const QString &nom, bool faite)
{
    if (!faite) {
        CopieActuelle() = {};
        return;
    }
    const QFileInfo f(nom), c(NomFichierTravail);
    CopieActuelle() = {f.absoluteFilePath(), f.size(), f.lastModified(), c.size(), c.lastModified()};
}

bool estCopieTravail(const QString &nom)
{
    return !NomFichierTravail.isEmpty() && QFileInfo(nom).absoluteFilePath() == QFileInfo(NomFichierTravail).absoluteFilePath();
}

bool copieAJour(const QString &nom)
{
    const Empreinte &e = CopieActuelle();
    const QFileInfo f(nom), c(NomFichierTravail);
    return !e.chemin.isEmpty() && e.chemin == f.absoluteFilePath() && e.taille == f.size()
           && e.modifie == f.lastModified() && c.exists() && e.tailleCopie == c.size()
           && e.modifieCopie == c.lastModified();
}

// Bytes [debut, debut + longueur) of the file `source` appended to `copie`: by the system
// (the bytes do not pass through the program), else, on a system that cannot, read and
// written from where it stopped.
bool copieOctets(QFile &source, TfichierAtomique &copie, qint64 debut, qint64 longueur)
{
    loff_t depuis = debut;
    while (longueur > 0) {
        const ssize_t n = ::copy_file_range(source.handle(), &depuis, copie.handle(), nullptr, std::size_t(longueur), 0);
        if (n <= 0)
            break;
        longueur -= n;
    }
    if (longueur == 0)
        return true;
    if (!source.seek(depuis) || !copie.seek(::lseek(copie.handle(), 0, SEEK_CUR)))
        return false;
    while (longueur > 0) {
        const QByteArray octets = source.read(std::min(longueur, taillePiece));
        if (octets.isEmpty() || copie.write(octets) != octets.size())
            return false;
        longueur -= octets.size();
    }
    return true;
}

// The recovery copy as a copy of the file fichier (open: read again from its start), then put
// in place whole.
bool copieEntiere(QFile &fichier)
{
    struct stat s {};
    TfichierAtomique copie(NomFichierTravail);
    if (!fichier.seek(0) || ::fstat(fichier.handle(), &s) != 0 || !copie.Ouvre(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    return copieOctets(fichier, copie, 0, s.st_size) && copie.Valide();
}

bool copieEntiere(const QString &source)
{
    QFile fichier(source);
    return fichier.open(QIODevice::ReadOnly) && copieEntiere(fichier);
}

// The recovery copy from the pieces of the file: a piece is either the file's own bytes
// from `debut` on, or working bytes that differ from them.
struct Morceau
{
    qint64 debut = 0, longueur = 0;
    QByteArray travail; // empty: the file's bytes
};

// The file's own pieces hold no byte that the recode changes (the writer sends such bytes
// as working pieces): they are copied by the system as they are.
bool copieParMorceaux(const QString &source, const std::vector<Morceau> &morceaux)
{
    QFile fichier(source);
    TfichierAtomique copie(NomFichierTravail);
    if (!fichier.open(QIODevice::ReadOnly) || !copie.Ouvre(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray travail; // the working pieces in a row, sent in one write
    auto envoie = [&] {
        const bool ok = copie.write(travail) == travail.size();
        travail.clear();
        return ok;
    };
    for (const Morceau &m : morceaux) {
        if (!m.travail.isEmpty())
            travail += m.travail;
        else if (!envoie() || !copieOctets(fichier, copie, m.debut, m.longueur))
            return false;
    }
    return envoie() && copie.Valide();
}

// The recovery copy as the working form of the whole file fichier (open: read again from its
// start), recoded piece by piece.
bool copieRecodee(QFile &fichier)
{
    TfichierAtomique copie(NomFichierTravail);
    if (!fichier.seek(0) || !copie.Ouvre())
        return false;
    while (!fichier.atEnd()) {
        const QByteArray octets = RecodeFichierLecture(fichier.read(taillePiece));
        if (octets.isEmpty() || copie.write(octets) != octets.size())
            return false;
    }
    return fichier.error() == QFileDevice::NoError && copie.Valide();
}

// The recovery copy written by copie, false when it was not; a copy the user protected is
// left as it is, without a word, as the document itself was read or saved.
template <class F>
bool copieFaite(F copie)
{
    try {
        return copie();
    } catch (const EMesuriel &) {
        return false;
    }
}

// The recovery copy belongs to one running program: the first holds its lock for as long
// as it runs (a program that crashed leaves a lock the next one takes over); a second one
// writes no copy, so that neither overwrites the other's.
bool copieTravailAutorisee()
{
    static std::unique_ptr<QLockFile> verrou;
    static QString chemin;
    if (NomFichierTravail.isEmpty())
        return false;
    const QString voulu = NomFichierTravail + QStringLiteral(".verrou");
    if (!verrou || chemin != voulu) {
        verrou = std::make_unique<QLockFile>(voulu);
        verrou->setStaleLockTime(0);
        chemin = voulu;
        verrou->tryLock(0);
    }
    return verrou->isLocked();
}

} // namespace

struct TecritureWin::Etat
{
    QString nom;
    TfichierAtomique fichier;
    bool ok = true;
    qint64 position = 0;
    bool recode = false;
    std::vector<Morceau> morceaux;
    explicit Etat(const QString &n) : nom(n), fichier(n) {}

    // Bytes written as they are: they lengthen the last piece when it is the file's bytes too.
    void octetsFichier(qint64 longueur)
    {
        if (!morceaux.empty() && morceaux.back().travail.isEmpty())
            morceaux.back().longueur += longueur;
        else
            morceaux.push_back({position, longueur, {}});
        position += longueur;
    }
};

TecritureWin::TecritureWin(const QString &nom) : etat_(std::make_unique<Etat>(nom))
{
    etat_->ok = etat_->fichier.Ouvre();
}

TecritureWin::~TecritureWin()
{
    LignesWin = QList<QByteArray>();
}

bool TecritureWin::Envoie()
{
    Etat &e = *etat_;
    for (const QByteArray &travail : std::as_const(LignesWin)) {
        if (!e.ok)
            break;
        const QByteArray disque = RecodeFichierEcriture(travail);
        const bool recode = disque.constData() != travail.constData(); // else shared, unchanged
        e.ok = e.fichier.write(disque) == disque.size() && e.fichier.write("\n", 1) == 1;
        const qint64 longueur = disque.size() + 1;
        if (recode) {
            e.morceaux.push_back({e.position, longueur, travail + '\n'});
            e.position += longueur;
            e.recode = true;
        } else {
            e.octetsFichier(longueur);
        }
    }
    LignesWin.clear();
    return e.ok;
}

bool TecritureWin::EnvoieAscii(const QByteArray &lignes)
{
    Etat &e = *etat_;
    if (!Envoie())
        return false;
    e.ok = e.fichier.write(lignes) == lignes.size() && e.fichier.write("\n", 1) == 1;
    e.octetsFichier(lignes.size() + 1);
    return e.ok;
}

bool TecritureWin::Termine()
{
    Etat &e = *etat_;
    if (!Envoie() || !e.fichier.Valide()) {
        e.fichier.Abandonne();
        e.ok = false;
        return false;
    }
    // The recovery copy only: a failure here does not undo the save.
    noteCopie(e.nom, copieTravailAutorisee() && copieFaite([&e] {
                         return e.recode ? copieParMorceaux(e.nom, e.morceaux) : copieEntiere(e.nom);
                     }));
    return true;
}

struct TlectureWin::Etat
{
    QFile fichier;
    bool recode = false;
};

TlectureWin::TlectureWin() : etat_(std::make_unique<Etat>()) {}

TlectureWin::~TlectureWin()
{
    FermeFluxWin(); // before the file it reads goes
}

bool TlectureWin::Ouvre(const QString &nom)
{
    Etat &e = *etat_;
    // What a killed save left may put its old bytes back; a save in place is waited for.
    e.fichier.setFileName(nom);
    if (!OuvreLecture(e.fichier))
        return false;
    OuvreFluxWin([&e] {
        // No more than the file holds: a small file costs no piece-sized buffer.
        const qint64 reste = e.fichier.bytesAvailable();
        QByteArray piece = e.fichier.read(reste > 0 ? std::min(reste, taillePiece) : taillePiece);
        if (e.fichier.error() != QFileDevice::NoError)
            throw EMesuriel(constmes::erLectureFichier);
        QByteArray travail = RecodeFichierLecture(piece);
        if (travail.constData() != piece.constData()) // else shared, unchanged
            e.recode = true;
        return travail;
    });
    return true;
}

void TlectureWin::CopieTravail()
{
    Etat &e = *etat_;
    const QString nom = e.fichier.fileName();
    if (!copieTravailAutorisee() || estCopieTravail(nom) || copieAJour(nom))
        return; // another program's copy, it holds this file already, or it is the file read
    // Whether a byte needs recoding is known for the pieces read; the copy reads the rest. It
    // copies what the read used (the file checked and locked, or the old bytes of a torn one),
    // never the file opened again by its name.
    noteCopie(nom, copieFaite([&] {
                  const bool recodee = e.recode || !e.fichier.atEnd();
                  return recodee ? copieRecodee(e.fichier) : copieEntiere(e.fichier);
              }));
}

void TlectureWin::Ferme()
{
    FermeFluxWin();
    etat_->fichier.close();
}

QString OrigineCopieTravail() { return CopieActuelle().chemin; }

bool ChargeLignesWin(const QString &nom)
{
    QByteArray octets;
    if (!ChargeFichier(nom, octets))
        return false;
    ChargeTravailWin(RecodeFichierLecture(octets));
    return true;
}
