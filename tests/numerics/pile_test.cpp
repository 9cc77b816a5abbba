// Recursions that run short of stack move to a fresh one: results and errors come back.
#include "numerics/exceptions.h"
#include "numerics/pile.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <functional>

namespace {

// A recursion that uses about 2 KB of stack per level and moves when it must.
int descend(int n)
{
    if (PileBasse())
        return SurPileNeuve([n] { return descend(n); });
    volatile char tampon[2048];
    std::memset(const_cast<char *>(tampon), n & 0xFF, sizeof tampon);
    return n == 0 ? tampon[7] : descend(n - 1) + 1;
}

void surUnFil(std::size_t pile, std::function<void()> travail)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, pile), 0);
    pthread_t fil;
    ASSERT_EQ(pthread_create(
                  &fil, &attr,
                  [](void *p) -> void * {
                      (*static_cast<std::function<void()> *>(p))();
                      return nullptr;
                  },
                  &travail),
              0);
    pthread_join(fil, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace

TEST(Pile, DeepRecursionOnASmallThreadStack)
{
    // 20,000 levels of 2 KB: 40 MB, on a thread of 1 MB.
    int resultat = -1;
    surUnFil(1024 * 1024, [&] { resultat = descend(20000); });
    EXPECT_EQ(resultat, 20000);
    EXPECT_FALSE(PileBasse()); // the main thread, hardly started
}

TEST(Pile, FreshStackGivesBackResultsAndErrors)
{
    EXPECT_EQ(SurPileNeuve([] { return 42; }), 42);
    int effet = 0;
    SurPileNeuve([&] { effet = 7; });
    EXPECT_EQ(effet, 7);
    try {
        SurPileNeuve([]() -> int { throw EMathError(QStringLiteral("échec")); });
        ADD_FAILURE() << "no exception";
    } catch (const EMathError &e) {
        EXPECT_EQ(e.Message, QStringLiteral("échec"));
    }
}
