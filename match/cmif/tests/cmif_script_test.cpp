// The script walk: branch kinds, percentage exits, wait and sequence nodes,
// and hostile node tables (cycles, successors past the table, short tables).
#include "match/cmif/cmif_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random_data.h"
#include "match/cmif/cmif_action_set.h"
#include "match/cmif/tests/cmif_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using cmif_test::World;
using fixtures::CmifNodeSpec;

// Moves the shared index to the first table entry holding the wanted value, so the next draw
// outside a pass returns it. The value must occur in the table, and nothing else may draw before
// the script runs.
void NextScriptDrawIs(uint8_t b) {
  const auto it = std::find(kRandomByteTable.begin(), kRandomByteTable.end(), b);
  RandomByteIndex.store(uint8_t(it - kRandomByteTable.begin()));
}

// Array entries left out are zero. The first value picks the kind: 1 is the uniform branch, 2 and
// 5 the percentage gates, 3 the weighted branch, 4 the wait node; 0, 6, 7 and 8 run as sequences,
// where that word is also the code of the first three-word step.
CmifNodeSpec Node(std::array<uint16_t, 12> values, std::array<uint8_t, 4> successors = {}) {
  CmifNodeSpec n;
  n.values = values;
  n.successors = successors;
  return n;
}

class CmifScriptTest : public World {
 protected:
  CmifScriptTest() {
    actor_ = AddFighter(0, 1);
    AddFighter(1, 0);
    CmifTakeSnapshot();
    brain_ = FindActorCmifTask(actor_)->brain;
    slot_ = ConstructCmifScriptSlot(AllocHeapBlock(sizeof(CmifScriptSlot), kAllocObject), brain_->profile);
    runner_ = slot_->runner;
  }
  ~CmifScriptTest() override {
    DestroyCmifScriptSlotParts(slot_);
    HeapFree(slot_, kAllocObject);
  }
  // Binds a node table and starts the script at node 0 on a stopped runner.
  void Start(std::vector<CmifNodeSpec> nodes) {
    // The reset lets one test call Start repeatedly. The slot is bound by address, so the bytes
    // live in the member pack_ and outlast this call.
    ResetScriptSlot(slot_);
    fixtures::CmifScriptSpec script;
    script.nodes = std::move(nodes);
    pack_ = fixtures::WriteCmifScriptPack(script);
    BindScriptSlot(slot_, pack_.data(), uint32_t(pack_.size()));
    ApplyScriptCommand(slot_, 0);
  }
  // The index of the current node (-1 when the script stopped).
  int32_t Current() const {
    // The node pointer is tested rather than the script base, since a percentage exit keeps the
    // base. The rest is a byte offset: four node sizes past the base give 4.
    if (runner_->current == nullptr) return -1;
    return int32_t((runner_->current - runner_->script) / kCmifNodeSize);
  }

  Actor* actor_;
  CmifBrain* brain_;
  CmifScriptSlot* slot_;
  CmifScriptRunner* runner_;
  std::vector<uint8_t> pack_;
};

TEST_F(CmifScriptTest, CyclesOfContinuingNodesStopAtTheCap) {
  Start({Node({1}, {1}), Node({1}, {0})});
  ASSERT_EQ(runner_->result, kScriptRunning);
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
  EXPECT_EQ(runner_->result, kScriptIdle);
  EXPECT_EQ(runner_->script, nullptr);
}

// The table holds nodes 0 and 1, so 9 and 7 both lie past it. The 100 percent gate makes sure that
// chance is not what stops the second script.
TEST_F(CmifScriptTest, ASuccessorPastTheTableStopsTheScript) {
  Start({Node({1}, {9}), Node({4})});
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
  Start({Node({2, 100}, {7}), Node({4})});
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
  EXPECT_EQ(runner_->result, kScriptIdle);
}

TEST_F(CmifScriptTest, ANodeTableShorterThanItsCountStartsNothing) {
  fixtures::CmifScriptSpec script;
  script.nodes = {Node({4})};
  std::vector<uint8_t> nodes = fixtures::WriteCmifNodeTable(script.nodes);
  // The word at byte 16 is the node count. Raising it to 3 over a single written node makes the
  // table too short, so binding leaves it absent and command 0 finds no node.
  StoreLE16(nodes.data() + 16, 3);
  pack_ = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, nodes}});
  BindScriptSlot(slot_, pack_.data(), uint32_t(pack_.size()));
  EXPECT_FALSE(slot_->commandTarget->nodeTable.present());
  ApplyScriptCommand(slot_, 0);
  EXPECT_EQ(runner_->result, kScriptIdle);
  EXPECT_EQ(ScriptNodeAddress(slot_->commandTarget, 0), nullptr);
}

TEST_F(CmifScriptTest, UniformBranchCountsSuccessorsBeforeTheFirstZero) {
  std::vector<CmifNodeSpec> nodes(6, Node({4}));
  // Only the 4 precedes the first zero, so the count is 1 and the draw cannot change the choice;
  // the 9s, past the six nodes, are no candidates. A zero ends the list instead of naming node 0.
  nodes[0] = Node({1}, {4, 0, 9, 9});
  Start(nodes);
  RunCmifScript(runner_);  // node 4 is a wait node: the walk stops there
  EXPECT_EQ(Current(), 4);
  Start({Node({1}, {0, 0, 0, 0})});
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
}

TEST_F(CmifScriptTest, PercentageGates) {
  Start({Node({2, 0}, {1}), Node({4})});
  RunCmifScript(runner_);
  EXPECT_EQ(runner_->result, kScriptChanceExit);
  EXPECT_EQ(Current(), -1);
  EXPECT_NE(runner_->script, nullptr);  // the script base stays
  Start({Node({5, 0}, {1}), Node({4})});
  RunCmifScript(runner_);
  EXPECT_EQ(runner_->result, kScriptRetryChanceExit);
  Start({Node({2, 100}, {1}), Node({4})});
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(runner_->result, kScriptRunning);
}

// The cases fit byte * 100 / 256 held against the running sum of the weights, where the first sum
// above it wins. With 25 and 25, byte 63 gives 24.6 and takes node 1, 64 gives exactly 25 and
// takes node 2, and 128 gives 50, which no sum exceeds, so the script stops.
TEST_F(CmifScriptTest, WeightedBranch) {
  struct Case {
    std::array<uint16_t, 4> weights;
    uint8_t byte;
    int32_t node;  // -1: stopped
  } cases[] = {{{25, 25, 0, 0}, 0, 1},   {{25, 25, 0, 0}, 63, 1},   {{25, 25, 0, 0}, 64, 2},
               {{25, 25, 0, 0}, 127, 2}, {{25, 25, 0, 0}, 128, -1}, {{0, 0, 0, 0}, 0, -1},
               {{100, 0, 0, 0}, 255, 1}, {{50, 50, 0, 0}, 127, 1},  {{50, 50, 0, 0}, 128, 2}};
  for (const Case& c : cases) {
    std::array<uint16_t, 12> v{3};
    // Weights sit three words apart, at words 1, 4, 7 and 10, after the kind in word 0.
    for (int k = 0; k < 4; ++k) v[size_t(1 + 3 * k)] = c.weights[size_t(k)];
    Start({Node(v, {1, 2, 3, 3}), Node({4}), Node({4}), Node({4})});
    NextScriptDrawIs(c.byte);
    RunCmifScript(runner_);
    EXPECT_EQ(Current(), c.node) << int(c.byte);
  }
}

TEST_F(CmifScriptTest, AChangedStateByteOrAnActionWordStopsBeforeAnyNode) {
  CmifSituation* s = brain_->situation;
  Start({Node({4})});
  s->actorStopByte = 2;
  s->previousStopByte = 1;
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
  // Equal stop bytes take the first stop cause away, so only the trigger differs between the runs
  // below.
  s->previousStopByte = 2;
  CmifSnapshotOf(actor_)->actionParam = 1;
  for (int32_t trigger : {-1, 0, 1, 2}) {
    Start({Node({4})});
    runner_->playTrigger = trigger;
    RunCmifScript(runner_);
    EXPECT_EQ(Current(), 0) << trigger;
  }
  runner_->playTrigger = 3;
  RunCmifScript(runner_);
  EXPECT_EQ(Current(), -1);
}

TEST_F(CmifScriptTest, WaitNodeWithoutBranchesEndsTheScript) {
  Start({Node({4})});
  RunCmifScript(runner_);  // loads the node
  EXPECT_EQ(runner_->actionSet->stepWord, kWaitStart);
  RunCmifScript(runner_);  // 1: groups released
  RunCmifScript(runner_);  // 2: groups built
  EXPECT_EQ(Current(), 0);
  RunCmifScript(runner_);  // 3: no branch group: ended without a branch
  EXPECT_EQ(Current(), -1);
}

TEST_F(CmifScriptTest, WaitNodeTakesTheLowestSatisfiedBranch) {
  // Break records: 1 fires at once (task code 1), 2 never (a test beyond any distance).
  std::map<uint32_t, fixtures::CmifElementRecordSpec> breaks;
  breaks[1].codes = {1};
  breaks[2].pairs[0] = {2, 60000};
  // The cell is given a view into this local vector, so the test clears the cell at its end,
  // before the bytes go away.
  const std::vector<uint8_t> table = fixtures::WriteCmifElementTable(breaks, kCmifBreakRecordCount);
  *brain_->dataCells->cellB = CmifTableView{table.data(), uint32_t(table.size())};
  Start({Node({4, 2, 0, 0, 1, 0, 0, 1, 0}, {1, 2, 3, 0}), Node({4}), Node({4}), Node({4})});
  // The passes load the node, release the groups, build them and test them. The break records are
  // words 1, 4 and 7, here 2, 1 and 1; branch 1 leads to its successor, node 2.
  for (int i = 0; i < 4; ++i) RunCmifScript(runner_);
  EXPECT_EQ(Current(), 2);  // branch 0 never holds; 1 and 2 both hold: 1 wins
  EXPECT_EQ(runner_->actionSet->stepWord, kWaitIdle);
  *brain_->dataCells->cellB = CmifTableView{};
}

TEST_F(CmifScriptTest, SequenceNodeOfEmptyStepsCompletesInThreePasses) {
  Start({Node({0}, {1}), Node({4})});
  RunCmifScript(runner_);  // loaded
  EXPECT_EQ(runner_->actionSet->armed, kSequenceStart);
  RunCmifScript(runner_);  // states 1..3
  RunCmifScript(runner_);  // states 4..7
  EXPECT_EQ(Current(), 0);
  RunCmifScript(runner_);  // state 8: complete, on to the successor
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(runner_->actionSet->armed, kSequenceIdle);
}

TEST_F(CmifScriptTest, ActionStepsPostOnlyWhileTheActorIsBusy) {
  CmifSituation* s = brain_->situation;
  // Step 0: code 7 with value 0x123 (action 10018, state 3); step 1: code 8
  // for action 2300 unless the actor already performs it.
  Start({Node({7, 0, 0x123, 8, 2300, 0x0102}, {1}), Node({4})});
  for (int i = 0; i < 6; ++i) RunCmifScript(runner_);
  EXPECT_EQ(s->outbox.record.kind, 0u);  // neither word A nor word B set
  CmifSnapshotOf(actor_)->wordA = 1;
  Start({Node({7, 0, 0x123, 0}, {1}), Node({4})});
  for (int i = 0; i < 3; ++i) RunCmifScript(runner_);
  EXPECT_EQ(s->outbox.record.kind, uint32_t(kCmifDecisionAction));
  // 0x123 splits into 0x12, which is 18 and is added to 10000 for the action, and a last digit 3
  // for the state.
  EXPECT_EQ(s->outbox.record.actionId, 10018u);
  EXPECT_EQ(s->outbox.record.subState, 3u);
  // Cleared by hand, since no engine update runs the outbox here and a leftover post would blur
  // the next checks.
  ResetCmifDecisionRecord(&s->outbox.record);
  Start({Node({8, 2300, 0x0102}, {1}), Node({4})});
  for (int i = 0; i < 3; ++i) RunCmifScript(runner_);
  EXPECT_EQ(s->outbox.record.actionId, 2300u);
  // 0x0102 carries the state in its high byte and the parameter in its low byte.
  EXPECT_EQ(s->outbox.record.subState, 1u);
  EXPECT_EQ(s->outbox.record.param, 2u);
  ResetCmifDecisionRecord(&s->outbox.record);
  // wordA is still 1, so the matching action alone holds the post back.
  CmifSnapshotOf(actor_)->actionId = 2300;
  Start({Node({8, 2300, 0x0102}, {1}), Node({4})});
  for (int i = 0; i < 3; ++i) RunCmifScript(runner_);
  EXPECT_EQ(s->outbox.record.kind, 0u);
}

TEST_F(CmifScriptTest, TimedStepWithoutTimeIsSkipped) {
  gCmifSnapshot.frameStep = 1.0f;
  Start({Node({6, 0, 0, 12, 0, 0}, {1}), Node({4})});
  RunCmifScript(runner_);  // loaded
  RunCmifScript(runner_);  // states 1..3: the counter is 0
  RunCmifScript(runner_);  // 4: straight to 8
  EXPECT_EQ(runner_->actionSet->armed, kSequenceNextStep);
  EXPECT_EQ(brain_->profile->profileBlock->moveCode, 0);  // nothing issued
  // A state word above 8 answers 3 and changes nothing.
  runner_->actionSet->armed = 9;
  EXPECT_EQ(StepSequenceNode(runner_->actionSet), kNodeRunning);
  EXPECT_EQ(runner_->actionSet->armed, 9u);
}

}  // namespace
