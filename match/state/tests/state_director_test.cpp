#include "match/state/state_director.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/debug_log_capture.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/slots/fighter_figure.h"
#include "match/actors/actor.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/contacts/task_drtr.h"
#include "match/contacts/task_subm.h"
#include "match/motion/motion_data.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/task_cmmd.h"
#include "match/motion/task_mctl.h"
#include "match/motion/task_modt.h"
#include "match/motion/task_moho.h"
#include "match/state/actor_draw_set.h"
#include "match/state/actor_model_params.h"
#include "match/state/state_data.h"
#include "match/state/tests/state_test_support.h"
#include "match/task_tags.h"
#include "render/appearance/character_skin.h"
#include "render/models/model_params.h"
#include "render/models/skeleton_model.h"
#include "render/services/slot_remap_table.h"
#include "tools/fixtures/model_data_writer.h"
#include "tools/sample_data/sample_data.h"

namespace {

class StateDirectorTest : public state_test::SingletonWorld {
 protected:
  // One build cycle: the request, the update that posts the job, the job,
  // and the two updates to the swap.
  void Cycle() {
    RequestDirectorBuild(director_);
    StateDirectorUpdate(director_);
    ASSERT_NE(queue_.cursor, nullptr);
    RunAsyncJob(&queue_);
    StateDirectorUpdate(director_);
    StateDirectorUpdate(director_);
  }
  Actor* Current() { return GetStateEntryBySlot(director_); }
};

TEST_F(StateDirectorTest, TheFirstRequestBindsTheSlotsAndBuildsIntoSlotZero) {
  EXPECT_EQ(director_->CurrentSlot, 1u);
  EXPECT_EQ(director_->BuildSlot, 0u);
  RequestDirectorBuild(director_);
  RequestDirectorBuild(director_);  // twice in one frame: one request
  StateDirectorUpdate(director_);
  EXPECT_EQ(director_->BuildRequested, 0u);
  EXPECT_EQ(director_->SlotsInitialised, 1u);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(director_->Slots[i].ResourceRecord, GetRecord96Entry(gFigureResourceTable, i));
    EXPECT_EQ(director_->Slots[i].ResourceRecord->sourceId, 0);
    ParamRecord* d = director_->SlotDescriptor[i];
    ASSERT_EQ(d, FindParamRecord(ActorSetupTable, i));
    EXPECT_EQ(d->rootSlotId, i);
    EXPECT_EQ(d->jobGroupOffset, i);
    EXPECT_EQ(d->id, uint32_t(100 * i));
    EXPECT_EQ(d->heapIndex, state_data::kDirectorHeapBase + uint32_t(i));
  }
  EXPECT_EQ(GetBuildSlotActor(director_), nullptr);
  RunAsyncJob(&queue_);
  Actor* built = GetBuildSlotActor(director_);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(director_->Slots[0].Actor, built);
  EXPECT_EQ(director_->SwapCountdown.load(), state_data::kSwapCountdownStart);
  EXPECT_EQ(HasCurrentDirectorActor(director_), 0);
  // The swap comes on the second update after the job, not the first.
  StateDirectorUpdate(director_);
  EXPECT_EQ(director_->CurrentSlot, 1u);
  EXPECT_EQ(director_->BuildComplete.load(), 0u);
  StateDirectorUpdate(director_);
  EXPECT_EQ(director_->CurrentSlot, 0u);
  EXPECT_EQ(director_->BuildSlot, 1u);
  EXPECT_EQ(Current(), built);
  EXPECT_EQ(director_->BuildComplete.load(), 1u);
  EXPECT_EQ(director_->SwapCountdown.load(), 0);
}

TEST_F(StateDirectorTest, TheBuiltActorHasItsFourteenTasksFlagsAndPlacement) {
  ParamRecord* placement = FindParamRecord(ActorSetupTable, 0);
  RequestDirectorBuild(director_);
  StateDirectorUpdate(director_);
  placement->placementB = Vector4{0.0f, 2.0f, 0.0f, 1.0f};
  RunAsyncJob(&queue_);
  Actor* a = GetBuildSlotActor(director_);
  ASSERT_NE(a, nullptr);
  for (uint32_t tag : {kTagCMMD, kTagMCTL, kTagMoDt, kTagCMOP, kTag3MFA, kTagMoHo, kTagMoUp, kTagSARA,
                       kTagCYLN, kTagS4AT, kTaglMoG, kTagDRTR})
    EXPECT_NE(FindTaskByTag(&a->taskRoot, tag), nullptr) << std::hex << tag;
  EXPECT_EQ(FindTaskByTag(&a->taskRoot, kTagSUBM), nullptr);  // no parts
  ASSERT_NE(a->taskListE, nullptr);
  EXPECT_NE(FindTaskByTag(a->taskListE, kTagExAC), nullptr);
  EXPECT_EQ(a->motionControl, FindTaskByTag(&a->taskRoot, kTagMCTL)->payload);
  // The motion control drives the built actor through its own words and
  // reads the bone map of the actor's 'CMMD' task.
  ASSERT_NE(a->motionControl, nullptr);
  EXPECT_EQ(a->motionControl->actor, a);
  EXPECT_EQ(a->motionControl->actionIdRef, &a->actionId);
  EXPECT_EQ(a->motionControl->framesRef, &a->requestTime);
  EXPECT_EQ(a->motionControl->boneMap, GetTaskCMMD(&a->taskRoot));
  EXPECT_EQ(a->tasklMoG, FindTaskByTag(&a->taskRoot, kTaglMoG)->payload);
  EXPECT_EQ(a->assignedIndex, 0u);
  EXPECT_EQ(a->heapCategory, state_data::kDirectorHeapBase);
  EXPECT_EQ(a->PlacementB.y, 2.0f);
  EXPECT_EQ(a->active().load(), 1u);
  EXPECT_EQ(a->BuildFlagB, 1u);
  for (const ActorStatusRecord* r : {&a->statusRecord, &a->savedStatusRecord}) {
    EXPECT_EQ(r->recordPresent, 1u);
    EXPECT_EQ(r->bodyPresent, 1u);
    EXPECT_EQ(r->DrawFlagC, 1u);
    EXPECT_EQ(r->DrawFlagD, 1u);
  }
  EXPECT_EQ(a->ShowState, 0u);  // hidden until the swap
  TaskDRTR* drtr = GetTaskDRTR(&a->taskRoot);
  ASSERT_NE(drtr, nullptr);
  EXPECT_EQ(drtr->enabled.load(), 0u);
  EXPECT_EQ(director_->SharedMoHo->placeModelRoot, 0u);
  EXPECT_EQ(director_->SharedMoDt->motionHolder, nullptr);
  EXPECT_EQ(director_->SharedMoDt->motionSource, nullptr);
  // The draw set made for the slot is the actor's, attached to it.
  FigureResource* record = director_->Slots[0].ResourceRecord;
  ASSERT_NE(record->attachment, nullptr);
  EXPECT_EQ(a->stateObject, record->attachment);
  EXPECT_EQ(record->attachment->Actor, a);
  EXPECT_EQ(record->attachment->DrawSetKind, 1u);
  EXPECT_EQ(module_->PendingDrawSet, nullptr);
  EXPECT_EQ(module_->ModuleBuilder->uploadRuns.load(), 1u);  // the module's finishing work ran in the build
  EXPECT_EQ(a->taskLinks[kTaskLinkSARA], FindTaskByTag(&a->taskRoot, kTagSARA)->payload);
}

TEST_F(StateDirectorTest, TheSwapShowsTheNewActorWithItsLightRig) {
  // The presented actor is the director's current one (mode 1).
  PresentedActorBlock block;
  block.active = 1;
  block.mode = kPresentSelectedParticipant;
  block.motionState.presentedMotion = 3;
  CurrentPresentedActorBlock = &block;
  Cycle();
  Actor* a = Current();
  ASSERT_NE(a, nullptr);
  // No old actor on the first swap: the initial motion is started (motion 0,
  // the standby action with request word A 0, from its start).
  EXPECT_EQ(block.motionState.presentedMotion, 0);
  EXPECT_EQ(int32_t(a->actionId), kStandbyActionId);
  EXPECT_EQ(int32_t(a->actionSubState), 0);
  EXPECT_EQ(a->ShowState, 1u);
  EXPECT_EQ(a->statusRecord.recordPresent, 1u);
  EXPECT_EQ(GetTaskDRTR(&a->taskRoot)->enabled.load(), 1u);
  const Vector4 black = a->LightColour[2];
  EXPECT_EQ(black.x, 0.0f);
  EXPECT_EQ(black.y, 0.0f);
  EXPECT_EQ(black.z, 0.0f);
  EXPECT_EQ(black.w, 1.0f);
  for (const Vector4& c :
       {a->LightColour[0], a->LightColour[1], a->LightColour[3], a->ExtraColour[0], a->ExtraColour[1]}) {
    EXPECT_EQ(c.x, c.y);
    EXPECT_EQ(c.y, c.z);
    EXPECT_EQ(c.w, 1.0f);
  }
  EXPECT_EQ(a->LightColour[0].x, state_data::kLight0Level * state_data::kRigScale);
  const Vector4 light1 = LightRigDirection(0.0f, 0.0f, state_data::kLight1ParamC);
  EXPECT_EQ(std::memcmp(&a->LightDirection[1], &light1, 16), 0);
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(std::memcmp(&a->ReferenceDirection[k], &a->LightDirection[k], 16), 0);
  // The second build carries the motion over to the new actor: the same
  // motion number (word A 2 x 3 in this mode) at the old actor's time.
  block.motionState.presentedMotion = 3;
  Cycle();
  Actor* next = Current();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(block.motionState.presentedMotion, 3);
  EXPECT_EQ(int32_t(next->actionId), kStandbyActionId);
  EXPECT_EQ(int32_t(next->actionSubState), 6);
  EXPECT_EQ(director_->ForceInitialMotion, 0u);
  // With ForceInitialMotion the next swap starts the initial motion again.
  director_->ForceInitialMotion = 1;
  Cycle();
  EXPECT_EQ(block.motionState.presentedMotion, 0);
  EXPECT_EQ(int32_t(Current()->actionSubState), 0);
  EXPECT_EQ(director_->ForceInitialMotion, 0u);
  CurrentPresentedActorBlock = nullptr;
}

TEST(LightRig, ARotationOfZeroGivesTheAxisAndColoursEndInOne) {
  const Vector4 axis = LightRigDirection(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(axis.x, state_data::kRigAxisLength);
  EXPECT_EQ(axis.y, 0.0f);
  EXPECT_EQ(axis.z, 0.0f);
  EXPECT_EQ(axis.w, 1.0f);
  // A half turn about z (before the scale) points the axis the other way.
  const Vector4 back = LightRigDirection(0.0f, 0.0f, 1.0f / state_data::kRigRotationScale);
  EXPECT_EQ(back.x, -state_data::kRigAxisLength);
}

TEST_F(StateDirectorTest, TheNextBuildKeepsThePlacementAndReusesTheSharedTasks) {
  Cycle();
  Actor* first = Current();
  ASSERT_NE(first, nullptr);
  TaskMoDt* modt = director_->SharedMoDt;
  TaskMoHo* moho = director_->SharedMoHo;
  const Vector4 a{1.0f, 2.0f, 3.0f, 1.0f}, b{4.0f, 5.0f, 6.0f, 1.0f};
  SetCurrentActorPlacementA(director_, &a);
  SetCurrentActorPlacementB(director_, &b);
  EXPECT_EQ(director_->SlotDescriptor[1]->placementB.x, 0.0f);
  EXPECT_EQ(director_->SlotDescriptor[1]->placementB.y, 5.0f);
  RequestDirectorBuild(director_);
  StateDirectorUpdate(director_);
  RunAsyncJob(&queue_);
  Actor* second = GetBuildSlotActor(director_);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Current(), first);  // still shown until the swap
  EXPECT_EQ(second->PlacementA.x, 1.0f);
  EXPECT_EQ(second->PlacementA.z, 3.0f);
  EXPECT_EQ(second->PlacementB.x, 0.0f);
  EXPECT_EQ(second->PlacementB.y, 5.0f);
  EXPECT_EQ(second->PlacementB.z, 0.0f);
  EXPECT_EQ(director_->SharedMoDt, modt);
  EXPECT_EQ(director_->SharedMoHo, moho);
  EXPECT_EQ(FindTaskByTag(&second->taskRoot, kTagMoHo), moho);
  EXPECT_EQ(FindTaskByTag(&first->taskRoot, kTagMoHo), nullptr);  // they left the shown actor's list
  EXPECT_EQ(moho->motionControl, GetTaskMCTL(&second->taskRoot));
  EXPECT_EQ(moho->command, GetTaskCMMD(&second->taskRoot));
  EXPECT_EQ(modt->motionControl, GetTaskMCTL(&second->taskRoot));
  StateDirectorUpdate(director_);
  StateDirectorUpdate(director_);
  EXPECT_EQ(Current(), second);
  EXPECT_EQ(first->ShowState, 0u);
  EXPECT_EQ(first->statusRecord.recordPresent, 0u);
  EXPECT_EQ(GetTaskDRTR(&first->taskRoot)->enabled.load(), 0u);
  EXPECT_EQ(GetBuildSlotActor(director_), first);  // kept, hidden, until the next request
}

TEST_F(StateDirectorTest, EveryBuildGivesBackWhatItTookOnTheActorsHeap) {
  const uint32_t heap0 = state_data::kDirectorHeapBase, heap1 = state_data::kDirectorHeapBase + 1;
  const uint32_t free0 = engine_test::HeapFreeBytes(heap0), free1 = engine_test::HeapFreeBytes(heap1);
  for (int32_t i = 0; i < 4; ++i) Cycle();
  ReleaseDirectorActors(director_);
  // The actors, their tasks and every override buffer of their draw sets
  // went back (the buffers are freed while their actor lives).
  EXPECT_EQ(engine_test::HeapFreeBytes(heap0), free0);
  EXPECT_EQ(engine_test::HeapFreeBytes(heap1), free1);
  EXPECT_EQ(director_->SharedMoDt, nullptr);
  EXPECT_EQ(director_->Slots[0].Actor, nullptr);
  EXPECT_EQ(director_->Slots[0].ResourceRecord->attachment, nullptr);
  EXPECT_EQ(director_->Slots[0].ResourceRecord->sourceId, -1);
  EXPECT_EQ(director_->Slots[0].ResourceRecord, GetRecord96Entry(gFigureResourceTable, 0));  // kept
  // Deleting the director afterwards deletes nothing twice and gives the
  // descriptors their defaults back.
  DeleteStateDirector(director_, 1);
  singleton_->StateDirector = nullptr;
  director_ = nullptr;
  EXPECT_EQ(FindParamRecord(ActorSetupTable, 0)->id, 51200u);
  EXPECT_EQ(FindParamRecord(ActorSetupTable, 1)->heapIndex, 0u);
}

// The matrix the holder's joint i must write: the bone's local matrix in
// the model of the actor's 'CMMD' task, or the model's root matrix when the
// joint has no bone.
Matrix4* JointTarget(Actor* actor, int32_t joint) {
  SkeletonModel* model = actor->skeletonModel;
  const int32_t bone = GetBoneIndex(GetTaskCMMD(&actor->taskRoot), joint);
  return bone >= 0 ? &model->localMatrices[bone] : &model->rootMatrix;
}

// The shared 'MoHo' task poses the actor it was last built into: with the
// fighters' figure (bones) every joint writes into the newest actor's
// model, not the first one's. The first actor is deleted by the third
// request; the holder's frames after that leave the actors' heaps whole, so
// the release frees every block once and gives back all it took.
TEST_F(StateDirectorTest, TheSharedHolderPosesTheNewestActorAndTheReleaseFreesEachBlockOnce) {
  const std::vector<uint8_t> figure = sample_data::SampleFighterFigure();
  LoadFighterFigure(figure.data(), uint32_t(figure.size()));
  const uint32_t heap0 = state_data::kDirectorHeapBase, heap1 = state_data::kDirectorHeapBase + 1;
  const uint32_t free0 = engine_test::HeapFreeBytes(heap0), free1 = engine_test::HeapFreeBytes(heap1);
  engine_test::DebugLogCapture log;
  Cycle();
  Actor* first = Current();
  ASSERT_NE(first, nullptr);
  ASSERT_GT(first->skeletonModel->BoneCount(), 0);
  TaskMoHo* moho = director_->SharedMoHo;
  ASSERT_NE(moho, nullptr);
  ASSERT_GT(moho->jointCount, 0);
  for (int32_t i = 0; i < moho->jointCount; ++i) EXPECT_EQ(moho->joints[i].boneMatrix, JointTarget(first, i));
  for (int32_t build = 0; build < 3; ++build) {
    SCOPED_TRACE(build);
    Cycle();
    Actor* current = Current();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(director_->SharedMoHo, moho);
    int32_t withBone = 0;
    for (int32_t i = 0; i < moho->jointCount; ++i) {
      EXPECT_EQ(moho->joints[i].boneMatrix, JointTarget(current, i)) << "joint " << i;
      if (GetBoneIndex(GetTaskCMMD(&current->taskRoot), i) >= 0) ++withBone;
    }
    EXPECT_GT(withBone, 0);
    // The shown actor's frames: the holder writes its joints' matrices.
    for (int32_t frame = 0; frame < 3; ++frame) UpdateTaskMoHo(moho);
  }
  ReleaseDirectorActors(director_);
  ReleaseFighterFigure();
  EXPECT_EQ(engine_test::HeapFreeBytes(heap0), free0);
  EXPECT_EQ(engine_test::HeapFreeBytes(heap1), free1);
  EXPECT_EQ(log.Text().find("HeapFree"), std::string::npos) << log.Text();
}

TEST_F(StateDirectorTest, ARequestWhileABuildIsOutstandingWaitsForItsSwap) {
  RequestDirectorBuild(director_);
  StateDirectorUpdate(director_);
  RequestDirectorBuild(director_);
  StateDirectorUpdate(director_);
  EXPECT_EQ(director_->BuildRequested, 1u);  // held
  RunAsyncJob(&queue_);
  EXPECT_EQ(queue_.cursor, nullptr);  // one job only
  Actor* built = GetBuildSlotActor(director_);
  ASSERT_NE(built, nullptr);
  StateDirectorUpdate(director_);  // still held: the swap has not come
  EXPECT_EQ(director_->BuildRequested, 1u);
  EXPECT_EQ(GetBuildSlotActor(director_), built);
  StateDirectorUpdate(director_);  // the swap
  EXPECT_EQ(Current(), built);
  StateDirectorUpdate(director_);  // now the held request posts its job
  EXPECT_EQ(director_->BuildRequested, 0u);
  EXPECT_NE(queue_.cursor, nullptr);
  RunAsyncJob(&queue_);
  EXPECT_NE(GetBuildSlotActor(director_), nullptr);
  EXPECT_NE(GetBuildSlotActor(director_), built);
}

TEST_F(StateDirectorTest, AWhileLoadingBuildBuildsNothingAndStillSwaps) {
  module_->Loading = 1;
  Cycle();
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(director_->CurrentSlot, 0u);
  EXPECT_EQ(director_->BuildComplete.load(), 1u);
  module_->Loading = 0;
}

TEST_F(StateDirectorTest, ALeaveWithAQueuedBuildDropsIt) {
  RequestDirectorBuild(director_);
  StateDirectorUpdate(director_);
  ReleaseDirectorActors(director_);
  RunAsyncJob(&queue_);  // the dropped job builds nothing
  EXPECT_EQ(GetBuildSlotActor(director_), nullptr);
  EXPECT_EQ(director_->SwapCountdown.load(), 0);
}

TEST_F(StateDirectorTest, ShowHideAndPlacementWithoutAnActor) {
  const Vector4 v{1.0f, 1.0f, 1.0f, 1.0f};
  SetDescriptorsPlacementA(director_, &v);  // no descriptors bound yet
  SetCurrentActorPlacementA(director_, &v);
  SetActorWordAAndNotifyDirector(director_, 1);
  EXPECT_EQ(FindParamRecord(ActorSetupTable, 0)->placementA.x, 0.0f);
  Cycle();
  Actor* a = Current();
  SetActorWordAAndNotifyDirector(director_, 5);
  EXPECT_EQ(a->ShowState, 5u);
  EXPECT_EQ(a->statusRecord.recordPresent, 1u);
  EXPECT_EQ(a->statusRecord.DrawFlagC, 1u);
  EXPECT_EQ(GetTaskDRTR(&a->taskRoot)->enabled.load(), 5u);
  a->statusRecord.DrawFlagD = 7;
  SetActorWordAAndNotifyDirector(director_, 0);
  EXPECT_EQ(a->ShowState, 0u);
  EXPECT_EQ(a->statusRecord.bodyPresent, 0u);
  EXPECT_EQ(a->statusRecord.DrawFlagD, 7u);  // not touched
  SetDescriptorsPlacementB(director_, &v);
  EXPECT_EQ(FindParamRecord(ActorSetupTable, 1)->placementB.z, 1.0f);
}

// A record with parts gets a 'SUBM' root whose entries are the record's
// parts; a record without parts gets no root. The record's parts are the
// state's used part slots: the draw set's rig makes a part entry for each,
// and the root an entry, shown, for each part.
TEST_F(StateDirectorTest, ARecordWithPartsGetsASubmRoot) {
  for (int32_t i = 0; i < 3; ++i)
    SetSlotBinding(&module_->SlotBindings, 2 + i, GetPartRecord(module_->Entries[0], 2 + i), nullptr);
  Cycle();
  ClearSlotBindingTable(&module_->SlotBindings);
  EXPECT_EQ(GetRecord96Entry(gFigureResourceTable, 0)->nodeCount, 3);
  TaskSUBM* root = GetTaskSUBM(&Current()->taskRoot);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->EntryCount(), 3u);
  const FigureResource* record = GetRecord96Entry(gFigureResourceTable, 0);
  for (uint32_t i = 0; i < root->EntryCount(); ++i) {
    EXPECT_EQ(root->begin[i].shown, 1u);
    EXPECT_EQ(root->begin[i].definitionWord, &record->nodeEntries[i]);
    EXPECT_EQ(root->begin[i].key, record->nodeEntries[i].nodeTag);
  }
}

TEST_F(StateDirectorTest, QueriesReadTheCurrentActorsParameter) {
  EXPECT_EQ(GetCurrentActorParam(director_, 1, 0), state_data::kQueryDefaultValue);
  EXPECT_EQ(BindCurrentActorParam(director_, 1, 0, "g_Level", nullptr), 0u);
  // The parameters are reached through the actor's 'SUBM' root, which a
  // record with parts gives it.
  SetSlotBinding(&module_->SlotBindings, 2, GetPartRecord(module_->Entries[0], 2), nullptr);
  Cycle();
  ClearSlotBindingTable(&module_->SlotBindings);
  Actor* a = Current();
  const std::vector<uint8_t> model =
      fixtures::WriteModelData(state_test::ModelWithMaterial(LookupMaterialId(1, 0), 0.625f));
  a->skeletonModel->materialData = model.data();
  a->skeletonModel->materialDataSize = uint32_t(model.size());
  EXPECT_EQ(GetCurrentActorParam(director_, 1, 0), 0.625f);
  EXPECT_EQ(GetCurrentActorParam(director_, 99, 99), state_data::kQueryDefaultValue);  // no material
  EXPECT_EQ(GetCurrentActorParam(director_, 2, 0), state_data::kQueryDefaultValue);    // no such parameter
  uint8_t buffer[64] = {};
  ParamBuffer holder{buffer, sizeof buffer};
  EXPECT_EQ(BindCurrentActorParam(director_, 1, 0, "g_Level", &holder), 0u);
  EXPECT_EQ(GetModelParamOverride(a->skeletonModel, 0, 0), buffer);
  EXPECT_EQ(BindCurrentActorParam(director_, 1, 0, "g_Level", nullptr), 0u);
  EXPECT_EQ(GetModelParamOverride(a->skeletonModel, 0, 0), nullptr);
  a->skeletonModel->paramOverrides.clear();
  a->skeletonModel->materialData = nullptr;
}

TEST_F(StateDirectorTest, ConstructionEmptiesTheTwelveEntrySlotTable) {
  SharedSlotTable table;
  table.count = 4;
  table.words[3] = 9;
  SlotRemapTable = &table;
  StateDirector* d = ConstructStateDirector(AllocHeapBlock(uint32_t(sizeof(StateDirector)), kAllocObject));
  EXPECT_EQ(table.count, 0u);
  EXPECT_EQ(table.words[3], -1);
  DeleteStateDirector(d, 1);
  SlotRemapTable = nullptr;
}

}  // namespace
