/*
 * Plays a full-screen animation from display slot 3 as a small state machine. BeginOverlay gets
 * the scene loaded, StartOverlay chooses the kind and starts the intro, and FinishOverlay leads to
 * the outro or cuts the overlay short. FrameRun makes the moves that depend on time, by polling
 * the slot and the playing animation, while JobRun only draws. ApplyOverlayEntry and
 * IsOverlayPhaseDone share the kind and phase fields to find the element that is playing.
 */
#include "screens/manager/overlay_anim.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/text/string_utils.h"
#include "match/fighter/facade_cues.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace md = manager_data;

OverlayAnim* gOverlayAnim = nullptr;

namespace {

// The three text records' buffers (game data in the console's image).
char gOverlayTexts[3][md::kOverlayTextBytes];

Object2D* OverlayScene() { return GetDisplaySlotObject(gDisplaySlotHub, 3); }

// Names a kind's phase that has nothing to play, once per kind and phase.
void NameUnplayablePhase(int32_t kind, int32_t phase) {
  // The phase is polled again on later frames, so the list keeps the log to one line for each
  // pair. Phases here are 0 to 2, so a factor of 4 keeps the keys apart: kind 1 phase 2 gives 6,
  // kind 2 phase 0 gives 8.
  static std::vector<int64_t> named;
  const int64_t key = int64_t(kind) * 4 + phase;
  if (std::find(named.begin(), named.end(), key) != named.end()) return;
  named.push_back(key);
  EngineLog().info("overlay: kind {} phase {} has no animation; not waited for", kind, phase);
}

// The kind's entry; null for a kind outside the table.
const int32_t* KindEntry(int32_t kind) {
  return kind >= 0 && kind < md::kOverlayKindCount ? md::kOverlayKindEntries[kind] : nullptr;
}

// Switches the job side alone. FrameRun has to go on while nothing is drawn, because it still
// counts the grace runs.
void SetDrawing(OverlayAnim* overlay, uint32_t on) { static_cast<JobHandler*>(overlay)->enabled = on; }

}  // namespace

// The initial phase lies outside 0 to 2, so IsOverlayPhaseDone answers 0 until ApplyOverlayEntry
// has set a real phase.
OverlayAnim::OverlayAnim(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t heapIndex)
    : ManagerFramePart(frameGroup),
      ManagerJobPart(jobGroup),
      kind(md::kOverlayNoKind),
      heapIndex(heapIndex),
      phase(md::kOverlayInitialPhase) {
  SetDrawing(this, 0);
}

OverlayAnim::~OverlayAnim() { DisplaySlotClose(gDisplaySlotHub, 3); }

void OverlayAnim::FrameRun() {
  switch (state) {
    case kOverlayLoading:
      // The object is built in the same step that leaves this state, so one pass through loading
      // builds it once.
      if (IsOverlaySlotReady() != 0) {
        Build2DObjectFromResource(OverlayScene(), 0, 0);
        state = kOverlayLoaded;
      }
      break;
    case kOverlayIntro:
      if (IsOverlayPhaseDone(this) != 0) {
        // Phase numbers do not follow the playing order: 0 is the intro, 2 the hold and 1 the
        // outro.
        ApplyOverlayEntry(this, 2);
        state = kOverlayCovering;
      }
      break;
    case kOverlayOutro:
      if (IsOverlayPhaseDone(this) != 0) {
        SetDrawing(this, 0);
        state = kOverlayGrace;
      }
      break;
    case kOverlayGrace:
      // The limit itself is still counted. With a limit of 2, three runs bring the count to 3 and
      // the fourth makes the overlay idle.
      if (graceCount <= md::kOverlayGraceRuns) {
        ++graceCount;
      } else {
        state = kOverlayIdle;
        kind = md::kOverlayNoKind;
        graceCount = 0;
      }
      break;
    default:
      break;
  }
}

void OverlayAnim::JobRun() {
  // The job can be called before the slot has its scene, so readiness is tested on each run and
  // not taken from the state.
  if (kind == md::kOverlayNoKind || IsOverlaySlotReady() == 0 || gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  const int32_t mode = kind == 0 ? md::kOverlayTitleDrawNode : kind == 1 ? md::kOverlayEntriesDrawNode : 0;
  Draw2DObject(OverlayScene(), mode, 1, 0);
}

void CreateOverlayAnim(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t heap) {
  if (gOverlayAnim != nullptr) return;
  // The thread's heap is changed only until this function returns, so the overlay lands on the
  // given heap and later allocations are not affected.
  ScopedThreadHeap onHeap{uint32_t(heap)};
  gOverlayAnim = NewHeapObject<OverlayAnim>(frameGroup, jobGroup, heap);
}

void DestroyOverlayAnim() {
  if (OverlayAnim* overlay = gOverlayAnim) DeleteHeapObject(overlay, 1);
  gOverlayAnim = nullptr;
}

void BeginOverlay(OverlayAnim* overlay) {
  if (overlay == nullptr) return;
  overlay->graceCount = 0;
  // A slot that is already open keeps its scene. The state still goes back to loading, and
  // FrameRun moves it on once the slot is ready.
  if (DisplaySlotIsOpen(gDisplaySlotHub, 3) == 0) LoadOverlaySlotScene(gDisplaySlotHub);
  SetDrawing(overlay, 0);
  overlay->state = OverlayAnim::kOverlayLoading;
}

void StartOverlay(OverlayAnim* overlay, int32_t jobGroup, int32_t kind) {
  // While the overlay covers the screen a new start is ignored, kind included; it has to be
  // finished first.
  if (overlay == nullptr || overlay->state == OverlayAnim::kOverlayCovering) return;
  // The kind must be stored before ApplyOverlayEntry runs, which looks up the elements by it.
  overlay->kind = kind;
  SetJobGroup(overlay, jobGroup);
  SetDrawing(overlay, 1);
  ApplyOverlayEntry(overlay, 0);
  overlay->state = OverlayAnim::kOverlayIntro;
  Object2D* scene = OverlayScene();
  for (int32_t r = 0; r < 3; ++r) {
    char* buffer = gOverlayTexts[r];
    // The text is appended, so without clearing the buffer a second start would add to the text of
    // the first.
    std::memset(buffer, 0, md::kOverlayTextBytes);
    AppendStringSafe(buffer, md::kOverlayTextBytes, LookupText(md::kOverlayTextRecords[r].textId));
    if (Scene2DElement* e = Object2DElement(scene, md::kOverlayTextRecords[r].element)) {
      e->content = buffer;
      e->numberShown = 0;
    }
  }
  SetOverlayElementsValue(md::kOverlayElementsValue);
  if (overlay->cueEnabled != 0) FacadePlayCue(md::kOverlayStartCue);
}

// A call during the outro takes the lower path too and ends the drawing at once. A call during the
// grace runs leaves graceCount alone, so repeated calls do not make the wait longer.
void FinishOverlay(OverlayAnim* overlay) {
  if (overlay == nullptr || overlay->state == OverlayAnim::kOverlayIdle) return;
  if (overlay->state == OverlayAnim::kOverlayCovering) {
    ApplyOverlayEntry(overlay, 1);
    overlay->state = OverlayAnim::kOverlayOutro;
    if (overlay->cueEnabled != 0) FacadePlayCue(md::kOverlayFinishCue);
    return;
  }
  // Finished before the intro has: cut short, no outro.
  SetDrawing(overlay, 0);
  overlay->state = OverlayAnim::kOverlayGrace;
}

uint32_t IsOverlayActive(const OverlayAnim* overlay) {
  return overlay != nullptr && overlay->state != OverlayAnim::kOverlayIdle ? 1 : 0;
}

// Ended refers to the intro: the answer is 1 only while the screen is covered and held, not once
// the overlay is over.
uint32_t IsOverlayEnded(const OverlayAnim* overlay) {
  return overlay != nullptr && overlay->state == OverlayAnim::kOverlayCovering ? 1 : 0;
}

uint32_t IsOverlayPhaseDone(const OverlayAnim* overlay) {
  Object2D* scene = OverlayScene();
  // No scene means not done yet, so the state waits; a scene without the wanted animation counts
  // as done further down.
  if (overlay == nullptr || scene == nullptr || overlay->phase < 0 || overlay->phase > 2) return 0;
  const int32_t* entry = KindEntry(overlay->kind);
  const int32_t element = entry != nullptr ? entry[overlay->phase] : -1;
  const Ag2dInstance* record = element >= 0 ? LookupKeyedRecord(scene, element) : nullptr;
  if (record == nullptr) {
    // A kind outside the table, a phase without an element or an element
    // without its animation plays nothing: waiting for it would hold the
    // overlay, and every flow that waits for it, for ever.
    NameUnplayablePhase(overlay->kind, overlay->phase);
    return 1;
  }
  return record->finished != 0 ? 1 : 0;
}

void ApplyOverlayEntry(OverlayAnim* overlay, int32_t phase) {
  Object2D* scene = OverlayScene();
  if (overlay == nullptr || scene == nullptr || phase < 0 || phase > 2) return;
  if (const int32_t* entry = KindEntry(overlay->kind)) {
    // All three elements are hidden first, so the one left from the previous phase cannot stay on
    // screen with the new one.
    for (int32_t k = 0; k < 3; ++k) {
      if (entry[k] < 0) continue;
      if (Scene2DElement* e = Object2DElement(scene, entry[k])) e->hidden = 1;
    }
    if (Ag2dInstance* record = LookupKeyedRecord(scene, entry[phase])) Ag2dResetInstance(record);
    if (entry[phase] >= 0) {
      if (Scene2DElement* e = Object2DElement(scene, entry[phase])) e->hidden = 0;
    }
  }
  // Stored even for a kind outside the table. IsOverlayPhaseDone then sees a valid phase with
  // nothing to play and lets the flow pass.
  overlay->phase = phase;
}

// Looks at slot 0, not at the overlay's own slot 3. The slot's built mark is tested before the
// flags of its object are read.
uint32_t OverlayPollA() {
  const DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub == nullptr || hub->slotTable[0] == nullptr || hub->slotObject[0] == nullptr) return 0;
  if (hub->slotTable[0]->built.load() == 0) return 0;
  if (hub->slotObject[0]->loadedFlag == 0) return 0;
  return hub->slotObject[0]->builtFlag != 0 ? 1 : 0;
}

void SetOverlayElementWord(uint32_t value) {
  // The value goes into the hidden field as it is, so 1 hides the element and 0 shows it.
  if (Scene2DElement* e = Object2DElement(OverlayScene(), md::kOverlayWordElement)) e->hidden = value;
}

void SetOverlayElementValue(float value) {
  if (Scene2DElement* e = Object2DElement(OverlayScene(), md::kOverlayWordElement)) e->alphaOverride = value;
}

void SetOverlayElementsValue(float value) {
  for (int32_t element : md::kOverlayValueElements) {
    if (Scene2DElement* e = Object2DElement(OverlayScene(), element)) e->alphaOverride = value;
  }
}
