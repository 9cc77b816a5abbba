// The open dialogs of the main window ("Ouvrir…", "Exemples") as Qt shows them: each column
// wide enough for its title and its texts, the names whole in every folder and at every
// opening, a folder's kind in French, and the sizes written with the program's decimal
// separator whatever the system's language.
#include "programme_fixture.h"

#include "platform/dialoguesQt.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSettings>
#include <QVariantMap>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the detailed list shows once the folder is read: per row, its name, size and kind;
// per column after the names, its title; per column, the names' first, its width.
struct Tliste
{
    QStringList noms, tailles, genres, titres;
    QList<int> largeurs;        // of the columns
    QList<int> largeursVoulues; // of their widest text or title, margins (and icon) included
};

// The widths Qt's file dialogs keep in their settings between sessions, put back as they were.
class TgardeReglagesQt
{
public:
    TgardeReglagesQt()
    {
        QSettings reglages(QSettings::UserScope, QStringLiteral("QtProject"));
        reglages.beginGroup(groupe);
        for (const QString &cle : reglages.allKeys())
            avant.insert(cle, reglages.value(cle));
    }
    ~TgardeReglagesQt()
    {
        QSettings reglages(QSettings::UserScope, QStringLiteral("QtProject"));
        reglages.remove(groupe);
        reglages.beginGroup(groupe);
        for (auto v = avant.cbegin(); v != avant.cend(); ++v)
            reglages.setValue(v.key(), v.value());
    }
    TgardeReglagesQt(const TgardeReglagesQt &) = delete;
    TgardeReglagesQt &operator=(const TgardeReglagesQt &) = delete;

private:
    const QString groupe = QStringLiteral("FileDialog");
    QVariantMap avant;
};

class DialoguesFichiers : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        garde.emplace(&qt); // over the scripted service: Qt's own dialogs
        demarre();
        ModifFichier = false;
    }
    void TearDown() override
    {
        SeparateurDecimal = separateurAvant;
        garde.reset();
        FenetreDemarree::TearDown();
    }

    // The menu item triggered; once its dialog shows the n entries of its folder and has sized
    // its columns, what it shows, then what the user does in the dialog (pendant), then the
    // dialog cancelled.
    Tliste liste(QAction *item, int n, const std::function<void(QFileDialog &, QTreeView &)> &pendant = {})
    {
        Tliste l;
        bool vu = false;
        auto *attente = new QTimer;
        QObject::connect(attente, &QTimer::timeout, [&, attente] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (d == nullptr)
                return;
            attente->stop();
            attente->deleteLater();
            vu = true;
            auto *vue = d->findChild<QTreeView *>(QStringLiteral("treeView"));
            EXPECT_NE(vue, nullptr);
            if (vue != nullptr) {
                EXPECT_TRUE(lue(*vue, n, l)) << "the folder was not read, or its columns are narrower than their texts";
                capture(d, QStringLiteral("ouvrir_") + item->objectName());
                if (pendant)
                    pendant(*d, *vue);
            }
            d->reject();
        });
        attente->start(5);
        item->trigger();
        EXPECT_TRUE(vu);
        return l;
    }
    // Whether the list comes to show the n entries of its folder with its columns sized; l
    // holds what it shows.
    static bool lue(const QTreeView &vue, int n, Tliste &l)
    {
        return QTest::qWaitFor([&] {
            if (vue.model()->rowCount(vue.rootIndex()) != n)
                return false;
            l = lit(vue);
            return l.largeurs == l.largeursVoulues;
        });
    }
    // The texts of the list, and each column's width next to the width its texts want
    // (whichever is larger: a column may be wider than its texts, never narrower).
    static Tliste lit(const QTreeView &vue)
    {
        Tliste l;
        const QAbstractItemModel &m = *vue.model();
        const QFontMetrics fm = vue.fontMetrics();
        const int marge = 2 * (vue.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vue) + 1);
        for (int r = 0; r < m.rowCount(vue.rootIndex()); ++r) {
            l.noms << m.index(r, 0, vue.rootIndex()).data().toString();
            l.tailles << m.index(r, 1, vue.rootIndex()).data().toString();
            l.genres << m.index(r, 2, vue.rootIndex()).data().toString();
        }
        // A name is elided where its cell is narrower than the icon and text it wants.
        int noms = 0;
        for (int r = 0; r < m.rowCount(vue.rootIndex()); ++r)
            noms = std::max(noms, vue.sizeHintForIndex(m.index(r, 0, vue.rootIndex())).width());
        l.largeurs << vue.header()->sectionSize(0);
        l.largeursVoulues << std::max(vue.header()->sectionSize(0), noms);
        for (int c = 1; c < vue.header()->count(); ++c) {
            l.titres << m.headerData(c, Qt::Horizontal).toString();
            int voulue = vue.header()->sectionSizeHint(c);
            for (int r = 0; r < m.rowCount(vue.rootIndex()); ++r) {
                const QString texte = m.index(r, c, vue.rootIndex()).data().toString();
                voulue = std::max(voulue, fm.horizontalAdvance(texte) + marge);
            }
            const int largeur = vue.header()->sectionSize(c);
            l.largeurs << largeur;
            l.largeursVoulues << std::max(largeur, voulue);
        }
        return l;
    }

    QChar separateurAvant = SeparateurDecimal;
    TServiceDialogueQt qt;
    std::optional<TgardeServiceDialogue> garde;
};

// As under LANG=C: the program writes its numbers with a point, the interface stays French.
TEST_F(DialoguesFichiers, OuvrirShowsWholeColumnsAFrenchFolderAndTheProgramsSeparator)
{
    const QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("séances")));
    for (const auto &[nom, taille] : {std::pair{"court.mw3", 872}, std::pair{"long.mw3", 1874}}) {
        QFile f(QDir(dossier.path()).filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(taille, 'x'));
    }
    for (const QChar separateur : {u'.', u','}) {
        SeparateurDecimal = separateur;
        fenetre->OpenDialog.dossier = dossier.path();
        const Tliste l = liste(fenetre->FileOpenItem, 3);
        const qsizetype seances = l.noms.indexOf(QStringLiteral("séances"));
        const qsizetype court = l.noms.indexOf(QStringLiteral("court.mw3"));
        const qsizetype long_ = l.noms.indexOf(QStringLiteral("long.mw3"));
        ASSERT_TRUE(seances >= 0 && court >= 0 && long_ >= 0) << l.noms.join(u' ').toStdString();
        EXPECT_EQ(l.genres[seances], u"Dossier");
        EXPECT_EQ(l.tailles[court], u"872 octets");
        EXPECT_EQ(l.tailles[long_], QStringLiteral("1") + separateur + QStringLiteral("83 Kio"));
        const QStringList titres{QStringLiteral("Taille"), QStringLiteral("Type"), QStringLiteral("Dernière modification")};
        EXPECT_EQ(l.titres, titres);
        EXPECT_EQ(l.largeurs, l.largeursVoulues);
    }
}

// Names longer than the width Qt gives its names at first. The user narrows the names, then
// goes to another folder and back; Qt keeps the narrow width in its settings, which the next
// opening (as in a later session: a new dialog) reads back. The names stay whole throughout.
TEST_F(DialoguesFichiers, NamesWholeInAnotherFolderAndInALaterSession)
{
    const TgardeReglagesQt reglages;
    const QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QDir A(dossier.path());
    ASSERT_TRUE(A.mkdir(QStringLiteral("séances")));
    const QDir B(A.filePath(QStringLiteral("séances")));
    for (const QString &nom : {A.filePath(QStringLiteral("chronophotographie du pendule simple, longueur variable.mxml")),
                               A.filePath(QStringLiteral("dosage conductimétrique.csv")),
                               B.filePath(QStringLiteral("données de la séance du lundi matin, groupe B.csv"))}) {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    fenetre->OpenDialog.dossier = A.path();
    Tliste l = liste(fenetre->FileOpenItem, 3, [&](QFileDialog &d, QTreeView &vue) {
        vue.header()->resizeSection(0, vue.fontMetrics().horizontalAdvance(QStringLiteral("chr")));
        d.setDirectory(B);
        Tliste b;
        EXPECT_TRUE(lue(vue, 1, b)) << "in another folder: " << b.largeurs[0] << " < " << b.largeursVoulues[0];
        capture(&d, QStringLiteral("ouvrir_autreDossier"));
        vue.header()->resizeSection(0, vue.fontMetrics().horizontalAdvance(QStringLiteral("do")));
        d.setDirectory(A);
        EXPECT_TRUE(lue(vue, 3, b)) << "back in the first folder: " << b.largeurs[0] << " < " << b.largeursVoulues[0];
        vue.header()->resizeSection(0, vue.fontMetrics().horizontalAdvance(QStringLiteral("ch")));
    });
    EXPECT_EQ(l.largeurs, l.largeursVoulues);
    // The dialog kept the narrow width of the names in Qt's settings.
    l = liste(fenetre->FileOpenItem, 3);
    EXPECT_EQ(l.largeurs, l.largeursVoulues) << "in a later session";
}

TEST_F(DialoguesFichiers, ExemplesShowsWholeColumnsAndThePoint)
{
    SeparateurDecimal = u'.';
    const int exemples = int(QDir(RepExemples).entryList(QDir::Files).size());
    ASSERT_GT(exemples, 0);
    const Tliste l = liste(fenetre->ExemplesItem, exemples);
    EXPECT_EQ(l.largeurs, l.largeursVoulues);
    const QRegularExpression taille(QStringLiteral(R"(^\d+(\.\d+)? (octets|Kio|Mio)$)"));
    for (const QString &t : l.tailles)
        EXPECT_TRUE(taille.match(t).hasMatch()) << t.toStdString();
}

} // namespace
