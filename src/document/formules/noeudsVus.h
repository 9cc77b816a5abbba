#pragma once
// The shared nodes met in one walk of a tree, so that each is looked at once. A formula
// shares few nodes: they are kept in a small array, the others (long formulas and their
// derivatives) in a hash set, and a walk allocates nothing until then.
#include <algorithm>
#include <unordered_set>

struct Telement;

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
        return autres_.insert(t).second;
    }

private:
    static constexpr int petit = 32;
    const Telement *premiers_[petit];
    int nombre_ = 0;
    std::unordered_set<const Telement *> autres_;
};
