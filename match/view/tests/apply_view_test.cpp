// The view director's applied view: the embedded view rebuilt from the
// frame's record (lens and transform) and made the thread's view, the
// correction stage and its guard, and the render values handed on.
#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/math/matrix.h"
#include "match/view/managed_object_host.h"
#include "match/view/view_data.h"
#include "match/view/view_update.h"
#include "render/renderer.h"

namespace {

class ApplyViewTest : public ::testing::Test {
 protected:
  ApplyViewTest() {
    host_ = NewHeapObject<ManagedObjectHost>();
    uint32_t descriptor[2];
    InitSetupDescriptor(descriptor);
    SetupManagedObjectHost(host_, descriptor);
    CallFloatInitPair(&Record());
  }
  ~ApplyViewTest() override {
    if (host_ != nullptr) DeleteManagedObjectHost(host_, 1);
  }
  CameraViewRecord& Record() { return host_->viewRecords[0]; }
  // The translation of the applied view matrix.
  float ViewX() { return host_->view.view.at(3, 0); }

  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  ManagedObjectHost* host_ = nullptr;
};

TEST_F(ApplyViewTest, TheRecordBecomesTheThreadsView) {
  Record().fieldOfView = 0.5f;
  Record().viewMatrix.at(3, 0) = 3.0f;
  Record().viewMatrix.at(3, 2) = -7.0f;
  ApplyView(host_);
  EXPECT_FLOAT_EQ(host_->view.fieldOfView, 0.5f * kViewAngleScale);
  EXPECT_FLOAT_EQ(host_->view.view.at(3, 0), 3.0f);
  EXPECT_FLOAT_EQ(host_->view.view.at(3, 2), -7.0f);
  // The rebuilt view object's camera stands where the inverse puts it.
  EXPECT_FLOAT_EQ(host_->view.cameraWorld.at(3, 0), -3.0f);
  EXPECT_FLOAT_EQ(host_->view.cameraWorld.at(3, 2), 7.0f);
  EXPECT_EQ(GetThreadRenderWordA(gRenderer.load()), &host_->view);
  // The director's end takes its view off the thread.
  DeleteManagedObjectHost(host_, 1);
  host_ = nullptr;
  EXPECT_EQ(GetThreadRenderWordA(gRenderer.load()), nullptr);
}

TEST_F(ApplyViewTest, WithoutARecordForTheFrameNothingIsApplied) {
  host_->viewRecordIndex = host_->viewRecordCount;
  ApplyView(host_);
  EXPECT_EQ(GetThreadRenderWordA(gRenderer.load()), nullptr);
  ApplyView(nullptr);
}

struct CorrectionCase {
  const char* name;
  uint32_t allowed;
  uint32_t enabled;
  float a;
  float d;
  float x;      // the view's corrected position
  float angle;  // the projection angle
};

TEST_F(ApplyViewTest, TheCorrectionMovesTheViewAndItsAngleByTheRatios) {
  // v = 0.5, u = 1.5; a = 2, d = 1: r = 0.5 for the angle and the rotation,
  // r squared = 0.25 for the position (0 toward 4).
  const CorrectionCase cases[] = {
      {"allowed and asked", 1, 1, 2.0f, 1.0f, 1.0f, 1.0f},
      {"not asked", 1, 0, 2.0f, 1.0f, 0.0f, 0.5f},
      {"not allowed: the angle alone", 0, 1, 2.0f, 1.0f, 0.0f, 1.0f},
      {"a of 0 divides by nothing", 1, 1, 0.0f, 1.0f, 0.0f, 0.5f},
      {"d equal to a: no correction", 1, 1, 2.0f, 2.0f, 0.0f, 0.5f},
  };
  for (const CorrectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    CallFloatInitPair(&Record());
    Record().fieldOfView = 0.5f;
    Record().secondMatrix.at(3, 0) = 4.0f;
    Record().floats[kViewCorrectionAngle] = 1.5f;
    Record().floats[kViewCorrectionA] = c.a;
    Record().floats[kViewCorrectionD] = c.d;
    Record().words[kViewCorrectionWord] = c.enabled;
    host_->correctionAllowed = c.allowed;
    ApplyView(host_);
    EXPECT_FLOAT_EQ(ViewX(), c.x);
    EXPECT_FLOAT_EQ(host_->view.fieldOfView, c.angle);
  }
}

TEST_F(ApplyViewTest, TheRenderValuesAreHandedOnOnlyWhenTheRecordUsesThem) {
  Record().position = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
  ApplyView(host_);
  for (float v : host_->renderValueBlock) EXPECT_EQ(v, 0.0f);
  Record().words[kViewRenderValuesWord] = 1;
  ApplyView(host_);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(host_->renderValueBlock[i], float(i + 1) * kViewRenderValueScales[i]) << i;
}

}  // namespace
