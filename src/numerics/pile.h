#pragma once
// Deep recursions (the walks over formula trees) on any thread's stack: PileBasse tells
// when less than a reserve is left below the running function, and SurPileNeuve then runs
// the rest of the walk on a fresh, large stack (a helper thread that the caller waits for),
// so that the deepest tree the compiler accepts can neither exhaust a 1 MB thread stack nor
// the large frames of a sanitizer build.
//
//     double Evalue(Pelement t)
//     {
//         if (PileBasse()) [[unlikely]]
//             return SurPileNeuve([t] { return Evalue(t); });
//         ...
//
// The walk's exception, if any, is raised again in the caller's thread.
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>

namespace pile {
// The lowest address the running thread's recursion may reach before it moves to a fresh
// stack; 0 until the thread first asks.
inline thread_local std::uintptr_t limite = 0;
std::uintptr_t CalculeLimite();
// Runs f(arg) on a fresh stack and waits for it; f's exception is raised again here.
void Execute(void (*f)(void *), void *arg);
} // namespace pile

inline bool PileBasse()
{
    if (pile::limite == 0) [[unlikely]]
        pile::limite = pile::CalculeLimite();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < pile::limite;
}

template <class F>
auto SurPileNeuve(F &&f) -> decltype(f())
{
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        pile::Execute([](void *p) { (*static_cast<std::remove_reference_t<F> *>(p))(); }, &f);
    } else {
        struct Appel
        {
            std::remove_reference_t<F> &f;
            std::optional<R> resultat;
        } appel{f, std::nullopt};
        pile::Execute([](void *p) {
            auto *a = static_cast<Appel *>(p);
            a->resultat.emplace(a->f());
        }, &appel);
        return std::move(*appel.resultat);
    }
}
