#pragma once
// The program as main() starts it, with the views' service installed before the main window
// is made (the window asks it for its graphs as it is created).
#include "app/programme_fixture.h"
#include "files/coordonneesfichier.h"
#include "views/vues.h"

class VuesDemarrees : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        garde = std::make_unique<TgardeServiceVues>(&service);
        suggestion = std::make_unique<TgardeSuggereCoordonnees>(AppliqueSuggestion);
        FenetreDemarree::SetUp();
    }
    void TearDown() override
    {
        FenetreDemarree::TearDown();
        suggestion.reset();
        garde.reset();
    }

    TserviceVuesGraphes service;
    std::unique_ptr<TgardeServiceVues> garde;
    std::unique_ptr<TgardeSuggereCoordonnees> suggestion;
};
