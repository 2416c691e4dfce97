/*
 * Owns the online layer's life: it creates the library's heap and the front-end state, starts the
 * library once the network link is up, and stops it when the frame loop ends. Two state words move
 * side by side. The front-end state's word follows the library and is advanced by
 * `FrontEndStateFrame` and `OnlineServicesTick`; the layer's own word is advanced by
 * `OnlineLayerUpdate`, which reads the first. Start and stop are asynchronous requests kept in
 * user 0's slot of the user record table, so they settle over several ticks. `OnlineStatePump`
 * begins the shutdown, and `OnlineLayerDestroy` takes the parts down in the reverse of their
 * dependence.
 */
#include "online/frontend/online_layer.h"

#include "engine/core/handlers.h"
#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/region_settings.h"
#include "online/front_end_state.h"
#include "online/frontend/layer_event_listener.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/profile_checks.h"
#include "online/frontend/request_outcomes.h"
#include "online/frontend/user_record_table.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_log.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"
#include "runtime/xapi/xnet.h"

namespace fd = frontend_data;

OnlineLayer* gOnlineLayer = nullptr;

namespace {
// Counts the calls of `ResetOnlineLayerWords`, including those made while no layer exists.
uint32_t gLayerWordResets = 0;
}  // namespace

namespace {

class FrontEndStateHandler;
// Lets `OnlineServicesStop` see whether the dispatcher has already deleted the handler.
FrontEndStateHandler* gFrontEndStateHandler = nullptr;

// The FrontEndState's frame handler: group 0, run once per frame on the game
// thread. The update dispatcher deletes its handlers when it goes (before
// the layer at shutdown), so the handler forgets itself when deleted.
class FrontEndStateHandler : public FrameHandler {
 public:
  FrontEndStateHandler() : FrameHandler(0, 1) {}
  ~FrontEndStateHandler() override {
    // The comparison keeps a handler that is not the current one from clearing the pointer to its
    // successor.
    if (gFrontEndStateHandler == this) gFrontEndStateHandler = nullptr;
  }
  void Run() override { FrontEndStateFrame(gFrontEndState); }
};

// Bounds each index into the table's per-user arrays: 0 to 4 pass, 5 does not.
bool ValidLayerUser(uint32_t user) { return user < fd::kRequestSlotUsers; }

// The word order is shared with `LoadHandle`; a change to one must be made in the other, or
// handles come back with their fields swapped.
void StoreHandle(UserRecordTable* table, uint32_t user, const OperationRecord& handle) {
  uint32_t* words = table->requestWords[user];
  words[0] = handle.id;
  words[1] = handle.state;
  words[2] = handle.kind;
  words[3] = handle.resultCode;
  words[4] = handle.resultValue;
}

OperationRecord LoadHandle(const UserRecordTable* table, uint32_t user) {
  const uint32_t* words = table->requestWords[user];
  OperationRecord handle;
  handle.id = words[0];
  handle.state = words[1];
  handle.kind = words[2];
  handle.resultCode = words[3];
  handle.resultValue = words[4];
  return handle;
}

}  // namespace

// --- User request slots ----------------------------------------------------

uint32_t IsUserSlotBusy(uint32_t user) {
  // A missing table or a user out of range reads as not busy, so a 0 here does not promise that a
  // request can be recorded.
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user)) return 0;
  return table->stateWords[user] == kUserSlotPending ? 1 : 0;
}

// Does not look at the slot's present state: a caller that may meet a pending request must ask
// `IsUserSlotBusy` first. The result word is cleared so that the last request's code is not taken
// for this one's.
uint32_t BeginUserSlot(uint32_t user, const OperationRecord& handle) {
  UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user)) return 0;
  StoreHandle(table, user, handle);
  table->stateWords[user] = kUserSlotPending;
  table->resultWords[user] = 0;
  return 1;
}

// Polls a pending request once and settles it when the library no longer runs it. The answer 0
// covers three cases: nothing pending, still running, and failed. Callers tell the last two apart
// by asking `IsUserSlotBusy` again afterwards, as `ConfirmOnlineStart` does.
uint32_t FinishUserRequest(uint32_t user) {
  UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user) || table->stateWords[user] != kUserSlotPending) return 0;
  OnlineRoot* root = RootServiceGet();
  OperationRecord handle = LoadHandle(table, user);
  // Without the library nothing runs any more; a handle the library never
  // recorded counts as failed.
  if (root != nullptr && root->ApiOperationRegistryCheck(&handle) != 0) {
    // Still running: the check received the handle by pointer, so its present contents are kept
    // for the next poll.
    StoreHandle(table, user, handle);
    return 0;
  }
  // Success needs all four: no layer error, a live library, a finished operation and a result code
  // of 0. An operation that ended well is therefore still marked failed while a layer error is
  // set, and such a slot has the failed state beside a result word of 0. Judge success by the
  // state, not by the word.
  const bool ok = HasOnlineLayerError(gFrontEndState) == 0 && root != nullptr &&
                  handle.state == kOperationFinished && handle.resultCode == 0;
  StoreHandle(table, user, handle);
  table->resultWords[user] = handle.resultCode;
  table->stateWords[user] = ok ? kUserSlotSucceeded : kUserSlotFailed;
  if (!ok)
    OnlineLog().debug(LOGLINE_ONLINE_LAYER_REQUEST_FAILED({}, {}) LOGLINE_ONLINE_REQUEST_STATE({}) "{:#x})",
                      handle.kind, user, handle.state, handle.resultCode);
  // The console whose plain create succeeded hosts the session: without the
  // word it would never do the host's duties (a departing client's record,
  // the host's leave, Hello's local answer).
  if (ok && handle.kind == fd::kCreateOperationKind) gLobbyAuthorityWord = 1;
  return ok ? 1 : 0;
}

// An idle answer also stands for a missing table or a user out of range.
uint32_t GetUserSlotState(uint32_t user) {
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user)) return kUserSlotIdle;
  return table->stateWords[user];
}

uint32_t GetUserSlotResultWord(uint32_t user) {
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user)) return 0;
  return table->resultWords[user];
}

// Touches the result word alone; the slot's state and handle stay.
void SetUserSlotResultWord(uint32_t user, uint32_t result) {
  UserRecordTable* table = gUserRecordTable;
  if (table != nullptr && ValidLayerUser(user)) table->resultWords[user] = result;
}

OperationRecord GetUserRequestHandle(uint32_t user) {
  const UserRecordTable* table = gUserRecordTable;
  if (table == nullptr || !ValidLayerUser(user)) return OperationRecord{};
  return LoadHandle(table, user);
}

// --- Creation and destruction ----------------------------------------------

uint32_t CreateOnlineHeap(uint32_t tag, uint32_t size, uint32_t category) {
  // The tag indexes the three-entry tag table, so only 0 to 2 may pass.
  if (tag >= 3) return 0;
  ScopedThreadHeap heap(category);
  // The heap object and the block it manages are two separate allocations on the same engine heap,
  // and each failure path below must release what exists by then.
  void* memory = AllocHeapBlock(uint32_t(sizeof(FrameworkHeap)), kAllocObject);
  if (memory == nullptr) return 0;
  FrameworkHeap* frameworkHeap = FrameworkHeapCtor(memory);
  void* block = AllocHeapBlock(size, kAllocPlain);
  // No heap has been built over a block yet, so only the heap object is released.
  if (block == nullptr) {
    OnlineLog().info("online layer: no room for the library's {} bytes on heap {}", size, category);
    FrameworkHeapDeletingDtor(frameworkHeap, 1);
    return 0;
  }
  if (HeapCreate(frameworkHeap, block, size) == 0 ||
      RegisterOnlineHeap(fd::kOnlineHeapTagTable[tag], frameworkHeap) == 0) {
    // Reached when either building or registering failed; registering is tried only after the
    // build succeeded. The heap is taken down before its block is freed, and the object that
    // describes both goes last.
    FrameworkHeapDestroy(frameworkHeap);
    HeapFree(block, kAllocPlain);
    FrameworkHeapDeletingDtor(frameworkHeap, 1);
    return 0;
  }
  return 1;
}

// Unregisters the heap before touching its memory, so it can no longer be found by its tag. The
// library must be shut down by then, as its allocations lie in the block; `OnlineLayerDestroy`
// keeps that order.
void DestroyOnlineHeap(uint32_t tag) {
  if (tag >= 3) return;
  FrameworkHeap* heap = UnregisterOnlineHeap(fd::kOnlineHeapTagTable[tag]);
  if (heap == nullptr) return;
  // Destroying the heap hands back the block it was built on, which `CreateOnlineHeap` had
  // allocated and which is freed here.
  if (void* block = FrameworkHeapDestroy(heap)) HeapFree(block, kAllocPlain);
  FrameworkHeapDeletingDtor(heap, 1);
}

FrameworkHeap* GetOnlineFrameworkHeap() { return GetOnlineHeap(fd::kOnlineHeapTagTable[0]); }

// Sets the online state to 1 and clears the five users' outcome entries
// and request slots (the library clears the handles while it runs).
static void InitFrontEndStateEntries(FrontEndState* state) {
  state->stateWord = kOnlineWaitingForLink;
  OnlineRoot* root = RootServiceGet();
  if (UserRecordTable* table = gUserRecordTable) {
    for (uint32_t u = 0; u < fd::kRequestSlotUsers; ++u) {
      table->stateWords[u] = kUserSlotIdle;
      table->resultWords[u] = 0;
      OperationRecord handle = LoadHandle(table, u);
      if (root != nullptr)
        root->ApiClearOperationRecord(&handle);
      else
        handle = OperationRecord{};
      StoreHandle(table, u, handle);
    }
  }
  for (OutcomeEntry& entry : state->outcomes) entry = OutcomeEntry{};
  ResetRecordFromDefaults(&state->sessionSettings);
}

void AllocateFrontEndState() { CreateHeapSingleton(gFrontEndState); }

// Answers 1 only when the state was made by this call; an existing one is left untouched. The
// table comes first because `InitFrontEndStateEntries` clears its slots, and that call also sets
// the state word from which the frame handler begins to poll the link.
uint32_t CreateFrontEndState() {
  if (gFrontEndState != nullptr) return 0;
  ScopedThreadHeap heap(fd::kOnlineHeapCategory);
  CreateUserRecordTable();
  AllocateFrontEndState();
  if (gFrontEndState == nullptr) return 0;
  gFrontEndStateHandler = NewHeapObject<FrontEndStateHandler>();
  InitFrontEndStateEntries(gFrontEndState);
  return 1;
}

// The library's heap is made here, well before the library itself: `OnlineServicesStart` runs only
// frames later, once the link is up. The answer tells whether the front-end state was newly made.
uint32_t OnlineLayerCreateParts(OnlineLayer* layer) {
  ScopedThreadHeap heap(fd::kOnlineHeapCategory);
  CreateOnlineHeap(0, fd::kOnlineHeapBytes, fd::kOnlineHeapCategory);
  const uint32_t made = CreateFrontEndState();
  layer->state = kLayerCreated;
  return made;
}

void AllocateOnlineLayer() { CreateHeapSingleton(gOnlineLayer); }

// A second call does nothing while the layer exists. The scoped heap puts the layer object on the
// online heap category.
void OnlineLayerCreate() {
  if (gOnlineLayer != nullptr) return;
  ScopedThreadHeap heap(fd::kOnlineHeapCategory);
  AllocateOnlineLayer();
  if (gOnlineLayer != nullptr) OnlineLayerCreateParts(gOnlineLayer);
}

// The listener is taken off the root before it is deleted, since the dispatcher would otherwise
// keep a pointer to freed memory; this needs the root, so the shutdown of the framework follows
// later.
uint32_t OnlineServicesStop() {
  if (OnlineRoot* root = RootServiceGet(); root != nullptr && gLayerEventListener != nullptr) {
    root->ApiRemoveEventListener(gLayerEventListener);
  }
  DeleteLayerEventListener();
  DeleteUserRecordTable();
  if (RootServiceGet() != nullptr) FrameworkShutdown();
  if (gFrontEndState != nullptr) {
    // The pointer is null when the update dispatcher has already deleted the handler, which
    // prevents a second delete. The handler goes before the state it runs on.
    if (gFrontEndStateHandler != nullptr) DeleteHeapObject(gFrontEndStateHandler, 1);
    DestroyHeapSingleton(gFrontEndState, [](FrontEndState* state) { state->~FrontEndState(); });
  }
  return 1;
}

// With `full` 0 only the services go, and the layer object and the library's heap stay.
uint32_t OnlineLayerDestroy(uint32_t full) {
  if (gOnlineLayer == nullptr) return 0;
  // The lobby goes first, with the context holder.
  if (full != 0) ReleaseOnlineLobby();
  OnlineServicesStop();
  if (full != 0) {
    // Only after `OnlineServicesStop`, because the library's shutdown still needs the memory it
    // allocated here.
    DestroyOnlineHeap(0);
    DestroyHeapSingleton(gOnlineLayer, [](OnlineLayer*) {});
  }
  return 1;
}

// --- Library start, tick and stop ------------------------------------------

void FrontEndStateFrame(FrontEndState* state) {
  if (state == nullptr) return;
  if (OnlineRoot* root = RootServiceGet(); root != nullptr && root->ApiNetworkCoreF() != 0) {
    root->ApiNetworkCoreG();
  }
  // One step per frame: a link found up in one frame starts the library in the next. In the other
  // states this part does nothing, so the start runs once.
  if (state->stateWord == kOnlineWaitingForLink) {
    if (XNetGetEthernetLinkStatus() != 0) state->stateWord = kOnlineLinkUp;
  } else if (state->stateWord == kOnlineLinkUp) {
    OnlineServicesStart(state);
  }
}

void OnlineServicesStart(FrontEndState* state) {
  FrameworkStartup();
  ResizeTablePlayerLists();
  if (RootServiceGet() == nullptr) OnlineLog().info("online layer: the online library did not start");
  if (OnlineRoot* root = RootServiceGet()) {
    // Room for the game's session messages in each peer slot; the library
    // may refuse while busy, and the default then stays.
    (void)root->ApiUserAndOperationRegistryQuery(fd::kUserManagerValue);
    // The listener is registered before the start request is issued, so it is in place for events
    // the start raises.
    CreateLayerEventListener();
    if (gLayerEventListener != nullptr) root->ApiAddEventListener(gLayerEventListener);
    root->ApiSetActiveUserIndex(0xFF);
    OnlineConfig config;
    config.userLimit = fd::kConfigSecondWord;
    config.titleId.value = GetTitleId();
    config.workerProcessor = fd::kConfigProcessor;
    config.recordHostValue = fd::kRecordHostStartupValue;
    root->ApiNetworkCoreE(1);
    const OperationRecord handle = root->ApiBeginOnlineStart(&config);
    // The start is only recorded here; `ConfirmOnlineStart` polls it from the ticks.
    BeginUserSlot(fd::kLibraryUser, handle);
  }
  // Set even when the library did not come up. The slot is then idle, `ConfirmOnlineStart` returns
  // at once, and the state stays here until `OnlineStatePump` sees the idle slot and sets it
  // offline.
  state->stateWord = kOnlineStarting;
}

void ConfirmOnlineStart(FrontEndState* state) {
  if (IsUserSlotBusy(fd::kLibraryUser) == 0) return;
  const uint32_t ok = FinishUserRequest(fd::kLibraryUser);
  // `FinishUserRequest` answers 0 for a running start as well as a failed one; only a slot that is
  // no longer busy makes `ok` a verdict.
  if (IsUserSlotBusy(fd::kLibraryUser) != 0) return;
  if (state->stopAfterStart != 0) {
    // The frame loop ended while the start ran: stop at once, or, when the
    // start failed, there is nothing to stop.
    state->stopAfterStart = 0;
    state->stateWord = ok != 0 ? kOnlineStopRequested : kOnlineOffline;
    OnlineLog().info("online layer: the start settled after the frame loop ({}); {}",
                     ok != 0 ? "running" : "failed", ok != 0 ? "stopping" : "nothing to stop");
    return;
  }
  if (ok != 0) {
    state->stateWord = kOnlineRunning;
    OnlineLog().info(LOGLINE_ONLINE_LIBRARY_RUNNING);
  } else {
    // The state word stays at starting after a failure. As the slot is settled, later ticks leave
    // at the first test, and the warning is logged once.
    OnlineLog().warn("online layer: the online library's start failed ({:#x})",
                     GetUserSlotResultWord(fd::kLibraryUser));
  }
}

// Takes the listener off first, so what the reset raises no longer reaches the front end. Without
// a root no request is recorded, and the next tick's `ConfirmOnlineStop` goes offline directly.
void BeginOnlineStop(FrontEndState* state) {
  if (OnlineRoot* root = RootServiceGet()) {
    if (gLayerEventListener != nullptr) root->ApiRemoveEventListener(gLayerEventListener);
    const OperationRecord handle = root->ApiBeginSessionReset();
    BeginUserSlot(fd::kLibraryUser, handle);
  }
  state->stateWord = kOnlineStopping;
}

void ConfirmOnlineStop(FrontEndState* state) {
  // Without the library, or with the stop request settled either way, the
  // library is no longer between a request and its settlement.
  if (IsUserSlotBusy(fd::kLibraryUser) != 0) {
    FinishUserRequest(fd::kLibraryUser);
    if (IsUserSlotBusy(fd::kLibraryUser) != 0) return;
  }
  state->stateWord = kOnlineOffline;
  OnlineLog().info(LOGLINE_ONLINE_LIBRARY_STOPPED);
}

// Runs the library's update first and the state step after it, so a request that the update
// finishes can settle in the same tick. Each tick takes at most one step: a requested stop is
// begun in one and confirmed in a later one at the earliest.
void OnlineServicesTick(FrontEndState* state) {
  if (state == nullptr) return;
  if (OnlineRoot* root = RootServiceGet()) {
    uint32_t flags = 0;
    uint32_t fill = 0;
    // The game's debug fill setting is saved, replaced for the library's update only, and put back
    // afterwards.
    GetHeapDebugFill(&flags, &fill);
    SetHeapDebugFill(0, 204);
    OnlineServicesUpdate(root);
    SetHeapDebugFill(flags, fill);
  }
  switch (state->stateWord) {
    case kOnlineStarting:
      ConfirmOnlineStart(state);
      break;
    case kOnlineStopRequested:
      BeginOnlineStop(state);
      break;
    case kOnlineStopping:
      ConfirmOnlineStop(state);
      break;
    default:
      break;
  }
}

// --- Per-frame layer -------------------------------------------------------

uint32_t IsOnlineStateRunning() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr && state->stateWord == kOnlineRunning ? 1 : 0;
}

// Idle means offline only: waiting for the link is not idle, and neither is a missing state. A
// non-zero `tick` drives the library one step before the test, which lets a caller wait for the
// stop by repeating this call.
uint32_t IsOnlineStateIdle(uint32_t tick) {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr) return 0;
  if (tick != 0) OnlineServicesTick(state);
  return state->stateWord == kOnlineOffline ? 1 : 0;
}

// Tracks the sign-in in `signinWatch`: 0 until the user has been seen online, 1 while online, 2
// once that was lost. Being online in one frame and not in the next moves it 0, 1, 2, while a user
// who is signed in but was never online stays at 0. Nothing here leads back from 2;
// `ResetOnlineLayerWords` does that.
void WatchActiveUserSignin(OnlineLayer* layer) {
  // The active user's index is the game root's first word; the profile
  // manager answers whether that user is signed in, and signed in online.
  const GameRoot* root = GetGameRoot();
  const int32_t user = root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
  // The indexed registry's entry count bounds the users the layer accepts
  // (without a registry any user index counts).
  const IndexedRegistry* registry = gIndexedRegistry;
  // With a registry count of 4, users 0 to 3 are accepted; -1, which stands for no game root,
  // never is.
  const bool accepted = user >= 0 && (registry == nullptr || uint32_t(user) < registry->config.count);
  if (layer->userSeen == 0 && accepted) layer->userSeen = 1;
  if (layer->userSeen != 1) return;
  // A user who is not signed in at all counts as lost straight away, even from 0.
  if (ProfileUserCheckA(user) == 0) {
    layer->signinWatch = 2;
    return;
  }
  const uint32_t online = ProfileUserCheckB(user);
  if (layer->signinWatch == 0 && online != 0)
    layer->signinWatch = 1;
  else if (layer->signinWatch == 1 && online == 0)
    layer->signinWatch = 2;
}

// While non-zero, a lost sign-in raises no layer error. Cleared when the layer becomes active.
uint32_t gSigninSuppressWord = 0;

// The error latches: it stays set when the user signs in again, until `ResetOnlineLayerWords`. A
// loss during suppression is not forgotten, since the watch stays at 2 and the error is set on the
// first update after the word is cleared.
void LatchSigninLost(OnlineLayer* layer) {
  if (gSigninSuppressWord == 0 && layer->error == 0 && layer->signinWatch == 2) layer->error = 1;
}

void OnlineLayerUpdate(OnlineLayer* layer) {
  if (layer == nullptr) return;
  switch (layer->state) {
    case kLayerCreated:
      if (IsOnlineStateRunning() != 0) {
        gSigninSuppressWord = 0;
        layer->state = kLayerActive;
      }
      break;
    case kLayerActive:
      WatchActiveUserSignin(layer);
      LatchSigninLost(layer);
      break;
    case kLayerStopping:
      // Passing 0 only looks at the state; the ticks that bring it offline must come from
      // elsewhere.
      if (IsOnlineStateIdle(0) != 0) layer->state = kLayerFinished;
      break;
    default:
      break;
  }
}

// No layer counts as idle, so a wait on this ends. It advances the layer's word but not the
// library, so a waiting loop must also run `OnlineServicesTick`, directly or through
// `IsOnlineStateIdle(1)`.
uint32_t PollOnlineLayerIdle() {
  OnlineLayer* layer = gOnlineLayer;
  if (layer == nullptr) return 1;
  OnlineLayerUpdate(layer);
  return layer->state == kLayerFinished ? 1 : 0;
}

// Only marks the request, and only from running; the next tick begins the actual stop.
uint32_t RequestOnlineStop() {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr || state->stateWord != kOnlineRunning) return 0;
  state->stateWord = kOnlineStopRequested;
  return 1;
}

// Begins the shutdown once the frame loop has ended. An answer of 1 means the stop is under way
// and needs further ticks until `PollOnlineLayerIdle` answers 1; 0 means there is nothing to wait
// for.
uint32_t OnlineStatePump() {
  OnlineLayer* layer = gOnlineLayer;
  if (layer == nullptr) return 0;
  FrontEndState* state = gFrontEndState;
  if (state == nullptr) {
    layer->state = kLayerFinished;
    return 0;
  }
  OnlineLog().info(LOGLINE_ONLINE_FRAME_LOOP_ENDED " {}", state->stateWord);
  if (RequestOnlineStop() != 0) {
    layer->state = kLayerStopping;
    return 1;
  }
  // A running library was handled above. Going offline from the link states also keeps
  // `FrontEndStateFrame` from starting the library afterwards, as it acts on those two states
  // only.
  switch (state->stateWord) {
    case kOnlineOffline:
    case kOnlineWaitingForLink:
    case kOnlineLinkUp:
      // The library never started: nothing to stop.
      state->stateWord = kOnlineOffline;
      layer->state = kLayerFinished;
      return 0;
    case kOnlineStarting:
      if (IsUserSlotBusy(fd::kLibraryUser) == 0) {
        // The start failed (or never began): the library runs no request.
        state->stateWord = kOnlineOffline;
        layer->state = kLayerFinished;
        return 0;
      }
      // A start still running settles on the ticks, then stops: the stop
      // step takes over once the slot has settled.
      layer->state = kLayerStopping;
      // Read and cleared by `ConfirmOnlineStart`, which then asks for the stop in place of
      // reporting the library as running.
      state->stopAfterStart = 1;
      return 1;
    default:
      // Already stopping: the ticks finish it.
      layer->state = kLayerStopping;
      return 1;
  }
}

// --- Queries ---------------------------------------------------------------

uint32_t OnlineLayerPresent() { return gOnlineLayer != nullptr ? 1 : 0; }

uint32_t IsOnlineLayerRunning() {
  const OnlineLayer* layer = gOnlineLayer;
  return layer != nullptr && layer->state == kLayerActive ? 1 : 0;
}

uint32_t IsLayerErrorSet(const OnlineLayer* layer) { return layer != nullptr && layer->error != 0 ? 1 : 0; }

// Clears the latched error and lets the sign-in watch begin anew, so the active user must be
// accepted and seen online again before a loss of the online sign-in counts.
void ResetOnlineLayerWords() {
  if (OnlineLayer* layer = gOnlineLayer) {
    layer->signinWatch = 0;
    layer->userSeen = 0;
    layer->error = 0;
  }
  if (gFrontEndState != nullptr) ClearFrontEndUserWords();
  ++gLayerWordResets;
}

uint32_t OnlineLayerWordResets() { return gLayerWordResets; }

void EmptyLayerHook() {}
