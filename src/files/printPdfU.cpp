/*
 * A dialog that builds the PDF report in an editable text editor and then writes it to a file. The
 * constructor builds the form, reads the ticks from the preferences file and wires the toolbars
 * and buttons. Each showing hides the boxes for parts the context does not offer, and hides "PDF".
 * Building the report shows "PDF" again, and toggling any of the first four boxes hides it. "PDF"
 * writes the editor's content, which the user may have edited, and closes the dialog; the
 * destructor writes the ticks back.
 */
#include "files/printPdfU.h"
#include "ui_printPdfU.h"

#include "files/rapportPdf.h"
#include "files/saveasU.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/fichierIni.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"

#include <QActionGroup>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <utility>

namespace {

constexpr const char *SectionPdf = "PDF";

} // namespace

// Members are initialised in declaration order, so ui_ exists first; the comma expression runs
// setupUi before the first widget pointer is read, and every later pointer finds its widget
// already made.
TPrintPdfForm::TPrintPdfForm(TcontexteLatex contexte, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TPrintPdfForm>()), contexte_(std::move(contexte)),
      Editor((ui_->setupUi(this), ui_->Editor)), PdfBtn(ui_->PdfBtn), Panel1(ui_->Panel1), GrandeursCB(ui_->GrandeursCB),
      ModeleVariabCB(ui_->ModeleVariabCB), GrapheVariabCB(ui_->GrapheVariabCB), GrapheFourierCB(ui_->GrapheFourierCB),
      TestBtn(ui_->TestBtn), DockPanel1(ui_->DockPanel1), FormatToolBar1(ui_->FormatToolBar1),
      EditToolBar1(ui_->EditToolBar1), GrapheStatCB(ui_->GrapheStatCB)
{
    // The ticks are read before the boxes are connected, so setting them here does not run
    // GrandeursCBChange.
    FormCreate();
    creeBarres();
    for (QCheckBox *boite : {GrandeursCB, ModeleVariabCB, GrapheVariabCB, GrapheFourierCB})
        connect(boite, &QCheckBox::toggled, this, Commande(this, &TPrintPdfForm::GrandeursCBChange));
    connect(TestBtn, &QPushButton::clicked, this, Commande(this, &TPrintPdfForm::TestBtnClick));
    connect(PdfBtn, &QPushButton::clicked, this, Commande(this, &TPrintPdfForm::PdfBtnClick));
}

TPrintPdfForm::~TPrintPdfForm() { FormDestroy(); }

// The format bar acts on the selection (or the text typed next); the edit bar on the
// editor's own slots.
void TPrintPdfForm::creeBarres()
{
    QFont f = ui_->GrasAction->font();
    f.setBold(true);
    ui_->GrasAction->setFont(f);
    f = ui_->ItaliqueAction->font();
    f.setItalic(true);
    ui_->ItaliqueAction->setFont(f);
    f = ui_->SoulignAction->font();
    f.setUnderline(true);
    ui_->SoulignAction->setFont(f);
    // The format carries only the one property that changed, so merging it leaves the rest of the
    // selection's format (or the format of text typed next) as it was.
    auto applique = [this](auto &&change) {
        QTextCharFormat format;
        change(format);
        Editor->mergeCurrentCharFormat(format);
    };
    connect(ui_->GrasAction, &QAction::triggered, this,
            Commande([applique](bool b) { applique([b](QTextCharFormat &c) { c.setFontWeight(b ? QFont::Bold : QFont::Normal); }); }));
    connect(ui_->ItaliqueAction, &QAction::triggered, this,
            Commande([applique](bool b) { applique([b](QTextCharFormat &c) { c.setFontItalic(b); }); }));
    connect(ui_->SoulignAction, &QAction::triggered, this,
            Commande([applique](bool b) { applique([b](QTextCharFormat &c) { c.setFontUnderline(b); }); }));

    // The group makes the four alignment actions exclusive, so that only one shows as checked.
    auto *alignements = new QActionGroup(this);
    // AlignAbsolute keeps left and right from swapping in right-to-left text.
    const std::array<std::pair<QAction *, Qt::Alignment>, 4> alignes{{
        {ui_->GaucheAction, Qt::AlignLeft | Qt::AlignAbsolute},
        {ui_->CentreAction, Qt::AlignHCenter},
        {ui_->DroiteAction, Qt::AlignRight | Qt::AlignAbsolute},
        {ui_->JustifieAction, Qt::AlignJustify},
    }};
    for (const auto &[action, alignement] : alignes) {
        alignements->addAction(action);
        connect(action, &QAction::triggered, this, Commande([this, a = alignement] { Editor->setAlignment(a); }));
    }

    connect(ui_->AnnulerAction, &QAction::triggered, Editor, &QTextEdit::undo);
    connect(ui_->RetablirAction, &QAction::triggered, Editor, &QTextEdit::redo);
    connect(ui_->CouperAction, &QAction::triggered, Editor, &QTextEdit::cut);
    connect(ui_->CopierAction, &QAction::triggered, Editor, &QTextEdit::copy);
    connect(ui_->CollerAction, &QAction::triggered, Editor, &QTextEdit::paste);
    connect(Editor, &QTextEdit::undoAvailable, ui_->AnnulerAction, &QAction::setEnabled);
    connect(Editor, &QTextEdit::redoAvailable, ui_->RetablirAction, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, ui_->CouperAction, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, ui_->CopierAction, &QAction::setEnabled);
    // The editor signals these states only when they change, so they start disabled to match an
    // empty editor.
    for (QAction *a : {ui_->AnnulerAction, ui_->RetablirAction, ui_->CouperAction, ui_->CopierAction})
        a->setEnabled(false);
    // Alignment belongs to the block, not the character format, so a cursor move must refresh the
    // buttons too.
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, Commande(this, &TPrintPdfForm::majFormat));
    connect(Editor, &QTextEdit::cursorPositionChanged, this, Commande(this, &TPrintPdfForm::majFormat));
    majFormat();
}

// The buttons of the format bar show the format at the cursor.
void TPrintPdfForm::majFormat()
{
    const QTextCharFormat c = Editor->currentCharFormat();
    // Using ">=" means weights heavier than Bold also show the bold button checked.
    ui_->GrasAction->setChecked(c.fontWeight() >= QFont::Bold);
    ui_->ItaliqueAction->setChecked(c.fontItalic());
    ui_->SoulignAction->setChecked(c.fontUnderline());
    const Qt::Alignment a = Editor->alignment();
    // Left is the fallback, so an alignment with none of the other flags (including AlignLeft with
    // AlignAbsolute) checks "left".
    if (a & Qt::AlignHCenter)
        ui_->CentreAction->setChecked(true);
    else if (a & Qt::AlignRight)
        ui_->DroiteAction->setChecked(true);
    else if (a & Qt::AlignJustify)
        ui_->JustifieAction->setChecked(true);
    else
        ui_->GaucheAction->setChecked(true);
}

void TPrintPdfForm::FormCreate()
{
    // A missing key counts as ticked.
    const TfichierIni ini(NomFichierIni);
    GrandeursCB->setChecked(ini.LitBooleen(SectionPdf, "Expression", true));
    ModeleVariabCB->setChecked(ini.LitBooleen(SectionPdf, "ModeleVar", true));
    GrapheFourierCB->setChecked(ini.LitBooleen(SectionPdf, "GrapheFFT", true));
    GrapheVariabCB->setChecked(ini.LitBooleen(SectionPdf, "GrapheVar", true));
    GrapheStatCB->setChecked(ini.LitBooleen(SectionPdf, "GrapheStat", true));
}

void TPrintPdfForm::FormDestroy()
{
    TfichierIni ini(NomFichierIni);
    ini.EcritBooleen(SectionPdf, "Expression", GrandeursCB->isChecked());
    ini.EcritBooleen(SectionPdf, "ModeleVar", ModeleVariabCB->isChecked());
    ini.EcritBooleen(SectionPdf, "GrapheFFT", GrapheFourierCB->isChecked());
    ini.EcritBooleen(SectionPdf, "GrapheVar", GrapheVariabCB->isChecked());
    ini.EcritBooleen(SectionPdf, "GrapheStat", GrapheStatCB->isChecked());
    // Closing a window has no one to tell: an unwritable file keeps its former ticks.
    (void)ini.Enregistre();
}

void TPrintPdfForm::showEvent(QShowEvent *event)
{
    // FormShow runs on every showing, so the visible boxes follow the context as it stands then.
    QDialog::showEvent(event);
    FormShow();
}

void TPrintPdfForm::FormShow()
{
    const TvisibiliteLatex v = VisibiliteImpression(contexte_);
    GrapheStatCB->setVisible(v.grapheStat);
    GrapheFourierCB->setVisible(v.grapheFourier);
    ModeleVariabCB->setVisible(v.modele);
    // Nothing can be saved until a report has been built in this showing.
    PdfBtn->hide();
}

void TPrintPdfForm::GrandeursCBChange() { PdfBtn->hide(); }

TchoixLatex TPrintPdfForm::Choix() const
{
    // The report has no parameters grid.
    return ChoixCoches(GrandeursCB, ModeleVariabCB, GrapheVariabCB, GrapheFourierCB, GrapheStatCB, nullptr);
}

void TPrintPdfForm::TestBtnClick()
{
    // What the user typed, pasted or formatted in the report is thrown away only if he says so.
    if (Editor->document()->isModified() && !OKMes(constmes::RemplacerRapportModifie))
        return;
    // When the build fails, the document's modified flag and the hidden "PDF" button stay as they
    // were.
    if (!Protege([this] { ConstruitRapport(*Editor->document(), Choix(), contexte_); }))
        return;
    // Clearing the flag means the next build asks first only if the user edits this report.
    Editor->document()->setModified(false);
    QTextCursor curseur = Editor->textCursor();
    curseur.movePosition(QTextCursor::Start); // no text stays selected; the report from its top
    Editor->setTextCursor(curseur);
    PdfBtn->show();
}

void TPrintPdfForm::PdfBtnClick()
{
    QString nom;
    if (!DemandeNomFichier(this, QStringLiteral("Sauvegarde au format PDF"), QStringLiteral(".pdf"), nom))
        return;
    // The file name is kept, and the dialog closed, only after the write succeeds.
    if (!Protege([&] { EcritRapportPdf(*Editor->document(), nom); }))
        return;
    nomFichier = nom;
    accept();
}
