#pragma once
// The shared nodes met in one walk of a tree, so that each is looked at once. A formula
// shares few nodes: they are kept in a small array, the others (long formulas and their
// derivatives) in an open-addressing table of one allocation, and a walk allocates nothing
// until then (a node of a hash set each would cost a long formula more than its walk).
#include <algorithm>
#include <cstdint>
#include <vector>

struct Telement;

// The slot of node t in an open-addressing table of `taille` slots, a power of 2.
inline std::size_t IndiceNoeud(const Telement *t, std::size_t taille)
{
    return (reinterpret_cast<std::uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & (taille - 1);
}

class TnoeudsVus
{
public:
    // False when t was met already.
    bool ajoute(const Telement *t)
    {
        const Telement *const *const debut = premiers_, *const *const fin = premiers_ + nombre_;
        if (std::find(debut, fin, t) != fin)
            return false;
        if (nombre_ < petit) {
            premiers_[nombre_++] = t;
            return true;
        }
        if (2 * (autres_ + 1) > table_.size())
            agrandit();
        return place(t);
    }

private:
    static constexpr int petit = 32;
    const Telement *premiers_[petit];
    int nombre_ = 0;
    std::vector<const Telement *> table_; // nullptr: a free slot; a size that is a power of 2
    std::size_t autres_ = 0;

    bool place(const Telement *t)
    {
        std::size_t i = IndiceNoeud(t, table_.size());
        for (; table_[i] != nullptr; i = (i + 1) & (table_.size() - 1))
            if (table_[i] == t)
                return false;
        table_[i] = t;
        ++autres_;
        return true;
    }
    void agrandit()
    {
        std::vector<const Telement *> anciens = std::move(table_);
        table_.assign(std::max<std::size_t>(64, 2 * anciens.size()), nullptr);
        autres_ = 0;
        for (const Telement *t : anciens)
            if (t != nullptr)
                place(t);
    }
};
