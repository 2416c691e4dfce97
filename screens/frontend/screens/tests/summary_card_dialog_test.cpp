// The summary card dialog on a scene with the card's elements, nodes and
// option items: construction, the card by kind, the icon, the option
// highlight and its pulse, moves, confirming and the faded draw.
#include "screens/frontend/screens/summary_card_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/selectable_item_list.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/input/feedback_table.h"

namespace {

namespace fd = frontend_data;

// The tables must reach past the highest index the tests touch: the draw cases read nodes 38 to
// 40, so 44 nodes leave room.
constexpr int kCardElements = 40;
constexpr int kCardNodes = 44;

// The feedback hook is a plain function and cannot carry a fixture pointer, so the ids it receives
// land in this global. It outlives a test, which is why SetUp empties it.
std::vector<int32_t> gCardFeedback;
void RecordCardFeedback(int32_t id, int32_t) { gCardFeedback.push_back(id); }

struct CardScene : draw2d_test::SceneTables {
  CardScene() : SceneTables({.mainElements = kCardElements, .nodes = kCardNodes, .animated = false}) {}
};

// The option choices and the move are the creating page's; the test notes
// them and scripts the move.
class ProbeCardDialog : public SummaryCardDialog {
 public:
  using SummaryCardDialog::SummaryCardDialog;
  void ChooseFinishOption() override { chosen.push_back(0); }
  void ChooseBackOption() override { chosen.push_back(1); }
  // A negative nextOption answers with the option passed in, which the dialog takes as no move.
  // Once set to 1 it keeps answering 1 on later frames too, so a second frame sees no further
  // change.
  int32_t MoveCurrentOption(int32_t option) override { return nextOption < 0 ? option : nextOption; }
  std::vector<int32_t> chosen;
  int32_t nextOption = -1;
};

// The tests rely on these numbers: 4321 becomes the text "4,321", and 12 and 4 give 12 / (12 + 4),
// shown as "75.0%". Icon index 3 is the fourth of the five icons.
SummaryCardBlock MakeCard() {
  SummaryCardBlock b;
  ClearSummaryCardBlock(&b);
  SetSummaryCardName(&b, "Kestrel");
  b.iconIndex = 3;
  SetCardNumberText(&b, 4321);
  b.countA = 12;
  b.countB = 4;
  b.countC = 2;
  SetSummaryCardRatio(&b, 12, 4);
  return b;
}

class SummaryCardDialogTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    gCardFeedback.clear();
    SetUpFeedback(RecordCardFeedback);
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the feedback goes before the base fixture it was set
    // up on.
    RemoveFeedback();
    ManagerFixture::TearDown();
  }
  // Construction, then the first step: the dialog opens (enter).
  static void Open(SummaryCardDialog& d) {
    // A failed ASSERT here returns from Open only, so the calling test carries on after it.
    d.ObjectFrameRun();
    ASSERT_EQ(d.state, 1);
  }
  // Gives the node indices in call order since the last ClearDraw2DObjectCalls. Comparing them
  // with a vector therefore checks the drawing order as well as the set of nodes.
  std::vector<int32_t> DrawnNodes() {
    std::vector<int32_t> nodes;
    for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
    return nodes;
  }
  const Scene2DElement& E(int32_t k) const { return scene_.elements[k]; }
  // Dialogs keep a pointer to this scene's object. They are locals of the test body, so they are
  // gone before the fixture's members are destroyed.
  CardScene scene_;
  SummaryCardBlock card_ = MakeCard();
};

TEST_F(SummaryCardDialogTest, ConstructionCopiesTheCardAndWaitsAtItsFirstStep) {
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  SetSummaryCardName(&card_, "Other");  // the dialog holds its own copy
  EXPECT_STREQ(d.card.name, "Kestrel");
  EXPECT_EQ(d.kind, 1);
  EXPECT_EQ(d.displayObject, &scene_.object);
  EXPECT_EQ(d.buttonMask, fd::kSummaryCardButtons);
  EXPECT_EQ(d.stepCode, fd::kStepFirst);
  EXPECT_EQ(d.stepHeld, 1);
  // The option list is made on entering, not by the constructor, so there is none yet.
  EXPECT_EQ(d.attachedList, nullptr);
}

TEST_F(SummaryCardDialogTest, EnteringFillsTheWholeCardOfKind1) {
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  Open(d);
  ASSERT_NE(d.attachedList, nullptr);
  EXPECT_EQ(d.attachedList->count, fd::kSummaryCardOptions);
  EXPECT_STREQ(E(fd::kSummaryCardNameElement).content, "Kestrel");
  // The name is shown as text, so the element's number display must be off; the count elements
  // below are the opposite case.
  EXPECT_EQ(E(fd::kSummaryCardNameElement).numberShown, 0u);
  EXPECT_STREQ(E(fd::kSummaryCardNumberElement).content, "4,321");
  const int32_t counts[3] = {12, 4, 2};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(E(fd::kSummaryCardCountElements[k]).numberShown, 1u);
    EXPECT_EQ(E(fd::kSummaryCardCountElements[k]).numberValue, counts[k]);
  }
  EXPECT_STREQ(E(fd::kSummaryCardRatioElement).content, "75.0%");
  for (int k = 0; k < fd::kSummaryCardIconCount; ++k) {
    EXPECT_EQ(E(fd::kSummaryCardFirstIcon + k).hidden, k == 3 ? 0u : 1u) << k;
  }
  // Option 0 is current: item 1 selected, item 2 not.
  EXPECT_EQ(Object2DItemAt(&scene_.object, 1)->unselected, 0u);
  EXPECT_EQ(Object2DItemAt(&scene_.object, 2)->unselected, 1u);
  // Entering also sets up the pulse key, running from the opacity threshold to the pulse end.
  EXPECT_FLOAT_EQ(d.pulse.keys[0].start, fd::kSummaryCardOpacityThreshold);
  EXPECT_FLOAT_EQ(d.pulse.keys[0].target, fd::kSummaryCardPulseEnd);
  EXPECT_EQ(d.pulse.keys[0].frames, fd::kSummaryCardPulseFrames);
}

TEST_F(SummaryCardDialogTest, OtherKindsShowOnlyTheNameAndTheIcon) {
  for (int32_t kind : {2, 3, 4, 0}) {
    // Each kind gets a fresh scene, so text or icons left by the previous kind cannot satisfy the
    // checks.
    CardScene scene;
    // Marker values are placed before the dialog opens. If entering wrote the number or the first
    // count for these kinds, "kept" or -7 would be replaced.
    scene.elements[fd::kSummaryCardNumberElement].content = "kept";
    scene.elements[fd::kSummaryCardCountElements[0]].numberValue = -7;
    ProbeCardDialog d(&scene.object, nullptr, &card_, kind);
    Open(d);
    EXPECT_STREQ(scene.elements[fd::kSummaryCardNameElement].content, "Kestrel") << kind;
    EXPECT_EQ(scene.elements[fd::kSummaryCardFirstIcon + 3].hidden, 0u) << kind;
    EXPECT_STREQ(scene.elements[fd::kSummaryCardNumberElement].content, "kept") << kind;
    EXPECT_EQ(scene.elements[fd::kSummaryCardCountElements[0]].numberValue, -7) << kind;
    // The ratio element was given no marker, so its content must still be the null it started
    // with.
    EXPECT_EQ(scene.elements[fd::kSummaryCardRatioElement].content, nullptr) << kind;
  }
}

TEST_F(SummaryCardDialogTest, TheIconShowsOneOfFiveAndNothingPastThem) {
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  // The cases sit on both edges of the range: 0 and 4 are the first and last icons, while 5 and -1
  // lie just outside and must leave all five hidden.
  const struct {
    int32_t index;
    int32_t shown;  // -1: none
  } cases[] = {{0, 0}, {4, 4}, {5, -1}, {-1, -1}};
  for (const auto& c : cases) {
    ShowCardIcon(&d, c.index);
    for (int k = 0; k < fd::kSummaryCardIconCount; ++k) {
      EXPECT_EQ(E(fd::kSummaryCardFirstIcon + k).hidden, k == c.shown ? 0u : 1u) << c.index << " " << k;
    }
    // Index 5 would land on the element right after the icons. It must stay visible, which shows
    // that an out-of-range index is not written through.
    EXPECT_EQ(E(fd::kSummaryCardFirstIcon + fd::kSummaryCardIconCount).hidden, 0u) << "element 13 untouched";
  }
}

TEST_F(SummaryCardDialogTest, AMoveRestartsThePulseAndMovesTheHighlight) {
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  Open(d);
  d.pulse.keys[0].current = 200.0f;
  d.ListenerFrame();  // no move: the pulse is written to the current item
  EXPECT_FLOAT_EQ(Object2DItemAt(&scene_.object, 1)->pulse, 200.0f);
  d.nextOption = 1;
  // A low value makes the restart detectable: without one, the key would still be near 10 and the
  // check for more than 200 would fail.
  d.pulse.keys[0].current = 10.0f;
  d.ListenerFrame();
  EXPECT_EQ(d.GetCurrentOption(), 1);
  EXPECT_EQ(Object2DItemAt(&scene_.object, 1)->unselected, 1u);
  EXPECT_EQ(Object2DItemAt(&scene_.object, 2)->unselected, 0u);
  // The restart places the key just before its end again.
  EXPECT_GT(d.pulse.keys[0].current, 200.0f) << "key restarted";
  // The item receives the key's integer value converted to float, so the expectation goes through
  // the same rounding.
  EXPECT_FLOAT_EQ(Object2DItemAt(&scene_.object, 2)->pulse, float(GetFloatParamKeyInt(&d.pulse, 0)));
  // Item 1 holds 200 from the earlier frame, not 10, so the highlight moves before the pulse is
  // written.
  EXPECT_FLOAT_EQ(Object2DItemAt(&scene_.object, 1)->pulse, 200.0f) << "the old item keeps its last pulse";
}

TEST_F(SummaryCardDialogTest, WithoutItsOptionListTheDialogOnlyPulses) {
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  Open(d);
  // The pointer is cleared by hand because deleting the list does not reset the dialog's member,
  // and the dialog must see that it has no list.
  DeleteHeapObject(d.attachedList, 1);
  d.attachedList = nullptr;
  d.nextOption = 1;
  d.pulse.keys[0].current = 90.0f;
  d.ListenerFrame();
  // The probe offers option 1, but without a list the move is not taken: option 0 stays current
  // and its item 1 still gets the pulse.
  EXPECT_EQ(d.GetCurrentOption(), 0);
  EXPECT_FLOAT_EQ(Object2DItemAt(&scene_.object, 1)->pulse, 90.0f);
}

TEST_F(SummaryCardDialogTest, ConfirmingChoosesTheCurrentOptionWithFeedback) {
  // The dialog is never opened here; confirming depends on the current option alone, not on the
  // list.
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  const struct {
    int32_t option;
    std::vector<int32_t> chosen;
  } cases[] = {{0, {0}}, {1, {1}}, {2, {}}, {-1, {}}};
  // Options 2 and -1 belong to neither choice, so nothing is chosen, yet the feedback still plays
  // exactly once.
  for (const auto& c : cases) {
    d.chosen.clear();
    gCardFeedback.clear();
    d.SetCurrentOption(c.option);
    d.OnConfirmPressed();
    EXPECT_EQ(d.chosen, c.chosen) << c.option;
    EXPECT_EQ(gCardFeedback.size(), 1u) << c.option;
  }
}

TEST_F(SummaryCardDialogTest, TheDrawShowsTheKindsNodesAboveTheThreshold) {
  // Node 40 is drawn for every kind and comes last. Kind 1 puts node 38 before it, kinds 2 and 3
  // put node 39 there, and kinds 4 and 0 add nothing.
  const struct {
    int32_t kind;
    std::vector<int32_t> nodes;
  } cases[] = {{1, {38, 40}}, {2, {39, 40}}, {3, {39, 40}}, {4, {40}}, {0, {40}}};
  for (const auto& c : cases) {
    ProbeCardDialog d(&scene_.object, nullptr, &card_, c.kind);
    // The first parameter is the card's opacity. At 0.5 it must arrive as the fourth colour factor
    // of each drawn node; at 0 no node may be drawn at all.
    d.params.elements[0].current = 0.5f;
    ClearDraw2DObjectCalls();
    d.DrawScreen();
    EXPECT_EQ(DrawnNodes(), c.nodes) << c.kind;
    for (int32_t n : c.nodes) EXPECT_FLOAT_EQ(scene_.nodes[n].colourFactors[3], 0.5f) << n;
    d.params.elements[0].current = 0.0f;
    ClearDraw2DObjectCalls();
    d.DrawScreen();
    EXPECT_TRUE(DrawnNodes().empty()) << c.kind << " faded out";
  }
}

TEST_F(SummaryCardDialogTest, TheDeletingDestructorFreesTheDialogAndItsList) {
  ScopedThreadHeap last(LastHeapIndex());
  // The plain dialog is used instead of the probe because DeleteSummaryCardDialog is under test.
  // One frame is run first so that a list is attached when the destructor runs.
  auto* d = NewHeapObject<SummaryCardDialog>(&scene_.object, nullptr, &card_, 1);
  ASSERT_NE(d, nullptr);
  d->ObjectFrameRun();
  ASSERT_NE(d->attachedList, nullptr);
  DeleteSummaryCardDialog(d, 1);
}

TEST_F(SummaryCardDialogTest, EnteringRequestsManagerState2) {
  // The task has to exist before the dialog opens, since the state id read below is the one
  // requested on entering.
  manager_test::CreateHmclTask();
  ProbeCardDialog d(&scene_.object, nullptr, &card_, 1);
  Open(d);
  EXPECT_EQ(GetHmclStateId(), fd::kSummaryCardHmclState);
}

}  // namespace
