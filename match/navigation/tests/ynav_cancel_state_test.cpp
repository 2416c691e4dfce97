// The navigator's cancel state: the action ranges and the cancel window that
// let the pad cut an attack short, what a cancel does to the actor, the
// navigator and the 'lMoG' layers, and the guarded cancel against a near
// attacking opponent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/math/angles.h"
#include "match/actors/actor.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/character.h"
#include "match/motion/task_lmog.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/tests/navigation_fixture.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_state.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/pad_data.h"

namespace {

using nav_test::kStickFirstSector;

// Command 43's button in the pad data (the third shoulder button).
const uint32_t kCancelButton = nav_test::CommandButton(43);
// A full tilt in the opposite sector.
constexpr uint32_t kStickThirdSector = 0xC0u << 16;
// Differs from the 20500 the fixture puts in actionId, so finding it there proves it came from
// motionWord.
constexpr uint32_t kHeldMotion = 20510;

// Starts from a state in which only the command is lacking: attack 2300 at frame 5 in the window 4
// to 10. The opponent stands 0.6 away along x in action 2000, which does not count as attacking,
// so a plain cancel is the default result.
class CancelStateTest : public nav_test::NavigationFixture {
 protected:
  CancelStateTest() {
    navigator_->motionWord = kHeldMotion;
    actor_.opponent = &opponent_;
    actor_.positionSource = &actorPoint_;
    opponent_.positionSource = &opponentPoint_;
    opponent_.actionId = 2000;
    StartAttack(2300, 5.0f, 4, 10);
  }
  // The navigator goes while the opponent it may look at is still there.
  ~CancelStateTest() override {
    DeleteYNavNavigator(navigator_, 1);
    // The base destructor deletes the navigator unless it is null, so clearing the pointer
    // prevents a second delete. The base runs after opponent_ is gone, which is too late for the
    // navigator.
    navigator_ = nullptr;
  }
  void StartAttack(int32_t id, float frame, uint16_t start, uint16_t end) {
    actor_.actionId = id;
    actor_.motionFrame = frame;
    actor_.cancelWindowStart = start;
    actor_.cancelWindowEnd = end;
  }
  // The cancel command held this frame, with the stick as given.
  void HoldCancel(uint32_t stick = 0) { pad_->padWord = kCancelButton | stick; }
  // Runs the cancel state alone, without the navigator around it; 0 means the cancel fired and 1
  // that it did not.
  int32_t Update() { return navigator_->outsideState->Update(nullptr); }

  Actor opponent_;
  Vector4 actorPoint_{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 opponentPoint_{0.6f, 0.0f, 0.0f, 1.0f};
};

TEST_F(CancelStateTest, TheOutsideStateIsTheCancelState) {
  ASSERT_NE(navigator_->outsideState, nullptr);
  EXPECT_EQ(navigator_->outsideState->kind, 7);
  EXPECT_NE(dynamic_cast<YNavCancelState*>(navigator_->outsideState), nullptr);
}

struct WindowCase {
  const char* name;
  int32_t actionId;
  float frame;
  uint16_t start;
  uint16_t end;
  bool fires;
};

TEST_F(CancelStateTest, TheActionRangesAndTheWindowDecide) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const WindowCase cases[] = {
      {"below the attacks", 2299, 5.0f, 4, 10, false},
      {"first attack", 2300, 5.0f, 4, 10, true},
      {"2400 block", 2450, 5.0f, 4, 10, true},
      {"2700 block", 2799, 5.0f, 4, 10, true},
      {"2500 block", 2500, 5.0f, 4, 10, false},
      {"2600 block", 2699, 5.0f, 4, 10, false},
      {"first of the 2700 block", 2700, 5.0f, 4, 10, true},
      {"2800", 2800, 5.0f, 4, 10, true},
      {"2850", 2850, 5.0f, 4, 10, true},
      {"2851", 2851, 5.0f, 4, 10, false},
      {"a navigation motion", 20502, 5.0f, 4, 10, false},
      {"at the window start", 2300, 4.0f, 4, 10, true},
      {"just before the start", 2300, 3.9f, 4, 10, false},
      {"just before the end", 2300, 9.9f, 4, 10, true},
      {"at the window end", 2300, 10.0f, 4, 10, false},
      {"an empty window", 2300, 0.0f, 0, 0, false},
      {"low 16 bits of the frame", 2300, 65536.5f, 0, 4, true},
      {"a NaN frame reads as frame 0", 2300, nan, 0, 1, true},
      {"a negative frame wraps high", 2300, -1.5f, 0, 100, false},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that fires overwrites motionWord, so it is set again for each one.
    navigator_->motionWord = kHeldMotion;
    StartAttack(c.actionId, c.frame, c.start, c.end);
    HoldCancel();
    const int32_t result = Update();
    EXPECT_EQ(result, c.fires ? 0 : 1);
    EXPECT_EQ(int32_t(actor_.actionId), c.fires ? int32_t(kHeldMotion) : c.actionId);
  }
}

TEST_F(CancelStateTest, NothingFiresWithoutTheCommandOrUnderAnOverride) {
  // The attack and its window are already right here, so the absent command is the only reason for
  // the 1.
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(int32_t(actor_.actionId), 2300);
  HoldCancel();
  actor_.overrideWord = 1;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(int32_t(actor_.actionId), 2300);
  // Still the old value, so the refused cancel did not get partway.
  EXPECT_EQ(navigator_->motionWord, kHeldMotion);
}

TEST_F(CancelStateTest, TheCommandPressedNowFiresToo) {
  // The command is not held in padWord, so pressedNow has to trigger the cancel by itself.
  pad_->pressedNow = uint16_t(kCancelButton);
  EXPECT_EQ(Update(), 0);
}

TEST_F(CancelStateTest, ACancelPutsTheActorIntoNavigationAndRearmsTheLayers) {
  // The fields start with nonzero values so that each reset, and each field left alone, can be
  // told apart afterwards.
  actor_.actionWordB = 7;
  actor_.actionWordC = 8;
  for (ChannelBlock& c : motion_->channels) {
    c.position = 3.0f;
    c.frame = 3.0f;
    c.prevFrame = 3.0f;
    c.weight.value = 0.5f;
    c.weight.rate = 0.25f;
    c.motionId = 2300;
    c.motionBank = 2;
  }
  motion_->layers[3].weight.value = 0.5f;
  HoldCancel();
  // Outside the navigation motions the cancel state alone runs, and its
  // answer is the navigator's.
  EXPECT_EQ(navigator_->UpdateYNavNavigator(nullptr), 0);
  // The actor receives the motion the navigator held before the cancel; motionWord then moves on
  // to kNavCancelMotion.
  EXPECT_EQ(int32_t(actor_.actionId), int32_t(kHeldMotion));
  EXPECT_EQ(actor_.actionWordB, 0);
  EXPECT_EQ(actor_.actionWordC, 0);
  EXPECT_EQ(navigator_->motionWord, kNavCancelMotion);
  EXPECT_EQ(TestActorWordA(&actor_), kNavCancelPlain);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const ChannelBlock& c = motion_->channels[k];
    EXPECT_EQ(c.position, 0.0f);
    EXPECT_EQ(c.frame, 0.0f);
    EXPECT_EQ(c.prevFrame, 0.0f);
    EXPECT_EQ(c.motionId, kNavCancelMotion);
    EXPECT_EQ(c.motionBank, kNavCancelBank);
    EXPECT_EQ(c.loopFrame, kNavCancelPlain);
    EXPECT_EQ(c.weight.value, 0.5f);  // the live layers keep their weights
  }
  // Channels 3 and 4 are only silenced: weight and rate drop to 0, while the old motion id stays.
  for (int k = 3; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(motion_->channels[k].weight.value, 0.0f);
    EXPECT_EQ(motion_->channels[k].weight.rate, 0.0f);
    EXPECT_EQ(motion_->channels[k].motionId, 2300);
  }
  EXPECT_EQ(motion_->layers[3].weight.value, 0.0f);
  // Channel 7 started at the same 0.5 and 0.25 as the rest, so these values were written by the
  // cancel.
  EXPECT_EQ(motion_->channels[7].weight.value, kNavSnapshotLevel);
  EXPECT_EQ(motion_->channels[7].weight.rate, kNavStandSnapshotAim);
}

TEST_F(CancelStateTest, TheNextCancelStartsFromTheStand) {
  HoldCancel();
  ASSERT_EQ(Update(), 0);
  // motionWord is deliberately not set back to kHeldMotion, so the second cancel hands on the
  // kNavCancelMotion that the first one stored. The command is still held from before.
  StartAttack(2400, 5.0f, 4, 10);
  ASSERT_EQ(Update(), 0);
  EXPECT_EQ(int32_t(actor_.actionId), int32_t(kNavCancelMotion));
  EXPECT_EQ(navigator_->motionWord, kNavCancelMotion);
}

// The cancel fires in each of these cases; what varies is the word it leaves, guarded or plain.
struct GuardCase {
  const char* name;
  uint32_t stick;
  int32_t opponentAction;
  float distance;  // along x; NaN for a broken position
  bool withOpponent;
  int32_t expected;
};

TEST_F(CancelStateTest, ANearAttackingOpponentWithTheStickInTheFirstSectorGuards) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The largest float below the limit. Together with the case exactly at the limit it pins the
  // comparison as strictly less.
  const float nearer = std::nextafter(kNavHoldNearDistance, 0.0f);
  // Guarding needs three things at once: the opponent in an attack range, the distance below the
  // limit and the stick in the first sector. The other cases break one of them. The NaN distance
  // ends up plain, since a NaN compares as not less than the limit.
  const GuardCase cases[] = {
      {"near attack, stick in the first sector", kStickFirstSector, 2300, nearer, true, kNavCancelGuarded},
      {"exactly at the near distance", kStickFirstSector, 2300, kNavHoldNearDistance, true, kNavCancelPlain},
      {"stick elsewhere", kStickThirdSector, 2300, nearer, true, kNavCancelPlain},
      {"idle stick", 0, 2300, nearer, true, kNavCancelPlain},
      {"opponent not attacking", kStickFirstSector, 2000, nearer, true, kNavCancelPlain},
      {"opponent in a late attack", kStickFirstSector, 2799, nearer, true, kNavCancelGuarded},
      {"opponent in the 2500 block", kStickFirstSector, 2500, nearer, true, kNavCancelPlain},
      {"NaN distance", kStickFirstSector, 2300, nan, true, kNavCancelPlain},
      {"no opponent", kStickFirstSector, 2300, nearer, false, kNavCancelPlain},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    navigator_->motionWord = kHeldMotion;
    StartAttack(2300, 5.0f, 4, 10);
    opponent_.actionId = c.opponentAction;
    // With y = 5 the full 3D distance would be far larger than the distance along x, so guarding
    // shows that only the ground plane is measured.
    opponentPoint_ = Vector4{c.distance, 5.0f, 0.0f, 1.0f};  // height does not count
    actor_.opponent = c.withOpponent ? &opponent_ : nullptr;
    HoldCancel(c.stick);
    ASSERT_EQ(Update(), 0);
    EXPECT_EQ(TestActorWordA(&actor_), c.expected);
    EXPECT_EQ(motion_->channels[0].loopFrame, c.expected);
  }
}

TEST_F(CancelStateTest, NoPadOrLayersAreSafe) {
  actor_.taskLinks[kTaskLinkgPAD] = nullptr;
  // Still writes to the pad object, which the fixture owns; only the actor's link to it is gone,
  // and that alone keeps the cancel from firing.
  HoldCancel();
  EXPECT_EQ(Update(), 1);
  actor_.taskLinks[kTaskLinkgPAD] = pad_;
  actor_.positionSource = nullptr;
  // Neither the place point nor the layers are needed for the cancel itself: it still fires and
  // leaves the plain word.
  navigator_->motionTask = nullptr;
  EXPECT_EQ(Update(), 0);
  EXPECT_EQ(TestActorWordA(&actor_), kNavCancelPlain);
}

}  // namespace
