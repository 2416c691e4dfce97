// The fighter gauge screen (`FighterGaugeScreen`): one fighter's gauge
// panel during a match, a node of the flow's display tree. Four bars with
// their frames and labels sized from the fighter's four gauges, its name
// twice, a caption, a level indicator of four animated layouts (one per
// level) and two further layouts. Full bars pulse; when the match raises the
// level trigger the level's layout plays with a cue held while a level is;
// in highlight mode one gauge's bar, frame and label pulse in a blended
// colour while the level steps down, and at level 0 the screen puts the
// fighter back into normal mode.
#pragma once

#include <cstdint>

#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/display_handle_slot.h"
#include "screens/ingame_screens/elements/display_node.h"

class Ag2dScreenLayout;
class ScreenTextItem;

class FighterGaugeScreen : public DisplayNode {
 public:
  // ConstructFighterGaugeScreen.
  FighterGaugeScreen();
  // DestroyFighterGaugeScreen.
  ~FighterGaugeScreen() override;
  // UpdateFighterGaugeScreen and DrawFighterGaugeScreen.
  void Update() override;
  void Draw() override;
  // RelayoutFighterGaugeScreen.
  virtual void Relayout();

  DisplayHandleSlot viewState;
  AnchoredQuad elements[11];
  ScreenTextItem* nameTexts[2] = {};
  float pulsePhase;
  float pulseStep;
  ScreenTextItem* labels[4] = {};
  Ag2dScreenLayout* levelObjects[4] = {};
  Ag2dScreenLayout* loopObject = nullptr;
  Ag2dScreenLayout* extraObject = nullptr;
  ScreenTextItem* caption = nullptr;
  float highlightPhase;
  float highlightStep;
  int32_t playingLevel = 0;
  uint32_t cueHandle;
  // The shown fighter's name, kept for its two text items.
  char nameText[98] = {};
};

FighterGaugeScreen* ConstructFighterGaugeScreen(void* memory);
void DestroyFighterGaugeScreen(FighterGaugeScreen* screen);
FighterGaugeScreen* DeleteFighterGaugeScreen(FighterGaugeScreen* screen, uint32_t flags);
void UpdateFighterGaugeScreen(FighterGaugeScreen* screen);
void DrawFighterGaugeScreen(FighterGaugeScreen* screen);
void RelayoutFighterGaugeScreen(FighterGaugeScreen* screen);
