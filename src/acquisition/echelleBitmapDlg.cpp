/*
 * The axes dialog of the digitising window: a grid with a header row and rows for the index and
 * the two axes, giving each one's symbol, unit, meaning, origin value, end value and log box.
 * FormActivate fills the grid from the form at each show. OK runs OKBtnClick inside Protege, which
 * writes the grid back into the form. The dialog closes only when nothing raised and every name
 * was accepted.
 */
#include "acquisition/echelleBitmapDlg.h"

#include "acquisition/bitmapForm.h"
#include "app/mesMain.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/dialogue.h"
#include "numerics/fmath.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"
#include "platform/aide.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Column 0 holds the row titles.
enum { ColSymbole = 1, ColUnite, ColSignif, ColOrigine, ColExtremite, ColLog };
// Row 0 holds the column titles.
enum { LigneIndex = 1, LigneX, LigneY };

// Columns 4 and 5: numbers, or angles in degrees and minutes.
class TdelegueValeur : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editeur = QStyledItemDelegate::createEditor(parent, option, index);
        // The editor accepts the same fDegreMinute form that OKBtnClick reads these cells with.
        if (auto *ligne = qobject_cast<QLineEdit *>(editeur))
            FiltreChampNombre(ligne, fDegreMinute);
        return editeur;
    }
};

QTableWidgetItem *fixe(const QString &texte)
{
    auto *item = new QTableWidgetItem(texte);
    // Enabled only: a fixed cell can be neither edited nor selected.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// A name that the transfer will fill: a new name the name test accepts, or an
// experimental Variable already in the document.
bool nomAccepte(const QString &nom)
{
    // A name already in use is accepted only for an experimental Variable. Any other name is left
    // to VerifNom.
    const CodeGrandeur code = IndexNom(nom);
    if (code != grandeurInconnue) {
        const Tgrandeur *g = GrandeurUtilisateur(code);
        if (g != nullptr && g->genreG == Variable && g->fonct.genreC == g_experimentale)
            return true;
    }
    return VerifNom(nom, grandeurInconnue);
}

} // namespace

TEchelleBitmapDlg::TEchelleBitmapDlg(TBitmapForm *form) : QDialog(form), form_(form)
{
    setupUi(this);
    GridVariab->horizontalHeader()->hide();
    GridVariab->verticalHeader()->hide();
    GridVariab->setProperty("elementsTraduits", true); // its fixed cells are the interface's
    GridVariab->setItemDelegateForColumn(ColOrigine, new TdelegueValeur(GridVariab));
    GridVariab->setItemDelegateForColumn(ColExtremite, new TdelegueValeur(GridVariab));
    FiltreChampNombre(deltatEdit);
    const QString tetes[] = {QString(), QStringLiteral("Symbole"), QStringLiteral("Unité"),
                             QStringLiteral("Signification"), QStringLiteral("Origine"),
                             QStringLiteral("Extrémité"), QStringLiteral("Axe log.")};
    for (int c = 0; c < 7; ++c)
        GridVariab->setItem(0, c, fixe(tetes[c]));
    GridVariab->setItem(LigneIndex, 0, fixe(QStringLiteral("index")));
    GridVariab->setItem(LigneX, 0, fixe(QStringLiteral("Axe horiz.")));
    GridVariab->setItem(LigneY, 0, fixe(QStringLiteral("Axe vert.")));
    for (int l = LigneIndex; l <= LigneY; ++l)
        for (int c = ColSymbole; c <= ColSignif; ++c)
            GridVariab->setItem(l, c, new QTableWidgetItem);
    // The index row has no values and no log box: these cells are disabled.
    for (int c = ColOrigine; c <= ColLog; ++c)
        GridVariab->setItem(LigneIndex, c, new QTableWidgetItem);
    for (int c = ColOrigine; c <= ColLog; ++c)
        GridVariab->item(LigneIndex, c)->setFlags(Qt::NoItemFlags);
    for (int l = LigneX; l <= LigneY; ++l) {
        GridVariab->setItem(l, ColOrigine, new QTableWidgetItem(QStringLiteral("0")));
        GridVariab->setItem(l, ColExtremite, new QTableWidgetItem(QStringLiteral("1")));
        auto *log = new QTableWidgetItem;
        log->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        log->setCheckState(Qt::Unchecked);
        GridVariab->setItem(l, ColLog, log);
    }
    GridVariab->resizeColumnsToContents();
    GridVariab->setColumnWidth(ColSignif, 180);
    // The height fits the header row and the three rows, so the grid never scrolls.
    GridVariab->setFixedHeight(4 * GridVariab->verticalHeader()->defaultSectionSize() + 2 * GridVariab->frameWidth());
    connect(OKBtn, &QPushButton::clicked, this, Commande(this, &TEchelleBitmapDlg::accept));
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AideBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueNumerisation); }));
    connect(PolaireCB, &QCheckBox::toggled, this, Commande([this] { PolaireCBChange(); }));
    connect(avecTCB, &QCheckBox::toggled, this, Commande([this] { avecTCBChange(); }));
    // Toggled fires only on a change, so both handlers are applied once here to match the boxes'
    // initial states.
    PolaireCBChange();
    avecTCBChange();
}

TEchelleBitmapDlg::~TEchelleBitmapDlg()
{
    // Clears the shared pointer, so the next click makes a new dialog.
    if (EchelleBitmapDlg == this)
        EchelleBitmapDlg = nullptr;
}

void TEchelleBitmapDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid is refilled at each show. The origin and end cells are not refilled, so they keep
    // what was last typed.
    FormActivate();
    GridVariab->setCurrentCell(LigneIndex, ColSymbole);
    GridVariab->setFocus();
}

void TEchelleBitmapDlg::FormActivate()
{
    const TBitmapForm &f = *form_;
    const QString textes[3][3] = {{f.nomT, f.uniteT, f.signifT},
                                  {f.nomX, f.uniteX, f.signifX},
                                  {f.nomY, f.uniteY, f.signifY}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            GridVariab->item(LigneIndex + l, ColSymbole + c)->setText(textes[l][c]);
    GridVariab->item(LigneX, ColLog)
        ->setCheckState(f.echelleX == Techelle::Logarithmique ? Qt::Checked : Qt::Unchecked);
    GridVariab->item(LigneY, ColLog)
        ->setCheckState(f.echelleY == Techelle::Logarithmique ? Qt::Checked : Qt::Unchecked);
    avecTCB->setChecked(f.avecT);
    OrthonormeCB->setChecked(f.orthonorme);
    // The polar box is set from the abscissa's kind alone.
    PolaireCB->setChecked(f.echelleX == Techelle::Polaire);
    // OK reads the increment even without an index: an empty edit would refuse every OK.
    if (deltatEdit->text().trimmed().isEmpty())
        deltatEdit->setText(QString::number(f.deltat));
}

void TEchelleBitmapDlg::PolaireCBChange()
{
    const bool p = PolaireCB->isChecked();
    GridVariab->item(LigneX, 0)->setText(p ? QStringLiteral("Angle") : QStringLiteral("Axe horiz."));
    GridVariab->item(LigneY, 0)->setText(p ? QStringLiteral("Rayon") : QStringLiteral("Axe vert."));
}

void TEchelleBitmapDlg::avecTCBChange()
{
    IncrementLabel->setEnabled(avecTCB->isChecked());
    deltatEdit->setEnabled(avecTCB->isChecked());
}

bool TEchelleBitmapDlg::OKBtnClick()
{
    TBitmapForm &f = *form_;
    NomFichierDonnees.clear();
    ModeAcquisition = AcqClavier;
    bool tousPris = true;
    QString *noms[] = {&f.nomT, &f.nomX, &f.nomY};
    QString *unites[] = {&f.uniteT, &f.uniteX, &f.uniteY};
    QString *signifs[] = {&f.signifT, &f.signifX, &f.signifY};
    double *minis[] = {nullptr, &f.MiniX, &f.MiniY};
    double *maxis[] = {nullptr, &f.MaxiX, &f.MaxiY};
    for (int k = 0; k < 3; ++k) {
        const int l = LigneIndex + k;
        QString nom = GridVariab->item(l, ColSymbole)->text();
        const QString unite = GridVariab->item(l, ColUnite)->text();
        const QString signif = GridVariab->item(l, ColSignif)->text();
        double origine = 0, fin = 0;
        if (l != LigneIndex) {
            // If LitSaisie raises here, the rows already handled in this loop keep the values just
            // stored.
            fin = LitSaisie(GridVariab->item(l, ColExtremite)->text(), fDegreMinute);
            origine = LitSaisie(GridVariab->item(l, ColOrigine)->text(), fDegreMinute);
            // Equal values would give a zero range: an origin and end of 5 and 5 become 5 and 6.
            if (fin == origine)
                fin = origine + 1;
        }
        SupprimeEspaces(nom);
        // A refused name is reported and its cell is focused. The loop still stores the other
        // rows, and the false result keeps the dialog open.
        if (!nomAccepte(nom)) {
            AfficheErreur(MessageErreurCompile);
            GridVariab->setCurrentCell(l, ColSymbole);
            GridVariab->setFocus();
            tousPris = false;
            continue;
        }
        // A unit of "°" or "rad" sets the shared angle flag, and the last such row wins.
        if (unite == QStringLiteral("°"))
            AngleEnDegre = true;
        else if (unite == QStringLiteral("rad"))
            AngleEnDegre = false;
        *noms[k] = nom;
        *unites[k] = unite;
        *signifs[k] = signif;
        if (minis[k] != nullptr) {
            *minis[k] = origine;
            *maxis[k] = fin;
        }
    }
    f.deltat = LitSaisie(deltatEdit->text());
    // The kinds are reset before the boxes are read, so an unchecked box clears an earlier log
    // axis.
    f.echelleX = Techelle::Lineaire;
    f.echelleY = Techelle::Lineaire;
    f.orthonorme = OrthonormeCB->isChecked();
    f.avecT = avecTCB->isChecked();
    // A polar scale ignores the log boxes.
    if (PolaireCB->isChecked()) {
        f.echelleX = Techelle::Polaire;
        f.echelleY = Techelle::Polaire;
    } else {
        const auto logarithmique = [&](int ligne, Techelle &echelle, double &mini, double &maxi) {
            if (GridVariab->item(ligne, ColLog)->checkState() != Qt::Checked)
                return;
            echelle = Techelle::Logarithmique;
            // A log axis cannot share the other axis's slope, so orthonorme is turned off and
            // CalculPente keeps two slopes.
            f.orthonorme = false;
            // A logarithm needs positive values: 0 and 100 become 2 and 100, and 0 and -1 become 2
            // and 3.
            if (mini <= 0)
                mini = 2;
            if (maxi <= 0)
                maxi = mini + 1;
        };
        logarithmique(LigneX, f.echelleX, f.MiniX, f.MaxiX);
        logarithmique(LigneY, f.echelleY, f.MiniY, f.MaxiY);
    }
    return tousPris;
}

void TEchelleBitmapDlg::accept()
{
    bool pris = false;
    // The dialog closes only when Protege returns true and every name was accepted.
    if (Protege([&] { pris = OKBtnClick(); }) && pris)
        QDialog::accept();
}
