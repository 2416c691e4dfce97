/*
 * Drives the match's event counters and their scoring through RecordActorEvent and checks three
 * results: the count per code and fighter, the category totals, and the notices queued on the
 * fighter's gauge panel. The fixture builds a real flow with two panels and fresh statistics, so
 * an event travels from the counter through the scoring table and the flow port to a panel's
 * queue. The tests share global state (gMatchEventStats, InGameFlowHolder, gGameRoot, matchWord),
 * so a test that changes it has to leave it fit for the teardown and the next test.
 */
#include "match/arena/bout/event_statistics.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/containers/ring_queue.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/steps/in_game_flow_port.h"
#include "screens/ingame/fighter_gauge_panel.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/display_node.h"

namespace {

using arena_test::ArenaTest;
using arena_test::EventScoringImage;

// The in-game flow with the two fighters' gauge panels, to which the
// scored events go as notices.
class EventStatisticsTest : public ArenaTest {
 protected:
  EventStatisticsTest() {
    // The steps reach the real flow through its port, as in the game.
    SetInGameFlowPort(InGameFlowProvider());
    PlaceFighters();
    RestartMatchEventStats();
    flow_ = CreateInGameFlowTask();
    for (FighterGaugePanel*& panel : flow_->fighterPanels)
      panel = NewHeapObject<FighterGaugePanel>(GetGameStatics());
  }
  // Each panel pointer is nulled once its panel is deleted, so the flow's own deletion finds no
  // stale panels. A test may already have removed a panel, in which case this loop passes a null
  // pointer on.
  ~EventStatisticsTest() override {
    for (FighterGaugePanel*& panel : flow_->fighterPanels) {
      DeleteDisplayNode(panel, 1);
      panel = nullptr;
    }
    DeleteInGameFlowTask(flow_, 1);
    InGameFlowHolder = nullptr;
    SetInGameFlowPort(nullptr);
  }
  // The notices queued on panel `side`, oldest first, as (key, amount).
  std::vector<std::pair<uint32_t, int32_t>> Notices(int side) {
    // Reads the queue in place without popping, so a test can look at the same notices more than
    // once.
    RingQueue* queue = &flow_->fighterPanels[side]->notices.queue;
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (uint32_t k = 0; k < queue->count; ++k) {
      const auto* notice = static_cast<const GaugeNotice*>(RingQueueAt(queue, k));
      out.emplace_back(notice->key, notice->amount);
    }
    return out;
  }
  using Queued = std::vector<std::pair<uint32_t, int32_t>>;
  InGameFlowTask* flow_ = nullptr;
};

TEST_F(EventStatisticsTest, NothingIsCountedWithoutStatisticsOrActor) {
  DestroyMatchEventStats();
  EXPECT_EQ(gMatchEventStats, nullptr);
  // With no statistics object, recording and reading both give 0, the same answer a null actor
  // gets below.
  EXPECT_EQ(RecordActorEvent(3, &a_), 0);
  EXPECT_EQ(GetActorEventCount(3, &a_), 0);
  RestartMatchEventStats();
  EXPECT_EQ(RecordActorEvent(3, nullptr), 0);
  EXPECT_EQ(RecordActorEvent(3, &a_), 1);
  EXPECT_EQ(RecordActorEvent(3, &a_), 1);  // the contact code's name
  EXPECT_EQ(GetActorEventCount(3, &a_), 2);
  EXPECT_EQ(GetActorEventCount(3, &b_), 0);
}

TEST_F(EventStatisticsTest, RestartLeavesOneFreshRecordingObjectOnTheLastHeap) {
  uint32_t heapBefore = GetThreadHeap();
  RecordActorEvent(5, &a_);
  RestartMatchEventStats();
  RestartMatchEventStats();
  ASSERT_NE(gMatchEventStats, nullptr);
  EXPECT_EQ(gMatchEventStats->recording, 1u);
  EXPECT_EQ(GetActorEventCount(5, &a_), 0);
  EXPECT_EQ(GetThreadHeap(), heapBefore);
  EXPECT_EQ(HeapIndexOfBlock(gMatchEventStats), LastHeapIndex());
}

TEST_F(EventStatisticsTest, CountersSaturate) {
  // The count has to stop at the cap instead of wrapping; this holds only while the cap is no more
  // than 40000.
  for (int i = 0; i < 40000; ++i) RecordActorEvent(7, &b_);
  EXPECT_EQ(GetActorEventCount(7, &b_), int32_t(kMatchEventCountCap));
}

TEST_F(EventStatisticsTest, CodesAndSlotsOutsideTheTableAreNotCounted) {
  Actor far;
  far.tableIndex = kMatchStatColumns;  // outside the columns
  // The 1 returned here means that statistics and an actor were present, not that anything was
  // counted.
  EXPECT_EQ(RecordActorEvent(1, &far), 1);
  EXPECT_EQ(RecordActorEvent(kMatchEventCodeCount, &a_), 1);
  EXPECT_EQ(RecordActorEvent(-1, &a_), 1);
  EXPECT_EQ(GetActorEventCount(kMatchEventCodeCount, &a_), 0);
  // The whole table is scanned because a badly bounded index could land in another code's or
  // fighter's cell.
  for (int32_t code = 0; code < kMatchEventCodeCount; ++code)
    for (int32_t column = 0; column < kMatchStatColumns; ++column)
      EXPECT_EQ(gMatchEventStats->eventCounts[code][column], 0) << code << " " << column;
}

TEST_F(EventStatisticsTest, OnlyTheFirstMatchingEntryScoresAndLogs) {
  // An entry reads as code, category, amount, notice key. Two events of code 4 give 2 x 10 = 20 in
  // category 2 under key 77; the second entry for code 4 never adds its 99 to category 3.
  ASSERT_TRUE(
      LoadEventScoringTable(&gameData_, EventScoringImage({{4, 2, 10, 77}, {4, 3, 99, 88}, {6, 1, 5, 66}})));
  RecordActorEvent(4, &a_);
  RecordActorEvent(4, &a_);
  RecordActorEvent(6, &b_);
  EXPECT_EQ(gMatchEventStats->categoryTotals[2][0], 20);
  EXPECT_EQ(gMatchEventStats->categoryTotals[3][0], 0);
  EXPECT_EQ(gMatchEventStats->categoryTotals[1][1], 5);
  // Each fighter's panel queues its notices; a repeated key adds to the
  // waiting one.
  EXPECT_EQ(Notices(0), (Queued{{77u, 20}}));
  EXPECT_EQ(Notices(1), (Queued{{66u, 5}}));
}

TEST_F(EventStatisticsTest, ANoticeWithoutThePanelOrTheFlowIsDropped) {
  ASSERT_TRUE(LoadEventScoringTable(&gameData_, EventScoringImage({{4, 2, 10, 77}})));
  DeleteDisplayNode(flow_->fighterPanels[1], 1);
  flow_->fighterPanels[1] = nullptr;
  RecordActorEvent(4, &b_);  // no panel on its side
  EXPECT_EQ(gMatchEventStats->categoryTotals[2][1], 10);
  // Events find the flow through InGameFlowHolder, while Notices reads through flow_, so the queue
  // can still be inspected afterwards.
  InGameFlowHolder = nullptr;
  RecordActorEvent(4, &a_);  // no flow
  EXPECT_EQ(gMatchEventStats->categoryTotals[2][0], 10);
  InGameFlowHolder = flow_;
  EXPECT_TRUE(Notices(0).empty());
}

// The event is counted in every sequence tried; only the category total and the notice depend on
// the sequence code.
TEST_F(EventStatisticsTest, ScoringRunsOnlyInItsSequences) {
  ASSERT_TRUE(LoadEventScoringTable(&gameData_, EventScoringImage({{9, 0, 3, 1}})));
  struct Case {
    int32_t sequence;
    bool scores;
  };
  for (Case c :
       {Case{12, true}, Case{0, true}, Case{10, true}, Case{5, false}, Case{11, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.sequence);
    RestartMatchEventStats();
    // Restarting the statistics does not empty the panel's queue. Without this drain, the notice
    // from sequence 10 would still be waiting in case 5, which expects none.
    while (flow_->fighterPanels[0]->notices.queue.count != 0)
      RingQueuePop(&flow_->fighterPanels[0]->notices.queue);
    SetSequenceCode(c.sequence);
    RecordActorEvent(9, &a_);
    EXPECT_EQ(GetActorEventCount(9, &a_), 1);
    EXPECT_EQ(gMatchEventStats->categoryTotals[0][0], c.scores ? 3 : 0);
    EXPECT_EQ(Notices(0).size(), c.scores ? 1u : 0u);
  }
}

TEST_F(EventStatisticsTest, TotalsWrapAndBadCategoriesAreNotAdded) {
  ASSERT_TRUE(LoadEventScoringTable(&gameData_, EventScoringImage({{2, 5, 0x7FFFFFFF, 1}, {3, 9, 4, 2}})));
  RecordActorEvent(2, &a_);
  RecordActorEvent(2, &a_);
  // 0x7FFFFFFF added twice is 0xFFFFFFFE, which reads as -2 in 32 signed bits: totals wrap, unlike
  // the event counts, which saturate.
  EXPECT_EQ(gMatchEventStats->categoryTotals[5][0], -2);
  RecordActorEvent(3, &a_);  // category 9 has no total
  EXPECT_EQ(GetActorEventCount(3, &a_), 1);
}

TEST_F(EventStatisticsTest, ScoringTableImagesAreBoundedByTheirBytes) {
  // The second argument overrides the entry count written in the image: 1000 are claimed but two
  // are present, so two are loaded.
  std::vector<uint8_t> image = EventScoringImage({{1, 0, 1, 1}, {2, 0, 1, 1}}, 1000);
  EXPECT_TRUE(LoadEventScoringTable(&gameData_, image));
  EXPECT_EQ(gameData_.eventScoring.size(), 2u);
  // Room for the 4-byte count, one whole entry and 5 bytes over; the partial entry is ignored.
  image.resize(4 + kEventScoringEntryBytes + 5);
  EXPECT_TRUE(LoadEventScoringTable(&gameData_, image));
  EXPECT_EQ(gameData_.eventScoring.size(), 1u);
  // A negative count loads successfully as an empty table, whereas 3 bytes cannot even hold the
  // count and the load fails.
  EXPECT_TRUE(LoadEventScoringTable(&gameData_, EventScoringImage({{1, 0, 1, 1}}, -3)));
  EXPECT_TRUE(gameData_.eventScoring.empty());
  EXPECT_FALSE(LoadEventScoringTable(&gameData_, ByteView(image.data(), 3)));
}

TEST_F(EventStatisticsTest, CloseKeepsTheMatchWordOnceWhileRecording) {
  GameRoot root{};
  gGameRoot = &root;
  root.lastPart.sharedFrameMode = 1;
  matchWord = 1234;
  CloseMatchEventStats();
  EXPECT_EQ(GetGameStatics()->S32(GameStaticsLayout::kMatchWordCopy), 1234);
  EXPECT_EQ(gMatchEventStats->recording, 0u);
  matchWord = 99;
  CloseMatchEventStats();  // no longer recording: nothing changes
  EXPECT_EQ(GetGameStatics()->S32(GameStaticsLayout::kMatchWordCopy), 1234);
  // Without the root part's first word nothing is kept either.
  RestartMatchEventStats();
  root.lastPart.sharedFrameMode = 0;
  CloseMatchEventStats();
  EXPECT_EQ(gMatchEventStats->recording, 1u);
  // The root is a local of this test, so the global pointer must be cleared before it goes out of
  // scope; the next call also covers closing with no root.
  gGameRoot = nullptr;
  CloseMatchEventStats();
  EXPECT_EQ(gMatchEventStats->recording, 1u);
  matchWord = 0;
}

TEST_F(EventStatisticsTest, AFullQueueDropsNewKeysAndStillScores) {
  ASSERT_TRUE(LoadEventScoringTable(&gameData_, EventScoringImage({{2, 0, 1, 500}})));
  RingQueue* queue = &flow_->fighterPanels[0]->notices.queue;
  for (uint32_t k = 0; k < kGaugeNoticeCapacity; ++k) {
    // Filler keys start at 1000, so the scored key 500 matches no waiting notice and would need a
    // slot of its own.
    const GaugeNotice filler{k + 1000, 1};
    RingQueuePush(queue, &filler);
  }
  RecordActorEvent(2, &a_);
  EXPECT_EQ(queue->count, kGaugeNoticeCapacity);
  EXPECT_EQ(gMatchEventStats->categoryTotals[0][0], 1);
}

}  // namespace
