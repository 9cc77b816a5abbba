/*
 * Switches the texts of the interface between French and English through the table of Lang1. When
 * a text is translated, its French is kept on the object itself, as a property or an item role.
 * Switching back restores that French only where the text still equals its translation. A filter
 * on the application translates widgets when they are shown, so windows made later follow the
 * language. ChargeTraductionsQt loads Qt's own French catalogue plus a small complement.
 * NommeControles translates the quoted control names in a message.
 */
#include "app/langue.h"

#include "numerics/affichenombre.h"
#include "numerics/protege.h"
#include "app/reglagesProgramme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTranslator>

namespace {

// The French text a translated control showed, kept on the control itself.
constexpr char TexteFrancais[] = "texteFrancais";
// A tab bar keeps one list of French texts, indexed like its tabs.
constexpr char OngletsFrancais[] = "ongletsFrancais";
constexpr char TitreFrancais[] = "titreFrancais"; // a window's title
// A list whose items are texts of the interface (not names the user gave) says so in its form.
constexpr char ElementsTraduits[] = "elementsTraduits";
// The French text sits in its own role beyond UserRole, leaving the item's display and edit data
// as they are.
constexpr int RoleFrancais = Qt::UserRole + 1000; // an item's French text, beside its own data

bool anglais() { return ReglagesProgramme.LanguePstCirc == TLanguagePstCirc::en; }

const QHash<QString, QString> &tableAnglaise() { return Lang1(TLanguagePstCirc::en); }

// One text of an object, in English or back in French. Back in French, a text changed since
// the switch is left as it is.
template <class Lire, class Ecrire>
void changeTexte(QObject *objet, bool versAnglais, Lire lire, Ecrire ecrire, const char *propriete = TexteFrancais)
{
    // A text missing from the table is left alone and gets no property, so switching back leaves
    // it alone too.
    if (versAnglais) {
        const QString texte = lire();
        const auto traduction = tableAnglaise().constFind(texte);
        if (traduction == tableAnglaise().cend())
            return;
        objet->setProperty(propriete, texte);
        ecrire(*traduction);
        return;
    }
    const QVariant francais = objet->property(propriete);
    if (!francais.isValid())
        return;
    // The property is cleared before the test, so the next switch to English reads the text
    // afresh. Example: "Charger" became "Open"; if the code has since set something else, that
    // text stays.
    objet->setProperty(propriete, QVariant());
    if (lire() == tableAnglaise().value(francais.toString()))
        ecrire(francais.toString());
}

void changeOnglets(QTabBar *onglets, bool versAnglais)
{
    QStringList francais = onglets->property(OngletsFrancais).toStringList();
    if (versAnglais) {
        bool traduit = false;
        // Resizing gives an empty entry to tabs not translated; an empty entry is skipped when
        // switching back.
        francais.resize(onglets->count());
        for (int i = 0; i < onglets->count(); ++i) {
            const auto traduction = tableAnglaise().constFind(onglets->tabText(i));
            if (traduction == tableAnglaise().cend())
                continue;
            francais[i] = onglets->tabText(i);
            onglets->setTabText(i, *traduction);
            traduit = true;
        }
        // The list is stored only when at least one tab changed.
        if (traduit)
            onglets->setProperty(OngletsFrancais, francais);
        return;
    }
    onglets->setProperty(OngletsFrancais, QVariant());
    // Bounded by both sizes, so tabs removed since the switch are simply skipped.
    for (int i = 0; i < std::min(int(francais.size()), onglets->count()); ++i)
        if (!francais[i].isEmpty() && onglets->tabText(i) == tableAnglaise().value(francais[i]))
            onglets->setTabText(i, francais[i]);
}

// One item's text (a list's or a grid's), its French kept beside its own data.
template <class Element>
void changeElement(bool versAnglais, Element *e)
{
    if (versAnglais) {
        const auto traduction = tableAnglaise().constFind(e->text());
        if (traduction == tableAnglaise().cend())
            return;
        e->setData(RoleFrancais, e->text());
        e->setText(*traduction);
        return;
    }
    const QVariant francais = e->data(RoleFrancais);
    if (!francais.isValid())
        return;
    e->setData(RoleFrancais, QVariant());
    if (e->text() == tableAnglaise().value(francais.toString()))
        e->setText(francais.toString());
}

// The items of a list of the interface's own texts.
void changeElements(QListWidget *liste, bool versAnglais)
{
    for (int i = 0; i < liste->count(); ++i)
        changeElement(versAnglais, liste->item(i));
}

// The fixed texts of a grid of the interface's: its headers and the cells that take no entry.
void changeEntetes(QTableWidget *grille, bool versAnglais)
{
    std::vector<QTableWidgetItem *> entetes;
    for (int i = 0; i < grille->columnCount(); ++i)
        entetes.push_back(grille->horizontalHeaderItem(i));
    for (int i = 0; i < grille->rowCount(); ++i)
        entetes.push_back(grille->verticalHeaderItem(i));
    // Only cells that take no entry are translated, so values the user typed are never touched.
    for (int l = 0; l < grille->rowCount(); ++l)
        for (int c = 0; c < grille->columnCount(); ++c)
            if (QTableWidgetItem *e = grille->item(l, c); e != nullptr && !(e->flags() & Qt::ItemIsEditable))
                entetes.push_back(e);
    // Header items can be null when a header shows only default numbers; those are skipped.
    for (QTableWidgetItem *e : entetes)
        if (e != nullptr)
            changeElement(versAnglais, e);
}

// The texts of one widget and of its actions (a menu's items, a menu bar's menus).
void changeWidget(QWidget *w, bool versAnglais)
{
    // A window title has its own property, because the same widget can also carry a text handled
    // below.
    if (w->isWindow())
        changeTexte(w, versAnglais, [w] { return w->windowTitle(); }, [w](const QString &t) { w->setWindowTitle(t); },
                    TitreFrancais);
    // The chain handles one kind per widget; the list and the grid are translated only when their
    // ElementsTraduits property says so.
    if (auto *bouton = qobject_cast<QAbstractButton *>(w))
        changeTexte(w, versAnglais, [bouton] { return bouton->text(); }, [bouton](const QString &t) { bouton->setText(t); });
    else if (auto *etiquette = qobject_cast<QLabel *>(w))
        changeTexte(w, versAnglais, [etiquette] { return etiquette->text(); },
                    [etiquette](const QString &t) { etiquette->setText(t); });
    else if (auto *groupe = qobject_cast<QGroupBox *>(w))
        changeTexte(w, versAnglais, [groupe] { return groupe->title(); }, [groupe](const QString &t) { groupe->setTitle(t); });
    else if (auto *onglets = qobject_cast<QTabBar *>(w))
        changeOnglets(onglets, versAnglais);
    else if (auto *liste = qobject_cast<QListWidget *>(w); liste != nullptr && liste->property(ElementsTraduits).toBool())
        changeElements(liste, versAnglais);
    else if (auto *grille = qobject_cast<QTableWidget *>(w); grille != nullptr && grille->property(ElementsTraduits).toBool())
        changeEntetes(grille, versAnglais);
    // Actions are translated for every kind of widget, so menus and menu bars change with their
    // items.
    for (QAction *action : w->actions())
        changeTexte(action, versAnglais, [action] { return action->text(); },
                    [action](const QString &t) { action->setText(t); });
}

// Windows and controls shown after the switch take the language too.
class TfiltreLangue final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        // Widgets shown in French need nothing, since their own texts are French. Returning false
        // lets the Show event go on as usual.
        if (event->type() == QEvent::Show && objet->isWidgetType() && anglais())
            Protege([objet] { changeWidget(static_cast<QWidget *>(objet), true); });
        return false;
    }
};

void installeFiltre()
{
    // The static pointer installs the filter once for the run.
    static QPointer<TfiltreLangue> filtre;
    // With no application object yet nothing happens, and a later call installs the filter.
    if (filtre != nullptr || QCoreApplication::instance() == nullptr)
        return;
    filtre = new TfiltreLangue(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtre);
}

} // namespace

const QHash<QString, QString> &Lang1(TLanguagePstCirc langue)
{
    // French is the language of the texts themselves, so its table is empty.
    static const QHash<QString, QString> francais;
    if (langue == TLanguagePstCirc::fr)
        return francais;
    static const QHash<QString, QString> table{
        {QStringLiteral("Loupe"), QStringLiteral("Magnifier")},
        {QStringLiteral("Bornes"), QStringLiteral("Boundaries")},
        {QStringLiteral("Statistique"), QStringLiteral("Statistics")},
        {QStringLiteral("Ajuster"), QStringLiteral("Fit")},
        {QStringLiteral("Aide"), QStringLiteral("Help")},
        {QStringLiteral("Vecteurs"), QStringLiteral("Vectors")},
        {QStringLiteral("Dodgerblue"), QStringLiteral("Boundary")},
        {QStringLiteral("RàZ"), QStringLiteral("Reset")},
        {QStringLiteral("Temps"), QStringLiteral("Time")},
        {QStringLiteral("Toit plat"), QStringLiteral("Flat top")},
        {QStringLiteral("Enregistrer"), QStringLiteral("Save")},
        {QStringLiteral("Charger"), QStringLiteral("Open")},
        {QStringLiteral("Unité"), QStringLiteral("Unit")},
        {QStringLiteral("Mesuriel Mac"), QStringLiteral("Mesuriel")},
        {QStringLiteral("Mesure"), QStringLiteral("Measure")},
        {QStringLiteral("Intensité"), QStringLiteral("Intensity")},
        {QStringLiteral("Couleur de tracé"), QStringLiteral("Plot color")},
        {QStringLiteral("Modèles"), QStringLiteral("Models")},
        {QStringLiteral("Caractéristiques"), QStringLiteral("Characteristics")},
        {QStringLiteral("Résultats de la modélisation"), QStringLiteral("Result of fitting")},
        {QStringLiteral("Sonag."), QStringLiteral("Sonogram")},
        {QStringLiteral("Période"), QStringLiteral("Period")},
        {QStringLiteral("Curseur"), QStringLiteral("Cursor")},
        {QStringLiteral("Traitements"), QStringLiteral("Processing")},
        {QStringLiteral("Lissage"), QStringLiteral("Smoothing")},
        {QStringLiteral("Longueur de l'échelle"), QStringLiteral("Scale length")},
        {QStringLiteral("Echelle"), QStringLiteral("Scale")},
        {QStringLiteral("Origine de l'échelle"), QStringLiteral("Scale origin")},
        {QStringLiteral("Nombre de classes imposé"), QStringLiteral("number of classes imposed")},
        {QStringLiteral("Amplitude des classes imposée"), QStringLiteral("imposed class amplitude")},
        {QStringLiteral("Tracé de grille"), QStringLiteral("grid layout")},
        {QStringLiteral("Moyenne m"), QStringLiteral("Mean m")},
        {QStringLiteral("Médiane"), QStringLiteral("Median")},
        {QStringLiteral("Courbe de Gauss"), QStringLiteral("Gauss curve")},
        {QStringLiteral("Nom"), QStringLiteral("Name")},
        {QStringLiteral("Abandon"), QStringLiteral("Escape")},
        {QStringLiteral("Automatique"), QStringLiteral("Automatic")},
        {QStringLiteral("Distribution de Poisson"), QStringLiteral("Poisson distribution")},
        {QStringLiteral("Affichage graphique"), QStringLiteral("Graphic display")},
        {QStringLiteral("Nombre"), QStringLiteral("Number")},
        {QStringLiteral("Outils gr."), QStringLiteral("Tools")},
        {QStringLiteral("Début"), QStringLiteral("Start")},
        {QStringLiteral("Distribution binomiale"), QStringLiteral("Binomial distribution")},
    };
    return table;
}

QString NommeControles(const QString &texte, TLanguagePstCirc langue)
{
    if (langue != TLanguagePstCirc::en)
        return texte;
    // Matches each double-quoted word. Example: Cliquez sur "enregistrer" gives Cliquez sur
    // "Save".
    static const QRegularExpression cite(QStringLiteral("\"([^\"]+)\""));
    QString r;
    qsizetype fin = 0;
    for (auto it = cite.globalMatch(texte); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString mot = m.captured(1);
        // A linear search that ignores case; a word not in the table is kept as it is.
        for (auto e = tableAnglaise().cbegin(); e != tableAnglaise().cend(); ++e)
            if (e.key().compare(mot, Qt::CaseInsensitive) == 0) {
                mot = e.value();
                break;
            }
        // The text between matches is copied unchanged, and the quotes are put back around the
        // word.
        r += texte.mid(fin, m.capturedStart() - fin) + u'"' + mot + u'"';
        fin = m.capturedEnd();
    }
    return r + texte.mid(fin);
}

QString NommeControles(const QString &texte) { return NommeControles(texte, ReglagesProgramme.LanguePstCirc); }


namespace {

// The few texts of Qt's widgets that its French catalogue leaves in English: the kind the file
// dialogs show for a folder ("Folder") or a drive.
class TcomplementFrancais final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *contexte, const char *source, const char *, int) const override
    {
        // An empty string means no translation, so Qt asks the next translator.
        if (qstrcmp(contexte, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(source, "Folder") == 0)
            return QStringLiteral("Dossier");
        if (qstrcmp(source, "Drive") == 0)
            return QStringLiteral("Lecteur");
        return {};
    }
    // Nothing is loaded from a file, so the translator reports itself as not empty.
    bool isEmpty() const override { return false; }
};

} // namespace

bool ChargeTraductionsQt(TLanguagePstCirc langue)
{
    // The translators of the run, kept by the application object.
    static QPointer<QTranslator> traducteur, complement;
    // The translators of an earlier call are removed and deleted first, so repeated calls never
    // stack them.
    for (QPointer<QTranslator> *t : {&traducteur, &complement})
        if (*t != nullptr) {
            QCoreApplication::removeTranslator(*t);
            delete t->data();
        }
    // Qt's texts are English already, so any other language needs no catalogue.
    if (langue != TLanguagePstCirc::fr)
        return true;
    complement = new TcomplementFrancais(QCoreApplication::instance());
    // Qt searches translators installed later first, so the catalogue answers first and the
    // complement only covers what it leaves empty.
    QCoreApplication::installTranslator(complement);
    auto *francais = new QTranslator(QCoreApplication::instance());
    // On a failed load the catalogue is deleted and false is returned; the complement stays
    // installed.
    if (!francais->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete francais;
        return false;
    }
    QCoreApplication::installTranslator(francais);
    traducteur = francais;
    return true;
}

void InterfaceFrancaise()
{
    const QLocale systeme = QLocale::system();
    // A French system locale is kept with its own region; any other system uses French of France.
    QLocale::setDefault(systeme.language() == QLocale::French ? systeme : QLocale(QLocale::French, QLocale::France));
    // Read after setDefault, so the short date format is the French one just chosen.
    FormatDateCourte = QLocale().dateFormat(QLocale::ShortFormat);
    ChargeTraductionsQt(TLanguagePstCirc::fr);
}

void ChoisitLangue(TLanguagePstCirc langue)
{
    ChargeTraductionsQt(langue);
    // The filter goes in before the loop, so widgets shown from now on also take the language.
    installeFiltre();
    ReglagesProgramme.LanguePstCirc = langue;
    const bool versAnglais = langue == TLanguagePstCirc::en;
    // Every existing widget is switched, hidden ones included, so a window opened later already
    // shows the right texts.
    for (QWidget *w : QApplication::allWidgets())
        changeWidget(w, versAnglais);
}
