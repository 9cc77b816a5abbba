/*
 * Runs the model-choice dialog. The shape buttons are found by their integer "tag" property, which
 * must be a valid model kind, and their thumbnails are painted by TmodeleGr::ImagePaint. On each
 * show, FormActivate sets the buttons, options and typed line from the document's current models.
 * Add and Replace write the choice into ModeleChoisi, EffaceModele, NbreModele and
 * ReglagesAjustement, and a typed line is compiled straight into a slot of Modeles. The dialog is
 * accepted only when that step succeeds.
 */
#include "modelling/choixmodele.h"

#include "app/mesMain.h"
#include "document/formules/document.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/reglagesAjustement.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/protege.h"
#include "platform/aide.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr QSize TailleVignette(64, 34);
constexpr int AideChoixModele = 908;

// Gives -1 when the object has no integer tag or the tag is not a valid kind, and BoutonsFormes
// relies on this to leave other buttons out.
int Tag(const QObject *o)
{
    bool ok = false;
    const int tag = o->property("tag").toInt(&ok);
    return ok && GenreModeleGrValide(tag) ? tag : -1;
}

// The slot a new model would take (the last one when the document already has four).
Tmodele &ModeleSuivant()
{
    // Clamped to 1..NbreIntervalles, so with no model it is slot 1, and with two models it is slot
    // 3.
    return *Modeles[std::size_t(std::clamp(NbreModele + 1, 1, NbreIntervalles))];
}

} // namespace

TChoixModeleDlg::TChoixModeleDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(436, 285);
    AideBtn->setProperty("aide", AideChoixModele);
    // Each shape button gets its thumbnail, a filter that catches its double-click, and a click
    // handler that selects its kind.
    for (QToolButton *b : BoutonsFormes()) {
        b->setIcon(QIcon(QPixmap::fromImage(Vignette(Tag(b)))));
        b->setIconSize(TailleVignette);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, Commande([this, b] { ChoisitForme(Tag(b)); }));
    }
    connect(PageControl, &QTabWidget::currentChanged, this, Commande([this] { PageControlChange(); }));
    // toggled fires for the button being unchecked as well as the one being checked, so only the
    // checked one rebuilds the line.
    for (QRadioButton *r : {Diff1RB, FonctionRB, Diff2RB})
        connect(r, &QRadioButton::toggled, this, Commande([this](bool coche) {
                    if (coche) {
                        prepareManuel();
                        PageControlChange();
                    }
                }));
    // The handler's result decides whether the dialog closes; on false it stays open for a
    // correction.
    connect(AjouteBtn, &QPushButton::clicked, this, Commande([this] { accepteSi(AjouteBtnClick()); }));
    connect(NouveauBtn, &QPushButton::clicked, this, Commande([this] { accepteSi(NouveauBtnClick()); }));
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AideBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueModeles); }));
}

// The dialog goes with the main window, its parent.
TChoixModeleDlg::~TChoixModeleDlg()
{
    // Clears the global pointer so it never points at a destroyed dialog.
    if (ChoixModeleDlg == this)
        ChoixModeleDlg = nullptr;
}

QList<QToolButton *> TChoixModeleDlg::BoutonsFormes() const
{
    QList<QToolButton *> r;
    // findChildren searches recursively, so the buttons of every sheet are listed, not just the
    // current one's.
    for (QToolButton *b : PageControl->findChildren<QToolButton *>())
        if (Tag(b) >= 0)
            r << b;
    return r;
}

QImage TChoixModeleDlg::Vignette(int tag)
{
    // Cleared to transparent so that only the painted shape shows on the button.
    QImage image(TailleVignette, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    TmodeleGr::ImagePaint(p, QRectF(QPointF(0, 0), QSizeF(TailleVignette)), tag);
    return image;
}

void TChoixModeleDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormActivate runs on each show, inside Protege, after the base class has handled the event.
    Protege([this] { FormActivate(); });
}

bool TChoixModeleDlg::eventFilter(QObject *objet, QEvent *event)
{
    // A double-click on a shape button is consumed here; any other event or object goes to the
    // base class.
    if (event->type() == QEvent::MouseButtonDblClick && Tag(objet) >= 0) {
        const int tag = Tag(objet);
        Protege([this, tag] { DoubleClicForme(tag); });
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

bool TChoixModeleDlg::ongletManuel() const
{
    return PageControl->currentWidget() == ManuelleTab;
}

void TChoixModeleDlg::FormActivate()
{
    if (NbreModele > 0) {
        // The type of model 1 picks the radio button, and every kind other than the two
        // differential ones counts as a function.
        switch (Modeles[1]->genreC) {
        case g_diff1: Diff1RB->setChecked(true); break;
        case g_diff2: Diff2RB->setChecked(true); break;
        default: FonctionRB->setChecked(true); break;
        }
    }
    // With models and AppelMagnum set, Add is offered only while there is room and ModelesComplets
    // is false, and New becomes Replace. With models and no AppelMagnum, Add acts as OK. With no
    // model, only New is shown, as OK.
    if (NbreModele > 0 && AppelMagnum) {
        AjouteBtn->setText(QStringLiteral("&Ajouter modèle"));
        AjouteBtn->setVisible(NbreModele < NbreIntervalles && !ModelesComplets);
        NouveauBtn->setText(QStringLiteral("&Remplacer modèle"));
        NouveauBtn->show();
    } else if (NbreModele > 0) {
        AjouteBtn->setText(QStringLiteral("&OK"));
        AjouteBtn->show();
        NouveauBtn->hide();
    } else {
        FonctionRB->setChecked(true);
        AjouteBtn->hide();
        NouveauBtn->setText(QStringLiteral("&OK"));
        NouveauBtn->show();
    }
    (ReglagesAjustement.FacteurQualite ? QualiteRB : AmortissementRB)->setChecked(true);
    CosinusCB->setChecked(ReglagesAjustement.ModeleCosinus);
    DecibelCB->setChecked(ReglagesAjustement.GainDecibel);
    if (AppelMagnum) {
        bool trouve = false;
        // Sheets are searched in this order for the button of ModeleChoisi; the first match
        // selects its sheet and checks the button.
        for (QWidget *onglet : {PredefinieTab, OscillationsTab, FiltresTab}) {
            for (QToolButton *b : BoutonsFormes())
                if (Tag(b) == int(ModeleChoisi) && onglet->isAncestorOf(b)) {
                    PageControl->setCurrentWidget(onglet);
                    b->setChecked(true);
                    trouve = true;
                    break;
                }
            if (trouve)
                break;
        }
        // When no button matches, the typed-line sheet is not left current, and the predefined
        // sheet is shown instead.
        if (!trouve && ongletManuel())
            PageControl->setCurrentWidget(PredefinieTab);
    }
    // Called last, so the line reflects the radio button set above.
    prepareManuel();
}

// The typed line starts with the head of the slot a new model would take.
void TChoixModeleDlg::prepareManuel()
{
    // The head is written into the next slot's enTete, so this changes that model and not only the
    // text field.
    Tmodele &m = ModeleSuivant();
    DeriveeLabel->setVisible(Diff2RB->isChecked());
    // With no user quantity at m.indexY, the head is empty and the line starts with "=".
    const Tgrandeur *y = EstUtilisateur(m.indexY) ? grandeurs[std::size_t(m.indexY)] : nullptr;
    m.enTete = y != nullptr ? y->nom : QString();
    // For a quantity named u against t: second order gives u'', first order gives u', and a
    // function gives u(t).
    if (y != nullptr && Diff2RB->isChecked()) {
        m.enTete += QStringLiteral("''");
        if (NbreGrandeurs > 0) {
            m.indexYp = DeriveeGrandeur(*grandeurs[std::size_t(m.indexY)], *grandeurs[0], true, true);
            if (EstUtilisateur(m.indexYp))
                DeriveeLabel->setText(QStringLiteral("Dérivée=") + grandeurs[std::size_t(m.indexYp)]->nom);
        }
    } else if (y != nullptr && Diff1RB->isChecked())
        m.enTete += u'\'';
    else if (y != nullptr && EstUtilisateur(m.indexX))
        m.enTete += u'(' + grandeurs[std::size_t(m.indexX)]->nom + u')';
    // The head is followed by the slot's existing expression, so text already in that slot is
    // kept.
    EditModele->setText(m.enTete + u'=' + m.expression);
    // The focus moves only when the typed-line sheet is current, with the cursor at the end.
    if (ongletManuel()) {
        EditModele->setFocus();
        EditModele->setCursorPosition(int(EditModele->text().size()));
    }
}

void TChoixModeleDlg::PageControlChange()
{
    const bool manuel = ongletManuel();
    bool memeType = false;
    // Add is offered only with one to three models; with none or four it is hidden.
    if (NbreModele >= 1 && NbreModele <= 3) {
        switch (Modeles[1]->genreC) {
        case g_diff1: memeType = manuel && Diff1RB->isChecked(); break;
        case g_diff2: memeType = manuel && Diff2RB->isChecked(); break;
        // A function model accepts any shape sheet, but on the typed-line sheet only when Fonction
        // is checked; the differential types accept only a typed line of the same order.
        default: memeType = !manuel || FonctionRB->isChecked(); break;
        }
    }
    AjouteBtn->setVisible(memeType && !ModelesComplets);
}

void TChoixModeleDlg::formeDeLOnglet()
{
    // The kind is kept when ModeleChoisi already has a button on the current sheet. Otherwise the
    // checked button wins, then the first one. A sheet without buttons leaves ModeleChoisi as it
    // was.
    QToolButton *premier = nullptr;
    for (QToolButton *b : BoutonsFormes())
        if (Tag(b) == int(ModeleChoisi) && PageControl->currentWidget()->isAncestorOf(b))
            return;
    for (QToolButton *b : BoutonsFormes()) {
        if (!PageControl->currentWidget()->isAncestorOf(b))
            continue;
        if (b->isChecked()) {
            ModeleChoisi = TgenreModeleGr(Tag(b));
            return;
        }
        if (premier == nullptr)
            premier = b;
    }
    if (premier != nullptr)
        ModeleChoisi = TgenreModeleGr(Tag(premier));
}

bool TChoixModeleDlg::compileManuel(int numero)
{
    // Cleared so that a message from an earlier compile is never shown; an empty message falls
    // back to the generic syntax error.
    MessageErreurCompile.clear();
    int pos = 0, lon = 0;
    if (Modeles[std::size_t(numero)]->compileModele(EditModele->text(), pos, lon))
        return true;
    AfficheErreur(MessageErreurCompile.isEmpty() ? constmes::erSyntaxe : MessageErreurCompile);
    // The fault, at least one character of it, even when the parser points past the end.
    const int longueur = int(EditModele->text().size());
    // pos is one-based. For example, with a 10-character line and pos 12 the selection starts at
    // index 9, and with an empty line it starts at 0.
    const int debut = std::clamp(pos - 1, 0, std::max(longueur - 1, 0));
    EditModele->setFocus();
    EditModele->setSelection(debut, std::max(lon, 1));
    return false;
}

bool TChoixModeleDlg::AjouteBtnClick()
{
    // The damping and cosine settings are stored before the count check, so they persist even when
    // the add is refused.
    EffaceModele = false;
    ReglagesAjustement.FacteurQualite = QualiteRB->isChecked();
    ReglagesAjustement.ModeleCosinus = CosinusCB->isChecked();
    // Refused once every interval already holds a model.
    if (NbreModele >= NbreIntervalles) {
        AfficheErreur(constmes::erMaxModeles);
        return false;
    }
    if (!ongletManuel()) {
        formeDeLOnglet();
        ++NbreModele;
        ReglagesAjustement.GainDecibel = DecibelCB->isChecked();
        return true;
    }
    // The line is compiled into the slot after the last model, and the count rises only if the
    // compile succeeds.
    ModeleChoisi = mgManuel;
    if (!compileManuel(NbreModele + 1))
        return false;
    ++NbreModele;
    return true;
}

bool TChoixModeleDlg::NouveauBtnClick()
{
    EffaceModele = true;
    ReglagesAjustement.FacteurQualite = QualiteRB->isChecked();
    ReglagesAjustement.ModeleCosinus = CosinusCB->isChecked();
    // A shape replaces every model: the count becomes 1, and the model itself is built by the
    // caller.
    if (!ongletManuel()) {
        formeDeLOnglet();
        NbreModele = 1;
        ReglagesAjustement.GainDecibel = DecibelCB->isChecked();
        return true;
    }
    ModeleChoisi = mgManuel;
    // The quantities that prepareManuel chose for the next slot are copied into slot 1, which the
    // line then replaces. With no model, both are slot 1.
    const Tmodele &prepare = ModeleSuivant();
    Modeles[1]->indexY = prepare.indexY;
    Modeles[1]->indexX = prepare.indexX;
    if (!compileManuel(1))
        return false;
    NbreModele = 1;
    return true;
}

void TChoixModeleDlg::ChoisitForme(int tag)
{
    // Unknown tags change nothing.
    if (!GenreModeleGrValide(tag))
        return;
    ModeleChoisi = TgenreModeleGr(tag);
    for (QToolButton *b : BoutonsFormes())
        if (Tag(b) == tag)
            b->setChecked(true);
}

void TChoixModeleDlg::DoubleClicForme(int tag)
{
    ChoisitForme(tag);
    // A double-click is a Replace: the dialog closes with OK only if it succeeds.
    accepteSi(NouveauBtnClick());
}

void TChoixModeleDlg::accepteSi(bool ok)
{
    if (ok)
        accept();
}
