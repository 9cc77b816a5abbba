// What the values window asks of the quantity dialogs, through openers installed in place
// of the dialogs, and what it does with their answers.
#include "valeurs_fixture.h"

#include "app/dialoguesGrandeurs.h"

#include <QHeaderView>

namespace {

// Spy standing in for the quantity dialogs: each override first records what it was asked, then
// answers with ok, so a refused dialog is still recorded.
class DialoguesEspion : public TdialoguesGrandeurs
{
public:
    // When false, NouvelleGrandeur returns no lines and the other two return false, as a cancelled
    // dialog would.
    bool ok = true;
    std::vector<int> genres;
    std::vector<CodeGrandeur> modifiees;
    std::vector<std::pair<Toperation, QString>> choix;
    // The lines handed back by an accepted new-quantity dialog; each test fills it before
    // clicking.
    TlignesNouvelleGrandeur lignes;

    std::optional<TlignesNouvelleGrandeur> NouvelleGrandeur(int genre) override
    {
        genres.push_back(genre);
        return ok ? std::optional(lignes) : std::nullopt;
    }
    bool ModifieGrandeur(CodeGrandeur indexV) override
    {
        modifiees.push_back(indexV);
        return ok;
    }
    bool ChoisitGrandeur(Toperation operation, const QString &nomDefaut) override
    {
        choix.emplace_back(operation, nomDefaut);
        return ok;
    }
};

class Dialogues : public FenetreValeurs
{
protected:
    void SetUp() override
    {
        FenetreValeurs::SetUp();
        // The guard puts the spy in place of the real dialogs until it is reset, which TearDown
        // does before the base fixture tears the window down.
        garde = std::make_unique<TgardeDialoguesGrandeurs>(&espion);
        // Two typed variables x and y over two rows, plus a typed constant k given 1 on page 1, so
        // both the Tableau and parameters sheets have a quantity to focus.
        document(AcqClavier, {QStringLiteral("x"), QStringLiteral("y")}, 2);
        k = AjouteExperimentale(QStringLiteral("k"), Constante);
        pages[1]->ValeurConst[k] = 1;
        montre(f->VariabSheet);
        // Updates sent while the document was built are dropped, so each test checks only what its
        // own clicks sent.
        codes.clear();
    }
    void TearDown() override
    {
        garde.reset();
        FenetreValeurs::TearDown();
    }
    DialoguesEspion espion;
    std::unique_ptr<TgardeDialoguesGrandeurs> garde;
    CodeGrandeur k = 0;
};

TEST_F(Dialogues, ANewQuantityAddsItsLinesAndCompiles)
{
    // Three lines: an empty one, the definition of z and its comment; the empty first line is not
    // among the memo's first two lines afterwards.
    espion.lignes = {QString(), QStringLiteral("z=2*x"), QStringLiteral("'z double")};
    f->Button1->click();
    f->AddParamBtn->click();
    // The first button asks for genre 0 and the parameter button for genre 1; both opened the
    // dialog with the same answer.
    EXPECT_EQ(espion.genres, (std::vector<int>{0, 1}));
    EXPECT_EQ(MemoValeurs().Lignes().mid(0, 2), (QStringList{QStringLiteral("z=2*x"), QStringLiteral("'z double")}));
    EXPECT_NE(IndexNom(QStringLiteral("z")), grandeurInconnue); // the sheet change compiled
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(codes.front(), TtypeMaj::ListeGrandeurs);
    // x, y and the new computed z.
    EXPECT_EQ(f->GridVariab->model()->columnCount(), 3);
    // A refused dialog changes nothing: no update is sent at all.
    espion.ok = false;
    codes.clear();
    f->AddBtn->click();
    EXPECT_TRUE(codes.empty());
}

TEST_F(Dialogues, TheColumnHeaderOpensTheModificationDialog)
{
    // Header section 1 is y's column, so quantity code 1 is asked for; a refused dialog still
    // records the code it was opened on.
    emit f->GridVariab->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(espion.modifiees, std::vector<CodeGrandeur>{1});
    espion.ok = false;
    emit f->GridVariab->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(espion.modifiees, (std::vector<CodeGrandeur>{1, 0}));
}

TEST_F(Dialogues, SortPhaseAndDeletionProposeTheFocusedQuantity)
{
    // Focus on column 1 of row 0, which is y, so y is the default name proposed below.
    f->GridVariab->setCurrentIndex(f->GridVariab->model()->index(0, 1));
    f->TriVarBtn->click();
    f->PhaseItem->trigger();
    f->DelGrandeurItem->trigger();
    // On the parameters sheet the focused cell is k's column, so deletion proposes k.
    montre(f->ParamSheet);
    f->GridParam->setCurrentIndex(f->GridParam->model()->index(0, 0));
    f->DelGrandeurItem->trigger();
    f->TrierItem->trigger(); // sorting only from the Tableau sheet
    // Four choices, not five: TrierItem from the parameters sheet opened no dialog.
    const std::vector<std::pair<Toperation, QString>> attendu{{oTriVariable, QStringLiteral("y")},
                                                              {oPhase, QStringLiteral("y")},
                                                              {oSuppression, QStringLiteral("y")},
                                                              {oSuppression, QStringLiteral("k")}};
    EXPECT_EQ(espion.choix, attendu);
}

} // namespace
