#pragma once
// Calls that go up the layers (a question to the user, a refresh of the main window, the
// settings of a window read from a file...) reach a service installed at run time. Each
// has an Installe… function that puts a new one in place and returns the one it replaced;
// a service nobody installed does the safe thing. Tgarde installs one for the lifetime of
// a scope and then puts the previous one back: tests install their fakes with it.
//     TgardeMajGenerale garde([&](TtypeMaj code) { codes.push_back(code); });
#include <utility>

template <auto Installe>
class Tgarde;

template <class T, T (*Installe)(T)>
class Tgarde<Installe>
{
public:
    explicit Tgarde(T service) : precedent_(Installe(std::move(service))) {}
    ~Tgarde() { Installe(std::move(precedent_)); }
    Tgarde(const Tgarde &) = delete;
    Tgarde &operator=(const Tgarde &) = delete;

    // The service that was in place before this guard.
    const T &precedent() const { return precedent_; }

private:
    T precedent_;
};
