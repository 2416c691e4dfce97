/*
 * Runs a launch menu over `SequenceSelectTable` and gives the dispatcher's job groups their
 * prologue objects. At frame start the menu reads its input block, moves or arms, and counts down
 * to a launch that deletes it; at frame end it draws. Apart from the menu, a sequence change makes
 * the listener clear the groups' slots and refill them by `JobGroupKind`, so that the prologues
 * reset the render state as a group begins.
 */
#include "screens/services/system_sequence.h"

#include <iterator>
#include <new>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/views/material.h"
#include "render/views/view_object.h"
#include "render/views/views_data.h"
#include "screens/services/device_service.h"
#include "screens/services/device_service_requests.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_data.h"
#include "ui/input/named_param_block.h"

namespace {
namespace ssd = sequence_select_data;
SequenceSelectHooks gSequenceSelectHooks;

// The row of the block's pad mapping (the first row for a mapping outside
// the table).
const ssd::DirectionMaskRow& DirectionRow(const NamedParamBlock* input) {
  // A mapping of -1 fails the first test and takes row 0. The pointer is read without a check, so
  // callers test it first.
  const int32_t p = input->mappingMode;
  const bool inside = p >= 0 && size_t(p) < std::size(ssd::kDirectionMaskTable);
  return ssd::kDirectionMaskTable[inside ? size_t(p) : 0];
}

void SetUpFlatPass(ShaderMaterial* material, const int32_t colour[4], float width, float height,
                   const Vector4& corner) {
  for (int i = 0; i < 4; ++i) material->colour[i] = colour[i];
  material->size.x = width;
  material->size.y = height;
  PlaceViewLeftAligned(material, corner);
}
}  // namespace

SequenceSelectEntry SequenceSelectTable[kSequenceSelectCapacity] = {};
uint32_t SequenceSelectCount = 0;

// Slots past the count are reset to empty entries, so a shorter table leaves nothing of a longer
// one. With a capacity of 40, a count of 50 copies 40 entries and stores 40.
void SetSequenceSelectTable(const SequenceSelectEntry* entries, uint32_t count) {
  if (entries == nullptr) count = 0;
  if (count > kSequenceSelectCapacity) count = kSequenceSelectCapacity;
  for (uint32_t i = 0; i < kSequenceSelectCapacity; ++i)
    SequenceSelectTable[i] = i < count ? entries[i] : SequenceSelectEntry{};
  SequenceSelectCount = count;
}

void SetSequenceSelectHooks(const SequenceSelectHooks& hooks) { gSequenceSelectHooks = hooks; }

const SequenceSelectHooks& GetSequenceSelectHooks() { return gSequenceSelectHooks; }

SequenceSelectMenu::SequenceSelectMenu() : Sequence(ssd::kSequenceId, ssd::kSequenceName) {
  cursor = 0;
  {
    ScopedThreadHeap lastHeap(LastHeapIndex());
    input = NewHeapObject<NamedParamBlock>(0, ssd::kAllControllers);
    // A block that could not be had leaves the menu without input: it then
    // reads no buttons (the menu waits, as if nothing were pressed).
    if (input != nullptr) {
      input->buttonMask = ssd::kNoHandlerButtons;
      input->StartListening();
    }
    armed = 0;
    countdown = ssd::kArmCountdown;
    if (gSequenceSelectHooks.notifyPairedHandlers != nullptr)
      gSequenceSelectHooks.notifyPairedHandlers(ssd::kReadyNotice);
    if (gSequenceSelectHooks.finishOverlay != nullptr) gSequenceSelectHooks.finishOverlay();
    if (DeviceService* service = gDeviceService) ResetDeviceServiceMode(service);
  }
}

SequenceSelectMenu::~SequenceSelectMenu() {
  if (input != nullptr) DeleteHeapObject(input, 1);
  input = nullptr;
}

void SequenceSelectMenu::OnFrameStart() { SequenceSelectUpdate(this); }

void SequenceSelectMenu::OnFrameEnd() { SequenceSelectDraw(this); }

void ConstructSequenceSelectMenu(void* memory) { new (memory) SequenceSelectMenu(); }

void SequenceSelectUpdate(SequenceSelectMenu* menu) {
  if (menu == nullptr) return;
  if (IsPairedHostReady() == 0) return;
  if (gSequenceSelectHooks.managerListLoaded != nullptr && gSequenceSelectHooks.managerListLoaded() == 0)
    return;
  const NamedParamBlock* input = menu->input;
  // Without an input block no button counts as pressed; the direction tests below check the
  // pointer again because `DirectionRow` reads through it.
  const uint32_t b = input != nullptr ? input->pressed : 0;
  const uint32_t count = SequenceSelectCount;
  if (count == 0) return;  // nothing to choose or launch
  // The table can be replaced between frames, so the cursor is checked before it is used as an
  // index.
  if (menu->cursor < 0 || uint32_t(menu->cursor) >= count) menu->cursor = 0;
  if ((b & ssd::kConfirmButton) != 0) {
    if (SequenceSelectTable[menu->cursor].enabled != 0) menu->armed = 1;
    return;
  }
  if (input != nullptr && (b & DirectionRow(input).words[0]) != 0) {
    menu->cursor -= 1;
    // Wraps to the last entry: with 5 entries, 0 becomes -1 and then 4.
    if (menu->cursor < 0) menu->cursor += int32_t(count);
    return;
  }
  if (input != nullptr && (b & DirectionRow(input).words[2]) != 0) {
    menu->cursor += 1;
    if (uint32_t(menu->cursor) >= count) menu->cursor -= int32_t(count);
    return;
  }
  if (menu->armed != 1) return;
  // The old value is tested, not the new one: from 3, the frames that see 3, 2 and 1 return and
  // the one that sees 0 launches. Frames that returned above, for a button or a host not ready, do
  // not count.
  const int32_t old = menu->countdown;
  menu->countdown = old - 1;
  if (old > 0) return;
  // The launch: on the last heap (left selected), the menu gone first.
  SetThreadHeap(LastHeapIndex());
  // Copied out while the menu still exists, since its cursor picks the entry; after the delete
  // nothing here, nor in `OnFrameStart`, may touch the menu.
  void (*launch)(void*) = SequenceSelectTable[menu->cursor].launch;
  DeleteHeapObject(menu, 1);
  if (launch != nullptr) launch(nullptr);
}

void SequenceSelectDraw(SequenceSelectMenu*) {
  // Declared first, so the depth test comes back after the materials,
  // which live to the end of the draw, are destroyed (that records nothing).
  ScopedDepthEnable noDepthTest(0);
  ShaderMaterial panel;
  SetUpFlatPass(&panel, ssd::kPanelColour, ssd::kPanelSize[0], ssd::kPanelSize[1],
                Vector4{ssd::kPanelCorner, ssd::kPanelCorner, ssd::kPanelCorner, kMatrixOne});
  RunRenderPassJobA(&panel);
  // With the depth test off, order decides what covers what: the bar comes after the panel.
  ShaderMaterial bar;
  SetUpFlatPass(&bar, ssd::kBarColour, ssd::kBarSize[0], ssd::kBarSize[1],
                Vector4{ssd::kBarCorner, ssd::kBarTop, ssd::kBarCorner, kMatrixOne});
  RunRenderPassJobA(&bar);
}

JobGroupPrologueKind JobGroupKind(uint32_t g) {
  using K = JobGroupPrologueKind;
  // Tested first; 92 and everything above get no prologue. Of the rest, 14 falls in the range for
  // B, and 22, matched by neither test, gets A.
  if (g == 31 || g == 32 || g == 81 || g == 83 || g == 89 || g >= 92) return K::kNone;
  if ((g >= 13 && g <= 21) || g == 55 || g == 59 || g == 63 || g == 67 || g == 71 || g == 75) return K::kB;
  return K::kA;
}

void RebuildJobGroupPrologues() {
  EventDispatcher* d = gEventDispatcher;
  if (d == nullptr) return;
  const uint32_t count = GetJobGroupCount();
  // Deleting what each slot holds clears it: no group keeps an old prologue.
  for (uint32_t g = 0; g < count; ++g) SetJobGroupObject(d, HandlerGroup(g), nullptr);
  ScopedThreadHeap onHeapZero(0);
  for (uint32_t g = 0; g < count; ++g) {
    switch (JobGroupKind(g)) {
      case JobGroupPrologueKind::kA:
        // The pointer is not kept here: the next rebuild reaches the object through its group's
        // slot.
        NewHeapObject<GroupPrologueA>(g);
        break;
      case JobGroupPrologueKind::kB:
        NewHeapObject<GroupPrologueB>(g);
        break;
      case JobGroupPrologueKind::kNone:
        break;
    }
  }
}

void SystemSequenceListener::OnSequenceChange() { RebuildJobGroupPrologues(); }

void GroupPrologueA::BeginGroup() { ResetRenderState(gRenderInterface); }

void GroupPrologueB::BeginGroup() {
  ResetRenderState(gRenderInterface);
  // Follows the reset, so that the reset cannot undo it.
  SetAlphaTestEnable(gRenderInterface, 0);
}
