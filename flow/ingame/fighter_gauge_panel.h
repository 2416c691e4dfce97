// The gauge panel of one fighter in the fight HUD. Least form: the display
// node with the binding, side and display index the flow keeps in step,
// and the entry points the flow forwards to.
#pragma once

#include <cstdint>

#include "engine/game_root.h"
#include "flow/screens/display_node.h"

class Actor;

class FighterGaugePanel : public DisplayNode {
 public:
  // InitFighterGaugePanel: built for the game statics block.
  explicit FighterGaugePanel(GameStatics* statics) : statics(statics) {}
  void Update() override { ++updates; }
  void Draw() override { ++draws; }

  GameStatics* statics;
  Actor* boundFighter = nullptr;
  uint32_t sideBit = 0;
  int32_t displayIndex = -1;
  int32_t steppedSide = -1;
  int32_t bannerText = -1;
  uint32_t notices = 0;
  uint32_t updates = 0;
  uint32_t draws = 0;
};

// Binds the panel to a fighter (or none) and takes its display index.
void BindGaugePanel(FighterGaugePanel* panel, Actor* fighter);
void StepGaugePanel(FighterGaugePanel* panel, int32_t side);
void StartGaugeBanner(FighterGaugePanel* panel, int32_t textId);
void PostGaugeNotice(FighterGaugePanel* panel, int32_t key, int32_t amount);
// 6 for a computer-controlled actor, else its player word.
int32_t GetFighterDisplayIndex(Actor* actor);
