#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "match/fighter/facade_cues.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_services.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/online_session.h"
#include "runtime/xapi/xnet.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/player_record_session.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/overlay_anim.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/menu_presenter.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/profile/profile_manager.h"
#include "screens/records/persistent_records.h"
#include "screens/services/paired_handler_host.h"

namespace mt = match_data;

namespace {

void DeleteScreen(ScreenRecord& record) {
  if (record.screen != nullptr) DeleteHeapObject(record.screen, 1);
  record.screen = nullptr;
}

// The stage holder's held stage object: its flag word (the start flag).
void SetStageStartFlag() {
  if (gFrontEndLinkHolder != nullptr && gFrontEndLinkHolder->link != nullptr)
    gFrontEndLinkHolder->link->linkFlag = 1;
}

void RunStageFlow() {
  if (gFrontEndLinkHolder != nullptr) StageLookupsAndFlow();
}

// The current sequence part with what its set-up job made: after a match
// the online scene's part runs the front end's stage on a match set-up
// (scene lists, facades, tracker, render services), which the next match's
// set-up would otherwise find still in their globals and overwrite.
void DestroyStageSequencePart() {
  DestroyCurrentSequencePart();
  ReleaseMatchSetup();
}

// The online 2D scene goes into display slot 12 once the hub is there.
void LoadOnlineSceneIfMissing() {
  if (gDisplaySlotHub == nullptr || DisplaySlotIsOpen(gDisplaySlotHub, 12) != 0) return;
  ScopedThreadHeap sceneHeap(mt::kOnlineSceneHeap);
  LoadOnlineMenuSlotScene(gDisplaySlotHub);
}

void ClearRootSlotsActive() {
  for (int32_t k = 0; k < 2; ++k)
    if (SlotData* slot = GetRootSlot(k)) slot->bytes[SlotDataLayout::kSlotByte] = 0;
}

// The id-10 set-up's session queries (through the online user state and
// the watched operation).
bool IsSessionInProgress() { return QueryOnlineUserState() != 0; }
bool IsSessionReady() { return StartCommandKind53Pick(gFrontEndCommandObject) != 0; }

}  // namespace

void CreateOnlineRecordHolder() {
  if (gOnlineRecordHolder != nullptr) return;
  gOnlineRecordHolder = NewHeapObject<OnlineRecordHolder>();
}

void DestroyOnlineRecordHolder() {
  if (gOnlineRecordHolder != nullptr) DeleteHeapObject(gOnlineRecordHolder, 1);
  gOnlineRecordHolder = nullptr;
}

namespace {

// The first screen of the menu by its entry, with the words each entry
// resets.
void OpenEntryScreen(OnlineMenuSequence* s, int32_t entry) {
  GameRootPart* part = GetGameRootPart();
  switch (entry) {
    case 0:
      part->words[GameRootPart::kLinkWordA] = 0;
      part->words[GameRootPart::kLinkWordB] = 0;
      ResetOnlineLayerWords();
      PassFloatToOnlineLayer(mt::kOnlineEntryValue);
      part->words[GameRootPart::kClearedFlowWord] = 0;
      OpenOnlineScreen(s, OnlineMenuSequence::kStateChoiceMenu, 0);
      break;
    case 1: {
      const uint32_t kind = part->words[GameRootPart::kSessionKind];
      if (kind == 1) {
        s->screens[OnlineMenuSequence::kStateChoiceMenu].result = 0;
      } else if (kind == 2 || kind == 3) {
        part->words[GameRootPart::kSessionKind] = 2;
        s->screens[OnlineMenuSequence::kStateChoiceMenu].result = 1;
      }
      s->state = OnlineMenuSequence::kStateChoiceMenu;
      OpenOnlineScreen(s, OnlineMenuSequence::kStateEntrySearch, 0);
      break;
    }
    case 2:
      // The hand-off's join starts the sign-in watch afresh, as the first
      // entry does: the title cleared the active player on its way here,
      // which the watch took for a lost sign-in and latched, and the latch
      // would fail the join's every request.
      ResetOnlineLayerWords();
      PassFloatToOnlineLayer(mt::kOnlineEntryValue);
      part->words[GameRootPart::kSessionKind] = 2;
      part->words[GameRootPart::kClearedFlowWord] = 0;
      s->state = OnlineMenuSequence::kStateChoiceMenu;
      s->screens[OnlineMenuSequence::kStateChoiceMenu].result = 1;
      OpenOnlineScreen(s, OnlineMenuSequence::kStateSessionJoin, 0);
      break;
    default:
      break;
  }
}

}  // namespace

OnlineMenuSequence::OnlineMenuSequence(int32_t entry) : Sequence(kOnlineMenuSequenceId) {
  // A match session takes its game manager down with the display hub when
  // it ends; the menu it hands over to would wait for the hub for ever. The
  // manager is brought up again here, and the scene is loaded once its hub
  // is there. No title menu follows to end the new manager's opening
  // overlay, so the menu cuts it short once it runs: left running, it would
  // hold the front end the menu leaves to at its first step.
  if (gDisplaySlotHub == nullptr) {
    ScopedThreadHeap managerHeap(mt::kOnlineSceneHeap);
    EnsureHmclRoot(1);
    broughtManagerUp = 1;
    endsManagerOverlay = 1;
  }
  LoadOnlineSceneIfMissing();
  GameModeWord = 7;
  ScopedThreadHeap last(LastHeapIndex());
  if (gScratchRecordBlock == nullptr) CreateScratchRecordBlock();
  // The record screens of the online screens work on the current persistent
  // record; the front end freed its block when it was deleted. A plain
  // block, as the front end's, and freed with the mode as the front end's
  // is: the match re-carves the heap it lives on, so a block kept past the
  // mode would be overwritten under the next online menu's record screen.
  if (gWorkingRecordBlock == nullptr) {
    gWorkingRecordBlock = static_cast<PersistentRecordBlock*>(
        AllocHeapBlock(uint32_t(sizeof(PersistentRecordBlock)), kAllocObject));
    if (gWorkingRecordBlock != nullptr) InitPersistentRecordBlock(gWorkingRecordBlock);
    ownedRecordBlock = gWorkingRecordBlock;
  }
  UpdateRootRecordFlag();
  for (ScreenRecord& record : screens) record = ScreenRecord{};
  CreateOnlineRecordHolder();
  CreateOperationWatcher();
  serviceTask = NewHeapObject<ServiceTaskObject>(3);
  menuData = NewHeapObject<OnlineMenuData>();
  if (gFrontEndState != nullptr) ForwardByteToRootEntry(0, MatchActiveUser(0));
  FacadeSelect(1, mt::kSetupFacadeId, 1);
  GameRootPart* part = GetGameRootPart();
  if (XNetGetEthernetLinkStatus() == 0) {
    // The sign-in watcher's notice comes with the boot-created services.
    if (part->words[GameRootPart::kPendingEntry] == 0 && GetFrontEndStateWordA() != 0)
      SetFrontEndStateWordA(0);
    EngineLog().info(LOGLINE_ONLINE_MENU_NO_LINK);
    noLink = 1;
    state = kStateNoLink;
    part->sharedFrameMode = 0;
    return;
  }
  // A manager brought up here has no display hub yet: the entry's first
  // screen would be built without its scene and status panel, so it opens
  // once the hub and the online scene are there.
  if (broughtManagerUp != 0) {
    deferredEntry = entry;
    entryDeferred = 1;
    return;
  }
  OpenEntryScreen(this, entry);
}

OnlineMenuSequence::~OnlineMenuSequence() {
  for (ScreenRecord& record : screens) DeleteScreen(record);
  if (menuData != nullptr) DeleteHeapObject(menuData, 1);
  menuData = nullptr;
  if (serviceTask != nullptr) DeleteHeapObject(serviceTask, 1);
  serviceTask = nullptr;
  DestroyOperationWatcher();
  // The record session the entry search made for this mode goes with the
  // mode, as the command object does: its request and mark are handlers on
  // a front-end heap that the match re-carves.
  if (gOnlineModeRecordSessionRelease != nullptr) gOnlineModeRecordSessionRelease();
  gOnlineModeRecordSessionRelease = nullptr;
  DestroyOnlineRecordHolder();
  DestroyScratchRecordBlock();
  if (ownedRecordBlock != nullptr && gWorkingRecordBlock == ownedRecordBlock) {
    HeapFree(gWorkingRecordBlock, kAllocObject);
    gWorkingRecordBlock = nullptr;
  }
  ownedRecordBlock = nullptr;
  RequestHmclState(0);
}

void OnlineMenuSequence::OnFrameStart() { OnlineMenuStep(this); }
void OnlineMenuSequence::OnAfterFrameGroups() {
  if (CurrentSequencePart != nullptr) CallHeldObjectSlotB(CurrentSequencePart);
}
void OnlineMenuSequence::OnFrameEnd() {
  if (CurrentSequencePart != nullptr) CallHeldObjectSlot(CurrentSequencePart);
}

OnlineMenuSequence* CreateOnlineMenuSequence(void* memory, int32_t entry) {
  return memory != nullptr ? new (memory) OnlineMenuSequence(entry) : nullptr;
}

OnlineMenuSequence* DeleteOnlineMenuSequence(OnlineMenuSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

void OpenOnlineScreen(OnlineMenuSequence* s, int32_t newState, int32_t goingBack) {
  if (s == nullptr || newState < 0 || newState >= OnlineMenuSequence::kStateCount) return;
  ScreenRecord& record = s->screens[newState];
  int32_t start = 0;
  if (goingBack == 0) {
    record.previous = s->state;
  } else {
    start = record.result;
  }
  s->state = newState;
  const int32_t kind = int32_t(GetGameRootPart()->words[GameRootPart::kSessionKind]);
  void* scene = gDisplaySlotHub != nullptr ? GetDisplaySlotObject(gDisplaySlotHub, 12) : nullptr;
  ScopedThreadHeap last(LastHeapIndex());
  // The boot's screen factory builds the front end's screens; without one
  // (tests) the plain screens of online_screens.h take their place.
  if (newState >= OnlineMenuSequence::kStateChoiceMenu && newState <= OnlineMenuSequence::kStateSessionJoin) {
    OnlineScreenArgs args;
    args.scene = scene;
    args.serviceTask = s->serviceTask;
    args.menuData = s->menuData;
    args.sessionKind = (newState == OnlineMenuSequence::kStateEntrySearch && kind == 3) ? 2 : kind;
    args.startValue = (newState == OnlineMenuSequence::kStateChoiceMenu ||
                       newState == OnlineMenuSequence::kStateEntrySearch)
                          ? start
                          : 0;
    record.screen = BuildOnlineScreen(newState, args);
  }
}

void CloseOnlineScreen(OnlineMenuSequence* s) {
  if (s != nullptr && s->state >= 0 && s->state < OnlineMenuSequence::kStateCount)
    DeleteScreen(s->screens[s->state]);
}

void ReturnToPreviousScreen(OnlineMenuSequence* s) {
  if (s == nullptr || s->state < 0 || s->state >= OnlineMenuSequence::kStateCount) return;
  const int32_t previous = s->screens[s->state].previous;
  CloseOnlineScreen(s);
  OpenOnlineScreen(s, previous, 1);
}

int32_t IsOnlineScreenSettled(const OnlineScreenBase* screen) {
  const int32_t phase = GetScreenPhase(screen);
  return (phase == 7 || phase >= 10) ? 1 : 0;
}

int32_t IsOnlineScreenDone(const OnlineScreenBase* screen) {
  return screen != nullptr ? screen->ScreenDone() : 0;
}

namespace {

OnlineScreenBase* DoneScreen(OnlineMenuSequence* s) {
  if (s->state < 0 || s->state >= OnlineMenuSequence::kStateCount) return nullptr;
  OnlineScreenBase* screen = s->screens[s->state].screen;
  return IsOnlineScreenDone(screen) != 0 ? screen : nullptr;
}

// The exits 5 to 8 of a done screen in states 1 to 8; true when the frame
// ends here.
bool HandleSpecialExits(OnlineMenuSequence* s) {
  if (s->state < 1 || s->state > 8) return false;
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return false;
  GameRootPart* part = GetGameRootPart();
  switch (screen->exitCode) {
    case 5:
    case 8:
      if (IsOverlayActive(gOverlayAnim) != 0) RunStageFlow();
      if (IsSessionInProgress()) {
        SetPairedHostMode(1);
        s->leaveStep = 1;
      } else {
        part->words[GameRootPart::kLinkWordA] = 0;
        part->words[GameRootPart::kLinkWordB] = 0;
        s->leaveStep = 5;
      }
      DestroyOnlineRecordHolder();
      CloseOnlineScreen(s);
      if (IsOnlineSessionObjectPresent() != 0) FreeOnlineSessionObject();
      s->state = OnlineMenuSequence::kStateLeave;
      part->words[GameRootPart::kClearedFlowWord] = 0;
      part->onlineSessionWord = 0;
      ResetOnlineLayerWords();
      return false;
    case 6: {
      DestroyOnlineRecordHolder();
      int32_t next = -1;
      if (s->state == OnlineMenuSequence::kStateEntrySearch ||
          s->state == OnlineMenuSequence::kStateSessionJoin) {
        next = OnlineMenuSequence::kStateChoiceMenu;
      } else if (s->state == OnlineMenuSequence::kStateOnlineSession) {
        RunStageFlow();
        next = OnlineMenuSequence::kStateEntrySearch;
      }
      if (next != -1) {
        CloseOnlineScreen(s);
        OpenOnlineScreen(s, next, 1);
      }
      if (IsOnlineSessionObjectPresent() != 0) FreeOnlineSessionObject();
      part->words[GameRootPart::kSessionWord] = 0;
      return true;
    }
    case 7:
      CloseOnlineScreen(s);
      for (ScreenRecord& record : s->screens) {
        DeleteScreen(record);
        record = ScreenRecord{};
      }
      DestroyOnlineRecordHolder();
      s->state = OnlineMenuSequence::kStateNone;
      OpenOnlineScreen(s, OnlineMenuSequence::kStateChoiceMenu, 1);
      return false;
    default:
      return false;
  }
}

}  // namespace

void OnlineMenuStep(OnlineMenuSequence* s) {
  if (s != nullptr && s->broughtManagerUp != 0) LoadOnlineSceneIfMissing();
  if (s != nullptr && s->endsManagerOverlay != 0 && IsOverlayActive(gOverlayAnim) != 0) {
    FinishOverlay(gOverlayAnim);
    s->endsManagerOverlay = 0;
  }
  if (s == nullptr || gDisplaySlotHub == nullptr || GetDisplaySlotObject(gDisplaySlotHub, 12) == nullptr)
    return;
  if (s->entryDeferred != 0) {
    s->entryDeferred = 0;
    OpenEntryScreen(s, s->deferredEntry);
  }
  if (SequencePart* part = CurrentSequencePart) {
    CallHeldObjectSlotC(part);
    ScopedThreadHeap onHeapZero(0);
    SequencePartsStep(part);
  }
  if (s->noLink != 0) {
    if (s->state == OnlineMenuSequence::kStateNoLink) {
      OnlineMenuNoLinkStep(s);
    } else if (s->state == OnlineMenuSequence::kStateNoLinkLeave) {
      OnlineMenuLeaveStep(s);
    }
    return;
  }
  if (HandleSpecialExits(s)) return;
  switch (s->state) {
    case OnlineMenuSequence::kStateChoiceMenu:
      OnlineMenuState2Step(s);
      break;
    case OnlineMenuSequence::kStateEntrySearch:
      OnlineMenuState3Step(s);
      break;
    case OnlineMenuSequence::kStateRecordSelect:
      OnlineMenuState4Step(s);
      break;
    case OnlineMenuSequence::kStateOnlineSession:
      OnlineMenuState5Step(s);
      break;
    case OnlineMenuSequence::kStateSessionJoin:
      OnlineMenuState6Step(s);
      break;
    case OnlineMenuSequence::kStateMatchStart:
      OnlineMenuMatchStartStep(s);
      break;
    case OnlineMenuSequence::kStateLeave:
      OnlineMenuLeaveSteps(s);
      break;
    default:
      break;
  }
}

void OnlineMenuState2Step(OnlineMenuSequence* s) {
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return;
  switch (screen->exitCode) {
    case 1:
    case 3:
      CloseOnlineScreen(s);
      s->leaveStep = 5;
      s->state = OnlineMenuSequence::kStateLeave;
      break;
    case 2: {
      const int32_t r = screen->GetChosenEntry();
      CloseOnlineScreen(s);
      s->screens[OnlineMenuSequence::kStateChoiceMenu].result = r;
      if (r == 0 || r == 1) {
        GetGameRootPart()->words[GameRootPart::kSessionKind] = uint32_t(r + 1);
        GetGameRootPart()->words[GameRootPart::kClearedFlowWord] = 0;
        OpenOnlineScreen(s, OnlineMenuSequence::kStateEntrySearch, 0);
      }
      break;
    }
    default:
      break;
  }
}

void OnlineMenuState3Step(OnlineMenuSequence* s) {
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return;
  switch (screen->exitCode) {
    case 1:
    case 4:
      ReturnToPreviousScreen(s);
      break;
    case 2: {
      const int32_t r = screen->GetChosenEntry();
      CloseOnlineScreen(s);
      s->screens[OnlineMenuSequence::kStateEntrySearch].result = r;
      OpenOnlineScreen(s,
                       (r == 2 || r == 3) ? OnlineMenuSequence::kStateRecordSelect
                                          : OnlineMenuSequence::kStateOnlineSession,
                       0);
      break;
    }
    default:
      break;
  }
}

void OnlineMenuState4Step(OnlineMenuSequence* s) {
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return;
  switch (screen->exitCode) {
    case 1:
      DestroyOnlineRecordHolder();
      RunStageFlow();
      ReturnToPreviousScreen(s);
      break;
    case 2: {
      const int32_t r = screen->GetChosenEntry();
      CloseOnlineScreen(s);
      s->screens[OnlineMenuSequence::kStateRecordSelect].result = r;
      OpenOnlineScreen(s, OnlineMenuSequence::kStateOnlineSession, 0);
      break;
    }
    default:
      break;
  }
}

void OnlineMenuState5Step(OnlineMenuSequence* s) {
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return;
  DestroyOnlineRecordHolder();
  switch (screen->exitCode) {
    case 1:
      RunStageFlow();
      if (s->screens[OnlineMenuSequence::kStateOnlineSession].previous ==
          OnlineMenuSequence::kStateRecordSelect) {
        ReturnToPreviousScreen(s);
      } else {
        CloseOnlineScreen(s);
        OpenOnlineScreen(s, OnlineMenuSequence::kStateEntrySearch, 1);
      }
      break;
    case 2:
      s->screens[OnlineMenuSequence::kStateOnlineSession].result = screen->GetChosenEntry();
      CloseOnlineScreen(s);
      s->state = OnlineMenuSequence::kStateMatchStart;
      s->matchStartStep = 1;
      break;
    case 3:
    case 4:
      RunStageFlow();
      CloseOnlineScreen(s);
      OpenOnlineScreen(s, OnlineMenuSequence::kStateEntrySearch, 1);
      break;
    default:
      break;
  }
}

void OnlineMenuState6Step(OnlineMenuSequence* s) {
  OnlineScreenBase* screen = DoneScreen(s);
  if (screen == nullptr) return;
  switch (screen->exitCode) {
    case 1:
    case 4:
      if (screen->leaveRequest != 0) {
        CloseOnlineScreen(s);
        s->leaveStep = 5;
        s->state = OnlineMenuSequence::kStateLeave;
      } else {
        CloseOnlineScreen(s);
        OpenOnlineScreen(s, OnlineMenuSequence::kStateChoiceMenu, 1);
      }
      break;
    case 2:
      CloseOnlineScreen(s);
      SetupNextFromModeWord(s);
      break;
    default:
      break;
  }
}

void SetupNextFromModeWord(OnlineMenuSequence* s) {
  if (s == nullptr) return;
  s->screens[OnlineMenuSequence::kStateChoiceMenu].result = 1;
  s->screens[OnlineMenuSequence::kStateEntrySearch].previous = OnlineMenuSequence::kStateChoiceMenu;
  s->screens[OnlineMenuSequence::kStateEntrySearch].result = 0;
  s->state = OnlineMenuSequence::kStateEntrySearch;
  const uint32_t kind = GetGameRootPart()->words[GameRootPart::kSessionKind];
  if (kind == 2 || kind == 3) OpenOnlineScreen(s, OnlineMenuSequence::kStateOnlineSession, 0);
}

void OnlineMenuMatchStartStep(OnlineMenuSequence* s) {
  switch (s->matchStartStep) {
    case 1:
      if (gFrontEndLinkHolder != nullptr) {
        SetStageStartFlag();
        s->matchStartStep = 2;
      }
      break;
    case 2:
      if (CurrentSequencePart == nullptr || IsSequencePartIdle(CurrentSequencePart) != 0)
        s->matchStartStep = 3;
      break;
    case 3:
      s->matchStartStep = 4;
      break;
    case 4: {
      DeleteOnlineMenuSequence(s, 1);
      // Nothing of the deleted sequence is touched from here on.
      DestroyStageSequencePart();
      (void)ProfileSignInQuery(gProfileManager, uint32_t(MatchActiveUser(0)));
      GameModeWord = 5;
      GetGameRootPart()->onlineSessionWord = 1;
      CreateOnSequenceHeap(gMatchSequenceCreators.createIntroTransition);
      break;
    }
    default:
      break;
  }
}

void OnlineMenuLeaveSteps(OnlineMenuSequence* s) {
  GameRootPart* part = GetGameRootPart();
  switch (s->leaveStep) {
    case 1:
      if (!IsSessionInProgress()) {
        s->leaveStep = 5;
      } else if (IsSessionReady()) {
        s->leaveStep = 2;
      }
      break;
    case 2: {
      const int32_t status = gFrontEndCommandObject != nullptr ? gFrontEndCommandObject->pending : 0;
      if (status == 0) {
        part->words[GameRootPart::kLinkWordA] = 0;
        part->words[GameRootPart::kLinkWordB] = 0;
        s->leaveStep = 5;
      } else if (status == -1) {
        // A failed operation would keep the set-up here for ever: it leaves.
        (void)CountSignedInUsers();
        EngineLog().warn("online menu: the leave operation failed; leaving to the front end");
        s->leaveStep = 5;
      }
      break;
    }
    case 3:
      s->leaveStep = 4;
      break;
    case 4:
      part->words[GameRootPart::kLinkWordA] = 0;
      part->words[GameRootPart::kLinkWordB] = 0;
      s->leaveStep = 5;
      [[fallthrough]];
    case 5:
      ClearRootSlotsActive();
      DeleteOnlineMenuSequence(s, 1);
      part->sharedFrameMode = 0;
      CreateOnSequenceHeap(gMatchSequenceCreators.returnToMainFrontEnd);
      break;
    default:
      break;
  }
}

void OnlineMenuNoLinkStep(OnlineMenuSequence* s) {
  if (gFrontEndLinkHolder == nullptr) return;
  SetStageStartFlag();
  s->state = OnlineMenuSequence::kStateNoLinkLeave;
  RequestHmclState(0);
  ResetHmclTargets();
}

void OnlineMenuLeaveStep(OnlineMenuSequence* s) {
  if (CurrentSequencePart != nullptr && IsSequencePartIdle(CurrentSequencePart) == 0) return;
  DeleteOnlineMenuSequence(s, 1);
  DestroyStageSequencePart();
  CreateOnSequenceHeap(gMatchSequenceCreators.createScreenTableSequence);
}
