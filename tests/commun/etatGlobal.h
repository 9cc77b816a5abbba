#pragma once
// Every test puts back what it changed, so that a test program passes run whole, in any
// order, as well as one suite a process under ctest. The settings and globals the layers
// share (option structs, the document's values that outlive ResetDocument, the folders) and
// the services their Installe… hooks hold are named once per layer, in
// tests/commun/etat/<layer>.cpp, which every test program linking that layer compiles; what
// a test may change of the process (environment, locale, rights) in etat/processus.cpp, which
// every test program compiles. A listener takes their values before each suite and each test
// and puts them back after it: a test's changes end with the test, those of a suite's set-up
// with the suite.
//
// Only values and services are named here: what owns memory (pages, quantities, models,
// windows) is freed by the document's own reset or the fixtures, never copied back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace etatGlobal {

// Puts back the value a global had when it was taken.
using Tremise = std::function<void()>;
// Takes the value of a global now.
using Tprise = std::function<Tremise()>;

inline std::vector<Tprise> &prises()
{
    static std::vector<Tprise> p;
    return p;
}

// A global read and written through functions (an environment variable, the default locale).
template <class Lire, class Ecrire>
bool garde(Lire lire, Ecrire ecrire)
{
    prises().push_back([lire, ecrire] { return Tremise([ecrire, valeur = lire()] { ecrire(valeur); }); });
    return true;
}

// Variables put back by assignment.
template <class... T>
bool gardeVariables(T &...variables)
{
    (garde([&variables] { return variables; }, [&variables](const T &v) { variables = v; }), ...);
    return true;
}

// A service installed by its Installe… function, which returns the one it replaces.
template <class T>
bool gardeService(T (*installe)(T))
{
    return garde(
        [installe] {
            T service = installe(T{});
            installe(service);
            return service;
        },
        [installe](const T &service) { installe(service); });
}

class TremiseEnEtat : public testing::EmptyTestEventListener
{
    void OnTestSuiteStart(const testing::TestSuite &) override { prend(); }
    void OnTestStart(const testing::TestInfo &) override { prend(); }
    void OnTestEnd(const testing::TestInfo &) override { remet(); }
    void OnTestSuiteEnd(const testing::TestSuite &) override { remet(); }

    void prend()
    {
        auto &remises = pile_.emplace_back();
        for (const Tprise &p : prises())
            remises.push_back(p());
    }
    void remet()
    {
        for (const Tremise &r : pile_.back())
            r();
        pile_.pop_back();
    }

    std::vector<std::vector<Tremise>> pile_; // the suite's values, then the test's
};

inline const bool installe = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TremiseEnEtat);
    return true;
}();

} // namespace etatGlobal
