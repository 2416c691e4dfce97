/*
 * Moves a front-end object through its states. The enter operations set the state and, where it
 * calls for them, the drawing switch, pad input and fade; the opening and closing handlers poll
 * the fade and enter the next state once it has finished. The active state has no exit here, so
 * the derived class has to start a closing. The free functions act on the object's parts or on
 * scene nodes and accept null pointers.
 */
#include "screens/manager/states/state_class_frame.h"

#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/hmcl_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/object2d/object2d_services.h"

namespace hd = hmcl_data;

void HmclStateClass::EnterIdle() { SetObjectIdle(this); }

void HmclStateClass::EnterOpening() {
  SetObjectOpening(this);
  SetHmclDrawSwitch(this, 1);
  if (fadePart != nullptr) FloatParamInitA(fadePart);
}

void HmclStateClass::EnterActive() {
  SetObjectActive(this);
  SetHmclDrawSwitch(this, 1);
  EnablePadInput(inputPart);
}

// Drawing stays on while input goes off, so the fade-out is visible but takes no presses;
// EnterClosed switches the drawing off.
void HmclStateClass::EnterClosingConfirmed() {
  SetObjectClosingConfirmed(this);
  SetHmclDrawSwitch(this, 1);
  DisablePadInput(inputPart);
  if (fadePart != nullptr) FloatParamInitB(fadePart);
}

void HmclStateClass::EnterClosingDismissed() {
  SetObjectClosingDismissed(this);
  SetHmclDrawSwitch(this, 1);
  DisablePadInput(inputPart);
  if (fadePart != nullptr) FloatParamInitB(fadePart);
}

void HmclStateClass::EnterClosed() {
  SetObjectClosed(this);
  SetHmclDrawSwitch(this, 0);
  DisablePadInput(inputPart);
}

uint32_t HmclStateClass::IsFinished() { return state == kStateClosed ? 1 : 0; }

uint32_t HmclStateClass::IsConfirmed() { return stateFlag != 0 ? 1 : 0; }

void HmclStateClass::OnOpening() {
  // Without a fade part this handler never leaves the opening, so such a class must enter the
  // active state itself.
  if (fadePart != nullptr && fadePart->finished != 0) EnterActive();
}

void HmclStateClass::OnClosingConfirmed() {
  if (fadePart != nullptr && fadePart->finished != 0) EnterClosed();
}

void HmclStateClass::OnClosingDismissed() {
  if (fadePart != nullptr && fadePart->finished != 0) EnterClosed();
}

void SetHmclDrawSwitch(HmclStateClass* object, uint32_t value) {
  if (object != nullptr && object->drawPart != nullptr) object->drawPart->enabled.store(value);
}

uint32_t GetHmclDrawSwitch(const HmclStateClass* object) {
  return object != nullptr && object->drawPart != nullptr ? object->drawPart->enabled.load() : 0;
}

// Cursor and count are written both to the axis and to the block's own fields. CursorOf reads the
// block's copy, so the two have to start out equal.
void SetCursorRecord(NamedParamBlock* block, int32_t cursor, int32_t count, int32_t wrap, int32_t enabled) {
  if (block == nullptr) return;
  block->axisA.cursor = cursor;
  block->axisA.count = count;
  block->axisA.wrap = wrap;
  block->axisA.enabled = enabled;
  block->cursor = cursor;
  block->itemCount = count;
}

int32_t CursorOf(const NamedParamBlock* block) { return block != nullptr ? block->cursor : 0; }

void SetDrawEntryOpacity(Object2D* scene, int32_t entry, float opacity) {
  // With a nodeCount of 10, entry 9 is written and entry 10 is dropped.
  if (scene == nullptr || scene->nodeTable == nullptr || entry < 0 || entry >= scene->nodeCount) return;
  scene->nodeTable[entry].colourFactors[3] = opacity;
}

float HmclOpacity(float fadeValue) { return fadeValue * hd::kStateOpacityScale; }

uint32_t DrawHmclStateEntry(Object2D* scene, int32_t entry, float fadeValue, OpacityTest test) {
  const float opacity = HmclOpacity(fadeValue);
  // An opacity below the threshold fails kGreater but passes kNotEqual.
  const bool pass = test == OpacityTest::kGreater ? opacity > hd::kStateOpacityThreshold
                                                  : opacity != hd::kStateOpacityThreshold;
  // No scene loaded: nothing to write into or draw.
  if (!pass || scene == nullptr) return 0;
  ScopedDepthOff depthOff;
  SetDrawEntryOpacity(scene, entry, opacity);
  Draw2DObject(scene, entry, 1, 0);
  return 1;
}

Object2D* CurrentFrontEndScene() {
  return gDisplaySlotHub != nullptr ? GetDisplaySlotObject(gDisplaySlotHub, 0) : nullptr;
}
