/*
 * Shows a match's winner on a 2D scene taken from a display slot, then fades the scene out.
 * Construction fills and shows the elements, and Update refills them until the shown time has
 * passed or MoveWinnerScreenOn is called from elsewhere. From then on the step only advances while
 * the fade reports that it is finished. Draw scales the scene's alpha by the same fade, and the
 * first update after its end clears the draw flag. The scene may be absent or not built, yet the
 * steps still run to their end.
 */
#include "screens/ingame/winner_screen.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/frame_note.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/slot_data.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/object_element_writes.h"
#include "screens/scene_elements.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

namespace {

void RestartAnimation(Object2D* object, int32_t element) {
  if (object == nullptr) return;
  if (Ag2dInstance* instance = LookupKeyedRecord(object, element)) Ag2dResetInstance(instance);
}

bool Ready(const Object2D* object) { return object != nullptr && object->builtFlag != 0; }

}  // namespace

// The scene is looked up first because the reset and the intro both work on it. An empty slot
// gives null, which the later steps accept.
WinnerScreen::WinnerScreen(uint32_t heapCategory, uint32_t winner)
    : heapCategory(heapCategory), winner(winner) {
  sceneObject = GetDisplaySlotObject(gDisplaySlotHub, kWinnerSceneSlot);
  if (Ready(sceneObject)) Reset2DObjectDisplay(sceneObject);
  FloatParamInitA(&fade);
  StartWinnerIntro(this);
}

void StartWinnerIntro(WinnerScreen* screen) {
  FillWinnerElements(screen);
  SetObjectElementHidden(screen->sceneObject, kWinnerIntroElement, 0);
  SetObjectElementHidden(screen->sceneObject, kWinnerReplayElement, 1);
  SetObjectElementHidden(screen->sceneObject, kWinnerStillElement, 1);
  RestartAnimation(screen->sceneObject, kWinnerIntroElement);
}

// Update calls this again on each frame of the shown step, so a scene that is built late still
// gets its texts. If the actor or its record is missing, the sides are set but the texts stay as
// they were.
void FillWinnerElements(WinnerScreen* screen) {
  Object2D* scene = screen->sceneObject;
  const bool first = screen->winner == 0;
  SetObjectElementHidden(scene, kWinnerSideElements[0], first ? 0 : 1);
  SetObjectElementHidden(scene, kWinnerSideElements[1], first ? 1 : 0);
  // Only the two sides have a fighter and a player slot to name.
  if (screen->winner > 1) return;
  const int32_t side = static_cast<int32_t>(screen->winner);
  const Actor* actor = GetActorTableEntry(side);
  const uint8_t* profile = actor != nullptr ? GetEntryC(gActorRecordTableHolder, actor->tableIndex) : nullptr;
  if (profile == nullptr) return;
  const char* firstName = reinterpret_cast<const char*>(profile + IdRecordLayout::kName);
  const char* secondText = reinterpret_cast<const char*>(profile + IdRecordLayout::kSecondText);
  // The game root is tested before a slot is asked for. Without it slotName is null and the
  // record's second text is used.
  const SlotData* slot = GetGameRoot() != nullptr ? GetRootSlot(ResolveRecordSlot(side)) : nullptr;
  const char* slotName =
      slot != nullptr ? reinterpret_cast<const char*>(slot->data() + SlotDataLayout::kName) : nullptr;
  // A slot name is read within its field, terminated or not.
  const bool ownName = slotName != nullptr &&
                       strncmp(slotName, kDefaultSlotName, SlotDataLayout::kTextSize) != 0 &&
                       memchr(slotName, 0, SlotDataLayout::kTextSize) != nullptr;
  SetObjectElementText(scene, kWinnerNameElement, firstName);
  SetObjectElementText(scene, kWinnerSecondElement, ownName ? slotName : secondText);
  SetElementTint(scene, kWinnerSecondElement, kWinnerNameColour);
}

// Reports what the elements show rather than the winner field, so side stays -1 if neither side
// element is visible. Setting named first makes this run once per screen.
void NameShownWinner(WinnerScreen* screen) {
  screen->named = 1;
  int32_t side = -1;
  for (int32_t k = 0; k < 2; ++k) {
    const Scene2DElement* e = Object2DElement(screen->sceneObject, kWinnerSideElements[k]);
    if (e != nullptr && e->hidden == 0) side = k;
  }
  const Scene2DElement* name = Object2DElement(screen->sceneObject, kWinnerNameElement);
  EngineLog().debug(LOGLINE_WINNER_SCREEN_NAMES({}) " \"{}\"{}", side,
                    name != nullptr && name->content != nullptr ? name->content : "", ScriptFrameNote());
  zorn::xapi::StateRecord(zorn::xapi::state_record::kWinnerScreen).Add("fighter", side);
}

void WinnerScreen::Update() {
  ++updates;
  if (step <= kStepShown) {
    if (Ready(sceneObject)) {
      FillWinnerElements(this);
      if (named == 0) NameShownWinner(this);
    }
    // Once shown long enough the step moves on and the fade decides the end.
    const int32_t shown = kWinnerShownSeconds * int32_t(gDisplayTiming.frameRate);
    // The counter only runs at kStepShown itself; a lower step refills the elements but never
    // times out. It is raised before the comparison, so a shown time of 300 frames ends on the
    // 300th update.
    if (step == kStepShown && ++shownFrames >= shown) MoveWinnerScreenOn(this);
    return;
  }
  // One step is added per update while finished stays set, which gives a few frames between the
  // end of the fade and the screen being done.
  if (fade.finished != 0) {
    drawFlag = 0;
    ++step;
  }
}

int32_t WinnerFadeLevel(float value) {
  // NaN must be caught first: both comparisons below are false for it, and it would reach the
  // cast.
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  // As a float this limit is rounded up to 2147483648, the first value that does not fit, so >=
  // lets through only what the cast can hold.
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Whole levels only are drawn: a fade of 128.7 becomes 128, then 128 times scale. A fade between
// -1 and 1 gives level 0, which draws nothing and leaves drawLevel alone.
void DrawFadedScene(Object2D* scene, float fade, float scale, int32_t node, float* drawLevel) {
  const int32_t level = WinnerFadeLevel(fade);
  if (level == 0) return;
  ScopedDepthOff depthOff;
  if (Ready(scene)) {
    *drawLevel = static_cast<float>(level) * scale;
    // The object's alpha factor is what its drawing fades by.
    scene->colourFactors[3] = *drawLevel;
    Draw2DObject(scene, node, 1, 0);
  }
}

void WinnerScreen::Draw() {
  ++draws;
  if (drawFlag == 0) return;
  DrawFadedScene(sceneObject, fade.Current(), kFlowColourScale, kWinnerDrawNode, &drawLevel);
}

void MoveWinnerScreenOn(WinnerScreen* screen) {
  // A second call, or one after the shown time has run out, must not start the fade again.
  if (screen->step != WinnerScreen::kStepShown) return;
  screen->step = WinnerScreen::kStepFadingOut;
  FloatParamInitB(&screen->fade);
}

void RestartWinnerIntro(WinnerScreen* screen) {
  ++screen->introRestarts;
  SetObjectElementHidden(screen->sceneObject, kWinnerIntroElement, 1);
  SetObjectElementHidden(screen->sceneObject, kWinnerReplayElement, 1);
  SetObjectElementHidden(screen->sceneObject, kWinnerStillElement, 0);
  RestartAnimation(screen->sceneObject, kWinnerReplayElement);
}
