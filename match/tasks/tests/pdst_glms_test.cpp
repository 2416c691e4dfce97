// The 'PDST' task and the level pass, and the 'GLMS' task with its state
// objects and timed states, on one fighter with its condition task.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/matrix.h"
#include "match/actors/actor.h"
#include "match/collision/task_refl.h"
#include "match/condition/task_chp.h"
#include "match/flow_statics.h"
#include "match/motion/task_lmog.h"
#include "match/task_data.h"
#include "match/task_tags.h"
#include "match/tasks/fighter_params.h"
#include "match/tasks/task_glms.h"
#include "match/tasks/task_pdst.h"
#include "match/tests/fighter_test_support.h"
#include "render/display_timing.h"

namespace {

using namespace task_data;

// The skeleton lists the two bones in reverse: kPdstBoneNames[0] sits at index 2 and
// kPdstBoneNames[1] at index 1, so a lookup that mixed up name order and bone order would show.
// Bone 2's local height of 7.0 marks the value that must be saved and put back.
class PdstTest : public fighter_test::FighterTest {
 protected:
  PdstTest() : model_({"Hips", kPdstBoneNames[1], kPdstBoneNames[0]}), lmog_(&actor_) {
    locals_.resize(3);
    for (Matrix4& m : locals_) MatrixIdentity(&m);
    locals_[2].at(3, 1) = 7.0f;
    model_.localMatrices = locals_.data();
    actor_.skeletonModel = &model_;
    chp_ = std::make_unique<TaskCHP>(&actor_, 0);
    // Full gauges give a ratio of 1.0, so UpdatePdstLevels raises nothing until a test empties
    // one.
    for (ChpPart& p : chp_->parts) p.current = p.maximum = 100.0f;
    actor_.taskLinks[kTaskLinkCHP] = chp_.get();
    actor_.taskLinks[kTaskLinklMoG] = &lmog_;
    lmog_.levelElementValues = elements_;
    lmog_.levelElementCount = 4;
    for (int k = 0; k < 5; ++k) lmog_.levelElements[k] = k < 4 ? k : 9;  // E2 beyond the array
    for (float& e : elements_) e = 5.0f;
  }
  ~PdstTest() override {
    actor_.taskLinks[kTaskLinkCHP] = nullptr;
    actor_.skeletonModel = nullptr;  // the fixture owns the model
  }

  fighter_test::NamedBoneModel model_;
  std::vector<Matrix4> locals_;
  // Members are built in declaration order: actor_ must come before lmog_, which is constructed
  // with its address.
  Actor actor_;
  TasklMoG lmog_;
  float elements_[4];
  std::unique_ptr<TaskCHP> chp_;
};

TEST_F(PdstTest, ConstructionSavesAndDisplacesTheTwoBones) {
  TaskPDST pdst(&actor_);
  EXPECT_EQ(pdst.boneIndex[0], 2);
  EXPECT_EQ(pdst.boneIndex[1], 1);
  EXPECT_EQ(pdst.saved[0].at(3, 1), 7.0f);
  // The displaced point: the bone's world position raised by 1.0 (a root
  // bone has no parent entry to transform it).
  EXPECT_FLOAT_EQ(pdst.displaced[0].at(3, 1), model_.worldMatrices[2].at(3, 1) + 1.0f);
  EXPECT_NE(pdst.displaced[0].at(0, 1), 0.0f);  // turned about Z
  // Destruction puts a displaced bone back.
  {
    // The inner scope exists to run the destructor. The bone is moved to its displaced matrix by
    // hand, and leaving the scope must bring back the saved 7.0.
    TaskPDST second(&actor_);
    locals_[2] = second.displaced[0];
  }
  EXPECT_EQ(locals_[2].at(3, 1), 7.0f);
}

// A missing model and a missing bone name both leave the index at -1, and the matrices stay at
// identity. Restoring with such an index must be harmless, since the destructor can meet the same
// case.
TEST_F(PdstTest, WithoutAModelOrABoneNothingIsWritten) {
  Actor bare;
  TaskPDST none(&bare);
  EXPECT_EQ(none.boneIndex[0], -1);
  EXPECT_EQ(none.displaced[0].at(0, 0), 1.0f);
  RestorePdstBones(&none);
  fighter_test::NamedBoneModel other({"Hips"});
  std::vector<Matrix4> m(1);
  MatrixIdentity(&m[0]);
  other.localMatrices = m.data();
  actor_.skeletonModel = &other;
  TaskPDST unknown(&actor_);
  EXPECT_EQ(unknown.boneIndex[0], -1);
  EXPECT_EQ(unknown.boneIndex[1], -1);
  // The local model dies with this test, so the actor is pointed back at the fixture's model.
  actor_.skeletonModel = &model_;
}

TEST_F(PdstTest, LevelsRiseFromTheGaugesAndNeverFall) {
  TaskPDST pdst(&actor_);
  UpdatePdstLevels(&pdst);  // every ratio above the threshold: nothing
  EXPECT_EQ(*ActorLevelWord(&actor_, 0), 0);
  // One empty gauge is enough for two slots: the level reached by the first source is carried to
  // the second, although that one's own gauge is still full.
  chp_->parts[kPdstLevelSources[0].gauge].current = 0.0f;  // level 2 for its slot, carried on
  UpdatePdstLevels(&pdst);
  EXPECT_EQ(*ActorLevelWord(&actor_, kPdstLevelSources[0].slot), 2);
  EXPECT_EQ(*ActorLevelWord(&actor_, kPdstLevelSources[1].slot), 2);
  chp_->parts[kPdstLevelSources[0].gauge].current = 100.0f;
  UpdatePdstLevels(&pdst);
  EXPECT_EQ(*ActorLevelWord(&actor_, kPdstLevelSources[0].slot), 2);  // never falls
  RaisePdstLevel(&pdst, 1, 2);                                        // equal: nothing
  EXPECT_EQ(actor_.gradeWordA, 2);
}

// Level 3 is the broken state. Reaching it writes the level 3 value into the slot's element,
// empties its gauge and, for slot 1, moves bone 0 to the displaced matrix saved at construction.
TEST_F(PdstTest, ABrokenSlotIsApplied) {
  TaskPDST pdst(&actor_);
  SharedSceneFlag = 1;
  RaisePdstLevel(&pdst, 1, 3);  // slot 1: element E1, gauge 3, bone 0
  EXPECT_EQ(elements_[3], kPdstLevel3ElementValue);
  EXPECT_EQ(chp_->parts[3].current, 0.0f);
  EXPECT_EQ(locals_[2].at(3, 1), pdst.displaced[0].at(3, 1));
  EXPECT_EQ(SharedSceneFlag, 1u);  // slot 1 alone keeps the flag
  // Entry 4 of levelElements is 9, past the count of 4, so no element is written. The rest of the
  // break must still happen: gauge 4 is emptied, and with slots 1 and 2 both broken the shared
  // flag drops to 0.
  RaisePdstLevel(&pdst, 2, 3);     // slot 2: its element lies beyond the array
  EXPECT_EQ(chp_->parts[4].current, 0.0f);
  EXPECT_EQ(SharedSceneFlag, 0u);
  // Slot 0 drives two elements, 0 and 2, from a single call.
  RaisePdstLevel(&pdst, 0, 3);
  EXPECT_EQ(elements_[0], kPdstLevel3ElementValue);
  EXPECT_EQ(elements_[2], kPdstLevel3ElementValue);
  EXPECT_EQ(chp_->parts[2].current, 0.0f);
}

// --- 'GLMS' -----------------------------------------------------------------

struct ParamWrites {
  std::vector<std::pair<int32_t, float>> slots;
  std::vector<float> extras;
};
// The port lambdas capture nothing, so they record their writes in this global. It outlives each
// test and is therefore cleared in the fixture's constructor.
ParamWrites gParams;

class GlmsTest : public fighter_test::FighterTest {
 protected:
  GlmsTest() {
    gParams = {};
    gFighterParamPorts.setSlot = [](Actor*, int32_t row, float v) {
      gParams.slots.push_back({row, v});
      return 1;
    };
    gFighterParamPorts.setExtra = [](Actor*, float v) {
      gParams.extras.push_back(v);
      return 1;
    };
    savedStep_ = gDisplayTiming.frameStep;
    // A quarter second is exact in binary, so adding it up frame by frame gives no rounding error
    // when a timer is compared with its duration.
    gDisplayTiming.frameStep = 0.25f;
  }
  ~GlmsTest() override {
    gFighterParamPorts = {};
    gDisplayTiming.frameStep = savedStep_;
  }
  Actor actor_;
  float savedStep_ = 0.0f;
};

// There are four rows with states 0 to 4, so asking for state 5 yields null. One update writes
// once for each row, and the last write belongs to row 3.
TEST_F(GlmsTest, ANewTaskRestsInStateOneOnEveryRow) {
  TaskGLMS glms(&actor_);
  for (const GlmsRow& row : glms.rows) {
    EXPECT_EQ(row.currentState, 1u);
    EXPECT_EQ(row.sameStateFlag, 1u);
    for (GlmsStateObject* object : row.states) EXPECT_NE(object, nullptr);
  }
  EXPECT_EQ(CreateGlmsStateObject(&glms, 0, 5), nullptr);
  UpdateGlmsRows(&glms);
  ASSERT_EQ(gParams.slots.size(), 4u);
  EXPECT_EQ(gParams.slots[3], (std::pair<int32_t, float>{3, kGlmsPlainLevel}));
}

// SetGLMSState switches the rows together, while SetGLMSRowState touches one. A bad state or row
// returns 0 and changes nothing. Choosing the state a row already has still returns 1 but sets
// sameStateFlag, which a real change (1 to 4) clears.
TEST_F(GlmsTest, SwitchingRowsChecksStateAndRow) {
  TaskGLMS glms(&actor_);
  EXPECT_EQ(SetGLMSState(&glms, 5), 0);
  EXPECT_EQ(SetGLMSState(&glms, -1), 0);
  EXPECT_EQ(glms.rows[2].currentState, 1u);
  EXPECT_EQ(SetGLMSState(&glms, 4), 1);
  EXPECT_EQ(glms.rows[2].currentState, 4u);
  EXPECT_EQ(glms.rows[2].sameStateFlag, 0u);
  EXPECT_EQ(SetGLMSRowState(&glms, 4, 0), 0);
  EXPECT_EQ(SetGLMSRowState(&glms, 3, 2), 1);
  EXPECT_EQ(glms.rows[3].currentState, 2u);
  EXPECT_EQ(glms.rows[0].currentState, 4u);
  EXPECT_EQ(SetGLMSRowState(&glms, 3, 2), 1);
  EXPECT_EQ(glms.rows[3].sameStateFlag, 1u);
}

TEST_F(GlmsTest, ThePulseSwitchesAfterItsDuration) {
  TaskGLMS glms(&actor_);
  SetGLMSRowState(&glms, 0, 0);
  GlmsStateObject* pulse = glms.rows[0].states[0];
  // The phase changes only when the timer exceeds the duration, not when it equals it. A duration
  // of 1.0, for example, would need 1.0 / 0.25 + 1 = 5 updates. The loop checks that the rise
  // lasts until the last of them.
  const int steps = int(kGlmsPulseRiseTime / 0.25f) + 1;  // the timer must pass the duration
  for (int i = 0; i < steps; ++i) {
    EXPECT_EQ(pulse->phase, GlmsStateObject::kPulseRise) << i;
    GlmsPulseUpdate(pulse);
  }
  EXPECT_EQ(pulse->phase, GlmsStateObject::kPulseFall);
  EXPECT_EQ(pulse->timer, 0.0f);
  // The first recorded write is the curve's value at time 0, so the level is written before the
  // timer has moved on.
  EXPECT_FLOAT_EQ(gParams.slots.front().second, kGlmsPulseB);  // x = 0
}

TEST_F(GlmsTest, TheSequenceWaitsForTheActionToChangeAndReturnsToRest) {
  TaskGLMS glms(&actor_);
  actor_.actionId = 2100;
  SetGLMSRowState(&glms, 1, 3);
  GlmsStateObject* seq = glms.rows[1].states[3];
  // The cap of 100 updates turns a stuck sequence into a failed check instead of an endless loop.
  for (int i = 0; i < 100 && seq->phase < GlmsStateObject::kSequenceAwaitAction; ++i) seq->Update();
  EXPECT_EQ(seq->phase, GlmsStateObject::kSequenceAwaitAction);
  seq->Update();
  seq->Update();
  EXPECT_EQ(seq->phase, GlmsStateObject::kSequenceAwaitAction);  // the action has not changed
  // The id stays 2100; a new actionParam alone counts as a changed action and lets the sequence go
  // on to its fade.
  actor_.actionParam = 1;
  seq->Update();
  EXPECT_EQ(seq->phase, GlmsStateObject::kSequenceFade);
  for (int i = 0; i < 100 && glms.rows[1].currentState == 3; ++i) seq->Update();
  EXPECT_EQ(seq->phase, GlmsStateObject::kSequenceDone);
  EXPECT_EQ(glms.rows[1].currentState, 1u);  // not exhausted: rest state 1
  EXPECT_FLOAT_EQ(gParams.extras.back(), kGlmsRestValue);
}

// The ports are cleared before the task is built. Reading the tuning value then gives 0, and 100
// updates still carry the sequence to its waiting phase, where it stays because the action never
// changes.
TEST_F(GlmsTest, WithoutTheRenderingServiceTheRowsWriteNothing) {
  gFighterParamPorts = {};
  TaskGLMS glms(&actor_);
  EXPECT_EQ(GlmsHoldTuningValue(glms.rows[0].states[1]), 0);
  SetGLMSRowState(&glms, 0, 3);
  for (int i = 0; i < 100; ++i) glms.rows[0].states[3]->Update();
  EXPECT_EQ(glms.rows[0].states[3]->phase,
            GlmsStateObject::kSequenceAwaitAction);  // the sequence still runs its phases
}

}  // namespace
