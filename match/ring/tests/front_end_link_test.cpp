// The front end's link: made once by the boot, ready at once, and answering
// the match flow's current kind while a runner holds a step.
#include "match/ring/front_end_link.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "match/arena/bout/match_flow_machine.h"
#include "match/tests/fighter_test_support.h"

namespace {

class FrontEndLinkTest : public fighter_test::FighterTest {
 protected:
  ~FrontEndLinkTest() override {
    DestroyFrontEndLinkHolder();
    gMatchFlowMachine = nullptr;
  }
};

TEST_F(FrontEndLinkTest, TheCreatedHolderIsReadyWithTheStageSideUpAndNoFlag) {
  ASSERT_EQ(gFrontEndLinkHolder, nullptr);
  EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), 0);  // no holder: no state
  FrontEndLinkHolder* holder = CreateFrontEndLinkHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(gFrontEndLinkHolder, holder);
  ASSERT_NE(holder->link, nullptr);
  EXPECT_EQ(CallSlot5OfHeld(holder), kFrontEndLinkReady);
  EXPECT_GE(holder->link->linkState, 3);
  EXPECT_EQ(holder->link->linkFlag, 0);
  // A second creation keeps the one holder.
  EXPECT_EQ(CreateFrontEndLinkHolder(), holder);
  DestroyFrontEndLinkHolder();
  EXPECT_EQ(gFrontEndLinkHolder, nullptr);
  DestroyFrontEndLinkHolder();  // nothing left: a no-op
  EXPECT_EQ(gFrontEndLinkHolder, nullptr);
}

TEST_F(FrontEndLinkTest, WhileARunnerHoldsAStepTheLinkAnswersItsKind) {
  ASSERT_NE(CreateFrontEndLinkHolder(), nullptr);
  MatchFlowMachine machine;
  gMatchFlowMachine = &machine;
  // Idle runner: the link's own state.
  EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), kFrontEndLinkReady);
  struct Case {
    int32_t kind;
  };
  for (const Case& c : {Case{1}, Case{5}, Case{9}, Case{12}}) {
    FlowState* step = NewHeapObject<FlowState>(c.kind);
    ASSERT_NE(step, nullptr);
    if (machine.currentState != nullptr) DeleteFlowState(machine.currentState, 1);
    machine.currentState = step;
    EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), c.kind) << c.kind;
    // A link of the plain kind keeps answering its own state word.
    FrontEndLink plain;
    plain.stateWord = 3;
    EXPECT_EQ(plain.State(), 3);
  }
  DeleteFlowState(machine.currentState, 1);
  machine.currentState = nullptr;
  EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), kFrontEndLinkReady);
  gMatchFlowMachine = nullptr;
  EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), kFrontEndLinkReady);
}

}  // namespace
