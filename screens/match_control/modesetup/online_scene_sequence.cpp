/*
 * Runs the online scene as a per-frame state machine on one OnlineSceneSequence. OnlineSceneStep
 * first steps the current sequence part, then checks for an early exit from the scene screen, then
 * runs one state handler. The normal path is state 1, optionally 2 and 3, then 4 to 7, where the
 * sequence deletes itself and creates the online menu. An exit code of 5 or 8 diverts to state 8,
 * which ends at the main front end instead. Both endings destroy the sequence inside its own step,
 * so nothing may use it afterwards.
 */
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/slots/category_ids.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/param_record.h"
#include "match/fighter/facade_cues.h"
#include "match/flow_statics.h"
#include "match/match_sequence.h"
#include "match/motion/sequence_part.h"
#include "match/ring/front_end_link.h"
#include "online/front_end_wrappers.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"
#include "screens/frontend/frontend_command_object.h"
#include "screens/frontend/screens/online_screens.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/modesetup/online_sequences.h"
#include "screens/services/paired_handler_host.h"

namespace mt = match_data;

namespace {

// Clearing the pointer makes a second call harmless: a screen closed during the scene is met again
// by the destructor's loop over the records.
void DeleteRecordScreen(ScreenRecord& record) {
  if (record.screen != nullptr) DeleteHeapObject(record.screen, 1);
  record.screen = nullptr;
}

// The fighter slots from entry e of the player entry table: both get the
// entry's record id.
void AssignSlotsFromEntry(int32_t e) {
  const ShortParamRecord* entry = FindShortParamRecord(ActorSetupTable, e);
  // A missing entry does not stop the set-up: id 0 goes through CategoryOfId like any other, and
  // both slots get the result.
  const int32_t id = entry != nullptr ? int32_t(entry->codeWord) : 0;
  const int32_t recordId = CategoryOfId(uint32_t(id));
  MatchSetup* setup = gMatchSetup;
  if (setup == nullptr) return;
  setup->SetU32(MatchSetupLayout::kModeNumber, 0);
  const uint8_t* statics = GetRecordStoreStatics();
  // The null test comes before the offset is added, because null plus an offset would reach
  // RebuildSlot as a pointer that looks valid.
  RebuildSlot(setup, 0, statics != nullptr ? statics + RecordStaticsLayout::kDefaultSettings : nullptr);
  UpdateSlotFromEntry(setup, GetGameStatics()->U32(GameStaticsLayout::kStageCode));
  AssignSlotId(setup, 0, recordId, 0, 0, 2, 1);
  SetSlotByte(setup, 0, 0);
  AssignSlotId(setup, 1, recordId, 0, 0, 2, 1);
  SetSlotByte(setup, 1, 0);
  // Committed once, after both slots hold their ids and bytes.
  CommitSlotChanges(setup);
}

// The scene part's job factory of the online scene.
class OnlineSceneJobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override { return CreateSequencePartA(this, argument); }
};

}  // namespace

OnlineSceneSequence::OnlineSceneSequence() : Sequence(kOnlineSceneSequenceId) {
  if (gDisplaySlotHub != nullptr && DisplaySlotIsOpen(gDisplaySlotHub, 12) == 0) {
    ScopedThreadHeap sceneHeap(mt::kOnlineSceneHeap);
    LoadOnlineMenuSlotScene(gDisplaySlotHub);
  }
  GameModeWord = 7;
  for (ScreenRecord& record : screens) record = ScreenRecord{};
  GameRootPart* part = GetGameRootPart();
  // Raised for the lifetime of the sequence; the destructor lowers it again.
  part->words[GameRootPart::kSceneSequenceFlag] = 1;
  part->onlineSessionWord = 0;
  {
    ScopedThreadHeap last(LastHeapIndex());
    serviceTask = NewHeapObject<ServiceTaskObject>(3);
    CreateOperationWatcher();
  }
  FacadeSelect(1, mt::kSetupFacadeId, 1);
}

OnlineSceneSequence::~OnlineSceneSequence() {
  for (int32_t k = 0; k < 2; ++k)
    if (SlotData* slot = GetRootSlot(k)) slot->bytes[SlotDataLayout::kSlotByte] = 0;
  // The screens go before serviceTask, since OpenSceneScreen passes that task to the screen it
  // builds.
  for (ScreenRecord& record : screens) DeleteRecordScreen(record);
  if (serviceTask != nullptr) DeleteHeapObject(serviceTask, 1);
  serviceTask = nullptr;
  // The root part is looked up only while the game root still exists.
  if (gGameRoot != nullptr) GetGameRootPart()->words[GameRootPart::kSceneSequenceFlag] = 0;
  DestroyOperationWatcher();
  FreeOnlineSessionObject();
}

void OnlineSceneSequence::OnFrameStart() { OnlineSceneStep(this); }
// The part gets its other two phases here and in OnFrameEnd; OnlineSceneStep makes the C call at
// the start of the frame.
void OnlineSceneSequence::OnAfterFrameGroups() {
  if (CurrentSequencePart != nullptr) CallHeldObjectSlotB(CurrentSequencePart);
}
void OnlineSceneSequence::OnFrameEnd() {
  if (CurrentSequencePart != nullptr) CallHeldObjectSlot(CurrentSequencePart);
}

// Constructs in place, so the caller supplies a block of at least sizeof(OnlineSceneSequence)
// bytes; null memory gives null back.
OnlineSceneSequence* CreateOnlineSceneSequence(void* memory) {
  return memory != nullptr ? new (memory) OnlineSceneSequence() : nullptr;
}

OnlineSceneSequence* DeleteOnlineSceneSequence(OnlineSceneSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

void OpenSceneScreen(OnlineSceneSequence* s, int32_t newState, int32_t goingBack) {
  // The range 0 to 8 matches the nine entries of screens.
  if (s == nullptr || newState < 0 || newState > 8) return;
  // Must run before state is overwritten. When WaitForStageReady opens state 6 from state 5,
  // screens[6].previous becomes 5 and then state becomes 6.
  if (goingBack == 0) s->screens[newState].previous = s->state;
  s->state = newState;
  if (newState != 6) return;
  const int32_t kind = int32_t(GetGameRootPart()->words[GameRootPart::kSessionKind]);
  ScopedThreadHeap last(LastHeapIndex());
  OnlineScreenArgs args;
  args.serviceTask = s->serviceTask;
  args.sessionKind = kind;
  // The old pointer is overwritten without a delete, so the record's screen must be closed before
  // state 6 is opened again.
  s->screens[6].screen = BuildOnlineScreen(kOnlineSceneScreenKind, args);
}

void CloseSceneScreen(OnlineSceneSequence* s) {
  // The record is picked by the current state, so callers close the screen first and change state
  // afterwards.
  if (s != nullptr && s->state >= 0 && s->state <= 8) DeleteRecordScreen(s->screens[s->state]);
}

void OnlineSceneStep(OnlineSceneSequence* s) {
  // No state advances, leaving included, until display slot 12 has its object.
  if (s == nullptr || gDisplaySlotHub == nullptr || GetDisplaySlotObject(gDisplaySlotHub, 12) == nullptr)
    return;
  if (SequencePart* part = CurrentSequencePart) {
    CallHeldObjectSlotC(part);
    ScopedThreadHeap onHeapZero(0);
    SequencePartsStep(part);
  }
  // This check precedes the switch because FinishSceneScreen looks only at whether the screen is
  // done. Run first, it would take exit code 5 or 8 for a normal finish and hand over to the menu.
  if (s->state == OnlineSceneSequence::kStateAwaitStage ||
      s->state == OnlineSceneSequence::kStateFinishScreen) {
    const OnlineScreenBase* screen = s->screens[s->state].screen;
    if (screen != nullptr && IsOnlineScreenDone(screen) != 0 &&
        (screen->exitCode == 5 || screen->exitCode == 8)) {
      GameRootPart* part = GetGameRootPart();
      // A nonzero user state needs the leave command, so leaving starts at step 1; otherwise the
      // link words are cleared at once and it starts at step 3.
      if (QueryOnlineUserState() != 0) {
        SetPairedHostMode(1, 1);
        s->leaveStep = 1;
      } else {
        part->words[GameRootPart::kLinkWordA] = 0;
        part->words[GameRootPart::kLinkWordB] = 0;
        s->leaveStep = 3;
      }
      CloseSceneScreen(s);
      // The switch below sees this state in the same call, so with leaveStep 3 the sequence is
      // deleted before this frame's step returns.
      s->state = OnlineSceneSequence::kStateLeave;
      part->words[GameRootPart::kClearedFlowWord] = 0;
    }
  }
  switch (s->state) {
    case OnlineSceneSequence::kStateSlotsFromFirstEntry:
      SetUpSceneSlotsFromFirstEntry(s);
      break;
    case OnlineSceneSequence::kStateSlotsFromSecondEntry:
      SetUpSceneSlotsFromSecondEntry(s);
      break;
    case OnlineSceneSequence::kStateAwaitSlotRelease:
      if (gActorSlotManager == nullptr || gActorSlotManager->releasedPending[0] == 0)
        s->state = OnlineSceneSequence::kStateBuildScenePart;
      break;
    case OnlineSceneSequence::kStateBuildScenePart:
      BuildScenePart(s);
      break;
    case OnlineSceneSequence::kStateAwaitStage:
      WaitForStageReady(s);
      break;
    case OnlineSceneSequence::kStateFinishScreen:
      FinishSceneScreen(s);
      break;
    case OnlineSceneSequence::kStateHandOver:
      HandOverToOnlineMenu(s);
      break;
    case OnlineSceneSequence::kStateLeave:
      LeaveOnlineScene(s);
      break;
    default:
      break;
  }
}

void SetUpSceneSlotsFromFirstEntry(OnlineSceneSequence* s) {
  ResetSessionDescriptor(gOnlineSessionObject);
  const OnlineLobby* table = GetGlobalContextEntry();
  // A gate of 1 takes states 1, 2, 3, 4 and uses entry 1; any other value, or no table, goes from
  // 1 straight to 4 with entry 0.
  if (table != nullptr && table->identityGate == 1) {
    s->state = OnlineSceneSequence::kStateSlotsFromSecondEntry;
    return;
  }
  AssignSlotsFromEntry(0);
  s->state = OnlineSceneSequence::kStateBuildScenePart;
}

void SetUpSceneSlotsFromSecondEntry(OnlineSceneSequence* s) {
  AssignSlotsFromEntry(1);
  // The release is only requested here; state 3 polls releasedPending[0] until it reads 0.
  if (gActorSlotManager != nullptr) ReleaseActorSlot(gActorSlotManager, 0);
  s->state = OnlineSceneSequence::kStateAwaitSlotRelease;
}

void BuildScenePart(OnlineSceneSequence* s) {
  SequencePartParams params;
  InitSequenceParts(&params);
  params.words[0] = 1;
  params.words[1] = 0;
  params.words[2] = 1;
  {
    ScopedThreadHeap onHeapZero(0);
    void* memory = AllocHeapBlock(uint32_t(sizeof(SequencePart)), kAllocObject);
    SequencePart* part = memory != nullptr ? ConstructSequencePart(memory, params) : nullptr;
    if (part != nullptr) SetPendingFactory(part, NewHeapObject<OnlineSceneJobFactory>());
  }
  s->state = OnlineSceneSequence::kStateAwaitStage;
}

void WaitForStageReady(OnlineSceneSequence* s) {
  // Polled every frame; a null holder counts as not ready.
  if (gFrontEndLinkHolder == nullptr || CallSlot5OfHeld(gFrontEndLinkHolder) != mt::kStageReadyState) return;
  FinishOverlay(gOverlayAnim);
  if (gFrontEndLinkHolder->link != nullptr) gFrontEndLinkHolder->link->linkState = mt::kStageRequestedMode;
  OpenSceneScreen(s, OnlineSceneSequence::kStateFinishScreen, 0);
}

void FinishSceneScreen(OnlineSceneSequence* s) {
  const OnlineScreenBase* screen = s->screens[OnlineSceneSequence::kStateFinishScreen].screen;
  if (screen == nullptr || IsOnlineScreenDone(screen) == 0) return;
  CloseSceneScreen(s);
  s->state = OnlineSceneSequence::kStateHandOver;
  s->handOver = 1;
}

void HandOverToOnlineMenu(OnlineSceneSequence* s) {
  if (s->handOver != 1) return;
  // The destructor frees the session object and the operation watcher, so both are gone before the
  // menu's constructor runs.
  DeleteOnlineSceneSequence(s, 1);
  // Nothing of the deleted sequence is touched from here on.
  ScopedThreadHeap onHeapZero(0);
  if (void* memory = AllocHeapBlock(uint32_t(sizeof(OnlineMenuSequence)), kAllocObject))
    CreateOnlineMenuSequence(memory, 1);
}

void LeaveOnlineScene(OnlineSceneSequence* s) {
  GameRootPart* part = GetGameRootPart();
  switch (s->leaveStep) {
    case 1:
      if (QueryOnlineUserState() == 0) {
        s->leaveStep = 3;
      } else if (StartCommandKind53Pick(gFrontEndCommandObject) != 0) {
        s->leaveStep = 2;
      }
      break;
    case 2: {
      // 0 means finished and -1 failed; any other value waits another frame. Without a command
      // object the result is 0, so leaving goes on.
      const int32_t result = gFrontEndCommandObject != nullptr ? gFrontEndCommandObject->pending : 0;
      if (result == 0) {
        s->leaveStep = 3;
        part->words[GameRootPart::kLinkWordA] = 0;
        part->words[GameRootPart::kLinkWordB] = 0;
      } else if (result == -1) {
        // A failed operation would keep the scene here for ever: it leaves.
        (void)CountSignedInUsers();
        if (s->failureFrames++ == 0) EngineLog().warn("online scene: the leave operation failed; leaving");
        s->leaveStep = 3;
      }
      break;
    }
    case 3:
      DeleteOnlineSceneSequence(s, 1);
      // part belongs to the game root, not to the sequence, so it can still be written after the
      // delete.
      part->sharedFrameMode = 0;
      CreateOnSequenceHeap(gMatchSequenceCreators.returnToMainFrontEnd);
      break;
    default:
      break;
  }
}
