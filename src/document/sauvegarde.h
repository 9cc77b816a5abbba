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
    // Frees the vectors and lists only: the saved quantity or page belongs to whoever
    // restored it, or is freed by Libere.
    ~Tsauvegarde() = default;
    Tsauvegarde(const Tsauvegarde &) = delete;
    Tsauvegarde &operator=(const Tsauvegarde &) = delete;

    int nbre() const { return Fnbre; }
    // Row count of a uSupprPoint record; the row vectors of the saved slots grow with the
    // capacity. A request above 131,072 rows changes nothing.
    void SetNombre(int NewNbre);
    // Frees the saved quantity and page (a record discarded without being restored).
    void Libere();

    int Fnbre = 0;
    int NbreMax = 1024;
    std::array<TVecteur, MaxPages + 1> ValeurVect;
    std::array<TVecteur, MaxPages + 1> IncertVect;
    std::array<double, MaxPages + 1> ValeurUnique{};
    std::array<double, MaxPages + 1> IncertUnique{};
    std::array<QStringList, MaxPages + 1> SauveTexte;
    QStringList SauveTexteUnique;
    std::array<QString, MaxPages + 1> nomData;
    Tgrandeur *GrandeurSauvee = nullptr;
    CodePage NumeroPage = 0;
    Tundo undo = UsupprVariab;
    int NbreGrandeursSauvees = 0;
    Tpage *PageSauvee = nullptr;
};

inline std::vector<std::unique_ptr<Tsauvegarde>> PileSauvegarde;
