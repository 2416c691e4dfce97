// A navigating actor for the navigator's state tests: its pad, 'lMoG' and
// 'CHP ' tasks, the pad data's command table and a navigator on the actor,
// with the actor put into a navigation motion so the chain runs.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/fighter/character.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"
#include "render/display_timing.h"

namespace nav_test {

// The button bit of pad command `id` in the pad data.
inline uint32_t CommandButton(uint32_t id) { return 1u << pad_data::kPadCommandTable[2 * id]; }
// A full tilt of the movement stick inside its first sector.
inline constexpr uint32_t kStickFirstSector = 0x80u << 16;

class NavigationFixture : public ::testing::Test {
 protected:
  NavigationFixture() {
    root_ = GameRoot{};
    gGameRoot = &root_;
    BuildSineTable();
    PadCommandTable = pad_data::kPadCommandTable.data();
    PadCommandTableBytes = int32_t(pad_data::kPadCommandTable.size());
    savedTiming_ = gDisplayTiming;
    pad_ = NewHeapObject<TaskgPAD>(&actor_);
    motion_ = NewHeapObject<TasklMoG>(&actor_);
    chp_ = NewHeapObject<TaskCHP>(&actor_, 0u);
    actor_.taskLinks[kTaskLinkgPAD] = pad_;
    actor_.taskLinks[kTaskLinklMoG] = motion_;
    actor_.taskLinks[kTaskLinkCHP] = chp_;
    navigator_ = NewHeapObject<YNavNavigator>(&actor_);
    actor_.actionId = 20500;
  }
  ~NavigationFixture() override {
    if (navigator_ != nullptr) DeleteYNavNavigator(navigator_, 1);
    for (void*& link : actor_.taskLinks) link = nullptr;
    DeleteHeapObject(pad_, 1);
    DeleteHeapObject(motion_, 1);
    DeleteHeapObject(chp_, 1);
    gDisplayTiming = savedTiming_;
    gGameRoot = nullptr;
  }
  ChannelBlock& Layer(int32_t k) { return motion_->channels[k]; }
  // Replaces the current state by one of the kind made from `predecessor`.
  YNavState* MakeCurrent(int32_t kind, YNavState* predecessor = nullptr) {
    YNavState* next = predecessor != nullptr ? CreateNextYNavState(kind, predecessor) : nullptr;
    if (next == nullptr) next = CreateYNavState(kind, navigator_);
    DeleteYNavState(navigator_->currentState, 1);
    navigator_->currentState = next;
    return next;
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20};
  GameRoot root_{};
  DisplayTimingBlock savedTiming_{};
  Actor actor_;
  TaskgPAD* pad_ = nullptr;
  TasklMoG* motion_ = nullptr;
  TaskCHP* chp_ = nullptr;
  YNavNavigator* navigator_ = nullptr;
};

}  // namespace nav_test
