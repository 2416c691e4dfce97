// The cue event of the 'S4AT' task posts an effect of the loaded effect sets
// through the effect request queue, hung on the task's fighter: the queue's
// next run starts the effect and places it at the bone of its bone slot (or
// at the fighter's root, turned by its heading), follows the bone, and
// stops the effect when the fighter leaves the ActorTable; 254 and 255 end
// and stop the effect at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/foundation/static_tables.h"
#include "engine/math/rotation.h"
#include "match/actor_table.h"
#include "match/effect_attachments.h"
#include "match/events/tests/s4at_test_support.h"
#include "match/match_scene_data.h"
#include "match/motion/task_cmmd.h"
#include "match/tests/motion_test_support.h"
#include "render/effects/ctrp/data_file_loader.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_request_queue.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/tests/effects_test_support.h"

namespace {

constexpr uint8_t kBank = 2;
constexpr uint8_t kItem = 3;
// The bone slot the effect hangs on; the model's bone 1 carries its name.
constexpr uint8_t kSlot = 4;

class S4atEffectTest : public s4at_test::S4atTest {
 protected:
  S4atEffectTest() {
    InitBoneSlotNames();
    effects_test::SetUpEffectServices(files_, port_);
    set_ = effects_test::LoadPlainItemSet(files_, kBank, 6);
    Matrix4& bone = model_.worldMatrices[1];
    bone.at(3, 0) = 5.0f;
    bone.at(3, 1) = 120.0f;
    bone.at(3, 2) = -7.0f;
    cmmd_ = NewHeapObject<TaskCMMD>(&model_);
    TaskAppend(&actor_.taskRoot, cmmd_);
    SetActorTableEntry(0, &actor_);
    InstallMatchEffectAttachments();
  }
  ~S4atEffectTest() override {
    RemoveMatchEffectAttachments();
    TaskUnlink(cmmd_);
    DeleteHeapObject(cmmd_, 1);
    effects_test::TakeDownEffectServices();
  }
  static std::string SlotName(uint32_t slot) {
    InitBoneSlotNames();
    char name[sizeof(Name16) + 1] = {};
    std::memcpy(name, BoneSlotNames[slot].text, sizeof(Name16));
    return name;
  }
  void PostCue(uint8_t attach) { EXPECT_EQ(RunRecord({kS4atOpPostCue, {kBank, kItem, attach}}), 1); }
  size_t Requests() const {
    size_t n = 0;
    for (EffectRequest* r : gEffectRequestQueue->slots) n += r != nullptr ? 1 : 0;
    return n;
  }
  const EffectFrameBlock& Block() const { return set_->items[kItem].GameBlock(); }

  effects_test::FakeFiles files_;
  effects_test::RecordingPort port_;
  EffectSet* set_ = nullptr;
  motion_test::BoneModel model_{{"Unnamed", SlotName(kSlot)}};
  TaskCMMD* cmmd_ = nullptr;
};

TEST_F(S4atEffectTest, TheCueStartsTheEffectAtTheFightersBoneAndFollowsIt) {
  ASSERT_EQ(task_->character, &actor_);
  PostCue(kSlot);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(set_->active[kItem], 0);  // nothing starts before the queue runs

  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(set_->active[kItem], 1);
  EXPECT_EQ(Block().command, kEffectCommandStart);
  EXPECT_EQ(Block().worldMatrix.at(3, 0), 5.0f);
  EXPECT_EQ(Block().worldMatrix.at(3, 1), 120.0f);
  EXPECT_EQ(Block().worldMatrix.at(3, 2), -7.0f);

  // The bone moves: the effect moves with it while it plays.
  model_.worldMatrices[1].at(3, 1) = 90.0f;
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Block().worldMatrix.at(3, 1), 90.0f);
  EXPECT_EQ(Requests(), 1u);

  // The fighter leaves the table: the effect is stopped and its request freed.
  SetActorTableEntry(0, nullptr);
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Block().command, kEffectCommandEndEmission);
}

TEST_F(S4atEffectTest, ASlotTheModelLacksOrOneWithoutANameStartsTheEffectUnplaced) {
  for (uint8_t attach : {uint8_t(kSlot + 1), uint8_t(60)}) {
    model_.lookups.clear();
    PostCue(attach);
    RunEffectRequests(gEffectRequestQueue);
    EXPECT_EQ(set_->active[kItem], 1) << int(attach);
    EXPECT_EQ(Block().worldMatrix.at(3, 1), 0.0f) << int(attach);
    // Slots past the named ones ask the model nothing.
    EXPECT_EQ(model_.lookups.size(), attach == 60 ? 0u : 1u) << int(attach);
  }
}

// Point 64 is the fighter's root: its heading, the root node's place, at
// the height of the lower of the root and the ground node.
TEST_F(S4atEffectTest, TheRootPointTurnsTheEffectByTheFightersHeadingAtItsLowerNode) {
  motion_test::BoneModel rooted{{kStandardNodeRoot, kStandardNodeGround}};
  rooted.worldMatrices[0].at(3, 0) = 3.0f;
  rooted.worldMatrices[0].at(3, 1) = 90.0f;
  rooted.worldMatrices[0].at(3, 2) = 4.0f;
  rooted.worldMatrices[1].at(3, 1) = 10.0f;
  cmmd_->model = &rooted;
  actor_.facingAngle = 0.5f;
  PostCue(kAttachRoot);
  RunEffectRequests(gEffectRequestQueue);
  Matrix4 turn;
  MatrixRotationY(&turn, 0.5f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Block().worldMatrix.at(r, c), turn.at(r, c)) << r << c;
  EXPECT_EQ(Block().worldMatrix.at(3, 0), 3.0f);
  EXPECT_EQ(Block().worldMatrix.at(3, 1), 10.0f);
  EXPECT_EQ(Block().worldMatrix.at(3, 2), 4.0f);
  cmmd_->model = &model_;
}

TEST_F(S4atEffectTest, EndAndStopActAtOnceAndQueueNothing) {
  PostCue(kSlot);
  RunEffectRequests(gEffectRequestQueue);
  PostCue(kAttachStop);
  EXPECT_EQ(Block().command, kEffectCommandEndEmission);
  PostCue(kAttachEnd);
  EXPECT_EQ(Block().command, kEffectCommandReset);
  // The stop and the end replace nothing: the posted request stays.
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(S4atEffectTest, WithoutTheAttachmentsTheEffectHangsOnNothing) {
  RemoveMatchEffectAttachments();
  PostCue(kSlot);
  RunEffectRequests(gEffectRequestQueue);
  EXPECT_EQ(set_->active[kItem], 1);
  EXPECT_EQ(Block().worldMatrix.at(3, 1), 0.0f);
}

}  // namespace
