#pragma once
// Undo records of deletions: a deleted quantity, page or rows, kept on the document's
// stack until Undo puts them back or the document is reset.
#include "document/genres.h"
#include "numerics/maths.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class Tgrandeur;
class Tpage;

enum Tundo : std::uint8_t {
    UsupprVariab,
    UsupprConst,
    UsupprPage,
    uSupprPoint,
    UsupprVariabTexte,
    UsupprConstTexte
};

class Tsauvegarde
{
public:
    Tsauvegarde() = default;
    // Also frees a quantity or page still held (a record dropped without being restored):
    // Restaure hands them back and clears the pointers first.
    ~Tsauvegarde() { Libere(); }
    Tsauvegarde(const Tsauvegarde &) = delete;
    Tsauvegarde &operator=(const Tsauvegarde &) = delete;

    int nbre() const { return Fnbre; }
    // Row count of a uSupprPoint record; the row vectors of the saved slots grow with the
    // capacity. A request above 131,072 rows changes nothing.
    void SetNombre(int NewNbre);
    // Frees the saved quantity and page (a record discarded without being restored).
    void Libere();
    // Puts the deleted thing back; false when it could not be (32 pages already, or a
    // full quantity table): the record then keeps what it holds.
    bool Restaure();
    // Keeps what page p holds of quantity index, as the kind of record asks, before the
    // quantity is deleted.
    void SauvePage(const Tpage &p, CodeGrandeur index);

    // Slots: by page number (1..32) for a deleted quantity, by saved quantity (1..100)
    // for deleted rows, which keep every experimental and text Variable.
    static constexpr int NbreEmplacements = MaxGrandeurs + 1;

    int Fnbre = 0;
    int NbreMax = 1024;
    std::array<TVecteur, NbreEmplacements> ValeurVect;
    std::array<TVecteur, NbreEmplacements> IncertVect;
    std::array<double, MaxPages + 1> ValeurUnique{};
    std::array<double, MaxPages + 1> IncertUnique{};
    std::array<QStringList, NbreEmplacements> SauveTexte; // by page, or the texts of deleted rows
    QStringList SauveTexteUnique;
    std::array<QString, NbreEmplacements> nomData;
    Tgrandeur *GrandeurSauvee = nullptr;
    CodePage NumeroPage = 0;
    Tundo undo = UsupprVariab;
    int NbreGrandeursSauvees = 0;
    Tpage *PageSauvee = nullptr;
    // Identity (Tpage::Identite) of the page each page slot was saved from: pages move
    // when one is deleted or restored at the end, so a record finds its pages by
    // identity, never by their number of the moment.
    std::array<std::uint64_t, MaxPages + 1> IdentitePage{};
    // UsupprPage: the names and genres of the quantities by code when the page was
    // deleted, so that the page is fitted to the table of the moment it comes back.
    QStringList NomsGrandeurs;
    std::vector<TgenreGrandeur> GenresGrandeurs;
};

inline std::vector<std::unique_ptr<Tsauvegarde>> PileSauvegarde;

// Deletes user quantity `code` from the table and every page; when sauve, an experimental
// or text Variable or Constante leaves an undo record on PileSauvegarde.
void SupprimeGrandeur(CodeGrandeur code, bool sauve = true);
// Deletes page n (1..NbrePages), with an undo record when sauve; the only page is emptied
// instead. Later pages move down; page 1 becomes current when the current number is gone.
void SupprimePage(int n, bool sauve);
// Undo of the last deletion: the top record is restored and freed, and its kind given
// in genre. False when the stack is empty or the record could not be restored; such a
// record stays on the stack (the reason was shown).
bool AnnuleSuppression(Tundo &genre);
