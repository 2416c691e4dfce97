// The online entry list on a scene with the list's row groups, indicators
// and nodes: construction by kind, the entries and ids it copies, the rows
// it fills and hides, scrolling with wrap, the highlight and its pulse, the
// buttons and the faded draw.
#include "screens/frontend/screens/online_entry_list_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// Each test builds a screen over a fake scene, hands it entries, runs one frame to open it, then
// reads the scene elements, the draw log or the feedback log to see what the screen did. The scene
// belongs to the fixture, so screens built one after another in the same test write to the same
// elements. Groups must reach at least index 26, because kind 2 starts at group 15 and has twelve
// rows.
constexpr int kGroups = fd::kEntryListShortFirstGroup + fd::kEntryListShortRows;
constexpr int kRowElements = 14;
constexpr int kRowBase = 100;  // the rows' elements follow the indicators
constexpr int kElements = kRowBase + kGroups * kRowElements;
// The draw test expects nodes 41 to 43, so 44 is the smallest count that keeps those indices in
// range.
constexpr int kNodes = 44;

// Lives at file scope because the feedback hook is a plain function with no context argument. It
// outlives each test, so SetUp has to empty it.
std::vector<int32_t> gListFeedback;
void RecordListFeedback(int32_t id, int32_t) { gListFeedback.push_back(id); }

struct ListScene : draw2d_test::SceneTables {
  ListScene()
      : SceneTables({.mainElements = kRowBase,
                     .nodes = kNodes,
                     .groups = kGroups,
                     .groupElements = kRowElements,
                     .animated = false}) {
    // Gives each group its own run of 14 elements, so rows never overlap. Group 10 starts at 100 +
    // 10 * 14 = 240, and group 26 covers 464 to 477.
    for (int g = 0; g < kGroups; ++g) groups[g].firstIndex = kRowBase + g * kRowElements;
  }
  Scene2DElement& Row(int32_t group, int32_t k) { return At(group, k); }
};

// Replaces the two option handlers with recorders, 0 for finish and 1 for back, so a button test
// sees which option was chosen without running the real handlers.
class ProbeListScreen : public OnlineEntryListScreen {
 public:
  using OnlineEntryListScreen::OnlineEntryListScreen;
  void ChooseFinishOption() override { chosen.push_back(0); }
  void ChooseBackOption() override { chosen.push_back(1); }
  std::vector<int32_t> chosen;
};

class OnlineEntryListTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the feedback hook is only installed
    // while the manager fixture is in place.
    ManagerFixture::SetUp();
    gListFeedback.clear();
    SetUpFeedback(RecordListFeedback);
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    RemoveFeedback();
    ManagerFixture::TearDown();
  }
  // n entries named "P0".. with value 10 = 100 + i and counts i, 2i, 3i.
  static std::vector<OnlineEntry> MakeEntries(int n) {
    std::vector<OnlineEntry> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      ConstructOnlineEntry(&v[size_t(i)]);
      OnlineEntry& e = v[size_t(i)];
      e.valid = 1;
      e.record.id = i;
      std::snprintf(e.record.name, sizeof(e.record.name), "P%d", i);
      e.record.entries[10] = 100 + i;
      e.record.entries[11] = i;
      e.record.entries[12] = 2 * i;
      e.record.entries[13] = 3 * i;
      e.record.answered = 1;
      // Five above the first threshold gives level 0, which is why the row test expects the first
      // level icon shown and the next one hidden.
      e.record.ranking = fd::kOnlineEntryLevelThresholds[0] + 5.0f;  // level 0
    }
    return v;
  }
  // Opens the screen with a single frame, after which state must be 1. Entries have to be set
  // before this call for the rows to be filled from them. A failed ASSERT_EQ returns from this
  // helper only, not from the calling test.
  static void Open(OnlineEntryListScreen& s) {
    s.ObjectFrameRun();
    ASSERT_EQ(s.state, 1);
  }
  // Keeps the order of the calls, so comparing the result with a list also checks which node is
  // drawn first.
  std::vector<int32_t> DrawnNodes() {
    std::vector<int32_t> nodes;
    for (const Draw2DCall& c : Draw2DObjectCalls()) nodes.push_back(c.nodeIndex);
    return nodes;
  }
  // Scripted move: the selection and the direction word, then the scroll.
  static void Move(OnlineEntryListScreen& s, int32_t to, uint32_t direction) {
    // ScrollList gets the new index and the screen holds the direction bits, 0x1 for up and 0x2
    // for down, so both are set before the call. The word is cleared afterwards so that no
    // direction carries over into a later step.
    s.SetCurrentOption(to);
    s.moved = direction;
    ScrollList(&s, to);
    s.moved = 0;
  }
  ListScene scene_;
};

TEST_F(OnlineEntryListTest, ConstructionByKind) {
  // Kinds 1 and 3 share groups 10 to 14, while kind 2 uses 15 to 26.
  const struct { int32_t kind, rows, group; } cases[] = {{1, 5, 10}, {2, 12, 15}, {3, 5, 10}};
  for (const auto& c : cases) {
    ProbeListScreen s(&scene_.object, nullptr, c.kind);
    EXPECT_EQ(s.rows, c.rows) << c.kind;
    EXPECT_EQ(s.firstGroup, c.group) << c.kind;
    EXPECT_EQ(s.entryCount, 0);
    EXPECT_EQ(s.entries, nullptr);
    EXPECT_EQ(s.entryIds, nullptr);
    EXPECT_EQ(s.buttonMask, fd::kEntryListButtons);
    EXPECT_EQ(s.stepCode, fd::kStepFirst);
  }
}

TEST_F(OnlineEntryListTest, EntriesAndIdsAreCopied) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  std::vector<OnlineEntry> src = MakeEntries(3);
  SetListEntries(&s, src.data(), 3);
  ASSERT_NE(s.entries, nullptr);
  EXPECT_EQ(s.entryCount, 3);
  // Changing the source after the set proves the screen holds its own copy of the name: entry 1
  // still reads "P1".
  std::strcpy(src[1].record.name, "Changed");
  EXPECT_STREQ(GetOnlineEntryName(&s.entries[1]), "P1");
  const uint64_t ids[3] = {11, 22, 33};
  SetListEntryIds(&s, ids, 3);
  ASSERT_NE(s.entryIds, nullptr);
  EXPECT_EQ(s.entryIds[2], 33u);
  // A second set replaces the first.
  SetListEntries(&s, src.data(), 2);
  EXPECT_EQ(s.entryCount, 2);
  SetListEntries(&s, nullptr, 0);
  EXPECT_EQ(s.entries, nullptr);
  EXPECT_EQ(s.entryCount, 0);
}

TEST_F(OnlineEntryListTest, NoEntriesHidesEveryRowButKeepsTheHighlight) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  Open(s);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListNameElement).content, nullptr) << i;
    // The highlight is the last word on row 0.
    if (i != 0) {
      EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListNameElement).hidden, 1u) << i;
    }
  }
  // Even an empty list keeps selection 0 highlighted, so row 0 differs from the rows below it.
  // That is why the loop leaves out the hidden check for row 0.
  EXPECT_EQ(scene_.Row(10, fd::kEntryListHighlightElement).hidden, 0u);
  EXPECT_EQ(scene_.Row(11, fd::kEntryListHighlightElement).hidden, 1u);
}

TEST_F(OnlineEntryListTest, ThreeEntriesFillThreeRowsOfKind1) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  std::vector<OnlineEntry> src = MakeEntries(3);
  SetListEntries(&s, src.data(), 3);
  Open(s);
  ASSERT_NE(s.attachedList, nullptr);
  EXPECT_EQ(s.attachedList->count, 3);
  for (int i = 0; i < 3; ++i) {
    char name[8];
    std::snprintf(name, sizeof(name), "P%d", i);
    EXPECT_STREQ(scene_.Row(10 + i, fd::kEntryListNameElement).content, name);
    EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListFirstLevelIcon).hidden, 0u);
    EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListFirstLevelIcon + 1).hidden, 1u);
    char number[16];
    std::snprintf(number, sizeof(number), "%d", 100 + i);
    EXPECT_STREQ(scene_.Row(10 + i, fd::kEntryListNumberElement).content, number);
    char triple[32];
    // For entry 2 the row reads "P2", number 102 and the triple 2, 4, 6.
    std::snprintf(triple, sizeof(triple), fd::kEntryListTripleFormat, i, 2 * i, 3 * i);
    EXPECT_STREQ(scene_.Row(10 + i, fd::kEntryListTripleElement).content, triple);
  }
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListNameElement).hidden, 1u) << i;
    EXPECT_EQ(scene_.Row(10 + i, fd::kEntryListNameElement).content, nullptr) << i;
  }
  // Scrolling never moves the window of a short list.
  Move(s, 2, 0x2);
  // Down from the last entry wraps to 0, and the next move wraps back up to 2. Three entries fit
  // in five rows, so top stays 0 through both wraps.
  Move(s, 0, 0x2);
  Move(s, 2, 0x1);
  EXPECT_EQ(s.top, 0);
}

TEST_F(OnlineEntryListTest, EightEntriesScrollAndWrap) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  std::vector<OnlineEntry> src = MakeEntries(8);
  SetListEntries(&s, src.data(), 8);
  Open(s);
  Move(s, 7, 0x1);  // up from 0 wraps to the last entry
  // With eight entries and five rows the window can start no later than 8 - 5 = 3. Entries 3 to 7
  // are then visible, and the selected one sits on the last row, group 14.
  EXPECT_EQ(s.top, 3);
  EXPECT_STREQ(scene_.Row(10, fd::kEntryListNameElement).content, "P3");
  EXPECT_EQ(scene_.Row(14, fd::kEntryListHighlightElement).hidden, 0u);
  Move(s, 0, 0x2);  // down from 7 wraps to the first
  EXPECT_EQ(s.top, 0);
  EXPECT_STREQ(scene_.Row(10, fd::kEntryListNameElement).content, "P0");
  // Step by step down: the window follows once the selection leaves it.
  const int32_t tops[8] = {0, 0, 0, 0, 0, 1, 2, 3};
  for (int32_t i = 1; i < 8; ++i) {
    Move(s, i, 0x2);
    // Going down, top is the larger of 0 and i - 4: selection 4 still fits at top 0, and selection
    // 5 moves it to 1.
    EXPECT_EQ(s.top, tops[i]) << i;
    EXPECT_LE(s.top, i);
    EXPECT_LT(i, s.top + s.rows);
  }
  // On the way up only the rule that the selection stays inside the window is checked at each
  // step, with the exact top checked once at the end.
  for (int32_t i = 6; i >= 0; --i) {
    Move(s, i, 0x1);
    EXPECT_LE(s.top, i) << i;
    EXPECT_LT(i, s.top + s.rows) << i;
  }
  EXPECT_EQ(s.top, 0);
}

TEST_F(OnlineEntryListTest, TriplesAreHeldToFiveDigits) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  // The first value is cut to the maximum, the negative one is raised to 0, and 42 passes
  // unchanged. The text goes into the screen's own buffer for row 0, so no open is needed.
  FormatRowTriple(&s, 0, 123456, -5, 42);
  char expected[32];
  std::snprintf(expected, sizeof(expected), fd::kEntryListTripleFormat, fd::kEntryListTripleMax, 0, 42);
  EXPECT_STREQ(s.tripleTexts[0], expected);
}

TEST_F(OnlineEntryListTest, Kind2HasTwelveRowsFromGroup15AndOnlyNameAndIcon) {
  ProbeListScreen s(&scene_.object, nullptr, 2);
  std::vector<OnlineEntry> src = MakeEntries(12);
  SetListEntries(&s, src.data(), 12);
  Open(s);
  EXPECT_STREQ(scene_.Row(15, fd::kEntryListNameElement).content, "P0");
  // The twelfth entry lands on group 15 + 11 = 26, the last row of this kind.
  EXPECT_STREQ(scene_.Row(26, fd::kEntryListNameElement).content, "P11");
  EXPECT_EQ(scene_.Row(15, fd::kEntryListNumberElement).content, nullptr);
  EXPECT_EQ(scene_.Row(10, fd::kEntryListNameElement).content, nullptr) << "kind 1's rows untouched";
}

TEST_F(OnlineEntryListTest, TheDrawShowsTheFrameAndTheKindsNode) {
  const struct {
    int32_t kind;
    std::vector<int32_t> nodes;
  } cases[] = {{1, {41, 42}}, {2, {41, 43}}, {3, {41, 43}}, {4, {41}}};
  for (const auto& c : cases) {
    ProbeListScreen s(&scene_.object, nullptr, c.kind);
    // Sets the fade value by hand and draws without running a frame. At 0.25 it reaches the frame
    // node's fourth colour factor; at 0 nothing is drawn at all.
    s.params.elements[0].current = 0.25f;
    ClearDraw2DObjectCalls();
    s.DrawScreen();
    EXPECT_EQ(DrawnNodes(), c.nodes) << c.kind;
    EXPECT_FLOAT_EQ(scene_.nodes[41].colourFactors[3], 0.25f);
    s.params.elements[0].current = 0.0f;
    ClearDraw2DObjectCalls();
    s.DrawScreen();
    EXPECT_TRUE(DrawnNodes().empty()) << c.kind;
  }
}

TEST_F(OnlineEntryListTest, TheHighlightPulsesOnTheSelectedRow) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  std::vector<OnlineEntry> src = MakeEntries(4);
  SetListEntries(&s, src.data(), 4);
  Open(s);
  Move(s, 2, 0x2);
  // The pulse value is set directly so the expected tint does not depend on timing. Four entries
  // fit without scrolling, so selection 2 is row 2, group 12, and the highlight that opening put
  // on group 10 must be hidden again.
  s.pulse.keys[0].current = 51.0f;
  PulseListHighlight(&s);
  EXPECT_FLOAT_EQ(scene_.Row(12, fd::kEntryListHighlightElement).tint[3], 51.0f * fd::kEntryListPulseScale);
  EXPECT_EQ(scene_.Row(12, fd::kEntryListHighlightElement).hidden, 0u);
  EXPECT_EQ(scene_.Row(10, fd::kEntryListHighlightElement).hidden, 1u);
}

TEST_F(OnlineEntryListTest, TheIndicatorsShowOneColumn) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  SelectListIndicator(&s, 1, fd::kEntryListIndicatorMoved);
  for (int k = 0; k < 4; ++k) {
    // Exactly one of the four elements in indicator row 1 may be visible, so the other three are
    // checked as hidden too.
    EXPECT_EQ(scene_.elements[fd::kEntryListIndicators[1][k]].hidden,
              k == fd::kEntryListIndicatorMoved ? 0u : 1u)
        << k;
  }
}

TEST_F(OnlineEntryListTest, ButtonsChooseTheOptionsAndACardNeedsAnId) {
  ProbeListScreen s(&scene_.object, nullptr, 1);
  s.OnConfirmPressed();
  s.OnCancelPressed();
  EXPECT_EQ(s.chosen, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(gListFeedback.size(), 2u);
  // Emptied so the next comparison sees only the refused press, which must give the error feedback
  // and nothing else.
  gListFeedback.clear();
  s.OnLeftFacePressed();  // no ids: refused with the error feedback
  EXPECT_EQ(gListFeedback, std::vector<int32_t>{FeedbackIdTable[fd::kErrorFeedback]});
}

TEST_F(OnlineEntryListTest, TheDeletingDestructorFreesEverything) {
  ScopedThreadHeap last(LastHeapIndex());
  auto* s = NewHeapObject<OnlineEntryListScreen>(&scene_.object, nullptr, 1);
  ASSERT_NE(s, nullptr);
  std::vector<OnlineEntry> src = MakeEntries(2);
  SetListEntries(s, src.data(), 2);
  const uint64_t ids[2] = {1, 2};
  SetListEntryIds(s, ids, 2);
  // Entries, ids and one frame come before the delete, so the destructor runs on a screen that
  // holds both copies and has been opened.
  s->ObjectFrameRun();
  DeleteOnlineEntryListScreen(s, 1);
}

TEST_F(OnlineEntryListTest, EnteringHoldsTheManagerInState100UntilTheScreenGoes) {
  manager_test::CreateHmclTask();
  // State 7 is the one the screen must remember: opening saves it and switches to 100. The inner
  // scope ends the screen's life before the last check, since its destruction is what brings 7
  // back.
  RequestHmclState(7);
  {
    ProbeListScreen s(&scene_.object, nullptr, 1);
    Open(s);
    EXPECT_EQ(GetHmclStateId(), fd::kEntryListHmclState);
    EXPECT_EQ(s.savedManagerState, 7);
  }
  EXPECT_EQ(GetHmclStateId(), 7);
}

}  // namespace
