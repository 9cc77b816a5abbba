// The values window's insertion aids on the expressions sheet: the list of quantities, the
// tree of functions with their one-line help and the grid of Greek letters.
#include "app/valeurs.h"

#include "app/mesMain.h"
#include "numerics/protege.h"
#include "document/formules/grandeurs.h"
#include "numerics/mesutil.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <vector>

namespace {

// A Greek letter's button: it keeps the modifiers of the click that pressed it.
class TboutonGrec final : public QToolButton
{
public:
    using QToolButton::QToolButton;
    // Holds the modifiers of the last mouse release on this button; the clicked handler set up in
    // creeAides reads them to tell a Shift click.
    Qt::KeyboardModifiers modificateurs;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Stored before the base call because QToolButton emits clicked from inside its mouse
        // release, so the handler sees this click's modifiers.
        modificateurs = event->modifiers();
        QToolButton::mouseReleaseEvent(event);
    }
};

// One function of the tree: creeAides stores arguments on the item's Qt::UserRole, and
// FonctionBtnClick turns n arguments into n - 1 commas between the parentheses.
struct TitemFonction
{
    const char16_t *nom;
    int arguments;
};

struct TgroupeFonctions
{
    const char16_t *nom;
    std::vector<TitemFonction> fonctions;
};

// The tree's groups in display order, each a top-level node whose functions are its children; only
// children carry an argument count, and a click on a group inserts nothing.
const TgroupeFonctions GroupesFonctions[] = {
    {u"Statistique", {{u"Min", 1}, {u"Max", 1}, {u"Mean", 1}, {u"Erf", 1}}},
    {u"Classique",
     {{u"Sin", 1}, {u"Tan", 1}, {u"Abs", 1}, {u"Cos", 1}, {u"Log", 1}, {u"Ln", 1}, {u"Exp", 1}, {u"Sqrt", 1},
      {u"Sinc", 1}}},
    {u"Signal",
     {{u"RMS", 1}, {u"Freq", 1}, {u"Phase", 2}, {u"Creneau", 3}, {u"Triangle", 3}, {u"Filtre", 2}, {u"Lisse", 2},
      {u"Ech", 1}, {u"Env", 1}, {u"Avg", 1}, {u"Sign", 1}}},
    {u"Divers",
     {{u"Frac", 1}, {u"Atan", 1}, {u"Asin", 1}, {u"Acos", 1}, {u"Noise", 1}, {u"Arg", 1}, {u"CH", 1}, {u"SH", 1},
      {u"Re", 1}, {u"Im", 1}}},
};

// One-line help by function name, loaded into aideFonction and shown by FonctionBtnMouseMove for
// the item under the mouse; the lookup is by the item's exact text, so a tree name absent here
// changes nothing.
const std::pair<const char16_t *, const char16_t *> AidesFonctions[] = {
    {u"Sin", u"sinus"},
    {u"Cos", u"cosinus"},
    {u"Tan", u"tangente"},
    {u"Acos", u"arccosinus"},
    {u"Asin", u"arcsinus"},
    {u"Frac", u"partie fractionnaire"},
    {u"Log", u"logarithme décimal"},
    {u"Ln", u"logarithme népérien"},
    {u"Exp", u"exponentielle"},
    {u"Noise", u"noise(x)= valeur aléatoire gaussienne centré d'écart-type x"},
    {u"Atan", u"arctangente à valeur entre -π/2 et +π/2 (voir Arg pour -π et +π"},
    {u"Arg", u"arg(x+j*y)=argument de z = x+j*y"},
    {u"Phase", u"phase(x,y)=phase(y)-phase(x)"},
    {u"Filtre", u"filtre(x,G(f))=x filtré par G(f) : gain complexe"},
    {u"Triangle",
     u"triangle(t,f,r)=triangle de fréquence f et de rapport cyclique r (durée pente positive / période)"},
    {u"Creneau", u"creneau(t,f,r)=créneau de fréquence f et de rapport cyclique r (durée état haut / période)"},
    {u"Lisse", u"lisse(y,N)=ôte les points \"incorrects\" puis filtre avec tau=N*Tech"},
    {u"Ech", u"échelon"},
    {u"CH", u"cosinus hyperbolique"},
    {u"SH", u"sinus hyperbolique"},
    {u"Re", u"partie réelle"},
    {u"Im", u"partie imaginaire"},
    {u"Env", u"enveloppe"},
    {u"Sign", u"signe"},
    {u"Sqrt", u"racine carrée"},
    {u"Sinc", u"sinus cardinal"},
    {u"RMS", u"valeur efficace sur une période"},
    {u"Min", u"minimum"},
    {u"Max", u"maximum"},
    {u"Erf", u"error function"},
    {u"Freq", u""},
    {u"Moy", u"moyenne"},
    {u"Avg", u"moyenne sur une période"},
};

// The Greek grid is ColonnesGrec by ColonnesGrec buttons holding consecutive code points from
// Alpha, row after row: button (c 2, r 1) holds Alpha + 5 × 1 + 2 = Alpha + 7.
constexpr int ColonnesGrec = 5;
constexpr char16_t Alpha = 0x03B1;
// SigmaFinal falls inside that range; its capital is handled apart in GrecGridCellButtonClick.
constexpr char16_t SigmaFinal = 0x03C2;
constexpr char16_t SigmaMajuscule = 0x03A3;

} // namespace

void TFValeurs::creeAides()
{
    for (const auto &[nom, aide] : AidesFonctions)
        aideFonction.insert(QString::fromUtf16(nom), QString::fromUtf16(aide));
    for (const TgroupeFonctions &groupe : GroupesFonctions) {
        auto *noeud = new QTreeWidgetItem(TreeView1, {QString::fromUtf16(groupe.nom)});
        for (const TitemFonction &f : groupe.fonctions) {
            auto *item = new QTreeWidgetItem(noeud, {QString::fromUtf16(f.nom)});
            item->setData(0, Qt::UserRole, f.arguments);
        }
    }
    // A fixed pixel size keeps the letters fitting the 24 × 24 buttons whatever the window font.
    QFont police = font();
    police.setPixelSize(15);
    for (int r = 0; r < ColonnesGrec; ++r)
        for (int c = 0; c < ColonnesGrec; ++c) {
            // Parented to GrecGrid, which owns the buttons; the object name records row then
            // column, while BoutonGrec finds a button by its layout cell.
            auto *bouton = new TboutonGrec(GrecGrid);
            bouton->setObjectName(QStringLiteral("Grec%1%2").arg(r).arg(c));
            bouton->setText(QString(QChar(char16_t(Alpha + ColonnesGrec * r + c))));
            bouton->setFont(police);
            bouton->setFixedSize(24, 24);
            bouton->setAutoRaise(true);
            GrecGridLayout->addWidget(bouton, r, c);
            // The button pointer is captured so the handler reads the modifiers of the release
            // that emitted clicked.
            connect(bouton, &QToolButton::clicked, this, Commande([this, bouton, c, r] {
                GrecGridCellButtonClick(c, r, bouton->modificateurs.testFlag(Qt::ShiftModifier));
            }));
        }
}

QToolButton *TFValeurs::BoutonGrec(int c, int r) const
{
    // Looked up by layout cell, row first; a cell outside the grid or holding no widget gives
    // nullptr.
    QLayoutItem *item = GrecGridLayout->itemAtPosition(r, c);
    return item != nullptr ? qobject_cast<QToolButton *>(item->widget()) : nullptr;
}

void TFValeurs::InsereTexte(const QString &texte, int offset)
{
    // debut is the caret before insertion; the selection is dropped rather than replaced, so the
    // text goes in at the caret.
    QTextCursor curseur = Memo->textCursor();
    const int debut = curseur.position();
    curseur.clearSelection();
    // An empty memo takes the text as its first line through lignes_ instead of through the
    // cursor.
    if (lignes_->Nombre() == 0)
        lignes_->Ajoute(texte);
    else
        curseur.insertText(texte);
    // With offset > 0 the caret moves right of debut by offset, kept within the line: "Phase(,)"
    // with offset 6 leaves it after "(". finLigne excludes the block's trailing separator, so the
    // caret stays on this line.
    if (offset > 0) {
        const QTextBlock ligne = Memo->document()->findBlock(debut);
        const int finLigne = ligne.position() + ligne.length() - 1;
        curseur.setPosition(std::min(debut + offset, finLigne));
    } else
        curseur.setPosition(debut);
    Memo->setTextCursor(curseur);
    // The focus returns to the memo, so typing goes on there after a click in the list, tree or
    // grid.
    Memo->setFocus();
}

// A function item: its name, and for n arguments "(" with n - 1 commas and ")", the caret
// after "(". A group only opens or closes.
void TFValeurs::FonctionBtnClick(QTreeWidgetItem *item)
{
    // A null item or a group node, which has no parent, inserts nothing.
    if (item == nullptr || item->parent() == nullptr)
        return;
    QString texte = item->text(0);
    int offset = int(texte.size());
    // Creneau with 3 arguments gives "Creneau(,,)" with offset 8, just after "("; an item without
    // an argument count inserts its name alone, caret after it.
    if (const int n = item->data(0, Qt::UserRole).toInt(); n > 0) {
        texte += u'(' + QString(n - 1, u',') + u')';
        ++offset;
    }
    InsereTexte(texte, offset);
}

void TFValeurs::FonctionBtnMouseMove(QTreeWidgetItem *item)
{
    if (item == nullptr || FMesurielMain == nullptr)
        return;
    const auto aide = aideFonction.constFind(item->text(0));
    if (aide != aideFonction.cend())
        FMesurielMain->Aide->setText(*aide);
}

void TFValeurs::ListGrandeursChange(const QString &texte)
{
    // An empty text inserts nothing; a name is inserted with the caret after it.
    if (!texte.isEmpty())
        InsereTexte(texte, int(texte.size()));
}

// Shift gives the capital letter; the final sigma has none of its own: Σ.
void TFValeurs::GrecGridCellButtonClick(int c, int r, bool majuscule)
{
    // The same formula as the button's label, so (c, r) gives the letter the button shows.
    char16_t code = char16_t(Alpha + ColonnesGrec * r + c);
    if (majuscule)
        code = code == SigmaFinal ? SigmaMajuscule : char16_t(code - 32);
    InsereTexte(QString(QChar(code)), 1);
}

void TFValeurs::RemplitListeGrandeurs()
{
    // Rebuilt whole after each compilation: the index quantity first with its forms [i], [i+1] and
    // [i-1], then every quantity, then the step quantity only in simulation mode, then the
    // point-count quantity.
    ListGrandeurs->clear();
    if (grandeurs[cIndice] != nullptr) {
        const QString i = grandeurs[cIndice]->nom;
        ListGrandeurs->addItems(
            {i, u'[' + i + u']', u'[' + i + QStringLiteral("+1]"), u'[' + i + QStringLiteral("-1]")});
    }
    for (CodeGrandeur k = 0; k < NbreGrandeurs; ++k)
        ListGrandeurs->addItem(grandeurs[k]->nom);
    if (ModeAcquisition == AcqSimulation && grandeurs[cDeltaT] != nullptr)
        ListGrandeurs->addItem(grandeurs[cDeltaT]->nom);
    if (grandeurs[cNpoints] != nullptr)
        ListGrandeurs->addItem(grandeurs[cNpoints]->nom);
}
