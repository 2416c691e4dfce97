/*
 * Checks the set-up and release of the arena's object tables and the building of the camera host.
 * The release tests count destructor calls and compare free heap bytes, so both a missed and a
 * doubled delete show. Release ports, the actor slot manager and the arena's tables are globals; a
 * test that installs its own port or manager takes it out again before it ends. The camera test
 * runs a setup script on a fresh host and then reads back the order, groups and switch states of
 * the cameras.
 */
#include "match/arena/bout/arena_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/actors/actor_slot_manager.h"
#include "match/arena/arena_data.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/camera/camera_setup_script.h"
#include "match/camera/fixed_shot_camera.h"
#include "match/camera/match_camera.h"
#include "match/camera/match_camera_data.h"
#include "match/camera/ring_camera.h"
#include "match/view/managed_object_host.h"

namespace {

using arena_test::ArenaTest;

// Counts its own destructions. The counter is static and outlives a test, so each test that uses
// it sets it to 0 first.
class CountedObject : public ArenaOwnedObject {
 public:
  ~CountedObject() override { ++deaths; }
  static inline int deaths = 0;
};

TEST_F(ArenaTest, TheSlotGroupStartsClearAndReleasesWhatItHolds) {
  HeapInfo before{};
  // Taken before the group's arrays exist; the equal free bytes at the end then show that arrays
  // and objects all went back to heap 0.
  GetHeapInfo(0, &before);
  ObjectSlotGroup group;
  // A field that the init leaves out would still hold 0xAB bytes, so the zero and null checks
  // below cannot pass by luck.
  std::memset(&group, 0xAB, sizeof group);
  InitObjectSlotGroup(&group);
  EXPECT_EQ(group.words[0], 0u);
  EXPECT_EQ(group.wordAfterArrays, 0u);
  ASSERT_NE(group.arrayA, nullptr);
  ASSERT_NE(group.arrayB, nullptr);
  ASSERT_NE(group.arrayC, nullptr);
  for (int i = 0; i < kObjectSlotEntries; ++i) {
    EXPECT_EQ(group.arrayA[i].word, 0u);
    EXPECT_EQ(group.arrayB[i].first, 0u);
    EXPECT_EQ(group.objects[i], nullptr);
  }
  CountedObject::deaths = 0;
  DeleteGroupObjects(&group);  // all null: nothing
  EXPECT_EQ(CountedObject::deaths, 0);
  // Two filled entries with null ones between them: the release has to walk past the gaps and
  // delete each object once, which gives two deaths.
  group.objects[3] = NewHeapObject<CountedObject>();
  group.objects[15] = NewHeapObject<CountedObject>();
  ReleaseObjectSlotGroup(&group);
  EXPECT_EQ(CountedObject::deaths, 2);
  EXPECT_EQ(group.arrayA, nullptr);
  EXPECT_EQ(group.objects[15], nullptr);
  HeapInfo after{};
  GetHeapInfo(0, &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

TEST_F(ArenaTest, CounterRecordAndStageWordBlock) {
  CounterRecord record;
  // With every bit set beforehand, `second` equal to 1 shows that the init writes it, and that
  // zeroing the record would not be enough.
  std::memset(&record, 0xFF, sizeof record);
  InitCounterRecord(&record);
  EXPECT_EQ(record.first, 0u);
  EXPECT_EQ(record.second, 1u);
  for (uint32_t w : record.words) EXPECT_EQ(w, 0u);
  StageWordBlock block{{1, 2, 3, 4, 5}};
  ClearStageWordBlock(&block);
  for (uint32_t w : block.words) EXPECT_EQ(w, 0u);
}

TEST_F(ArenaTest, TheReleaseStepPostsFreesAndCanRunTwice) {
  // Static because the port lambdas below capture nothing and could not name a local vector; hence
  // also the clear before use.
  static std::vector<std::vector<uint32_t>> posted;
  posted.clear();
  gSceneReleasePorts.postStopEffects = [](const uint32_t r[5]) {
    // The leading 7 or 2 is the test's own mark for the port that was called, so `posted` also
    // shows the order: stop first, then reset.
    posted.push_back({7, r[0], r[1], r[2], r[3], r[4]});
  };
  gSceneReleasePorts.postResetEffects = [](const uint32_t r[5]) {
    posted.push_back({2, r[0], r[1], r[2], r[3], r[4]});
  };
  CountedObject::deaths = 0;
  SceneObjectTable[0] = NewHeapObject<CountedObject>();
  SceneObjectTable[40] = NewHeapObject<CountedObject>();
  CreateTaskSTFL();
  EXPECT_EQ(ReleaseSceneObjects(), 1);
  EXPECT_EQ(CountedObject::deaths, 2);
  EXPECT_EQ(GetTaskSTFL(), nullptr);
  for (ArenaOwnedObject* o : SceneObjectTable) EXPECT_EQ(o, nullptr);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0], (std::vector<uint32_t>{7, 0x10FF0000u, 0, 1, 0, 0}));
  EXPECT_EQ(posted[1][0], 2u);
  // The second run posts both effects again, 2 + 2 = 4, but finds no object to delete, so the
  // deaths stay at 2.
  EXPECT_EQ(ReleaseSceneObjects(), 1);  // everything already empty
  EXPECT_EQ(posted.size(), 4u);
  EXPECT_EQ(CountedObject::deaths, 2);
  gSceneReleasePorts = SceneReleasePorts{};
}

TEST_F(ArenaTest, TheReleaseStepHasTheSlotManagerEmptyTheActorTable) {
  ActorSlotManager manager;
  ConstructActorSlotManager(&manager);
  InitActorSlots(&manager, 2);
  manager.slotTableIndex[0] = 0;
  manager.slotTableIndex[1] = 1;
  PlaceFighters();
  // The manager is a local, so the global has to be cleared again before this test returns.
  gActorSlotManager = &manager;
  ReleaseSceneObjects();
  // The slot manager's walk: the actor table emptied, no slot has an index.
  EXPECT_EQ(GetActorTableEntry(0), nullptr);
  EXPECT_EQ(GetActorTableEntry(1), nullptr);
  EXPECT_EQ(manager.slotTableIndex[0], manager.noneIndex);
  EXPECT_EQ(manager.slotTableIndex[1], manager.noneIndex);
  gActorSlotManager = nullptr;
  DestroyActorSlots(&manager);
}

}  // namespace

namespace {

class ArenaCameraScript : public CameraSetupScript {
 public:
  void Fill() override { SetUpControllerHandlers(this); }
};

TEST_F(ArenaTest, ControllerHandlersSetUpTheCameraHolder) {
  ManagedObjectHost* manager = NewHeapObject<ManagedObjectHost>();
  ASSERT_NE(manager, nullptr);
  ArenaCameraScript script;
  RunSetupScript(&script, manager);
  // The mode words' first is the number of view records.
  EXPECT_EQ(manager->viewRecordCount, kControllerModeWords[0]);
  EXPECT_EQ(manager->active, 1u);
  ASSERT_EQ(manager->viewSources.count, 3u);
  EXPECT_EQ(manager->viewSources.elements[0].key, 0);
  EXPECT_NE(dynamic_cast<RingCamera*>(manager->viewSources.elements[0].pointer), nullptr);
  // The upper 16 bits of a camera handle are its group: 1 for the ring camera, 2 for the match
  // camera.
  EXPECT_EQ(manager->viewSources.elements[0].pointer->cameraHandle >> 16, 1u);
  EXPECT_EQ(manager->viewSources.elements[1].key, 1);
  EXPECT_NE(dynamic_cast<MatchCamera*>(manager->viewSources.elements[1].pointer), nullptr);
  EXPECT_EQ(manager->viewSources.elements[1].pointer->cameraHandle >> 16, 2u);
  // The registered match camera is the match's one instance.
  EXPECT_EQ(MatchCameraInstance, manager->viewSources.elements[1].pointer);
  // The staged intro's fixed-shot camera, above the match camera's group,
  // is the one instance too, and switched off until the intro raises it.
  CameraObject* shot = manager->viewSources.elements[2].pointer;
  EXPECT_EQ(manager->viewSources.elements[2].key, kFixedShotCameraId);
  EXPECT_EQ(shot, FixedShotCameraInstance);
  EXPECT_EQ(shot->cameraHandle >> 16, kFixedShotCameraGroup);
  EXPECT_EQ(shot->activeState, 0u);
  // The match camera is switched off, so the raised ring camera is current.
  EXPECT_EQ(manager->currentSource, manager->viewSources.elements[0].pointer);
  ASSERT_EQ(manager->ownedObjects.count, 1u);
  EXPECT_EQ(manager->ownedObjects.elements[0].key, 0);
  EXPECT_EQ(manager->headingSourceKey, 0);
  // Deleting the host takes its cameras along, and the fixed-shot camera's global instance pointer
  // must be null afterwards.
  DeleteHeapObject(manager, 1);
  EXPECT_EQ(FixedShotCameraInstance, nullptr);

  // An unbound holder takes nothing: the cameras made for it go again.
  HeapInfo before{}, after{};
  GetHeapInfo(GetThreadHeap(), &before);
  SetUpControllerHandlers(&script);
  SetUpControllerHandlers(nullptr);
  GetHeapInfo(GetThreadHeap(), &after);
  EXPECT_EQ(after.freeBytes, before.freeBytes);
}

}  // namespace
