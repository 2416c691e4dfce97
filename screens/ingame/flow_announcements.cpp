// The announcer, the status banner and the match code's requests for them.
#include <cmath>
#include <limits>
#include <new>

#include "engine/core/frame_note.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "match/cue_service.h"
#include "match/fighter/facade_cues.h"
#include "match/fighter/forwarders.h"
#include "render/display_timing.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/ag2d_screen_layout.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/ingame_screens/elements/two_d_state.h"

namespace {

// Takes the pointer by reference and clears it after the delete, so an entry or banner slot can be
// released again without freeing the same object twice.
void DeleteSceneObject(Ag2dScreenLayout*& object) {
  if (object != nullptr) DeleteDisplayNode(object, 1);
  object = nullptr;
}

int32_t TruncateToInt32(float value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  // The literal 2147483647 has no exact float and rounds up to 2147483648, so this test catches
  // every value from the first one that no longer fits. Casting such a value, or a NaN, to int32_t
  // would be undefined.
  if (value >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

// The entries live in a raw block on the screen heap and are built one by one in place. A negative
// request or a failed allocation leaves entries null while capacity still takes the requested
// value, so users of the array test entries and not capacity.
FlowAnnouncer::FlowAnnouncer(int16_t requested) {
  if (requested >= 0) {
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    void* memory = AllocHeapBlock(static_cast<uint32_t>(requested) * sizeof(AnnouncementEntry), kAllocArray);
    if (memory != nullptr) {
      auto* array = static_cast<AnnouncementEntry*>(memory);
      for (int16_t i = 0; i < requested; ++i) new (&array[i]) AnnouncementEntry();
      entries = array;
    }
  }
  capacity = requested;
}

FlowAnnouncer::~FlowAnnouncer() {
  if (entries != nullptr) {
    // The array is a raw block, so the scene objects of each entry are released by hand before the
    // block itself goes back.
    for (int16_t i = 0; i < capacity; ++i) {
      DeleteSceneObject(entries[i].element);
      DeleteSceneObject(entries[i].secondElement);
    }
    HeapFree(entries, kAllocArray);
    entries = nullptr;
  }
}

// Builds the scene object for key and records it in the next free entry. With a capacity of 1 the
// new announcement replaces the running one; used is raised only at the end, so a failed creation
// leaves the announcer empty and not holding a half-filled entry.
void AddAnnouncement(FlowAnnouncer* announcer, int32_t key, const uint32_t* style, int32_t state,
                     int32_t followUp, int32_t sceneIndex, int32_t swapA, int32_t swapB) {
  // Without its entries the announcer has nowhere to keep one.
  if (announcer->entries == nullptr) return;
  if (announcer->capacity == 1) {
    DeleteSceneObject(announcer->entries[0].element);
    DeleteSceneObject(announcer->entries[0].secondElement);
    announcer->used = 0;
  }
  // Capacities above 1 are never built; a full one takes nothing more.
  if (announcer->used >= announcer->capacity) return;
  // Adding always unhides, so a caller that wants a hidden announcement has to set hidden after
  // this call.
  announcer->hidden = 0;
  AnnouncementEntry& entry = announcer->entries[announcer->used];
  const ScopedThreadHeap last(LastHeapIndex());
  Ag2dScreenLayout* element = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, sceneIndex, key);
  entry.element = element;
  // A scene that gave no object shows nothing.
  if (element == nullptr) return;
  // Exchanges two images of the object: the one read from swapA goes to swapB, and what that set
  // call leaves in b goes to swapA. A swapA of -1, or two equal indices, means no exchange.
  if (swapA != -1 && swapA != swapB) {
    uint64_t a = 0;
    uint64_t b = 0;
    GetSceneObjectImage(&a, element, swapA);
    SetSceneObjectImage(&b, element, swapB, a);
    SetSceneObjectImage(&a, element, swapA, b);
  }
  element->ApplyStyleRecord(style);
  element->SetSceneState(static_cast<uint16_t>(state));
  element->Update();
  // What the announcement puts on the screen: its layout's state, or
  // nothing where the layout has no such state.
  EngineLog().debug(LOGLINE_ANNOUNCER_STATE({}) "{} {}{}", key, state,
                    element->asset.prepared != 0 && element->layoutId == static_cast<uint16_t>(state)
                        ? LOGLINE_ANNOUNCER_SHOWN
                        : LOGLINE_ANNOUNCER_NOTHING,
                    ScriptFrameNote());
  entry.key = key;
  entry.state = state;
  entry.followUp = followUp;
  entry.sceneIndex = sceneIndex;
  entry.done = 0;
  ++announcer->used;
  // The linger time runs from the adding, not from the end of the layout, so it holds back only
  // layouts that end sooner than that.
  announcer->lingerTimer = kAnnounceLingerSeconds * static_cast<int32_t>(gDisplayTiming.frameRate);
}

// Advances each entry by one step: a running layout is updated, an ended one may linger, then
// switches once to its follow-up state, and finishes when no follow-up is left. Hidden
// announcements advance too, since hidden is tested only when drawing.
void UpdateAnnouncer(FlowAnnouncer* announcer) {
  if (announcer->used == 0 || announcer->entries == nullptr) return;
  // Lowered before the test below, so a timer of 1 reaches 0 here and no longer holds the entry in
  // this call.
  if (announcer->lingerTimer > 0) --announcer->lingerTimer;
  bool finished = false;
  for (int16_t i = 0; i < announcer->used; ++i) {
    AnnouncementEntry& entry = announcer->entries[i];
    if (entry.element == nullptr) continue;
    if (LayoutEnded(entry.element) == 0) {
      entry.element->Update();
      if (entry.secondElement != nullptr) entry.secondElement->Update();
    } else if (announcer->used == 1 && announcer->lingerTimer > 0) {
      // Lingers until the time from its adding is over.
    } else if (entry.followUp == AnnouncementEntry::kNoState) {
      announcer->lastFinishedKey = entry.key;
      entry.done = 1;
      finished = true;
    } else {
      const ScopedThreadHeap last(LastHeapIndex());
      entry.element->SetSceneState(static_cast<uint16_t>(entry.followUp));
      // Clearing the follow-up makes it play once: when that state has ended as well, the entry
      // takes the finishing branch.
      entry.followUp = AnnouncementEntry::kNoState;
    }
  }
  // Release waits until the loop is over, because lowering used and deleting the element inside it
  // would change the entry being walked.
  if (finished && announcer->capacity == 1) {
    AnnouncementEntry& entry = announcer->entries[0];
    DeleteSceneObject(entry.element);
    DeleteSceneObject(entry.secondElement);
    entry.state = AnnouncementEntry::kNoState;
    entry.followUp = AnnouncementEntry::kNoState;
    entry.sceneIndex = 0;
    entry.done = 0;
    --announcer->used;
  }
}

void DrawAnnouncer(FlowAnnouncer* announcer) {
  if (announcer->hidden != 0 || announcer->used == 0 || announcer->entries == nullptr) return;
  for (int16_t i = 0; i < announcer->used; ++i) {
    AnnouncementEntry& entry = announcer->entries[i];
    if (entry.secondElement != nullptr) entry.secondElement->Draw();
    if (entry.element != nullptr) entry.element->Draw();
  }
}

void ClearAnnouncer(FlowAnnouncer* announcer) {
  if (announcer->entries != nullptr) {
    // Walks the whole capacity and not just the used entries. The array itself is kept, so the
    // announcer can take a new announcement straight away.
    for (int16_t i = 0; i < announcer->capacity; ++i) {
      DeleteSceneObject(announcer->entries[i].secondElement);
      DeleteSceneObject(announcer->entries[i].element);
    }
  }
  announcer->used = 0;
  announcer->lingerTimer = 0;
  announcer->lastFinishedKey = -1;
  announcer->hidden = 0;
}

// Answers 1 when there is nothing to wait for, so a caller polling it is not held up by an absent
// announcer or a missing object. The cue frame is cut to a whole number: a product of 67.5 gives
// 67, so time 66.9 answers 0 and time 67.0 answers 1.
uint32_t IsAnnouncementPastCuePoint() {
  const FlowAnnouncer* announcer = HolderAnnouncer();
  if (announcer == nullptr || announcer->used == 0 || announcer->entries == nullptr) return 1;
  const Ag2dScreenLayout* element = announcer->entries[0].element;
  if (element == nullptr) return 1;
  const float cue = static_cast<float>(element->instance.endFrame) * kAnnounceCueFraction;
  const int32_t n = TruncateToInt32(cue);
  return static_cast<float>(n) > element->instance.time ? 0 : 1;
}

void AnnounceNumber(int32_t n, uint32_t hidden) {
  const uint8_t rounds = GetGameStatics()->U8(FlowStaticsLayout::kRoundCountByte);
  // n counts from zero: with 3 rounds, n = 2 is the last round and takes the highest number's
  // announcement. The test for zero rounds keeps n = -1 from matching as a last round.
  if (rounds != 0 && static_cast<int32_t>(rounds) == n + 1) {
    n = kAnnounceNumberMax;
  } else if (n < 0) {
    n = 0;
  } else if (n > kAnnounceNumberMax) {
    n = kAnnounceNumberMax;
  }
  if (FlowAnnouncer* announcer = HolderAnnouncer()) {
    AddAnnouncement(announcer, n + kAnnounceNumberKeyBase, kNumberStyleRecord, 0, -1, 0, -1, -1);
    announcer->hidden = hidden;
  }
  // Outside the announcer test, so the cue plays even without an announcer or with the
  // announcement hidden.
  FacadePlayCue(kAnnounceNumberFacadeBase + static_cast<uint32_t>(n));
}

// Counts share one scene object and differ by its state, first + count - 1. AnnounceCount(1) gives
// state 0, AnnounceCountAfter(1) gives 20, and the milestones 5, 10 and 20 give 64, 69 and 79.
void AnnounceCountState(int32_t first, int32_t count, uint32_t hidden) {
  FlowAnnouncer* announcer = HolderAnnouncer();
  if (announcer == nullptr) return;
  AddAnnouncement(announcer, kAnnounceCountKey, kMessageStyleRecord, first + count - 1, -1, 0, -1, -1);
  announcer->hidden = hidden;
}

void AnnounceCount(int32_t n) {
  if (n < 1 || n > 20) return;
  AnnounceCountState(0, n, 0);
  // The count's cues go through the facade's recorded cue call.
  FacadePlayCue(static_cast<uint16_t>(kAnnounceCountFacadeBase + static_cast<uint32_t>(n)));
}

void AnnounceCountAfter(int32_t n) {
  if (n < 1 || n > 19) return;
  AnnounceCountState(20, n, 0);
}

void AnnounceCountMilestone(int32_t n) {
  if (n != 5 && n != 10 && n != 20) return;
  AnnounceCountState(60, n, 0);
  FacadePlayCue(static_cast<uint16_t>(kAnnounceCountFacadeBase + static_cast<uint32_t>(n)));
}

FlowStatusBanner::~FlowStatusBanner() {
  shortWord = 0;
  currentKind = -1;
  countdown = 0;
  hidden = 0;
  ReleaseStatusBanner(this);
}

// Leaves currentKind alone; RequestStatusBanner needs it after the release to tell that a kind has
// already been shown.
void ReleaseStatusBanner(FlowStatusBanner* banner) {
  for (Ag2dScreenLayout*& object : banner->objects) DeleteSceneObject(object);
}

void ShowStatusBanner(FlowStatusBanner* banner, int32_t kind) {
  banner->hidden = 0;
  const ScopedThreadHeap last(LastHeapIndex());
  // Kinds 3 and 4 have no facade id; they show the object keyed by the kind.
  int32_t key = kind;
  if (kind == 1) {
    FacadePlayCue(kFirstBannerFacadeCue);
  } else if (kind == 2) {
    FacadePlayCue(kSecondBannerFacadeCue);
  }
  DeleteSceneObject(banner->objects[3]);
  Ag2dScreenLayout* object = CreateSceneObjectFromHolder(FlowResourceHolderGlobal, 0, key);
  banner->objects[3] = object;
  if (object == nullptr) {
    ReleaseStatusBanner(banner);
    // The kind is recorded all the same: otherwise every later request for
    // it would try again and answer "not yet" for ever.
    banner->currentKind = kind;
    EngineLog().warn("status banner: no object for kind {}", kind);
    return;
  }
  const float tint[4] = {kBannerTintPair[0], kBannerTintPair[1], kBannerTintLevel, kBannerTintLevel};
  SetLayoutTint(object, tint);
  object->ApplyStyleRecord(kBannerStyleRecord);
  object->SetSceneState(0);
  object->Update();
  banner->currentKind = kind;
  banner->countdown = 0;
  // Lets UpdateStatusBanner play the banner's cue once for this showing, on its first call after
  // the countdown has run out.
  banner->cuePlayed = 0;
}

void UpdateStatusBanner(FlowStatusBanner* banner) {
  if (banner->countdown > 0) {
    --banner->countdown;
    return;
  }
  if (banner->cuePlayed == 0) {
    CueCallB(kBannerCue);
    banner->cuePlayed = 1;
  }
  for (Ag2dScreenLayout* object : banner->objects) UpdateAndDrawLayout(object);
}

void DrawStatusBanner(FlowStatusBanner* banner) {
  if (banner->hidden != 0 || banner->countdown > 0) return;
  TwoDStateRecord saved;
  BeginViewBlock(&saved);
  if (banner->objects[3] != nullptr) banner->objects[3]->Draw();
  EndViewBlock(&saved);
}

// More than a query: once the layout has ended, the call releases the banner's objects, so later
// calls find no object and answer 0.
uint32_t IsStatusBannerBusy(FlowStatusBanner* banner) {
  const Ag2dScreenLayout* object = banner->objects[3];
  if (object == nullptr) return 0;
  if (LayoutEnded(object) != 0) {
    ReleaseStatusBanner(banner);
    return 0;
  }
  return 1;
}

// Meant to be called repeatedly: 0 means not yet, 1 means nothing to wait for. For mode 1 on a
// fresh banner, the first call shows it and answers 0, calls during the layout answer 0, and the
// call that finds it ended releases it, sees currentKind equal to mode and answers 1. Asking for
// the same kind again then answers 1 without a new showing.
uint32_t RequestStatusBanner(int32_t mode) {
  const GameStatics* statics = GetGameStatics();
  const int32_t argument = statics->S8(FlowBannerStaticsLayout::kBannerArgument);
  if (statics->U8(FlowBannerStaticsLayout::kSuppressFlag) != 0) {
    const int32_t suppressed = statics->S8(FlowBannerStaticsLayout::kSuppressedArgument);
    // With the flag set, an argument of 2 is suppressed by a stored 2 or by -1, which matches
    // every argument; a stored 3 lets the request go on.
    if (suppressed == argument || suppressed == -1) return 1;
  }
  FlowStatusBanner* banner = HolderStatusBanner();
  if (banner == nullptr) return 1;
  switch (mode) {
    case 1:
    case 2:
    case 3:
      if (argument < 0) return 1;
      break;
    case 4:
      break;
    case 6:
      // Mode 6 shows no banner; it answers 0 for as long as an in-game flow exists.
      return InGameFlowHolder == nullptr ? 1 : 0;
    default:
      return 1;
  }
  // The busy test has to come before the kind test, because currentKind is already set while the
  // banner is still playing.
  if (IsStatusBannerBusy(banner) != 0) return 0;
  if (banner->currentKind == mode) return 1;
  ShowStatusBanner(banner, mode);
  return 0;
}

uint32_t RequestStatusBannerForGameMode() {
  switch (GetGameStatics()->U32(FlowBannerStaticsLayout::kModeWord)) {
    case 1:
    case 2:
      return RequestStatusBanner(1);
    case 3:
      return RequestStatusBanner(3);
    case 6:
      return RequestStatusBanner(6);
    // Modes without a banner answer 1, so the caller goes on at once.
    default:
      return 1;
  }
}
