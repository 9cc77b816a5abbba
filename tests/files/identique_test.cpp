// The native file of a document with awkward numbers (NaN, -0, 1.5E-300, the smallest
// subnormal, values that round at the 15th digit), Greek names and texts, and pages long
// enough to span several blocks of the writer and the reader: the file and its recovery copy
// are kept in the fixtures byte for byte, and the file read back is written again unchanged.
// Documents read one after another: nothing that the document and its settings hold comes
// from the document read before.
#include "documentFichier.h"

#include "commun/etatGlobal.h"
#include "numerics/ligneswin.h"
#include "numerics/qstringprint.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/formatSauvegarde.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <map>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Identique : public FichierTest
{
protected:
    // Values of row i, column j: exact quotients times exact powers of ten, so that every
    // machine computes the same doubles.
    static double valeur(int page, int i, int j)
    {
        static const double speciaux[] = {NaN, -0.0, 1.5e-300, 5e-324, -2.5e-7, 123456789012345678.0,
                                          0.1 + 0.2, 1e21, -1e-5, 99999.99999999999};
        if ((i + j) % 97 == 3)
            return speciaux[(i / 97 + j + page) % 10];
        double x = double((i * 7919 + j * 104729 + page * 31) % 100003) / 997;
        for (int k = 0; k < (i + 3 * j) % 9; ++k)
            x *= 10;
        for (int k = 0; k < (2 * i + j) % 7; ++k)
            x /= 10;
        return (i + j) % 5 == 0 ? -x : x;
    }

    void Document()
    {
        const CodeGrandeur t = Exp("t", Variable, "s");
        const CodeGrandeur theta = Exp(u"θ"_s, Variable, "rad");
        const CodeGrandeur omega = Exp(u"Ω"_s, Variable, u"µV"_s);
        const CodeGrandeur nom = Exp(u"étiquette"_s);
        const CodeGrandeur m = Exp(u"λ"_s, Constante, "nm");
        grandeurs[nom]->fonct.genreC = g_texte;
        grandeurs[theta]->fonct.expression = u"angle θ ≤ π"_s;
        MajIndexGrandeurs();
        memo.lignes = {u"'Δθ ≥ 2°, ρ ≤ 3"_s, u"y = t⁴+t⁵ --> 3 m"_s};
        const int longueurs[] = {3000, 700};
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(NouvellePage());
            Tpage &p = *pages[pageCourante];
            const int n = longueurs[page];
            p.SetNmes(n);
            const CodeGrandeur codes[] = {t, theta, omega};
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < 3; ++j)
                    (*p.ValeurVar[codes[j]])[i] = valeur(page, i, j);
            for (int i = 0; i < n; i += 37)
                (*p.IncertVar[theta])[i] = valeur(page, i, 4);
            p.setTexteVar(nom, 0, u"début α"_s);
            p.setTexteVar(nom, n / 2, u"ω = 2π·f"_s);
            p.CommentaireP = u"série Σ n°"_s + QString::number(page + 1);
            p.ValeurConst[m] = page == 0 ? -0.0 : 1.5e-300;
            p.IncertConst[m] = page == 0 ? NaN : 5e-324;
        }
    }
};

TEST_F(Identique, FileAndRecoveryCopyKeepTheirBytes)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    const QByteArray fichier = Octets(chemin("un.mw3"));
    EXPECT_EQ(fichier, Octets(QStringLiteral(MESURIEL_FIXTURES "/identique.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), Octets(QStringLiteral(MESURIEL_FIXTURES "/identique_travail.mw3")));

    ResetDocument();
    memo.lignes.clear();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[1]->nmes(), 3000);
    const TVecteur &t = *pages[1]->ValeurVar[0];
    EXPECT_EQ(t[100], 0); // -0 is written as 0
    EXPECT_EQ(t[197], 1.5e-300);
    EXPECT_EQ(t[294], 5e-324);
    EXPECT_TRUE(std::isnan(t[3]));
    EXPECT_EQ(Octets(NomFichierTravail), Octets(QStringLiteral(MESURIEL_FIXTURES "/identique_travail.mw3")));
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("deux.mw3")));
    EXPECT_EQ(Octets(chemin("deux.mw3")), fichier);
}

} // namespace

namespace {

// An open puts the file in the recovery copy, in working form, unless the copy holds that
// very file unchanged already: opening again what was just saved or opened writes nothing.
TEST_F(Identique, RecoveryCopyFollowsTheFileOpenedAndOnlyWhenItChanged)
{
    Document();
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    const QByteArray travail = Octets(NomFichierTravail);
    const QFileInfo copie(NomFichierTravail);
    const QDateTime ecrite = copie.lastModified();
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(QFileInfo(NomFichierTravail).lastModified(), ecrite); // unchanged file: no write

    // Another file, whose Greek letter is recoded: the copy holds its working form.
    EcritLignes(chemin("autre.mw3"), {"ORBELINE MESURIEL WINDOWS 1.0", "£1 NOM VAR", "x", "£1 GENRE VAR", "0",
                                      "£1 PAGE COMMENT", "", "&2 VALEUR VAR", "1 ", "2 ", "&2 OPTIONS", "1", "1"});
    QByteArray autre = Octets(chemin("autre.mw3"));
    autre.replace("\nx\n", "\n\x8D\n"); // ρ on disk
    Ecrit(chemin("autre.mw3"), autre);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("autre.mw3")));
    EXPECT_EQ(grandeurs[0]->nom, u"ρ"_s);
    EXPECT_EQ(Octets(NomFichierTravail), RecodeFichierLecture(autre));

    // The first file again: back in the copy; then the first file changed on disk.
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), travail);
    ASSERT_TRUE(FichierMesuriel.EcritWin(chemin("un.mw3")));
    QByteArray modifie = Octets(chemin("un.mw3"));
    ASSERT_TRUE(modifie.contains("1,5E-300"));
    modifie.replace("1,5E-300", "2,5E-300");
    Ecrit(chemin("un.mw3"), modifie);
    ResetDocument();
    ASSERT_TRUE(Lit(chemin("un.mw3")));
    EXPECT_EQ(Octets(NomFichierTravail), RecodeFichierLecture(modifie));
}

} // namespace

// The shared listener puts the state back between tests, so a leak from one document to the
// next shows only inside one test.
namespace {

class LecturesSuccessives : public FichierTest
{
protected:
    // Every document of the fixtures the open command reads: native, XML, CSV and text tables
    // (the recovery copy's working form left out), in a fixed order.
    static QStringList Documents()
    {
        QStringList l;
        for (const char *dossier : {"", "mxml", "csv", "txt"}) {
            const QDir d(QStringLiteral(MESURIEL_FIXTURES "/") + QLatin1String(dossier));
            for (const QString &f : d.entryList({"*.mw3", "*.mxml", "*.csv", "*.txt"}, QDir::Files, QDir::Name))
                if (!f.contains(u"_travail"))
                    l.append(d.filePath(f));
        }
        return l;
    }

    // The document read as the open command reads it: the document closed, the preferences
    // read again (the angle unit, the derivative points, the ellipses: as they were when the
    // test began), a file as the source.
    void Ouvre(const QString &fichier)
    {
        ChangeUniteAngle(preferences_.AngleEnDegre);
        ReglagesCalcul.NbreDerivee = preferences_.NbreDerivee;
        ReglagesAjustement.TraceEllipse = ellipse_;
        ResetDocument();
        ModeAcquisition = AcqFichier; // as the open command sets it, whatever the read gives
        memo.lignes.clear();
        memo.SetLogBox(false);
        dialogues.vus.clear();
        const TchoixFichier choix = ChoixOuverture(fichier);
        NomFichierDonnees = choix.nom;
        TFichierMesuriel &f = FichierMesuriel;
        bool ok = false;
        switch (choix.methode) {
        case TmethodeFichier::LitWin: ok = f.LitWin(); break;
        case TmethodeFichier::LitCSV: ok = f.LitCSV(choix.nom, true); break;
        case TmethodeFichier::LitXML: ok = f.LitXML(choix.nom, true); break;
        case TmethodeFichier::LitTableur: ok = f.LitTableur(choix.nom); break;
        default: ADD_FAILURE() << fichier.toStdString(); break;
        }
        lu_ = ok;
    }

    // What the document and the document-wide state hold after a read: the read's result,
    // error and messages, the quantities and pages, the memo and model, and the settings of
    // the state the tests put back (commun/etat) that a read may set.
    QStringList Etat() const
    {
        QStringList e;
        const EtatDocument doc;
        e << QStringLiteral("lu %1 erreur %2").arg(lu_).arg(ErreurFichier) << doc.grandeurs_ << doc.pages_
          << QStringLiteral("memo: ") + memo.lignes.join(u'/') + QStringLiteral(" log %1").arg(memo.LogBox());
        for (const auto &v : dialogues.vus)
            e << QStringLiteral("message: ") + v.message;
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            const Tgrandeur &g = *grandeurs[c];
            e << QStringLiteral("%1 (%2) genre %3 signif %4 incert %5 prec %6")
                     .arg(g.nom, g.nomUnite())
                     .arg(int(g.genreG))
                     .arg(g.fonct.expression, g.IncertCalc.expression)
                     .arg(g.PrecisionU);
        }
        e << QStringLiteral("modele: ") + TexteModele.join(u'/') << QStringLiteral("param %1").arg(NbreParam);
        for (int i = 1; i <= NbreParam; ++i)
            e << Parametres[i]->nom;
        e << QStringLiteral("tri %1 %2 angle %3 mode %4 ellipse %5").arg(TriDonnees).arg(nomGrandeurTri).arg(AngleEnDegre)
                 .arg(int(ModeAcquisition)).arg(ReglagesAjustement.TraceEllipse)
          << QStringLiteral("simulation %1 %2 %3 %4").arg(MinSimulation).arg(MaxSimulation).arg(EchelleLogSimulation)
                 .arg(DeltaSimulation)
          << QStringLiteral("raies %1 fft %2 derivee %3 animations %4 page %5")
                 .arg(NbreHarmAff).arg(OptimiseFFT).arg(ReglagesCalcul.NbreDerivee).arg(NbreParamAnim).arg(pageCourante);
        return e;
    }

    // The lines of the state after a read that differ from those of the state expected.
    static QStringList Differences(const QStringList &etat, const QStringList &attendu)
    {
        QStringList d;
        for (qsizetype i = 0; i < std::max(etat.size(), attendu.size()); ++i)
            if (etat.value(i) != attendu.value(i))
                d << QStringLiteral("%1 instead of %2").arg(etat.value(i).left(200), attendu.value(i).left(200));
        return d;
    }

    bool lu_ = false;
    const TreglagesCalcul preferences_ = ReglagesCalcul;
    const bool ellipse_ = ReglagesAjustement.TraceEllipse;
};

// Each document read after the one before it, in both orders of the list, holds what it
// holds read alone from the state the test began with.
TEST_F(LecturesSuccessives, ADocumentReadAfterAnotherIsAsReadAlone)
{
    const QStringList documents = Documents();
    ASSERT_GE(documents.size(), 10);
    std::vector<etatGlobal::Tremise> depart;
    for (const etatGlobal::Tprise &p : etatGlobal::prises())
        depart.push_back(p());
    auto remetDepart = [&] {
        for (const etatGlobal::Tremise &r : depart)
            r();
    };
    std::map<QString, QStringList> seul;
    for (const QString &b : documents) {
        remetDepart();
        Ouvre(b);
        seul[b] = Etat();
    }
    for (const bool inverse : {false, true}) {
        remetDepart();
        QStringList ordre = documents;
        if (inverse)
            std::reverse(ordre.begin(), ordre.end());
        const QDir fixtures(QStringLiteral(MESURIEL_FIXTURES));
        Ouvre(ordre[0]);
        for (qsizetype k = 1; k < ordre.size(); ++k) {
            Ouvre(ordre[k]);
            EXPECT_EQ(Differences(Etat(), seul[ordre[k]]), QStringList())
                << fixtures.relativeFilePath(ordre[k - 1]).toStdString() << " then "
                << fixtures.relativeFilePath(ordre[k]).toStdString();
        }
    }
}

// A file torn by a killed save, read by a user who may not put its old bytes back: the read
// takes them from the copy, and so does the recovery copy, which never holds the torn file
// opened again by its name.
TEST_F(Identique, TheRecoveryCopyHoldsWhatTheReadUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "reading as another user needs the administrator";
    Document();
    const QString nom = chemin("tp.mw3");
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    const QByteArray ancien = Octets(nom);
    ASSERT_GT(ancien.size(), 3 * 4096);
    // The first page written anew (a digit changed), the others still old: the administrator's
    // copy of the old bytes, beside the file, names that torn state.
    QByteArray dechire = ancien;
    const qsizetype chiffre = dechire.indexOf("1,5E-300");
    ASSERT_GE(chiffre, 0);
    ASSERT_LT(chiffre, 4096);
    dechire[chiffre] = '2';
    Ecrit(nom, dechire);
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(nom).constData(), &s), 0);
    QByteArray hashs = QCryptographicHash::hash(dechire.first(4096), QCryptographicHash::Sha256).first(8);
    for (qsizetype i = 4096; i < dechire.size(); i += 4096)
        hashs += QByteArray(8, 'x');
    const TenteteSauvegarde e{quint64(s.st_dev), quint64(s.st_ino), quint64(ancien.size()), quint64(dechire.size()), hashs};
    const QString copie = DebutTemporaire(nom) + QStringLiteral("Admin1.sauve");
    Ecrit(copie, OctetsEntete(e) + ancien);
    // The file's mark names its copy, as the save that tore it set it (a file system without
    // user attributes trusts the owner's copy).
    struct stat c {};
    const int fdCopie = ::open(QFile::encodeName(copie).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fdCopie, 0);
    ASSERT_EQ(::fstat(fdCopie, &c), 0);
    const QByteArray marque = octetsMarque(copie, c, naissanceFichier(fdCopie));
    ::close(fdCopie);
    ASSERT_TRUE(::setxattr(QFile::encodeName(nom).constData(), "user.mesuriel.copie", marque.constData(),
                           std::size_t(marque.size()), 0)
                    == 0
                || errno == ENOTSUP);
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.path()).constData(), 0777), 0);
    ResetDocument();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const gid_t groupe = 1236;
        const bool autre = ::setgroups(1, &groupe) == 0 && ::setgid(1236) == 0 && ::setuid(1236) == 0;
        NomFichierTravail = chemin("travail1236.mw3"); // a recovery copy of this user's
        ::_exit(!autre ? 2 : !Lit(nom) ? 3 : Octets(NomFichierTravail) != RecodeFichierLecture(ancien) ? 4 : 0);
    }
    int etat = -1;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    EXPECT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(Octets(nom), dechire); // this user could not put it right
}

} // namespace
