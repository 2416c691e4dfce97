// The match-flow steps' test fixture: a game root and statics, two stub
// fighters in the actor table, six controllers in the indexed registry,
// the scene's fade task on demand and the match's runner.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/global_task_list.h"
#include "engine/core/heap_object.h"
#include "engine/core/task_list.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/logical_input.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/random.h"
#include "engine/records/settled_result.h"
#include "engine/records/slot_record_host.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/display_record.h"
#include "match/actors/tests/actor_status_flags.h"
#include "match/arena/bout/flow_step_services.h"
#include "match/arena/bout/handler_chain.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/camera/match_camera.h"
#include "match/events/task_fade.h"
#include "match/flow_statics.h"
#include "match/motion/task_lmog.h"
#include "match/ring/front_end_link.h"
#include "match/round_gate.h"
#include "match/stage/stage_load_sequence.h"
#include "match/steps/break_sequence.h"
#include "match/steps/early_steps.h"
#include "match/steps/fight_end_steps.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/match_flow_steps.h"
#include "match/steps/match_intro.h"
#include "match/steps/match_step_data.h"
#include "match/steps/opening_step.h"
#include "match/steps/session_step.h"
#include "match/steps/victory_steps.h"
#include "match/task_tags.h"
#include "online/frontend/online_match_machines.h"
#include "online/online_session.h"
#include "render/display_timing.h"
#include "render/render_hook.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/intro_display.h"

namespace flow_steps_test {

constexpr uint32_t kPads = 6;
using G = GameStaticsLayout;

class FlowStepsTest : public ::testing::Test {
 protected:
  FlowStepsTest() {
    // The steps reach the real flow through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    *GetGameStatics() = GameStatics{};
    SettledResult::ClearWinner();
    SettledResult::SetLoser(SettledResult::kNoSlotByte);
    savedRate_ = gDisplayTiming.frameRate;
    gDisplayTiming.frameRate = 60;
    ResetSceneGlobals();
    GameModeWord = 1;
    LocalFightWord = 0;
    sequenceMarkA = 0;
    sequenceMarkB = 0;
    MatchClockFrames = 0;
    FightTickWord = 0;
    gFlowStepServiceCalls = FlowStepServiceCalls{};
    for (int32_t k = 0; k < 2; ++k) {
      fighters_[k].controllerWord = k;
      SetActorTableEntry(k, &fighters_[k]);
    }
    registry_ = std::make_unique<IndexedRegistry>(nullptr);
    for (uint32_t c = 0; c < kPads; ++c) entries_[c] = &pads_[c];
    registry_->entries = entries_;
    registry_->config.count = kPads;
    gIndexedRegistry = registry_.get();
  }
  ~FlowStepsTest() override {
    if (fade_ != nullptr) {
      DeleteTaskList(&taskRoot_);
      GlobalTaskList = nullptr;
    }
    for (Actor& f : fighters_) {
      f.taskLinks[kTaskLinklMoG] = nullptr;
      // The steps' 'DmyP' tasks go while their actors still exist.
      if (f.auxTaskList != nullptr) DeleteTaskList(f.auxTaskList);
    }
    for (TasklMoG*& l : lmogs_) {
      if (l != nullptr) DeleteHeapObject(l, 1);
      l = nullptr;
    }
    runner_.SetFlowState(14);  // leaves the runner idle before the actors go
    registry_->entries = nullptr;
    registry_->config.count = 0;
    gIndexedRegistry = nullptr;
    InGameFlowHolder = nullptr;
    SetInGameFlowPort(nullptr);
    ClearActorTable();
    ResetSceneGlobals();
    sequenceMarkA = 0;
    sequenceMarkB = 0;
    gDisplayTiming.frameRate = savedRate_;
    gGameRoot = nullptr;
  }

  GameStatics* Statics() { return GetGameStatics(); }
  void UseFade() {
    GlobalTaskList = &holder_;
    fade_ = NewHeapObject<TaskFADE>();
    TaskAppend(&taskRoot_, fade_);
  }
  // Lets the scene fade run past its length.
  void EndFade() { fade_->frameCounter = fade_->durationFrames + 2; }
  void Press(uint32_t pad, LogicalInputCode input) {
    pads_[pad].Update(0);
    pads_[pad].Update(InputMask(input));
  }
  void Release(uint32_t pad) {
    pads_[pad].Update(0);
    pads_[pad].Update(0);
  }
  // Gives fighter k an 'lMoG' task whose first layer plays a motion of
  // `keys` keys at `position`.
  void GiveMotion(int32_t k, uint16_t keys, float position) {
    if (lmogs_[k] == nullptr) lmogs_[k] = NewHeapObject<TasklMoG>(&fighters_[k]);
    fighters_[k].taskLinks[kTaskLinklMoG] = lmogs_[k];
    motion_[k][8] = uint8_t(keys >> 8);
    motion_[k][9] = uint8_t(keys);
    ChannelBlock& first = lmogs_[k]->channels[0];
    first.motionRef.entry = motion_[k];
    first.motionRef.entriesEnd = motion_[k] + sizeof motion_[k];
    first.position = position;
  }
  int32_t Kind() { return CurrentFlowStateId(&runner_); }
  static void GiveSecondList(Actor& f) {
    if (f.auxTaskList == nullptr) f.auxTaskList = NewHeapObject<TaskBase>(0u);
  }
  template <typename T>
  T* Step() {
    return static_cast<T*>(runner_.currentState);
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  std::unique_ptr<GameRoot> root_;
  Actor fighters_[2];
  TasklMoG* lmogs_[2] = {};
  uint8_t motion_[2][32] = {};
  std::unique_ptr<IndexedRegistry> registry_;
  ButtonState pads_[kPads];
  ButtonState* entries_[kPads] = {};
  TaskBase taskRoot_{0u};
  GlobalTaskListHolder holder_{&taskRoot_};
  TaskFADE* fade_ = nullptr;
  MatchFlowMachine runner_;
  uint32_t savedRate_ = 0;
};

// The steps that wait on the fighters' motions: the collision pass's
// 'RCTL' task in the task root and each fighter's 'REFL' task, and a
// motion of 31 keys (ending at frame 60) on each fighter.
class MotionStepsTest : public FlowStepsTest {
 protected:
  MotionStepsTest() {
    GlobalTaskList = &holder_;
    rctl_ = NewHeapObject<TaskBase>(kTagRCTL);
    rctl_->payload = rctl_;
    TaskAppend(&taskRoot_, rctl_);
    for (int32_t k = 0; k < 2; ++k) {
      refl_[k] = NewHeapObject<TaskBase>(kTagREFL);
      refl_[k]->payload = refl_[k];
      TaskAppend(&fighters_[k].taskRoot, refl_[k]);
      GiveMotion(k, 31, 0.0f);  // ends at frame 60
    }
  }
  ~MotionStepsTest() override {
    for (int32_t k = 0; k < 2; ++k) {
      TaskUnlink(refl_[k]);
      DeleteHeapObject(refl_[k], 1);
    }
    TaskUnlink(rctl_);
    DeleteHeapObject(rctl_, 1);
    GlobalTaskList = nullptr;
    SceneRateFactor = FightRateFactor = 1.0f;
    BreakRestoredWord = 1;
    BreakActiveWord = 0;
  }
  void EndMotion(int32_t k) { lmogs_[k]->channels[0].position = 60.0f; }
  void RestartMotion(int32_t k) { lmogs_[k]->channels[0].position = 0.0f; }

  TaskBase* rctl_ = nullptr;
  TaskBase* refl_[2] = {};
};

}  // namespace flow_steps_test
