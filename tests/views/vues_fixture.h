#pragma once
// The program as main() starts it, with the views' service installed before the main window
// is made (the window asks it for its graphs as it is created).
#include "app/programme_fixture.h"
#include "files/coordonneesfichier.h"
#include "files/reglagesfichier.h"
#include "views/grapheVariabU.h"
#include "views/vues.h"

class VuesDemarrees : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        garde = std::make_unique<TgardeServiceVues>(&service);
        suggestion = std::make_unique<TgardeSuggereCoordonnees>(AppliqueSuggestion);
        reglages = std::make_unique<TgardeSectionReglages>(CleGrapheVar, SectionGrapheVariab());
        FenetreDemarree::SetUp();
    }
    void TearDown() override
    {
        FenetreDemarree::TearDown();
        reglages.reset();
        suggestion.reset();
        garde.reset();
    }

    TserviceVuesGraphes service;
    std::unique_ptr<TgardeServiceVues> garde;
    std::unique_ptr<TgardeSuggereCoordonnees> suggestion;
    std::unique_ptr<TgardeSectionReglages> reglages;
};
