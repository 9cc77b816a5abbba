#pragma once
// The handlers of the windows run their command through Protege: an error the command
// raises is shown in the error box and the program goes on, so that no exception leaves
// an event handler.
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"

#include <exception>
#include <type_traits>

// True when the command ran to its end, false when it raised (its message shown).
template <class F>
bool Protege(F &&commande)
{
    try {
        commande();
        return true;
    } catch (const Exception &e) {
        AfficheErreur(e.Message);
    } catch (const std::exception &e) {
        AfficheErreur(QString::fromUtf8(e.what()));
    }
    return false;
}

// f called with the arguments when it takes them, else without.
template <class F, class... A>
void AppelleAvecOuSans(const F &f, A &...a)
{
    if constexpr (std::is_invocable_v<const F &, A &...>)
        f(a...);
    else
        f();
}

// A handler for a signal: f runs under Protege; the signal's arguments that f does not take
// are dropped.
template <class F>
auto Commande(F f)
{
    return [f](auto... a) { Protege([&] { AppelleAvecOuSans(f, a...); }); };
}
