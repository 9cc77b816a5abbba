// The values window's expressions sheet: compiling the memo, its keys and the update
// commands.
#include "app/valeurs.h"

#include "app/mesMain.h"
#include "numerics/protege.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace {

// The memo's repaint is held while a command changes it.
class TmiseAJourMemo
{
public:
    explicit TmiseAJourMemo(QWidget *memo) : memo_(memo) { memo_->setUpdatesEnabled(false); }
    ~TmiseAJourMemo() { memo_->setUpdatesEnabled(true); }
    TmiseAJourMemo(const TmiseAJourMemo &) = delete;
    TmiseAJourMemo &operator=(const TmiseAJourMemo &) = delete;

private:
    QWidget *memo_;
};

// The changes of one compilation make one step of the memo's undo.
class TetapeAnnulation
{
public:
    explicit TetapeAnnulation(QTextDocument *document) : curseur_(document) { curseur_.beginEditBlock(); }
    ~TetapeAnnulation() { curseur_.endEditBlock(); }
    TetapeAnnulation(const TetapeAnnulation &) = delete;
    TetapeAnnulation &operator=(const TetapeAnnulation &) = delete;

private:
    QTextCursor curseur_;
};

} // namespace

void TFValeurs::CompileExpressions()
{
    if (compilationEnCours_)
        return; // a message box of this compilation is open
    const QScopedValueRollback enCours(compilationEnCours_, true);
    ErreurExpressions = false;
    const bool avaitFocus = Memo->hasFocus();
    SupprimeGrandeursCalculees();
    MessageErreurCompile.clear();
    bool reussie = true;
    int position = 0;
    TerreurLigne erreur;
    {
        const TetapeAnnulation etape(Memo->document());
        RangeLignes(*lignes_);
        for (int i = 0; i < lignes_->Nombre(); ++i) {
            if (!CompileLigne(*lignes_, i, erreur)) {
                position += erreur.position;
                reussie = false;
                break;
            }
            position += int(lignes_->Ligne(i).size()) + 1;
        }
        MajGrandeurs();
        majBoutonsAngle();
        RemplitListeGrandeurs();
        CompileAfaire = false;
        if (reussie) {
            ErreurCompile = false;
            AnnoteLignes(*lignes_);
        }
    }
    if (reussie)
        compilationReussie(avaitFocus);
    else
        erreurCompilation(position, erreur.longueur, erreur.aide);
}

void TFValeurs::compilationReussie(bool avaitFocus)
{
    QTextCursor curseur = Memo->textCursor();
    if (avaitFocus) {
        Memo->setFocus();
        curseur.movePosition(QTextCursor::End);
    }
    curseur.clearSelection();
    Memo->setTextCursor(curseur);
    Memo->viewport()->update();
    CompileAfaire = false;
    if (const QString manque = ParametreManquant(); !manque.isEmpty()) {
        ErreurExpressions = true;
        AfficheErreur(manque);
        Feuillets->setCurrentWidget(ParamSheet);
        TraceGridParam();
        GridParam->setFocus();
        return;
    }
    if (Feuillets->currentWidget() == ExpSheet)
        Memo->setFocus();
    // Lines the user changed change the document, whatever quantities they make; the memo
    // as a file brought it (its first compilation) does not.
    if (MemoDiffere())
        ModifFichier = true;
    WMMesMaj(TtypeMaj::ListeGrandeurs);
    CompileAfaire = false;
}

// The faulty text is selected in the memo, on the sheet that shows it.
void TFValeurs::erreurCompilation(int position, int longueur, int aide)
{
    if (FMesurielMain != nullptr)
        FMesurielMain->WindowTab->setCurrentWidget(FMesurielMain->ValeursTab);
    Feuillets->setCurrentWidget(ExpSheet);
    AfficheErreur(MessageErreurCompile, aide);
    ErreurExpressions = true;
    const int taille = Memo->document()->characterCount() - 1;
    const int debut = std::clamp(position - 1, 0, taille);
    QTextCursor curseur(Memo->document());
    curseur.setPosition(debut);
    curseur.setPosition(std::clamp(debut + longueur, debut, taille), QTextCursor::KeepAnchor);
    Memo->setFocus();
    Memo->setTextCursor(curseur);
    ErreurCompile = true;
    CompileAfaire = false;
}

namespace {

// The memo as a file holds it: without its trailing empty lines, which the native file does
// not keep and its reader gives back as one. An empty memo read as one empty line, then shown
// as none, is the same memo. Nor its blank lines at the start, which its compilation removes
// (RangeLignes): a file whose memo opens with one is unchanged by being opened.
QStringList memoTenu(QStringList lignes)
{
    while (!lignes.isEmpty() && lignes.first().trimmed().isEmpty())
        lignes.removeFirst();
    while (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    return lignes;
}

} // namespace

void TFValeurs::NoteMemoEnregistre() { memoEnregistre_ = memoTenu(lignes_->Lignes()); }

bool TFValeurs::MemoDiffere() const { return memoTenu(lignes_->Lignes()) != memoEnregistre_; }

void TFValeurs::Recalculer()
{
    const TmiseAJourMemo miseAJour(Memo);
    CompileAfaire = true;
    CompileExpressions();
}

void TFValeurs::MajBtnClick(QObject *Sender)
{
    if (Sender != nullptr && Sender != MajBtn && Sender != RazItem)
        return;
    const TmiseAJourMemo miseAJour(Memo);
    if (MajSimulation && ModeAcquisition == AcqSimulation)
        RecalculSimulation();
    else if (CompileAfaire)
        CompileExpressions();
}

void TFValeurs::CompileItemClick() { CompileExpressions(); }

bool TFValeurs::MemoKeyDown(QKeyEvent *touche)
{
    const int k = touche->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (premierCR) {
            CompileExpressions();
            return true;
        }
        premierCR = true;
        return false;
    }
    premierCR = false;
    if (k == Qt::Key_F2) {
        CompileItemClick();
        return true;
    }
    return false;
}

// A change typed in the memo asks for a compilation; a file read or data added fill it
// without.
void TFValeurs::MemoChange()
{
    if (pageCourante > 0 && !LectureEnCours && !AjoutEnCours)
        CompileAfaire = true;
}
