// The session watch's steps to an outcome, and the scene services holder's
// construction, refresh and 'STFL' task.
#include "match/arena/bout/scene_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/debug_log_capture.h"
#include "engine/core/thread_heap.h"
#include "match/arena/bout/session_outcome_watcher.h"
#include "match/arena/bout/task_stfl.h"
#include "match/arena/stage/stage_builder.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/flow_statics.h"
#include "match/scene_load_director.h"
#include "online/frontend/tests/lobby_table_stub.h"
#include "online/frontend/tests/match_link_stub.h"
#include "online/online_session.h"
#include "online/per_user_online_table.h"

namespace {

// A session watch whose ready test the test answers and whose reports it
// records.
class RecordingWatch : public SceneHandlerPair {
 public:
  int32_t ReadyToReport() override { return ready; }
  void ReportOutcome(uint32_t result, uint32_t value) override { reports.push_back({result, value}); }
  void FinishWatch() override { ++finishes; }
  int32_t ready = 1;
  std::vector<std::pair<uint32_t, uint32_t>> reports;
  int finishes = 0;
};

class SessionWatchTest : public arena_test::ArenaTest {
 protected:
  SessionWatchTest() {
    gOnlineSessionObject = &session_;
    SetOnlineMatchLink(&link_);
    OutcomeManagerObject = &manager_;
    // Both users present online: user 0 answers 100, user 1 200.
    for (uint32_t u = 0; u < 2; ++u) {
      table_.Join(u, "", u);
      table_.SetState(u, 5);
      table_.SetPresent(u, 100 * (u + 1));
    }
    SetGlobalContextEntry(&table_.lobby);
  }
  ~SessionWatchTest() override {
    gOnlineSessionObject = nullptr;
    SetOnlineMatchLink(nullptr);
    OutcomeManagerObject = nullptr;
    SetGlobalContextEntry(nullptr);
    DestroySessionWatch();
  }
  // The session's status from the library and the participants: 0 both
  // present, 1 no online user, 2 the layer's error, 3 the opponent left.
  void SetStatus(uint32_t status) {
    session_.participantCount = 2;
    session_.localRecord = 0;
    for (uint32_t i = 0; i < 2; ++i) {
      session_.participants[i].image.recordIndex = int32_t(i);
      session_.participants[i].departureOrder = 0;
    }
    session_.departedCount = 0;
    link_.userStateA = status == 1 || status == 2 ? 0 : 1;
    link_.layerError = status == 2 ? 1 : 0;
    if (status == 3) {
      session_.participants[1].departureOrder = 1;
      session_.departedCount = 1;
    }
    ASSERT_EQ(SessionStatus(&session_), status);
  }
  OnlineMatchSession session_;
  StubMatchLink link_;
  online_test::InstalledLobby table_;
  int manager_ = 0;
};

TEST_F(SessionWatchTest, TheWatchReportsEachStatusOnce) {
  struct Case {
    uint32_t status, secondFlag, player;
    uint32_t result, value;
  } cases[] = {{1, 0, 1, 0, 200}, {1, 1, 0, 5, 100}, {2, 0, 1, 2, 200}, {3, 0, 0, 0, 200}, {3, 0, 1, 0, 100}};
  for (const Case& c : cases) {
    RecordingWatch w;
    SetStatus(0);
    SessionOutcomeStep(&w);
    EXPECT_EQ(w.state, SceneHandlerPair::kWatchIdle);  // waits for a status
    SetStatus(c.status);
    session_.secondFlagWord = c.secondFlag;
    session_.playerWord = c.player;
    w.ready = 0;
    SessionOutcomeStep(&w);
    EXPECT_EQ(w.state, SceneHandlerPair::kWatchWaiting);  // waits for the derived class
    w.ready = 1;
    SessionOutcomeStep(&w);
    ASSERT_EQ(w.reports.size(), 1u) << c.status;
    EXPECT_EQ(w.reports[0].first, c.result) << c.status;
    EXPECT_EQ(w.reports[0].second, c.value) << c.status;
    EXPECT_EQ(w.finishes, 1);
    EXPECT_EQ(w.state, SceneHandlerPair::kWatchReported);
    SessionOutcomeStep(&w);
    EXPECT_EQ(w.reports.size(), 1u);  // reported: nothing more
  }
  // After a result 0, a later status 2 reports result 2 once, without a
  // second finish.
  RecordingWatch w;
  SetStatus(1);
  session_.secondFlagWord = 0;
  SessionOutcomeStep(&w);
  SetStatus(2);
  SessionOutcomeStep(&w);
  SessionOutcomeStep(&w);
  ASSERT_EQ(w.reports.size(), 2u);
  EXPECT_EQ(w.reports[1].first, 2u);
  EXPECT_EQ(w.finishes, 1);
}

TEST_F(SessionWatchTest, WithoutTheSessionOrTheManagerNothingMoves) {
  RecordingWatch w;
  SetStatus(1);
  OutcomeManagerObject = nullptr;
  SessionOutcomeStep(&w);
  EXPECT_EQ(w.state, SceneHandlerPair::kWatchIdle);
  OutcomeManagerObject = &manager_;
  gOnlineSessionObject = nullptr;
  SessionOutcomeStep(&w);
  EXPECT_EQ(w.state, SceneHandlerPair::kWatchIdle);
  EXPECT_TRUE(w.reports.empty());
  // The global: made, made again (the first deleted), destroyed.
  CreateSessionWatch();
  ASSERT_NE(SessionWatchGlobal, nullptr);
  EXPECT_EQ(SessionWatchGlobal->pairMode, 6);
  EXPECT_EQ(SessionWatchGlobal->minusOneWord, -1);
  CreateSessionWatch();
  DestroySessionWatch();
  EXPECT_EQ(SessionWatchGlobal, nullptr);
}

class SceneServicesTest : public arena_test::ArenaTest {
 protected:
  SceneServicesTest() {
    gSceneFileLookup = [](const char* name) -> int32_t {
      char stage[64];
      FormatStageFileName(stage, sizeof stage, 42);
      return std::string(name) == stage ? 1 : 0;
    };
  }
  ~SceneServicesTest() override {
    DestroySceneServices();
    DestroyTaskSTFL();
    gSceneFileLookup = nullptr;
    GameModeWord = 0;
  }
  void SceneId(int32_t id) { GetGameStatics()->SetS32(GameStaticsLayout::kSceneId, id); }
};

TEST_F(SceneServicesTest, RefreshesReleaseTheSubObjectsOnlyUntilOneCompletes) {
  CreateSceneServices();
  ASSERT_NE(SceneServicesInstance, nullptr);
  EXPECT_EQ(SceneServicesInstance->lastSceneId, -1);
  ASSERT_NE(SceneServiceBInstance, nullptr);
  ASSERT_NE(SceneServiceAInstance, nullptr);
  ASSERT_NE(SceneServiceCInstance, nullptr);
  SceneId(42);
  SceneServicesRefresh(SceneServicesInstance);
  TaskSTFL* first = GetTaskSTFL();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SceneServiceBInstance->released[0], 1u);
  EXPECT_EQ(SceneServiceBInstance->created, 1u);
  EXPECT_EQ(SceneServicesInstance->lastSceneId, 42);
  SceneServicesRefresh(SceneServicesInstance);  // the same id: no second release
  EXPECT_EQ(SceneServiceBInstance->released[1], 1u);
  EXPECT_EQ(SceneServiceBInstance->created, 2u);
  EXPECT_NE(GetTaskSTFL(), nullptr);  // the earlier task was deleted first
  DestroySceneStfl();
  EXPECT_EQ(GetTaskSTFL(), nullptr);
  DestroySceneStfl();  // none: nothing changes
}

TEST_F(SceneServicesTest, ModesTwoAndSixKeepTheIdUnsetAndOtherScenesStopEarly) {
  CreateSceneServices();
  GameModeWord = 6;
  SceneId(42);
  SceneServicesRefresh(SceneServicesInstance);
  SceneServicesRefresh(SceneServicesInstance);
  EXPECT_EQ(SceneServicesInstance->lastSceneId, -1);
  EXPECT_EQ(SceneServiceBInstance->released[0], 2u);  // every refresh repeats the release
  EXPECT_EQ(SceneServiceBInstance->created, 0u);
  GameModeWord = 1;
  for (int32_t id : {7, -1, 10000}) {
    SceneId(id);
    SceneServicesRefresh(SceneServicesInstance);
    EXPECT_NE(GetTaskSTFL(), nullptr);  // the task is made before the data is looked for
  }
  EXPECT_EQ(SceneServiceBInstance->created, 0u);
  DestroySceneServices();
  EXPECT_EQ(SceneServicesInstance, nullptr);
  EXPECT_EQ(SceneServiceBInstance, nullptr);
}

// The refresh asks the scene load director for the stage the statics name
// (the director queues its load); a stage without its file is named in the
// log and the director is asked for nothing, so the stage loaded stays.
TEST_F(SceneServicesTest, TheRefreshAsksTheDirectorForTheStageOfTheStatics) {
  CreateSceneServices();
  CreateSceneLoadDirector();
  ASSERT_NE(gSceneLoadDirector, nullptr);
  GameModeWord = 1;
  SceneId(42);
  SceneServicesRefresh(SceneServicesInstance);
  EXPECT_EQ(gSceneLoadDirector->request[0], 42);
  EXPECT_EQ(IsStagePending(), 1);
  ASSERT_EQ(gSceneLoadDirector->commandCount, 1);
  EXPECT_EQ(gSceneLoadDirector->commandQueue[0], kCommandLoadStage);
  engine_test::DebugLogCapture lines;
  SceneId(7);
  SceneServicesRefresh(SceneServicesInstance);
  EXPECT_EQ(gSceneLoadDirector->request[0], 42);
  EXPECT_EQ(gSceneLoadDirector->commandCount, 1);
  char name[64];
  FormatStageFileName(name, sizeof name, 7);
  EXPECT_NE(lines.Text().find("scene services: stage 7 has no file \"" + std::string(name) + "\""),
            std::string::npos)
      << lines.Text();
  DestroySceneLoadDirector();
}

// B makes the scene sub-object set once, on heap 0 whatever the caller's
// heap, and it is ready; a refresh that creates B's sub-objects makes it
// too; it goes with B.
TEST_F(SceneServicesTest, TheSubObjectSetIsMadeFromServiceBAndGoesWithIt) {
  CreateSubObjects4c(nullptr, 1);
  EXPECT_EQ(gSceneSubObjectSet, nullptr);
  EXPECT_EQ(SceneSubObjectsReady(), 0u);
  CreateSceneServices();
  ASSERT_NE(SceneServiceBInstance, nullptr);
  {
    ScopedThreadHeap other(LastHeapIndex());
    CreateSubObjects4c(SceneServiceBInstance, 1);
    EXPECT_EQ(GetThreadHeap(), LastHeapIndex());
  }
  SceneSubObjectSet* set = gSceneSubObjectSet;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(set), 0u);
  EXPECT_EQ(SceneSubObjectsReady(), 1u);
  EXPECT_EQ(set->mode, 1);
  EXPECT_EQ(SceneServiceBInstance->created, 1u);
  SceneId(42);
  SceneServicesRefresh(SceneServicesInstance);
  EXPECT_EQ(gSceneSubObjectSet, set);  // kept
  EXPECT_EQ(set->mode, 0);
  EXPECT_EQ(SceneServiceBInstance->created, 2u);
  DestroySceneServices();
  EXPECT_EQ(gSceneSubObjectSet, nullptr);
  EXPECT_EQ(SceneSubObjectsReady(), 0u);
}

}  // namespace
