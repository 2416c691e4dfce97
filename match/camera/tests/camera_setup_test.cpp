// The camera base class and the set-up script: a stage-style script
// registers ids 0 and 1, switches id 1 off and makes id 0 current; the
// state setter tells the manager and switches cameras off as it should.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "match/camera/camera_object.h"
#include "match/camera/camera_setup_script.h"
#include "match/view/managed_object_host.h"

namespace {

std::vector<std::string> gSetupCalls;

class LoggingCamera : public CameraObject {
 public:
  explicit LoggingCamera(const char* name) : name(name) {}
  void SwitchOff() override { gSetupCalls.push_back(std::string(name) + " off"); }
  void Release() override { gSetupCalls.push_back(std::string(name) + " release"); }
  const char* name;
};

class CountingManager : public ManagedObjectHost {
 public:
  void ReselectViewSource() override {
    ManagedObjectHost::ReselectViewSource();
    gSetupCalls.push_back("manager");
  }
};

class CountedHook : public ManagedObject {
 public:
  ~CountedHook() override { gSetupCalls.push_back("hook deleted"); }
};

// The stage's script: ring camera id 0 kind 1, selection 0, match camera id
// 1 kind 2, a hook, id 1 off, id 0 current.
class SetupStageScript : public CameraSetupScript {
 public:
  void Fill() override {
    uint32_t record[2];
    InitManagerRecord(record);
    record[0] = 2;
    record[1] = 7;
    SetupConfigureManager(this, record);
    SetupRegisterCamera(this, 0, NewHeapObject<LoggingCamera>("ring"), 1);
    SetupSetManagerWord(this, 0);
    SetupRegisterCamera(this, 1, NewHeapObject<LoggingCamera>("match"), 2);
    SetupAddCameraHook(this, 0, NewHeapObject<CountedHook>());
    SetCameraStateById(this, 1, 0);
    SetupRunCameras(this, 0);
  }
};

class CameraSetupTest : public ::testing::Test {
 protected:
  CameraSetupTest() {
    gSetupCalls.clear();
    gCameraManager = &manager_;
  }
  ~CameraSetupTest() override {
    ManagerListHelper(&manager_, nullptr);
    gCameraManager = nullptr;
  }
  engine_test::ArenaHeaps heaps_{size_t(1) << 20};
  CountingManager manager_;
};

TEST_F(CameraSetupTest, TheStageScriptRegistersItsTwoCameras) {
  SetupStageScript script;
  ManagerListHelper(&manager_, &script);
  EXPECT_EQ(script.manager, nullptr);
  ASSERT_EQ(manager_.viewSources.count, 2u);
  CameraObject* ring = FindCameraById(&manager_, 0);
  CameraObject* match = FindCameraById(&manager_, 1);
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(ring->cameraId, 0);
  EXPECT_EQ(match->cameraId, 1);
  EXPECT_EQ(ring->cameraHandle >> 16, 1u);
  EXPECT_EQ(match->cameraHandle >> 16, 2u);
  // Each is the first of its group: sequence 0.
  EXPECT_EQ(ring->cameraHandle & 0xFFFF, 0u);
  EXPECT_EQ(match->cameraHandle & 0xFFFF, 0u);
  EXPECT_EQ(manager_.viewRecordCount, 2u);
  ASSERT_NE(manager_.viewRecords, nullptr);
  EXPECT_EQ(manager_.headingSourceKey, 0);
  EXPECT_EQ(manager_.ownedObjects.count, 1u);
  EXPECT_EQ(match->activeState, 0u);
  EXPECT_EQ(manager_.currentSource, ring);
  // The helper's and the set-up's clears reselected; switching id 1 off
  // called its switch-off, then reselected (the ring camera became
  // current); raising id 0 let the current one go, and reselected it.
  EXPECT_EQ(gSetupCalls, (std::vector<std::string>{"manager", "manager", "match off", "manager",
                                                   "ring release", "manager"}));
  gSetupCalls.clear();
  ManagerListHelper(&manager_, nullptr);
  EXPECT_EQ(gSetupCalls, (std::vector<std::string>{"hook deleted", "manager"}));
}

TEST_F(CameraSetupTest, StateStepsTellTheManagerOnChange) {
  struct Case {
    uint32_t from, to;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, 1, {}}, {1, 2, {"manager"}}, {0, 0, {}}, {2, 0, {"cam off", "manager"}}, {0, 1, {"manager"}},
  };
  for (const Case& c : cases) {
    LoggingCamera camera("cam");
    camera.activeState = c.from;
    gSetupCalls.clear();
    ManagerObjectStep(&camera, c.to);
    EXPECT_EQ(camera.activeState, c.to);
    EXPECT_EQ(gSetupCalls, c.calls) << c.from << " -> " << c.to;
  }
  ManagerObjectStep(nullptr, 1);
}

TEST_F(CameraSetupTest, UnboundScriptsAndUnknownIdsDoNothing) {
  SetupStageScript script;
  uint32_t record[2] = {3, 4};
  EXPECT_EQ(SetupConfigureManager(&script, record), 0u);
  EXPECT_EQ(SetupRunCameras(&script, 0), 0u);
  SetCameraStateById(&script, 0, 0);
  EXPECT_TRUE(gSetupCalls.empty());
  // Ids in ascending signed order: -1 before 0.
  uint32_t descriptor[2];
  InitSetupDescriptor(descriptor);
  SetupManagedObjectHost(&manager_, descriptor);
  gSetupCalls.clear();
  AddViewSource(&manager_, 5, NewHeapObject<LoggingCamera>("five"), 1);
  AddViewSource(&manager_, -1, NewHeapObject<LoggingCamera>("minus"), 1);
  AddViewSource(&manager_, 0, NewHeapObject<LoggingCamera>("zero"), 1);
  EXPECT_EQ(manager_.viewSources.elements[0].key, -1);
  EXPECT_EQ(manager_.viewSources.elements[manager_.viewSources.count - 1].key, 5);
  script.manager = &manager_;
  SetCameraStateById(&script, 3, 0);
  EXPECT_TRUE(gSetupCalls.empty());
  SetCameraStateById(&script, -1, 0);
  EXPECT_EQ(gSetupCalls.front(), "minus off");
  script.manager = nullptr;
  // Removing the current camera releases it first.
  RaiseViewSource(&manager_, 5);
  gSetupCalls.clear();
  EXPECT_EQ(RemoveViewSource(&manager_, FindCameraById(&manager_, 5)), 1u);
  // The removal reselects: the enabled camera of id 0 follows.
  EXPECT_EQ(gSetupCalls, (std::vector<std::string>{"five release", "manager"}));
  EXPECT_EQ(manager_.currentSource, FindCameraById(&manager_, 0));
  LoggingCamera stranger("x");
  EXPECT_EQ(RemoveViewSource(&manager_, &stranger), 0u);
  uint32_t kind = 6;
  EXPECT_EQ(IsSkippedOwnerKind(&kind), 0u);
  kind = 9;
  EXPECT_EQ(IsSkippedOwnerKind(&kind), 1u);
}

}  // namespace
