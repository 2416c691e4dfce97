#include "flow/ingame/fighter_gauge_panel.h"

#include "flow/ingame/flow_data.h"
#include "match/actors/actor.h"

int32_t GetFighterDisplayIndex(Actor* actor) {
  return actor->IsComputerActor() != 0 ? kComputerDisplayIndex : actor->playerWord;
}

void BindGaugePanel(FighterGaugePanel* panel, Actor* fighter) {
  panel->boundFighter = fighter;
  panel->displayIndex = fighter != nullptr ? GetFighterDisplayIndex(fighter) : -1;
}

void StepGaugePanel(FighterGaugePanel* panel, int32_t side) { panel->steppedSide = side; }

void StartGaugeBanner(FighterGaugePanel* panel, int32_t textId) { panel->bannerText = textId; }

void PostGaugeNotice(FighterGaugePanel* panel, int32_t, int32_t) { ++panel->notices; }
