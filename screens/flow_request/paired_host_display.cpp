/*
 * Sequences the display's records and fade through the inherited state object, and draws the text
 * record from a separate job. DisplayOpen and DisplaySecond answer the host, while DisplayThird
 * and DisplayClose run each frame as state handlers and return early until the fade and the
 * awaited record are done. The draw part's enabled flag links the two halves: opening sets it,
 * closing clears it, and readiness is read from it together with the state.
 */
#include "screens/flow_request/paired_host_display.h"

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "match/steps/front_end_services.h"
#include "render/context/render_interface.h"
#include "render/views/display_mode_object.h"
#include "render/views/draw_manager.h"
#include "runtime/xapi/xtime.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/services/service_data.h"
#include "screens/services/service_scratch.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d.h"
#include "ui/object2d/object2d_services.h"

namespace phd = paired_host_display_data;

namespace {

// A record of the entry: its flag word (0 for the one being played, 1 for
// the others), and its animation restarted.
void SetRecordFlag(Object2D* entry, int32_t id, uint32_t flag) {
  if (Scene2DElement* record = Object2DElement(entry, id)) record->hidden = flag;
}
void RestartRecord(Object2D* entry, int32_t id) {
  if (Ag2dInstance* instance = LookupKeyedRecord(entry, id)) Ag2dResetInstance(instance);
}
// The record's done word: its animation has come to rest (a record without
// one has nothing to play).
bool RecordDone(Object2D* entry, int32_t id) {
  const Ag2dInstance* instance = LookupKeyedRecord(entry, id);
  return instance == nullptr || instance->finished != 0;
}
// A tween that was never started is not finished either, so a preset must have been loaded before
// this can become true.
bool FadeDone(const PairedHostDisplay* d) { return d->fades.elements[0].finished != 0; }

}  // namespace

PairedHostDisplayDrawPart::PairedHostDisplayDrawPart() : JobHandler(phd::kDrawGroup, 1, 0) {}

// State 0 with the draw part off does not count as idle, so a new display reports ready only after
// it has been opened and closed.
PairedHostDisplay::PairedHostDisplay() : HostModeHandler(0) {
  secondFade = 0;
  for (uint32_t& w : savedWords) w = 0;
  startTick = 0;
  twoWords[0] = twoWords[1] = 1;
  JobHandler::enabled.store(0);
  heapIndex = uint32_t(ServiceHeapIndex());
  hostMode = 1;
}

PairedHostDisplay::~PairedHostDisplay() = default;

uint32_t PairedHostDisplay::IsReady() const { return IsPairedHostDisplayIdle(this); }

void PairedHostDisplay::DisplayOpen() {
  JobHandler::enabled.store(1);
  startTick = GetTickCount();
  // Lets DisplaySecond act again; it ignores calls once this is 1.
  secondFade = 0;
  FloatParamInitA(&fades.elements[0]);
  SetObjectOpening(this);
  // Without an entry the records are skipped but the sequence still advances, paced by the fade
  // alone.
  if (Object2D* entry = GetFirstDisplayEntry()) {
    SetRecordFlag(entry, phd::kFirstRecord, 0);
    RestartRecord(entry, phd::kFirstRecord);
    SetRecordFlag(entry, phd::kSecondRecord, 1);
    SetRecordFlag(entry, phd::kThirdRecord, 1);
  }
}

void PairedHostDisplay::DisplaySecond() {
  // A repeated notice must not restart the fade and the record, which would put off the close.
  if (secondFade != 0) return;
  secondFade = 1;
  FloatParamInitB(&fades.elements[0]);
  // Leaving state 1 also stops DisplayThird, so a notice that comes before the first record has
  // played skips the third record.
  SetObjectClosingConfirmed(this);
  if (Object2D* entry = GetFirstDisplayEntry()) {
    SetRecordFlag(entry, phd::kFirstRecord, 1);
    SetRecordFlag(entry, phd::kSecondRecord, 0);
    RestartRecord(entry, phd::kSecondRecord);
    SetRecordFlag(entry, phd::kThirdRecord, 1);
  }
}

void PairedHostDisplay::DisplayThird() {
  if (!FadeDone(this)) return;
  Object2D* entry = GetFirstDisplayEntry();
  if (entry != nullptr && !RecordDone(entry, phd::kFirstRecord)) return;
  if (entry != nullptr) {
    SetRecordFlag(entry, phd::kFirstRecord, 1);
    SetRecordFlag(entry, phd::kSecondRecord, 1);
    SetRecordFlag(entry, phd::kThirdRecord, 0);
    RestartRecord(entry, phd::kThirdRecord);
  }
  // State 2 has no handler in this class: the third record stays up until the second fade is
  // started.
  SetObjectActive(this);
}

void PairedHostDisplay::DisplayClose() {
  if (!FadeDone(this)) return;
  Object2D* entry = GetFirstDisplayEntry();
  if (entry != nullptr && !RecordDone(entry, phd::kSecondRecord)) return;
  // With drawing off and the state moved to closed, IsPairedHostDisplayIdle gives 1 until the next
  // open.
  JobHandler::enabled.store(0);
  SetObjectClosed(this);
}

// Unlike DisplaySecond this neither tests secondFade nor touches the records, so a call always
// restarts the fade; DisplayClose then waits on the second record as it stands.
void PairedHostDisplay::DisplayStartSecondFade() {
  secondFade = 1;
  FloatParamInitB(&fades.elements[0]);
  SetObjectClosingConfirmed(this);
}

void PairedHostDisplay::DrawRun() {
  SaveDisplayRenderState(this);
  uint32_t savedView[8] = {};
  DisplayMode* mode = gDisplayModeObject;
  if (mode != nullptr) {
    // The eight words hold the 32 bytes of the display mode that are put back after the draw.
    Copy32Bytes(savedView, mode);
    ViewFloatRoutineC(mode);
  }
  InitViewParams(gSharedViewBlock, phd::kViewKind);
  Object2D* entry = GetFirstDisplayEntry();
  if (entry != nullptr && IsManagerListNonEmpty() != 0) {
    // Mode 0 picks the first text, mode 1 the second, and any other value fills the slot with 0.
    // The record's fourth tint component then follows the running fade.
    const int32_t text = hostMode == 0 ? phd::kTextFirstChoice : hostMode == 1 ? phd::kTextSecondChoice : 0;
    FillRecordSlot(entry, phd::kTextRecord, text);
    if (Scene2DElement* record = Object2DElement(entry, phd::kTextRecord))
      record->tint[3] = phd::kFadeScale * fades.elements[0].Current();
    Draw2DObject(entry, phd::kDrawNode, phd::kDrawAdvance, phd::kDrawLayer);
  }
  RestoreDisplayRenderState(this);
  // The copy goes back only if the same mode object is still installed.
  if (mode != nullptr && gDisplayModeObject == mode) Copy32Bytes(mode, savedView);
}

HostModeHandler* MakePairedHostDisplay() {
  void* memory = HeapAllocOn(boot_services_data::kHostModeHandlerHeap, uint32_t(sizeof(PairedHostDisplay)), 0,
                             kAllocObject);
  return memory != nullptr ? new (memory) PairedHostDisplay() : nullptr;
}

// Before the first open the state is 0, giving 0; while open the draw part is on, giving 0; after
// the close it is off with state 5, giving 1.
uint32_t IsPairedHostDisplayIdle(const PairedHostDisplay* d) {
  return d != nullptr && d->JobHandler::enabled.load() == 0 && d->state != 0 ? 1 : 0;
}

Object2D* GetFirstDisplayEntry() {
  const DisplaySlotHub* hub = gDisplaySlotHub;
  return hub != nullptr ? GetDisplaySlotObject(hub, 0) : nullptr;
}

// Not a guard: the display keeps the words and the saved flag itself, so a
// second save before the restore changes nothing.
void SaveDisplayRenderState(PairedHostDisplay* d) {
  if (d == nullptr || d->renderSaved == 1 || gDrawManager == nullptr) return;
  RenderInterface* ri = gRenderInterface;
  // The three values must be read before the setters below replace them.
  d->savedWords[2] = PixelSamplerFilter(ri, 0);
  d->savedWords[1] = DepthWrite(ri);
  d->savedWords[0] = DepthEnable(ri);
  SetPixelSamplerFilter(ri, 0, phd::kSamplerFilter);
  SetDepthWrite(ri, 0);
  SetDepthEnable(ri, 0);
  d->renderSaved = 1;
}

// Acts only on a completed save, so a save skipped for lack of a draw manager is not followed by
// writing stale words. Clearing the flag lets the next frame save afresh.
void RestoreDisplayRenderState(PairedHostDisplay* d) {
  if (d == nullptr || d->renderSaved != 1 || gDrawManager == nullptr) return;
  RenderInterface* ri = gRenderInterface;
  SetPixelSamplerFilter(ri, 0, d->savedWords[2]);
  SetDepthWrite(ri, d->savedWords[1]);
  SetDepthEnable(ri, d->savedWords[0]);
  d->renderSaved = 0;
}
