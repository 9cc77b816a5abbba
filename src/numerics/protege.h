#pragma once
// The handlers of the windows run their command through Protege: an error the command
// raises is shown in the error box and the program goes on, so that no exception leaves
// an event handler.
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"

#include <cstddef>
#include <exception>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

// True when the command ran to its end, false when it raised (its message shown).
template <class F>
bool Protege(F &&commande)
{
    try {
        commande();
        return true;
    } catch (const Exception &e) {
        AfficheErreur(e.Message);
    } catch (const std::bad_alloc &) { // a read or an export of a file too large for the memory
        AfficheErreur(constmes::erMemoireFichier);
    } catch (const std::exception &e) {
        AfficheErreur(QString::fromUtf8(e.what()));
    }
    return false;
}

// f called with the first N of the arguments: as many as it takes, the others dropped, as Qt
// calls a slot that has fewer parameters than its signal.
template <std::size_t N, class F, class T>
void AppellePremiers(const F &f, T &arguments)
{
    [&]<std::size_t... I>(std::index_sequence<I...>) { f(std::get<I>(arguments)...); }(std::make_index_sequence<N>{});
}

template <std::size_t N, class F, class T>
void AppelleAvecLesPremiers(const F &f, T &arguments)
{
    constexpr bool prend = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::is_invocable_v<const F &, std::tuple_element_t<I, T>...>;
    }(std::make_index_sequence<N>{});
    if constexpr (prend || N == 0)
        AppellePremiers<N>(f, arguments);
    else
        AppelleAvecLesPremiers<N - 1>(f, arguments);
}

// f called with as many of the arguments as it takes.
template <class F, class... A>
void AppelleAvecOuSans(const F &f, A &...a)
{
    auto arguments = std::forward_as_tuple(a...);
    AppelleAvecLesPremiers<sizeof...(A)>(f, arguments);
}

// A handler for a signal: f runs under Protege; the signal's arguments that f does not take
// are dropped. Every connection of a signal to the program's own code goes through it, so
// that no exception unwinds through Qt's code (tests/commandes.cmake checks the sources).
template <class F>
auto Commande(F f)
{
    return [f](auto &&...a) { Protege([&] { AppelleAvecOuSans(f, a...); }); };
}

// The same for a member function of a window, which gets as many of the first arguments as it
// takes.
template <class O, class C, class R, class... P>
auto Commande(O *objet, R (C::*f)(P...))
{
    return Commande([objet, f](auto &&...a) {
        auto arguments = std::forward_as_tuple(a...);
        AppellePremiers<sizeof...(P)>([&](auto &&...p) { (objet->*f)(p...); }, arguments);
    });
}
