// The view director: selection by group and sequence, raising, the lock,
// the full vector, removal, clearing; its frame (override, transition,
// finished sources, heading) and the pose transition's blend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "match/view/managed_object_host.h"
#include "match/view/pose_transition.h"
#include "match/view/view_data.h"
#include "match/view/view_update.h"

namespace {

std::vector<std::string> gViewCalls;

class TracedSource : public CameraObject {
 public:
  explicit TracedSource(std::string name) : name(std::move(name)) {}
  ~TracedSource() override { gViewCalls.push_back(name + " deleted"); }
  void Activate() override { gViewCalls.push_back(name + " on"); }
  void RunFrame() override {
    gViewCalls.push_back(name + " frame");
    frames += 1;
    if (finishAfter > 0 && frames >= finishAfter) doneWord = 1;
  }
  void Release() override { gViewCalls.push_back(name + " off"); }
  std::string name;
  int frames = 0;
  int finishAfter = 0;
};

// A transition that records the t of every blend.
class RecordingTransition : public PoseTransition {
 public:
  void BlendPose(CameraViewRecord* target, const CameraViewRecord& source, float t) override {
    ts->push_back(t);
    PoseTransition::BlendPose(target, source, t);
  }
  std::vector<float>* ts = nullptr;
};

class ViewDirectorTest : public ::testing::Test {
 protected:
  ViewDirectorTest() {
    gViewCalls.clear();
    host_ = NewHeapObject<ManagedObjectHost>();
    uint32_t descriptor[2];
    InitSetupDescriptor(descriptor);
    SetupManagedObjectHost(host_, descriptor);
  }
  ~ViewDirectorTest() override { DeleteManagedObjectHost(host_, 1); }
  TracedSource* Add(const char* name, int32_t key, uint32_t group) {
    auto* source = NewHeapObject<TracedSource>(name);
    EXPECT_EQ(AddViewSource(host_, key, source, group), 1u);
    return source;
  }
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  ManagedObjectHost* host_ = nullptr;
};

TEST_F(ViewDirectorTest, ConstructionRegistersTheDirectorWithItsValues) {
  EXPECT_EQ(gCameraManager, host_);
  EXPECT_NE(host_->lateHandler, nullptr);
  EXPECT_EQ(host_->correctionAllowed, 1u);
  EXPECT_EQ(host_->headingSourceKey, -1);
  EXPECT_EQ(host_->viewValue, kInitialViewValue);
  EXPECT_EQ(host_->viewSources.capacity, kViewSourceCapacity);
  EXPECT_EQ(host_->ownedBlocks.capacity, kOwnedBlockCapacity);
  EXPECT_EQ(host_->active, 1u);
  ManagedObjectHost* other = NewHeapObject<ManagedObjectHost>();
  EXPECT_EQ(gCameraManager, other);
  DeleteManagedObjectHost(other, 1);
  EXPECT_EQ(gCameraManager, nullptr);
  gCameraManager = host_;
}

TEST(ViewDirectorCreation, CreatesOneDirectorAndDestroysIt) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  ASSERT_EQ(gCameraManager, nullptr);
  ManagedObjectHost* host = CreateManagedObjectHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(gCameraManager, host);
  EXPECT_NE(host->lateHandler, nullptr);
  // A second creation keeps the one director.
  EXPECT_EQ(CreateManagedObjectHost(), host);
  DestroyManagedObjectHostSingleton();
  EXPECT_EQ(gCameraManager, nullptr);
  // Nothing to destroy: nothing happens.
  DestroyManagedObjectHostSingleton();
  EXPECT_EQ(gCameraManager, nullptr);
}

TEST_F(ViewDirectorTest, TheHigherGroupWinsEvenWhenAddedFirst) {
  TracedSource* three = Add("three", 5, 3);
  Add("twoA", 1, 2);
  Add("twoB", 2, 2);
  host_->ReselectViewSource();
  EXPECT_EQ(host_->currentSource, three);
  EXPECT_EQ(three->cameraHandle, (3u << 16) | 0u);
}

TEST_F(ViewDirectorTest, TheLaterOfAGroupWinsUntilTheEarlierIsRaised) {
  TracedSource* first = Add("first", 0, 2);
  TracedSource* second = Add("second", 1, 2);
  EXPECT_EQ(first->cameraHandle & 0xFFFF, 0u);
  EXPECT_EQ(second->cameraHandle & 0xFFFF, 1u);
  host_->ReselectViewSource();
  EXPECT_EQ(host_->currentSource, second);
  gViewCalls.clear();
  RaiseViewSource(host_, 0);
  EXPECT_EQ(host_->currentSource, first);
  EXPECT_EQ(first->cameraHandle & 0xFFFF, 2u);
  EXPECT_EQ(second->cameraHandle & 0xFFFF, 1u);
  // The old one let go, the new one activated twice.
  EXPECT_EQ(gViewCalls, (std::vector<std::string>{"second off", "first on", "first on"}));
  RaiseViewSource(host_, 99);  // unknown: nothing
  EXPECT_EQ(host_->currentSource, first);
}

TEST_F(ViewDirectorTest, RaisingRenumbersTheGroupKeepingTheOthersOrder) {
  TracedSource* a = Add("a", 0, 1);
  TracedSource* b = Add("b", 1, 1);
  TracedSource* c = Add("c", 2, 1);
  TracedSource* other = Add("other", 3, 4);
  other->activeState = 0;
  RaiseViewSource(host_, 1);
  EXPECT_EQ(a->cameraHandle & 0xFFFF, 0u);
  EXPECT_EQ(c->cameraHandle & 0xFFFF, 2u);
  EXPECT_EQ(b->cameraHandle & 0xFFFF, 3u);
  EXPECT_EQ(b->cameraHandle >> 16, 1u);
  EXPECT_EQ(host_->currentSource, b);
  EXPECT_EQ(other->cameraHandle, 4u << 16);
}

TEST_F(ViewDirectorTest, ADisabledSourceIsNeverSelected) {
  TracedSource* low = Add("low", 0, 1);
  TracedSource* high = Add("high", 1, 9);
  high->activeState = 0;
  host_->ReselectViewSource();
  EXPECT_EQ(host_->currentSource, low);
}

TEST_F(ViewDirectorTest, TheLockHoldsTheSelection) {
  TracedSource* first = Add("first", 0, 1);
  host_->ReselectViewSource();
  ASSERT_EQ(host_->currentSource, first);
  host_->selectionLocked = 1;
  Add("better", 1, 5);
  host_->ReselectViewSource();
  EXPECT_EQ(host_->currentSource, first);
  // Raising clears the current source and nothing is picked while locked.
  RaiseViewSource(host_, 1);
  EXPECT_EQ(host_->currentSource, nullptr);
  host_->selectionLocked = 0;
  host_->ReselectViewSource();
  EXPECT_EQ(host_->currentSource, FindCameraById(host_, 1));
  // Removing the current source under the lock leaves none.
  host_->selectionLocked = 1;
  EXPECT_EQ(RemoveViewSource(host_, FindCameraById(host_, 1)), 1u);
  EXPECT_EQ(host_->currentSource, nullptr);
  host_->selectionLocked = 0;
}

TEST_F(ViewDirectorTest, TheSeventeenthSourceIsRefused) {
  for (int32_t k = 0; k < int32_t(kViewSourceCapacity); ++k) Add("s", 16 - k, 1);
  // Kept in ascending key order.
  for (uint32_t i = 1; i < host_->viewSources.count; ++i)
    EXPECT_LT(host_->viewSources.elements[i - 1].key, host_->viewSources.elements[i].key);
  auto* extra = NewHeapObject<TracedSource>("extra");
  EXPECT_EQ(AddViewSource(host_, 100, extra, 1), 0u);
  EXPECT_EQ(host_->viewSources.count, kViewSourceCapacity);
  DeleteCameraObject(extra, 1);
  int block = 0;
  for (uint32_t i = 0; i < kOwnedBlockCapacity; ++i) {
    void* b = AllocHeapBlock(8, kAllocObject);
    EXPECT_EQ(AddOwnedBlock(host_, int32_t(i), b), 1u);
  }
  EXPECT_EQ(AddOwnedBlock(host_, 9, &block), 0u);
}

TEST_F(ViewDirectorTest, RemovingAndClearingDeleteWhatTheDirectorHolds) {
  TracedSource* a = Add("a", 0, 1);
  Add("b", 1, 1);
  host_->ReselectViewSource();
  ASSERT_EQ(host_->currentSource, FindCameraById(host_, 1));
  TracedSource stranger("x");
  EXPECT_EQ(RemoveViewSource(host_, &stranger), 0u);
  gViewCalls.clear();
  EXPECT_EQ(RemoveViewSource(host_, FindCameraById(host_, 1)), 1u);
  EXPECT_EQ(gViewCalls, (std::vector<std::string>{"b off", "b deleted", "a on", "a on"}));
  EXPECT_EQ(host_->currentSource, a);
  host_->overrideSource = NewHeapObject<TracedSource>("override");
  gViewCalls.clear();
  ClearManagedObjectHost(host_);
  EXPECT_EQ(gViewCalls, (std::vector<std::string>{"a deleted", "override deleted"}));
  EXPECT_EQ(host_->viewSources.count, 0u);
  EXPECT_EQ(host_->currentSource, nullptr);
  EXPECT_EQ(host_->overrideSource, nullptr);
  EXPECT_EQ(host_->viewRecords, nullptr);
  EXPECT_EQ(host_->active, 0u);
}

// A match's end leaves the director holding nothing of the match: its
// sources and blocks deleted, its vectors' storage freed, and a later
// set-up gives it fresh ones.
TEST_F(ViewDirectorTest, TheScenesReleaseFreesEverythingTheMatchGaveTheDirector) {
  Add("a", 0, 1);
  host_->ReselectViewSource();
  ASSERT_EQ(AddOwnedBlock(host_, 3, AllocHeapBlock(64, kAllocObject)), 1u);
  gViewCalls.clear();
  ReleaseManagedObjectHost(host_);
  EXPECT_EQ(gViewCalls, (std::vector<std::string>{"a deleted"}));
  EXPECT_EQ(host_->currentSource, nullptr);
  EXPECT_EQ(host_->viewRecords, nullptr);
  EXPECT_EQ(host_->active, 0u);
  for (const uint32_t capacity :
       {host_->ownedObjects.capacity, host_->viewSources.capacity, host_->ownedBlocks.capacity})
    EXPECT_EQ(capacity, 0u);
  EXPECT_EQ(host_->viewSources.elements, nullptr);
  EXPECT_EQ(host_->ownedBlocks.elements, nullptr);
  // Without storage a source is refused until the next set-up.
  TracedSource refused("r");
  EXPECT_EQ(AddViewSource(host_, 0, &refused, 1), 0u);
  ReleaseManagedObjectHost(nullptr);
  ReleaseManagedObjectHost(host_);  // twice: nothing left to free
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(host_, descriptor);
  EXPECT_EQ(host_->active, 1u);
  Add("b", 0, 1);
}

TEST_F(ViewDirectorTest, TheFrameWritesTheCurrentSourcesView) {
  TracedSource* a = Add("a", 0, 1);
  MatrixIdentity(&a->viewBlock.viewMatrix);
  a->viewBlock.viewMatrix.at(3, 0) = 7.0f;
  a->viewBlock.fieldOfView = 0.5f;
  host_->ReselectViewSource();
  host_->Run();
  EXPECT_EQ(host_->viewMatrix.at(3, 0), 7.0f);
  EXPECT_EQ(host_->viewValue, 0.5f);
  EXPECT_EQ(a->frames, 1);
}

TEST_F(ViewDirectorTest, AFinishedOverrideDoesNotWriteTheRecord) {
  TracedSource* a = Add("a", 0, 1);
  a->viewBlock.fieldOfView = 0.5f;
  host_->ReselectViewSource();
  auto* over = NewHeapObject<TracedSource>("override");
  over->viewBlock.fieldOfView = 0.25f;
  host_->overrideSource = over;
  host_->Run();
  EXPECT_EQ(host_->overrideActive, 1u);
  EXPECT_EQ(host_->viewValue, 0.25f);
  over->doneWord = 1;
  over->viewBlock.fieldOfView = 0.75f;
  host_->Run();
  // The finished override wrote nothing; the current source copies again
  // from the next frame on, once the override is seen inactive.
  EXPECT_EQ(host_->overrideActive, 0u);
  EXPECT_EQ(host_->viewValue, 0.25f);
  host_->Run();
  EXPECT_EQ(host_->viewValue, 0.5f);
}

TEST_F(ViewDirectorTest, AFinishedSourceIsSwitchedOffAtTheEndOfItsFrame) {
  TracedSource* low = Add("low", 0, 1);
  TracedSource* high = Add("high", 1, 2);
  high->finishAfter = 1;
  host_->ReselectViewSource();
  ASSERT_EQ(host_->currentSource, high);
  host_->Run();
  EXPECT_EQ(high->activeState, 0u);
  EXPECT_EQ(host_->currentSource, low);
  host_->Run();
  EXPECT_EQ(high->frames, 1);  // not run once off
  EXPECT_EQ(low->frames, 2);
}

TEST_F(ViewDirectorTest, ATenFrameTransitionBlendsAtTenthsAndEnds) {
  Add("a", 0, 1);
  host_->ReselectViewSource();
  std::vector<float> ts;
  auto* transition = NewHeapObject<RecordingTransition>();
  transition->ts = &ts;
  host_->transition = transition;
  host_->transitionFrames = 10;
  for (int frame = 0; frame < 10; ++frame) host_->Run();
  ASSERT_EQ(ts.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ts[size_t(i)], float(i) / 10.0f) << i;
  EXPECT_EQ(host_->transition, nullptr);
  EXPECT_EQ(host_->transitionFrames, 0);
  EXPECT_EQ(host_->transitionElapsed, 0);
}

TEST_F(ViewDirectorTest, WithoutRecordsTheViewStaysAndTheHeadingComesFromAKeyedSource) {
  TracedSource* a = Add("a", 4, 1);
  // Facing along +x: the forward row's x and z give atan2(1, 0).
  Matrix4 turn{};
  MatrixRotationAxis(&turn, Vector3{0.0f, 1.0f, 0.0f}, 1.57079633f);
  a->viewBlock.viewMatrix = turn;
  host_->ReselectViewSource();
  host_->viewRecordCount = 0;  // no record for the frame
  const Matrix4 before = host_->viewMatrix;
  host_->Run();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(host_->viewMatrix.m[i], before.m[i]) << i;
  EXPECT_EQ(host_->viewHeading, 0.0f);  // atan2(0, 1)
  host_->headingSourceKey = 4;
  host_->Run();
  EXPECT_EQ(host_->viewHeading, std::atan2(turn.at(0, 2), turn.at(2, 2)));
  host_->headingLocked = 1;
  host_->headingSourceKey = -1;
  host_->Run();
  EXPECT_EQ(host_->viewHeading, std::atan2(turn.at(0, 2), turn.at(2, 2)));
}

TEST_F(ViewDirectorTest, TheLateHandlerRunsTheFrameOnlyWhenAsked) {
  TracedSource* a = Add("a", 0, 1);
  host_->ReselectViewSource();
  host_->lateHandler->Run();
  EXPECT_EQ(a->frames, 0);
  host_->lateUpdateRequest = 1;
  host_->lateHandler->Run();
  EXPECT_EQ(a->frames, 1);
  EXPECT_EQ(host_->lateUpdateRequest, 0u);
}

// A source switched on over the current one takes the view over through a
// pose transition: the first frame still shows the old view, the new view
// is reached when the transition has run its frames. Switching a source off
// hands the view back the same way.
TEST_F(ViewDirectorTest, ASwitchOfTheSelectedSourceEasesTheViewOver) {
  TracedSource* low = Add("low", 0, 1);
  TracedSource* high = Add("high", 1, 2);
  MatrixIdentity(&low->viewBlock.viewMatrix);
  low->viewBlock.viewMatrix.at(3, 0) = 2.0f;
  low->viewBlock.fieldOfView = 0.4f;
  MatrixIdentity(&high->viewBlock.viewMatrix);
  high->viewBlock.viewMatrix.at(3, 0) = 10.0f;
  high->viewBlock.fieldOfView = 0.8f;
  high->activeState = 0;
  host_->ReselectViewSource();
  ASSERT_EQ(host_->currentSource, low);
  EXPECT_EQ(host_->transition, nullptr);  // the first selection has no view to ease from
  host_->Run();
  EXPECT_EQ(host_->viewMatrix.at(3, 0), 2.0f);

  ManagerObjectStep(high, 1);
  ASSERT_EQ(host_->currentSource, high);
  ASSERT_NE(host_->transition, nullptr);
  EXPECT_EQ(host_->transitionFrames, kViewSourceBlendFrames);
  EXPECT_EQ(host_->transitionElapsed, 0);
  host_->Run();
  EXPECT_NEAR(host_->viewMatrix.at(3, 0), 2.0f, 1e-5f);
  EXPECT_NEAR(host_->viewValue, 0.4f, 1e-6f);
  float last = host_->viewMatrix.at(3, 0);
  for (int32_t frame = 1; frame < kViewSourceBlendFrames; ++frame) {
    host_->Run();
    EXPECT_GT(host_->viewMatrix.at(3, 0), last) << frame;
    EXPECT_LT(host_->viewMatrix.at(3, 0), 10.0f) << frame;
    last = host_->viewMatrix.at(3, 0);
  }
  EXPECT_EQ(host_->transition, nullptr);
  host_->Run();
  EXPECT_NEAR(host_->viewMatrix.at(3, 0), 10.0f, 1e-5f);
  EXPECT_NEAR(host_->viewValue, 0.8f, 1e-6f);

  ManagerObjectStep(high, 0);
  ASSERT_EQ(host_->currentSource, low);
  PoseTransition* back = host_->transition;
  ASSERT_NE(back, nullptr);
  host_->Run();
  EXPECT_NEAR(host_->viewMatrix.at(3, 0), 10.0f, 1e-5f);

  // A change while the view still eases keeps the running transition: it
  // goes on from the pose it captured toward the source now selected.
  ManagerObjectStep(high, 1);
  ASSERT_EQ(host_->currentSource, high);
  EXPECT_EQ(host_->transition, back);
  EXPECT_EQ(host_->transitionElapsed, 1);
  host_->Run();
  EXPECT_NEAR(host_->viewMatrix.at(3, 0), 10.0f, 1e-3f);
  EXPECT_EQ(host_->transitionElapsed, 2);
}

// A raise lets the old source go before the pick, so it cuts; a source
// that finishes is switched off while it still holds the view, so the view
// eases back to the one below it. A director without view records has no
// view to ease from.
TEST_F(ViewDirectorTest, ARaiseCutsAFinishedSourceEasesAndNoRecordsCut) {
  TracedSource* a = Add("a", 0, 1);
  TracedSource* b = Add("b", 1, 1);
  host_->ReselectViewSource();
  ASSERT_EQ(host_->currentSource, b);
  host_->Run();
  RaiseViewSource(host_, 0);
  EXPECT_EQ(host_->currentSource, a);
  EXPECT_EQ(host_->transition, nullptr);
  a->finishAfter = a->frames + 1;
  host_->Run();
  EXPECT_EQ(host_->currentSource, b);
  EXPECT_NE(host_->transition, nullptr);

  uint32_t descriptor[2] = {0, 1};
  SetupManagedObjectHost(host_, descriptor);
  EXPECT_EQ(host_->transition, nullptr);
  Add("c", 0, 1);
  TracedSource* d = Add("d", 1, 2);
  d->activeState = 0;
  host_->ReselectViewSource();
  ManagerObjectStep(d, 1);
  EXPECT_EQ(host_->currentSource, d);
  EXPECT_EQ(host_->transition, nullptr);
}

TEST(PoseTransitionTest, TheEasedEndsGiveTheCapturedAndTheSourcePose) {
  engine_test::ArenaHeaps heaps{size_t(1) << 16};
  EXPECT_NEAR(PoseEase(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(PoseEase(1.0f), 1.0f, 1e-6f);
  PoseTransition* transition = CreatePoseTransition();
  ASSERT_NE(transition, nullptr);
  CameraViewRecord from{};
  CallFloatInitPair(&from);
  MatrixRotationAxis(&from.viewMatrix, Vector3{0.0f, 1.0f, 0.0f}, 0.5f);
  from.viewMatrix.at(3, 0) = 2.0f;
  from.fieldOfView = 0.3f;
  CameraViewRecord to{};
  CallFloatInitPair(&to);
  to.viewMatrix.at(3, 2) = 4.0f;
  to.fieldOfView = 0.9f;
  // Never captured: blends from identity, origin and angle 0.
  CameraViewRecord target = to;
  transition->BlendPose(&target, to, 0.0f);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(target.viewMatrix.m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-6f) << i;
  EXPECT_NEAR(target.viewMatrix.at(3, 2), 0.0f, 1e-6f);
  EXPECT_NEAR(target.fieldOfView, 0.0f, 1e-6f);
  transition->CapturePose(from);
  transition->BlendPose(&target, to, 0.0f);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(target.viewMatrix.m[i], from.viewMatrix.m[i], 1e-5f) << i;
  EXPECT_NEAR(target.viewMatrix.at(3, 0), 2.0f, 1e-6f);
  EXPECT_NEAR(target.fieldOfView, 0.3f, 1e-6f);
  transition->BlendPose(&target, to, 1.0f);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(target.viewMatrix.m[i], to.viewMatrix.m[i], 1e-5f) << i;
  EXPECT_NEAR(target.viewMatrix.at(3, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(target.viewMatrix.at(3, 2), 4.0f, 1e-6f);
  EXPECT_NEAR(target.fieldOfView, 0.9f, 1e-6f);
  DeletePoseTransition(transition, 1);
}

}  // namespace
