#include "numerics/pile.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <pthread.h>

namespace pile {

namespace {

// What must stay free below a walk's check: one level of the heaviest walk and the work it
// calls without recursing (unit parsing, a column-wide computation), sanitizer frames included.
constexpr std::uintptr_t Reserve = 256 * 1024;
// The fresh stacks: reserved address space, touched only as deep as the walk goes.
constexpr std::size_t TailleNeuve = 64 * 1024 * 1024;

struct Travail
{
    void (*f)(void *);
    void *arg;
    std::exception_ptr erreur;
};

void *lance(void *p)
{
    auto *t = static_cast<Travail *>(p);
    try {
        t->f(t->arg);
    } catch (...) {
        t->erreur = std::current_exception();
    }
    return nullptr;
}

} // namespace

std::uintptr_t CalculeLimite()
{
    // Unknown bounds: never move (the walk then runs as it would without this check).
    std::uintptr_t bas = 0;
    std::size_t taille = 0;
#if defined(__APPLE__)
    taille = pthread_get_stacksize_np(pthread_self());
    bas = reinterpret_cast<std::uintptr_t>(pthread_get_stackaddr_np(pthread_self())) - taille;
#else
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return 1;
    void *adresse = nullptr;
    const bool lu = pthread_attr_getstack(&attr, &adresse, &taille) == 0;
    pthread_attr_destroy(&attr);
    if (!lu)
        return 1;
    bas = reinterpret_cast<std::uintptr_t>(adresse);
#endif
    return taille <= Reserve ? 1 : bas + Reserve;
}

void Execute(void (*f)(void *), void *arg)
{
    Travail travail{f, arg, nullptr};
    pthread_attr_t attr;
    pthread_t fil;
    bool pret = pthread_attr_init(&attr) == 0;
    if (pret) {
        pret = pthread_attr_setstacksize(&attr, TailleNeuve) == 0
                 && pthread_create(&fil, &attr, lance, &travail) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!pret)
        throw EMesuriel(constmes::erExpressionTropCompliquee);
    pthread_join(fil, nullptr);
    if (travail.erreur)
        std::rethrow_exception(travail.erreur);
}

} // namespace pile
