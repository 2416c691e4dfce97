/*
 * Runs the fight scene as one sequence object whose work is done by the job behind the global
 * CurrentSequencePart. The virtual methods only pass on to free functions, several of which ignore
 * the sequence and work on that global and the game statics. The frame step is where control
 * leaves the scene: once the part is idle it picks a code, deletes the sequence and lets the code
 * alone decide what is created next. The job gate keeps a mask of drawn fighters in the sequence,
 * set at group 13 and used up at group 23.
 */
#include "match/match_sequence.h"

#include <algorithm>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/math/matrix.h"
#include "match/actor_system.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/motion/match_setup_job.h"
#include "match/motion/sequence_part.h"
#include "match/pause_request.h"
#include "match/scene_view_object.h"
#include "match/view/managed_object_host.h"
#include "online/online_session.h"
#include "render/renderer.h"
#include "render/views/draw_manager.h"

FightSceneHandOvers gFightSceneHandOvers;
int32_t SharedFrameCountdown = 0;

namespace {

// The depth that an entry keeps when its fighter is not drawn; it never
// decides anything, as such an entry is skipped.
constexpr float kUndrawnDepth = 0.0f;
// The render-state pair the fight scene draws with.
constexpr uint32_t kFightRenderStateA = 48;
constexpr uint32_t kFightRenderStateB = 80;

// A null entry is skipped without a sign to the caller. In the frame step the old sequence is
// already deleted by then, so a code whose entry is null creates no successor.
void Call(void (*f)()) {
  if (f != nullptr) f();
}

// The root is tested first so that the part is not asked for while there is no game root.
bool OnlineSessionWordSet() { return gGameRoot != nullptr && GetGameRootPart()->onlineSessionWord != 0; }

}  // namespace

FightSceneSequence::FightSceneSequence() : Sequence(kFightSceneSequenceId, kFightSceneSequenceName) {
  // Heap 0 must be selected before the part and its factory are allocated, because both come from
  // the thread's current heap. The constructor ends with the last heap selected, so a caller that
  // needs another heap has to select it again.
  SetThreadHeap(0);
  SequencePartParams params;
  InitSequenceParts(&params);
  params.words[0] = 1;
  params.words[1] = 0;
  params.words[2] = 1;
  SequencePart* part = ConstructSequencePart(AllocHeapBlock(sizeof(SequencePart), kAllocObject), params);
  // Without a part the factory has nowhere to go.
  if (part != nullptr) SetPendingFactory(part, NewHeapObject<FightSceneJobFactory>());
  GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, kMatchMemoryLayout);
  GameModeWord = 1;
  SetThreadHeap(LastHeapIndex());
}

FightSceneSequence::~FightSceneSequence() {
  // This is the code stored in the statics, not the one ChooseNextSequenceCode returns, which the
  // frame step keeps in a local.
  const uint32_t next = GetGameStatics()->U32(GameStaticsLayout::kNextSequenceCode);
  if (next <= 3 || next == 12 || next == 13) Call(gFightSceneHandOvers.profileManagerPortsStep);
  Call(gFightSceneHandOvers.sequenceEndRequest);
  DestroyCurrentSequencePart();
  ReleaseMatchSetup();
}

void FightSceneSequence::OnFrameStart() { FightSceneForwardToPart(this); }
void FightSceneSequence::OnAfterFrameGroups() { FightSceneAfterFrameGroups(this); }
void FightSceneSequence::OnFrameEnd() { FightSceneFrameStep(this); }
uint32_t FightSceneSequence::FrameGroupFilter(int32_t group, uint32_t defaultValue) {
  return FightSceneGateFrameGroup(this, group, defaultValue);
}
uint32_t FightSceneSequence::JobGroupFilter(int32_t group, uint32_t defaultValue) {
  return FightSceneGateJobGroup(this, group, defaultValue);
}

void CreateFightSceneSequence(void* memory) {
  if (memory != nullptr) new (memory) FightSceneSequence();
}

FightSceneSequence* FightSceneDeletingDestructor(FightSceneSequence* sequence, uint32_t flags) {
  return DeleteHeapObject(sequence, flags);
}

void FightSceneForwardToPart(FightSceneSequence*) { CallHeldObjectSlotB(CurrentSequencePart); }

void FightSceneAfterFrameGroups(FightSceneSequence*) {
  uint32_t a = 0, b = 0;
  GetRenderSplitPair(gDrawManager, &a, &b);
  // The pair is written only when it differs from 48 and 80, and before the part's own operation
  // runs.
  if (a != kFightRenderStateA || b != kFightRenderStateB)
    SetRenderSplitPair(gDrawManager, kFightRenderStateA, kFightRenderStateB);
  CallHeldObjectSlot(CurrentSequencePart);
}

int32_t ChooseNextSequenceCode(const FightSceneSequence*) {
  const GameStatics* statics = GetGameStatics();
  // The exit choice wins over the repeat flag: choice 1 with the flag set still gives 5. Choices 0
  // and 3 fall to the default, where the flag decides between 2 and 4.
  switch (statics->U8(kStaticsExitChoice)) {
    case 1:
      return 5;
    case 2:
      return 6;
    case 4:
      return 7;
    default:
      return statics->U8(kStaticsRepeatFlag) != 0 ? 2 : 4;
  }
}

void FightSceneFrameStep(FightSceneSequence* sequence) {
  CallHeldObjectSlotC(CurrentSequencePart);
  {
    // The part steps with heap 0 selected, and the thread's earlier heap comes back at the end of
    // this block.
    ScopedThreadHeap onHeapZero(0);
    SequencePartsStep(CurrentSequencePart);
  }
  // While the part has work the frame ends here, so the countdown moves only in these frames and
  // stops at 0.
  if (IsSequencePartIdle(CurrentSequencePart) == 0) {
    if (SharedFrameCountdown > 0) --SharedFrameCountdown;
    return;
  }
  // The code is chosen before the flag is cleared and before the sequence is deleted. Clearing
  // first would turn a repeat, code 2, into code 4.
  const int32_t code = ChooseNextSequenceCode(sequence);
  // A repeat is asked for one match at a time (the results' retry).
  GetGameStatics()->SetU8(kStaticsRepeatFlag, 0);
  // The sequence is freed here, so nothing below may touch it; the rest works from the code and
  // from globals.
  FightSceneDeletingDestructor(sequence, 1);
  SetThreadHeap(0);
  // Leaving the match, its fighters go with it: left in their slots they
  // would go on drawing over the next screens from the match's last view.
  // A repeated match keeps them for its own set-up.
  if (code != 2) ResetActorSlotsIfReady();
  switch (code) {
    case 2:
      RestartFightScene();
      break;
    case 3:
      GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 1);
      Call(gFightSceneHandOvers.createScreenTableSequence);
      break;
    case 4:
      Call(gFightSceneHandOvers.nextSequenceSwitch);
      break;
    case 5:
      Call(gFightSceneHandOvers.enterFrontEndA);
      break;
    case 6:
      Call(gFightSceneHandOvers.enterFrontEndB);
      break;
    case 7:
      Call(gFightSceneHandOvers.enterFrontEndC);
      break;
    default:
      break;
  }
}

// The order of the tests is the rule: an earlier answer hides the later ones. With a hold set and
// no freeze, group 5 gets 0 and group 28 its default; with FreezeFrameCount at 3 both get 0; at -2
// both get their default despite the hold. Groups 3 and 4 return before the pause, freeze and hold
// tests, so only the online step can change their answer.
uint32_t FightSceneGateFrameGroup(FightSceneSequence*, int32_t group, uint32_t defaultValue) {
  if (OnlineSessionWordSet() && IsOnlineSessionObjectPresent() == 1) {
    uint32_t use = 0;
    // The online step's result counts only when it sets the use word; otherwise the local rules
    // below decide.
    const uint32_t result = OnlineStateStep(group, defaultValue, &use);
    if (use != 0) return result;
  }
  if (GameModeWord == 1 && group == 22) return 1;
  if (group == 4 || group == 3) return defaultValue;
  if (Group11SkipFlag == 1 && group == 11) return 0;
  // The pause menu's pause: the fight stands as in a freeze frame, the
  // in-game flow (group 4) that shows the menu and the render services go on.
  if (ActiveManagerValue != 0) return 0;
  // Reached only when not paused, so a pause neither marks a freeze step as pending nor updates
  // the manager part. Groups below 11 run that update on each pass through here unless the match
  // is held.
  if (group >= 11) {
    FreezeStepPending = 1;
  } else if (MatchHoldWord == 0) {
    ManagerPartUpdate();
  }
  if (FreezeFrameCount > 0) return 0;
  if (FreezeFrameCount == -2) return defaultValue;
  if (MatchHoldWord == 0) return defaultValue;
  if (group == 22) return 1;
  if (group == 0 || group == 1 || group == 2 || group == 28 || group == 29) return defaultValue;
  return 0;
}

// The answer is the default on every path; the gate is used for its side effects. Group 13 runs
// the fighters' draw handlers directly, in depth order, and group 23 takes their marks off again.
uint32_t FightSceneGateJobGroup(FightSceneSequence* sequence, int32_t group, uint32_t defaultValue) {
  Renderer* renderer = gRenderer.load(std::memory_order_acquire);
  if (renderer != nullptr && GetThreadRenderWordB(renderer) != 0) return defaultValue;
  if (group == 13 && defaultValue != 0) {
    struct Entry {
      int32_t index;
      float depth;
    };
    Entry entries[2] = {{-1, kUndrawnDepth}, {-1, kUndrawnDepth}};
    for (int32_t slot = 0; slot < 2; ++slot) {
      Actor* actor = GetActorTableEntry(slot);
      if (actor == nullptr || actor->controlRecord[0] == 0 || actor->controlRecord[4] == 0 ||
          actor->directed() == 0)
        continue;
      Matrix4 view;
      if (const Matrix4* current = CurrentSceneView(gCameraManager)) {
        view = *current;
      } else {
        // Without a view the world depth stands for the view depth.
        MatrixIdentity(&view);
      }
      // The position is copied, so the transform leaves the actor's own position alone.
      Vector4 p = *actor->positionSource;
      TransformVectorByTranspose(&p, view);
      entries[slot] = {slot, p.z};
    }
    // The smaller depth runs first. With slot 0 at depth 12 and slot 1 at depth 5 the entries
    // swap, slot 1 runs before slot 0, and the mask goes from 0 to 2 to 3. Equal depths keep slot
    // order.
    if (entries[1].depth < entries[0].depth) std::swap(entries[0], entries[1]);
    sequence->fighterDrawMask = 0;
    for (const Entry& e : entries) {
      if (e.index == -1) continue;
      Actor* actor = GetActorTableEntry(e.index);
      actor->jobHandler()->Run();
      actor->drawOrderWord = 1;
      sequence->fighterDrawMask = uint16_t(sequence->fighterDrawMask | (1u << e.index));
    }
  } else if (group == 23) {
    for (int32_t slot = 0; slot < 2; ++slot) {
      if ((sequence->fighterDrawMask & (1u << slot)) == 0) continue;
      // The slot is looked up afresh and may be empty by now, so a mask bit alone does not prove
      // that the actor is still there.
      if (Actor* actor = GetActorTableEntry(slot)) actor->drawOrderWord = 0;
    }
    sequence->fighterDrawMask = 0;
  }
  return defaultValue;
}

SceneJob* ConstructSequencePartA(void* storage, int32_t) {
  return storage != nullptr ? new (storage) MatchSetupJob() : nullptr;
}

SceneJob* CreateSequencePartA(SceneJobFactory*, int32_t argument) {
  return ConstructSequencePartA(AllocHeapBlock(sizeof(MatchSetupJob), kAllocObject), argument);
}

void DestroyCurrentSequencePart() {
  if (CurrentSequencePart != nullptr) DeleteSequencePart(CurrentSequencePart, 1);
  CurrentSequencePart = nullptr;
}

void RestartFightScene() {
  GameStatics* statics = GetGameStatics();
  // The fill has to come before the winner bytes: they lie 8 and 9 bytes from the record's start,
  // and a later fill that covers them would turn 0xFF back into 0.
  statics->Fill(GameStaticsLayout::kMatchRecord, GameStaticsLayout::kMatchRecordSize, 0);
  statics->SetU8(kStaticsWinnerByteA, 0xFF);
  statics->SetU8(kStaticsWinnerByteB, 0xFF);
  statics->SetU32(GameStaticsLayout::kMemoryLayoutWord, kMatchMemoryLayout);
  SharedFrameCountdown = 0;
  SetThreadHeap(0);
  CreateFightSceneSequence(AllocHeapBlock(sizeof(FightSceneSequence), kAllocObject));
}

void TransitionCallbackC() { SaveRootSlotAndStartFightScene(); }
