/*
 * Decides once, at construction, whether the notice applies, then lets the owner draw it and the
 * player accept it. CheckReadyNotice sets ready, ReadyNoticeCanAccept reads it together with done,
 * and ReadyNoticeAccepted closes the notice to further accepts. Drawing depends on ready and
 * visible but not on done, so an accepted notice keeps drawing until the owner clears visible or
 * stops calling Draw.
 */
#include "screens/manager/states/ready_notice_panel.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/root_parts.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace hd = hmcl_data;
namespace ps = panel_scene;

ReadyNoticePanel::ReadyNoticePanel()
    : HmclStateClass(hd::kNoticeStateGroup),
      NamedParamBlock(hd::kNoticeBlockGroup, GetActiveUser(GetGameRoot())) {
  inputPart = this;
  // Must be set before the check, which writes its texts into this object.
  displayObject = CurrentFrontEndScene();
  CheckReadyNotice(this);
}

ReadyNoticePanel::~ReadyNoticePanel() = default;

void ReadyNoticePanel::Activate() {
  ++activations;
  EnterActive();
}

void ReadyNoticePanel::Draw(float opacity) {
  ++draws;
  DrawReadyNoticePanel(this, opacity);
}

void DeleteReadyNoticePanel(ReadyNoticePanel* panel, uint32_t flags) { DeleteHeapObject(panel, flags); }

ReadyNoticePanel* ConstructReadyNoticePanel(void* memory) {
  return memory != nullptr ? new (memory) ReadyNoticePanel() : nullptr;
}

void CheckReadyNotice(ReadyNoticePanel* panel) {
  if (panel == nullptr) return;
  // The tests stop at the first failure, so later services are not queried. A refusal clears ready
  // but leaves done, buttonBits and texts already written as they were.
  const bool allowed = GetRecordStoreFlag() != 0 && AreSystemServicesUsable(GetGameRoot()) != 0 &&
                       IsProfileSlotReady() != 0 && GetSystemTaskWordA() == 0 &&
                       CompareSystemTaskCounter() != 0;
  if (!allowed) {
    panel->ready = 0;
    return;
  }
  for (int32_t k = 0; k < 3; ++k)
    FillRecordSlot(panel->displayObject, hd::kNoticeElements[k], hd::kNoticeTextIds[k]);
  panel->buttonBits = hd::kNoticeEventMask;
  panel->ready = 1;
}

uint32_t ReadyNoticeCanAccept(const ReadyNoticePanel* panel) {
  return panel != nullptr && panel->ready != 0 && panel->done == 0 ? 1u : 0u;
}

void ReadyNoticeAccepted(ReadyNoticePanel* panel) {
  // Ready is not tested here, so callers ask ReadyNoticeCanAccept first. Nothing here sets done
  // back to 0.
  if (panel == nullptr) return;
  panel->inputState = 0;
  panel->done = 1;
}

void DrawReadyNoticePanel(ReadyNoticePanel* panel, float value) {
  if (panel == nullptr || panel->visible == 0 || panel->ready == 0 || gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  // The comparison is strict: an opacity equal to the threshold draws nothing.
  if (hd::kStateOpacityThreshold < value) ps::DrawEntry(panel->displayObject, hd::kNoticeDrawEntry, value);
}
