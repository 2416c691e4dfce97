// The actor info plate: two pages about one fighter over the match, a
// banner animation from the holder's scene 0 and text objects filled from
// the fighter's profile (its 'CPRO' record) and player slot, faded in and
// out. The match introduction makes one per introduced fighter (the
// display object of `MakeIntroDisplay`) and drives it with two requests:
// the next page and hide. Its update is a frame handler of group 4, its
// draw a job of group 46; neither runs before the first show.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "render/services/service_parts.h"
#include "screens/float_param.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/elements/screen_text_item.h"

class Actor;
class Ag2dScreenLayout;
class TaskCPRO;

// The plate's two handler parts: its update is the frame part's run, its
// draw the job part's.
class ActorInfoPlate final : public ServiceFramePart, public ServiceJobPart {
 public:
  // Built on the current heap (the caller makes the screen heap current);
  // a text object or banner that cannot be had stays null and is skipped.
  // Both handlers are registered switched off.
  ActorInfoPlate(Actor* actor, int32_t index);
  ~ActorInfoPlate() override;
  // The frame and job operations; nothing while their enabled words are 0.
  void RunFrame() override { Update(); }
  void RunJob() override { Draw(); }
  void Update();
  void Draw();
  uint32_t UpdateEnabled() const { return static_cast<const FrameHandler*>(this)->enabled.load(); }
  uint32_t DrawEnabled() const { return static_cast<const JobHandler*>(this)->enabled.load(); }

  Actor* actor;
  TaskCPRO* profile = nullptr;
  Ag2dScreenLayout* banner = nullptr;
  ScreenTextItem* firstPage[kPlateFirstPageCount] = {};
  ScreenTextItem* secondPage[kPlateSecondPageCount] = {};
  int32_t index;
  int32_t page = -1;
  FloatParam fade{kPlateFrameGroup};
  uint32_t namesDiffer = 0;
  uint16_t bannerState = 0xFFFF;               // the state last asked of the banner
  char texts[kPlateSecondPageCount][98] = {};  // the texts the items show (a root slot text at most)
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
// The banner state the plate's banner plays, or -1 when it has nothing to
// show (no banner, or no layout for the state last asked for).
int32_t PlateBannerState(const ActorInfoPlate* plate);
// The layout record of a page's object: page 0 from 4 x index, page 1 from
// 8 + 9 x index; -1 past the table or for another page.
int32_t PlateLayoutRecord(int32_t index, int32_t page, int32_t object);
