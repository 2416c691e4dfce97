// The actor info plate: two pages about one fighter over the match, a
// banner animation from the holder's scene 0 and text objects filled from
// the fighter's profile (its 'CPRO' record) and player slot, faded in and
// out. The match control makes one per present actor and drives it with
// two requests: the next page and hide. Nothing runs before the first show.
#pragma once

#include <cstdint>

#include "flow/ingame/flow_data.h"
#include "flow/screens/elements/screen_text_item.h"
#include "ui/float_param.h"

class Actor;
class Ag2dScreenLayout;
using FlowSceneObject = Ag2dScreenLayout;
class TaskCPRO;

class ActorInfoPlate {
 public:
  // Built on the current heap (the caller makes the screen heap current);
  // a text object or banner that cannot be had stays null and is skipped.
  ActorInfoPlate(Actor* actor, int32_t index);
  virtual ~ActorInfoPlate();
  ActorInfoPlate(const ActorInfoPlate&) = delete;
  ActorInfoPlate& operator=(const ActorInfoPlate&) = delete;
  // The frame and job operations; nothing while their enabled words are 0.
  virtual void Update();
  virtual void Draw();

  Actor* actor;
  TaskCPRO* profile = nullptr;
  FlowSceneObject* banner = nullptr;
  ScreenTextItem* page0[kPlatePage0Count] = {};
  ScreenTextItem* page1[kPlatePage1Count] = {};
  int32_t index;
  int32_t page = -1;
  FloatParam fade{kPlateFrameGroup};
  uint32_t namesDiffer = 0;
  char texts[kPlatePage1Count][98] = {};  // the texts the items show (a root slot text at most)
  uint32_t updateEnabled = 0;
  uint32_t drawEnabled = 0;
};

// Allocates and builds a plate on the current heap; null when it cannot be
// had.
ActorInfoPlate* CreateActorInfoPlate(Actor* actor, int32_t index);
// Next page: the banner's show state for it, both handlers on, the texts
// faded in.
void ShowNextPlatePage(ActorInfoPlate* plate);
// The banner's hide state for the page and the texts faded out; the page and
// the handlers stay.
void HidePlate(ActorInfoPlate* plate);
// The layout record of a page's object: page 0 from 4 x index, page 1 from
// 8 + 9 x index; -1 past the table or for another page.
int32_t PlateLayoutRecord(int32_t index, int32_t page, int32_t object);
