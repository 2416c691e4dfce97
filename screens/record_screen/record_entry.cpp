/*
 * Takes one participant through choosing a record, as a state machine stepped by the state
 * object's handlers. Input arrives separately through the cursor part, whose events change the
 * entry state or start a slide. Choices are judged by writing an id into the participant's part of
 * the working record block and asking for a verdict, so a test leaves its id behind. Views are
 * created before the entry is opened, because opening gives images to those that exist.
 */
#include "screens/record_screen/record_entry.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"
#include "engine/records/player_record_data.h"
#include "match/fighter/facade_cues.h"
#include "render/views/screen_view.h"
#include "render/views/sprite_view.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/graphics_set.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/record_screen/side_selection_marker.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/input/listener_input.h"

namespace {

// The cursor's flags byte: bits 4 and 5 cleared, bit 7 set.
constexpr uint32_t kEntryFlagsCleared = 0x30u;
constexpr uint32_t kEntryFlagsSet = 0x80u;

// The capacity is tested beside the count, so that a count larger than the id array cannot lead
// outside it. A cursor of -1, set when nothing is selectable, fails the first test.
bool EntryPositionValid(const RecordEntry* entry) {
  const int32_t k = entry->position();
  return k >= 0 && k < entry->choices.count && k < kChoiceIdCapacity;
}

// Clamps the count for the loops over the ids and flags: -1 gives 0, and a count above the
// capacity gives the capacity.
int32_t EntryChoiceCount(const RecordEntry* entry) {
  const int32_t n = entry->choices.count;
  return n < 0 ? 0 : (n > kChoiceIdCapacity ? kChoiceIdCapacity : n);
}

// The pointer is cleared so that the destructor, or a later detail request, does not delete the
// same object twice.
void DeleteEntryDetail(RecordEntry* entry) {
  if (entry->detailObject != nullptr) DeleteHeapObject(entry->detailObject, 1);
  entry->detailObject = nullptr;
}

}  // namespace

RecordEntry::RecordEntry() : StateObject(kRecordEntryFrameGroup), NamedParamBlock(kRecordEntryFrameGroup, 0) {
  // The other bits are kept: 0x35 loses 0x30 and becomes 0x05, then gains 0x80 and ends as 0x85.
  buttonMask = (buttonMask & ~kEntryFlagsCleared) | kEntryFlagsSet;
  SetObjectIdle(this);
}

RecordEntry::~RecordEntry() {
  DeleteEntryDetail(this);
  HeapDeleteArray(portraitViews);
  portraitViews = nullptr;
  HeapDeleteArray(thumbnailViews);
  thumbnailViews = nullptr;
}

void RecordEntry::RecordEntryIdleOp() {
  entryState = kRecordEntryIdle;
  SetObjectIdle(this);
}

// Also used when a locked choice is released, so the entry fades in again before it returns to
// choosing.
void RecordEntry::RecordEntryJoinOp() {
  FloatParamInitA(&fade);
  entryState = kRecordEntryJoining;
  SetObjectOpening(this);
}

// The state object follows the choosing, detail and locking steps.
void RecordEntry::RecordEntryRunOp() { SetObjectActive(this); }

// The entry state is not touched. The closing handler only lays the entry out, and drawing goes on
// until the fade falls to the threshold.
void RecordEntry::RecordEntryLeaveOp() {
  FloatParamInitB(&fade);
  StopListening();
  SetObjectClosingDismissed(this);
}

// Does nothing while the fade still runs, so a caller may simply ask again later. RunEntry then
// makes the state object active, which is what gets StepRecordEntry called.
void RecordEntry::RecordEntryBeginChoosingOp() {
  if (fade.finished == 0) return;
  entryState = kRecordEntryChoosing;
  listenState = 1;
  RunEntry();
}

void RecordEntry::OnOpeningState() { RecordEntryFadeStep(this); }
void RecordEntry::OnActiveState() { StepRecordEntry(this); }
void RecordEntry::OnClosingDismissedState() { LayoutRecordEntry(this); }

void RecordEntry::ListenerFrame() {
  UpdateListenerInput(this);
  NamedParamBlockUpdate(this);
}

void RecordEntry::OnMovedThisFrame() { OnRecordEntryCursorEvent(this); }

int32_t RecordEntry::AcceptsConfirm() { return ConfirmRecordEntryChoice(this); }
void RecordEntry::OnConfirmPressed() { RecordEntryLock(this); }
void RecordEntry::OnCancelPressed() { RecordEntryBack(this); }
int32_t RecordEntry::AcceptsTopFace() { return IsRecordEntryReady(this); }
void RecordEntry::OnTopFacePressed() { RecordEntryRequestDetail(this); }

void DeleteRecordEntry(RecordEntry* entry, uint32_t flags) {
  if (entry == nullptr) return;
  // With bit 1 the pointer must be the first element of an array from NewRecordEntryArray, as the
  // count is stored in front of it. Flags 3 destroys and frees the array, 2 only runs the
  // destructors, and 1 or 0 concerns a single entry.
  if ((flags & 2) != 0) {
    if ((flags & 1) != 0) {
      HeapDeleteArray(entry);
    } else {
      for (uint32_t i = HeapArrayCount(entry); i > 0; --i) entry[i - 1].~RecordEntry();
    }
    return;
  }
  DeleteHeapObject(entry, flags & 1);
}

void DeleteRecordEntryFromPart(NamedParamBlock* cursor, uint32_t flags) {
  // The cursor part is the second base, so its address can differ from the entry's; the cast
  // corrects it and keeps null as null.
  DeleteRecordEntry(static_cast<RecordEntry*>(cursor), flags);
}

RecordEntry* NewRecordEntryArray(int32_t count) {
  if (count <= 0) return nullptr;
  return HeapNewArray<RecordEntry>(uint32_t(count));
}

int32_t RecordEntryArrayCount(const RecordEntry* entries) { return int32_t(HeapArrayCount(entries)); }

void SetRecordEntrySelectionPart(RecordEntry* entry, SideSelectionMarker* part) {
  if (entry != nullptr) entry->selectionPart = part;
}

void CreateRecordEntryViews(RecordEntry* entry, HmclPairHolder* source) {
  if (entry == nullptr) return;
  entry->viewSource = source;
  const int32_t n = GetHmclPairDataWord(source);
  // The old arrays go before the new ones are requested, so the two sets are not held at once.
  HeapDeleteArray(entry->thumbnailViews);
  HeapDeleteArray(entry->portraitViews);
  ScopedThreadHeap onLast{LastHeapIndex()};
  entry->thumbnailViews = n > 0 ? HeapNewArray<SpriteView>(uint32_t(n)) : nullptr;
  entry->portraitViews = n > 0 ? HeapNewArray<SpriteView>(uint32_t(n)) : nullptr;
  // This is the number asked for, even if an allocation failed, so code using the arrays must test
  // their pointers as well.
  entry->viewCount = n > 0 ? n : 0;
}

void SetUpRecordEntryViews(RecordEntry* entry) {
  if (entry == nullptr) return;
  TripleGraphicsSet* set = GetHmclPairSetA(entry->viewSource);
  const int32_t n = GetHmclPairDataWord(entry->viewSource);
  // A missing array (its allocation failed) or one shorter than the source
  // is set up as far as it reaches.
  for (int32_t i = 0; i < n && i < entry->viewCount; ++i) {
    // Both arrays are filled at the same index i, so a thumbnail view and a portrait view with
    // equal indices belong to the same source entry.
    HandleRef value{};
    if (entry->thumbnailViews != nullptr) {
      GetGraphicsSet3Entry(&value, set, entry->participantIndex, i);
      ScreenViewSetup(&entry->thumbnailViews[i], value);
    }
    if (entry->portraitViews != nullptr) {
      GetGraphicsSet3Entry(&value, set, kPortraitEntryGroup, i);
      ScreenViewSetup(&entry->portraitViews[i], value);
    }
  }
}

// This and the next three functions go through the virtual methods, so an override takes effect,
// and they ignore a null entry.
void RecordEntryIdle(RecordEntry* entry) {
  if (entry != nullptr) entry->EnterIdle();
}

void RecordEntryJoin(RecordEntry* entry) {
  if (entry != nullptr) entry->JoinEntry();
}

void RecordEntryLeave(RecordEntry* entry) {
  if (entry != nullptr) entry->LeaveEntry();
}

void RecordEntryBeginChoosing(RecordEntry* entry) {
  if (entry != nullptr) entry->BeginChoosing();
}

// Input stops at once, but the detail object is made later by the active step, when no slide is
// running. The detail steps turn input on again.
void RecordEntryRequestDetail(RecordEntry* entry) {
  if (entry == nullptr) return;
  entry->entryState = kRecordEntryDetailRequested;
  entry->listenState = 0;
}

void RecordEntryLock(RecordEntry* entry) {
  if (entry == nullptr) return;
  // Takes the id that ConfirmRecordEntryChoice has just written, so locking must directly follow a
  // confirm that returned 1. After a flag refresh the record would hold the last id of the list
  // instead.
  TakeSubRecordChoice(gWorkingRecordBlock, entry->participantIndex);
  FloatParamInitB(&entry->fade);
  SetSideMarkerState(entry->selectionPart, entry->participantIndex, 0, 0);
  entry->entryState = kRecordEntryLocking;
  if (FighterSlotController* controller = GetFighterSlotController())
    RequestSideDefaultMotion(controller, entry->participantIndex, 0);
}

int32_t ConfirmRecordEntryChoice(RecordEntry* entry) {
  if (entry == nullptr || entry->entryState != kRecordEntryChoosing) return 0;
  // A cursor on no choice (a list with nothing selectable) has no id to lock
  // in: the "none" id would leave the participant's slot without a fighter.
  if (!EntryPositionValid(entry)) {
    FacadePlayCue(kRecordEntryRefusedCue);
    return 0;
  }
  PersistentRecordBlock* block = gWorkingRecordBlock;
  // Written afresh because refreshing the flags leaves the last tested id in the record. With ids
  // 4, 9 and 12 and the cursor on 9, the check would otherwise judge 12.
  SetSubRecordValue(block, entry->participantIndex, GetRecordEntryChoiceId(entry));
  if (CheckSubRecordChoice(block, entry->participantIndex) == 2) return 1;
  FacadePlayCue(kRecordEntryRefusedCue);
  return 0;
}

void ReleaseRecordEntry(RecordEntry* entry) {
  if (entry == nullptr) return;
  ReleaseSubRecordChoice(gWorkingRecordBlock, entry->participantIndex);
  SetSideMarkerState(entry->selectionPart, entry->participantIndex, 1, 1);
  entry->JoinEntry();
}

// Back on a locked entry gives the choice up and joins again; otherwise it leaves.
void RecordEntryBack(RecordEntry* entry) {
  if (entry == nullptr) return;
  if (entry->entryState == kRecordEntryDone) {
    ReleaseRecordEntry(entry);
  } else {
    entry->LeaveEntry();
  }
}

void RefreshRecordEntryChoiceFlags(RecordEntry* entry) {
  if (entry == nullptr) return;
  PersistentRecordBlock* block = gWorkingRecordBlock;
  // A flag is 1 only for verdict 2. The loop overwrites the participant's value in the record and
  // ends with the last id of the list there; an empty list writes nothing.
  for (int32_t i = 0; i < EntryChoiceCount(entry); ++i) {
    SetSubRecordValue(block, entry->participantIndex, entry->choices.ids[i]);
    entry->choices.flags[i] = CheckSubRecordChoice(block, entry->participantIndex) == 2 ? 1 : 0;
  }
}

void PrepareRecordEntrySlide(RecordEntry* entry, int32_t direction) {
  if (entry == nullptr) return;
  // While this is set the entry is not ready for the detail view, and neither joining nor locking
  // can complete. The layout clears it when the offsets have finished.
  entry->slideActive = 1;
  // Mirrors the horizontal slide between the sides: direction 0 gives 22 on side 0 and -22 on side
  // 1, and direction 1 gives the reverse.
  const float h = entry->participantIndex == 0 ? 1.0f : -1.0f;
  const float z = record_data::kRecordDrawThreshold;
  const float d = record_data::kEntrySlideDuration;
  if (direction == 0 || direction == 1) {
    const float sideways = direction == 0 ? 22.0f * h : -22.0f * h;
    const float vertical = record_data::kEntrySlideVertical[direction];
    const FloatParamDescriptor x{z, z, sideways, d, z, z};
    const FloatParamDescriptor y{z, z, vertical, d, z, z};
    SetFloatParamElement(&entry->slide, 0, &x);
    SetFloatParamElement(&entry->slide, 1, &y);
  }
}

void DrawRecordEntry(RecordEntry* entry) {
  if (entry == nullptr || entry->layer == nullptr || entry->entryState == kRecordEntryIdle) return;
  const float alpha = record_data::kRecordColourScale * entry->fade.Current();
  // Written as a negated comparison, so an alpha that is not a number also returns here.
  if (!(alpha > record_data::kRecordDrawThreshold)) return;
  const int32_t node = kRecordEntryNodeBase + entry->participantIndex;
  Object2D* layer = entry->layer;
  // The range test protects only the alpha write. It has to come before the draw, which would
  // otherwise use the previous alpha.
  if (layer->nodeTable != nullptr && node >= 0 && node < layer->nodeCount)
    layer->nodeTable[node].colourFactors[3] = alpha;
  Draw2DObject(layer, node, 1, 0);
}

int32_t IsRecordEntryActive(const RecordEntry* entry) {
  return entry != nullptr && entry->entryState > 0 ? 1 : 0;
}

int32_t IsRecordEntryConfirmed(const RecordEntry* entry) {
  return entry != nullptr && entry->entryState == kRecordEntryDone ? 1 : 0;
}

// A running slide makes the entry unready, so the detail view cannot be requested while the
// thumbnails are still moving.
int32_t IsRecordEntryReady(const RecordEntry* entry) {
  return entry != nullptr && entry->slideActive == 0 && entry->entryState == kRecordEntryChoosing ? 1 : 0;
}

int32_t IsRecordEntryChoosingOrConfirmed(const RecordEntry* entry) {
  return entry != nullptr &&
                 (entry->entryState == kRecordEntryDone || entry->entryState == kRecordEntryChoosing)
             ? 1
             : 0;
}

int32_t IsRecordEntryPinned(const RecordEntry* entry) {
  return entry != nullptr && entry->pinned != 0 && entry->entryState == kRecordEntryChoosing ? 1 : 0;
}

// An id of 512 must be handled by the callers: confirming refuses such a position beforehand, and
// the commit compares against it.
int32_t GetRecordEntryChoiceId(const RecordEntry* entry) {
  if (entry == nullptr || !EntryPositionValid(entry)) return kRecordEntryNoId;
  return entry->choices.ids[entry->position()];
}

int32_t GetRecordEntryChoiceFlag(const RecordEntry* entry) {
  if (entry == nullptr || !EntryPositionValid(entry)) return 0;
  return entry->choices.flags[entry->position()];
}

// Reads the stored flags without asking the record block, so the answer is as recent as the last
// opening or refresh.
int32_t RecordEntryHasSelectableChoice(const RecordEntry* entry) {
  if (entry == nullptr) return 0;
  for (int32_t i = 0; i < EntryChoiceCount(entry); ++i)
    if (entry->choices.flags[i] == 1) return 1;
  return 0;
}

void OpenRecordEntry(RecordEntry* entry, const RecordEntryOpening* block, int32_t commitNow) {
  if (entry == nullptr || block == nullptr) return;
  entry->choices = block->choices;
  entry->preferredId = block->preferredId;
  entry->controllerIndex = block->controllerIndex;
  entry->participantIndex = block->participantIndex;
  entry->noControllerFlag = block->noControllerFlag;
  entry->pinned = block->pinned;
  PersistentRecordBlock* records = gWorkingRecordBlock;
  const int32_t j = entry->participantIndex;
  SetSubRecordChoosing(records, j, 1);
  SetSubRecordMark(records, j, entry->controllerIndex);
  // The link is -1 when the entry has no controller of its own, while the mark above keeps the
  // index in either case.
  SetSubRecordLink(records, j, entry->noControllerFlag != 0 ? -1 : entry->controllerIndex);
  const PersistentSubRecord* sub = GetCurrentSubRecord(records, j);
  // The controller listened to comes from the record; the opening block's index is used only when
  // there is no current sub-record.
  SetListenerController(entry, sub != nullptr ? sub->markWord : entry->controllerIndex);
  const int32_t n = EntryChoiceCount(entry);
  // The first loop accepts the preferred id only on verdict 2. The second fills the flags and
  // picks the first selectable choice if the first loop found none. For ids 5, 7, 9 with 9
  // preferred and 5 refused, start is 2; if 9 is refused too, it is 1; if nothing is allowed, it
  // stays -1.
  int32_t start = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (entry->choices.ids[i] != entry->preferredId) continue;
    SetSubRecordValue(records, j, entry->choices.ids[i]);
    if (CheckSubRecordChoice(records, j) == 2) {
      start = i;
      break;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    SetSubRecordValue(records, j, entry->choices.ids[i]);
    entry->choices.flags[i] = CheckSubRecordChoice(records, j) == 2 ? 1 : 0;
    if (entry->choices.flags[i] == 1 && start == -1) start = i;
  }
  entry->axisA.cursor = start;
  entry->axisA.count = entry->choices.count;
  entry->axisA.wrap = 1;
  entry->axisA.enabled = 1;
  SetUpRecordEntryViews(entry);
  // The home positions must be captured before the first layout, which places the thumbnails by
  // them. The views get their images earlier still, because the layout binds them.
  CaptureRecordEntryHome(entry);
  LayoutRecordEntry(entry);
  SetSideMarkerState(entry->selectionPart, j, 3, 0);
  // Without commitNow nothing is sent to the fighter here; the next cursor move does it.
  if (commitNow != 0) CommitRecordEntryChoice(entry);
  entry->JoinEntry();
}

void StepRecordEntry(RecordEntry* entry) {
  if (entry == nullptr) return;
  // One call runs one step, and a state set by that step is acted on in the next call. Idle,
  // joining and done entries do nothing here, not even a layout.
  switch (entry->entryState) {
    case kRecordEntryChoosing:
      RefreshRecordEntryChoiceFlags(entry);
      LayoutRecordEntry(entry);
      break;
    case kRecordEntryDetailRequested:
      RecordEntryOpenDetail(entry);
      break;
    case kRecordEntryAwaitingDetail:
      RecordEntryAwaitDetail(entry);
      break;
    case kRecordEntryLocking:
      RecordEntryAwaitLock(entry);
      break;
    default:
      break;
  }
}

void RecordEntryOpenDetail(RecordEntry* entry) {
  if (entry == nullptr) return;
  LayoutRecordEntry(entry);
  // The state stays at detail requested, so the next frame comes back here until the layout has
  // ended the slide.
  if (entry->slideActive != 0) return;
  DeleteEntryDetail(entry);
  {
    // The heap selection lasts only for this block, so the code after it runs with the thread's
    // previous heap.
    ScopedThreadHeap onLast{LastHeapIndex()};
    void* memory = NewObjectBlock(sizeof(PlayerRecordChooser));
    entry->detailObject = memory != nullptr
                              ? PlayerRecordChooserInit(memory, int32_t(LastHeapIndex()), kRecordDetailMode,
                                                        GetRecordEntryChoiceId(entry))
                              : nullptr;
  }
  if (entry->detailObject == nullptr) {
    // Nothing to wait for: back to choosing, the cursor taking input again.
    EngineLog().warn("record entry: no detail object for side {}", entry->participantIndex);
    entry->listenState = 1;
    entry->entryState = kRecordEntryChoosing;
    return;
  }
  entry->entryState = kRecordEntryAwaitingDetail;
}

void RecordEntryAwaitDetail(RecordEntry* entry) {
  if (entry == nullptr) return;
  LayoutRecordEntry(entry);
  PlayerRecordChooser* detail = entry->detailObject;
  if (detail == nullptr) {
    entry->listenState = 1;
    entry->entryState = kRecordEntryChoosing;
    return;
  }
  // Both conditions are needed: an object that has finished with another outcome keeps the entry
  // waiting.
  if (detail->IsFinished() == 0 || detail->outcome != kRecordDetailClosed) return;
  RequestHmclState(13);
  entry->listenState = 1;
  entry->entryState = kRecordEntryChoosing;
  // Deleted last, since the local pointer refers to the same object and must not be read
  // afterwards.
  DeleteEntryDetail(entry);
}

void RecordEntryAwaitLock(RecordEntry* entry) {
  if (entry == nullptr) return;
  LayoutRecordEntry(entry);
  // Without a marker (it could not be made) there is no animation to wait for.
  const bool markerDone =
      entry->selectionPart == nullptr || IsSideMarkerDone(entry->selectionPart, entry->participantIndex) != 0;
  // RecordEntryLock started the fade out, so a finished fade means the entry has gone from view. A
  // slide begun by the last cursor move may still be running and is waited for too.
  if (entry->slideActive == 0 && entry->fade.finished != 0 && markerDone)
    entry->entryState = kRecordEntryDone;
}

void RecordEntryFadeStep(RecordEntry* entry) {
  if (entry == nullptr) return;
  LayoutRecordEntry(entry);
  // BeginChoosing tests the fade itself; the slide is tested only here.
  if (entry->slideActive == 0 && entry->fade.finished != 0) entry->BeginChoosing();
}

void OnRecordEntryCursorEvent(NamedParamBlock* cursor) {
  if (cursor == nullptr) return;
  // The cast is unchecked, so the cursor must be the cursor part of a RecordEntry.
  RecordEntry* entry = static_cast<RecordEntry*>(cursor);
  if ((entry->moved & 1) != 0) PrepareRecordEntrySlide(entry, 0);
  // If both bits are set, direction 1 replaces the offsets just set for direction 0.
  if ((entry->moved & 2) != 0) PrepareRecordEntrySlide(entry, 1);
  // The choice is sent without waiting for the slide, so the fighter request goes out while the
  // thumbnails are still moving.
  CommitRecordEntryChoice(entry);
}

void CommitRecordEntryChoice(RecordEntry* entry) {
  if (entry == nullptr) return;
  FighterSlotController* c = GetFighterSlotController();
  if (c == nullptr) return;
  const int32_t j = entry->participantIndex;
  const PersistentSubRecord* sub = GetCurrentSubRecord(gWorkingRecordBlock, j);
  const SideIdRef r{GetRecordEntryChoiceId(entry), sub != nullptr ? sub->assignArg : 0, 0, 0xFF, 0};
  SideIdRef cur = kEmptySideIdRef;
  CopySideIdRef(&cur, c, j);
  // Skips a request equal to the one the side is already busy with. The same id is queued again
  // once the side is no longer busy, and 512 is never skipped, so an empty choice reaches the
  // controller too.
  if (r.participantId != kRecordEntryNoId && r.participantId == cur.participantId &&
      r.participantWord == cur.participantWord && IsSideBusy(c, j) != 0)
    return;
  QueueSideIdRef(c, j, r, 0);
}
