// The record screen's option list on a 2D object of animated cell elements:
// the service slots its cells are bound to, the placement from the
// reference element, the cell each selection shows, the walk over the rows
// that may be chosen and the wait for the selected cell's animation.
#include "screens/record_screen/record_option_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/player_record_data.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/states/graphics_set.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/element_services.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

// Building a RecordOptionList writes three cells for each option row into the overrides of the
// hub's scene resource and places the cell elements. Row and column then pick one cell, number row
// * 3 + column in OptionCellTable, which is shown while the others are hidden. Advancing changes
// the row by following the choice flags, and readiness is read from the shown cell's animation
// instance. The hub, the graphics set behind the holder and the scene must all be in place before
// a list is built, since its constructor uses them.
constexpr int kOptionTestElements = 40;
constexpr int kOptionTestNodes = 70;

struct OptionScene : draw2d_test::SceneTables {
  OptionScene() : SceneTables({.mainElements = kOptionTestElements, .nodes = kOptionTestNodes}) {}
  // Looks through the whole range of cell elements instead of only the expected one, so a second
  // cell left visible makes the comparison fail.
  std::vector<int32_t> ShownCells() const {
    std::vector<int32_t> shown;
    for (int32_t n = kOptionCellFirst; n <= kOptionCellLast; ++n) {
      if (elements[n].hidden == 0) shown.push_back(n);
    }
    return shown;
  }
};

// Both vectors are read with the same index, so flags needs at least as many values as ids. The
// list is zeroed first, which leaves defined values in the unused places.
ChoiceIdList MakeChoices(std::vector<int32_t> ids, std::vector<int32_t> flags) {
  ChoiceIdList list{};
  list.count = int32_t(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    list.ids[i] = ids[i];
    list.flags[i] = flags[i];
  }
  return list;
}

class RecordOptionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDisplaySlotHub(0);
    ASSERT_NE(gDisplaySlotHub, nullptr);
    // Slot 1 of the hub has to hold a resource before a list is constructed, as the constructor
    // fills that resource's overrides.
    gDisplaySlotHub->slotTable[1] = NewHeapObject<Scene2DResource>(0, 1u);
    ASSERT_NE(gDisplaySlotHub->slotTable[1], nullptr);
    // Option ids 30, 31, 32 at source indices 2, 1, 0.
    set_ = new GraphicsSet(0);
    AllocGraphicsSetKeys(set_, 3);
    // The keys run against the ids: row r with id 30 + r is found at source index 2 - r, so using
    // the row number as the source index would pick wrong graphics for rows 0 and 2.
    for (int i = 0; i < 3; ++i) SetGraphicsSetKey(set_, i, uint32_t(32 - i));
    holder_.data = set_;
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    // The holder is a member and outlives this function, so it must let go of the set before the
    // set is deleted.
    holder_.data = nullptr;
    delete set_;
    // The hub is destroyed while heaps_ still exists; members go only after TearDown has returned.
    DestroyDisplaySlotHub();
  }
  Scene2DResource* Service() { return gDisplaySlotHub->slotTable[1]; }
  // All cells hidden, then the list's selection decides.
  void HideAll() {
    for (int32_t n = kOptionCellFirst; n <= kOptionCellLast; ++n) scene_.elements[n].hidden = 1;
  }

  engine_test::ArenaHeaps heaps_{8u << 20};
  OptionScene scene_;
  HmclPairHolder holder_{0};
  GraphicsSet* set_ = nullptr;
};

TEST_F(RecordOptionListTest, ConstructionCopiesTheListAndStartsWithoutColumn) {
  const ChoiceIdList choices = MakeChoices({30, 31}, {1, 0});
  RecordOptionList list(&scene_.object, &holder_, choices, 2);
  EXPECT_EQ(list.currentRow, 0);
  EXPECT_EQ(list.currentColumn, kOptionListNoColumn);
  // Compares every byte, including the places past the count, so the list must be copied whole.
  EXPECT_EQ(std::memcmp(&list.choices, &choices, sizeof choices), 0);
  EXPECT_EQ(list.buttonMask, kOptionListCursorFlags);
  EXPECT_EQ(list.controllerMask, 1u << 2);
  EXPECT_EQ(list.state, 0);
  EXPECT_EQ(list.StateObject::group, kOptionListFrameGroup);
}

TEST_F(RecordOptionListTest, ThreeRowsFillServiceSlotsZeroToEight) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31, 32}, {1, 1, 1}), 0);
  for (int32_t slot = 0; slot < 9; ++slot) {
    const Scene2DOverride& s = Service()->overrides[slot];
    EXPECT_STREQ(s.name, record_data::kOptionCellNameFormat) << slot;
    const int32_t e = OptionCellTable[slot];
    EXPECT_EQ(uint32_t(s.key), element_services::GetElementInstanceWord(&scene_.object, e)) << slot;
    EXPECT_EQ(scene_.elements[e].spareByte, uint8_t(slot));
    HandleRef expected{};
    // Three slots share one option. Slot 7 is row 7 / 3 = 2, so it takes id 32, found at source
    // index 0.
    GetGraphicsSetEntry(&expected, set_, FindHmclPairValue(&holder_, uint32_t(30 + slot / 3)));
    EXPECT_EQ(s.handle.handle, expected.handle) << slot;
  }
  // The first slot past three rows keeps an empty name, which shows that filling stops at the
  // list's count.
  EXPECT_EQ(Service()->overrides[9].name[0], '\0');
  EXPECT_EQ(Service()->dirty, 1);
}

TEST_F(RecordOptionListTest, EmptyListFillsNoSlotAndAdvanceShowsRowZero) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({}, {}), 0);
  EXPECT_EQ(Service()->dirty, 0);
  EXPECT_EQ(HasSeveralOptions(&list), 0);
  scene_.elements[30].hidden = 0;
  // With no row to find, advancing settles on row 0 and still selects column 0, so a cell is shown
  // even for an empty list.
  AdvanceOptionRow(&list);
  EXPECT_EQ(list.currentRow, 0);
  EXPECT_EQ(list.currentColumn, 0);
  EXPECT_EQ(scene_.ShownCells(), std::vector<int32_t>{OptionCellTable[0]});
}

TEST_F(RecordOptionListTest, AdvanceSkipsRowsThatMayNotBeChosenAndWraps) {
  // Only rows 0 and 2 may be chosen. From 0 the walk passes row 1 and stops at 2, whose first cell
  // is 2 * 3 + 0 = 6; the next walk passes row 3 and wraps to 0.
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31, 32, 33}, {1, 0, 1, 0}), 0);
  EXPECT_EQ(HasSeveralOptions(&list), 1);
  HideAll();
  AdvanceOptionRow(&list);
  EXPECT_EQ(list.currentRow, 2);
  EXPECT_EQ(scene_.ShownCells(), std::vector<int32_t>{OptionCellTable[6]});
  AdvanceOptionRow(&list);
  EXPECT_EQ(list.currentRow, 0);
  EXPECT_EQ(GetCurrentOptionId(&list), 30);
}

// The list's cursor takes the fourth face button (handler 1) while more
// than one row may be chosen: each press moves to the next such row; with
// one row the press is refused and the row stays.
TEST_F(RecordOptionListTest, TheFourthFaceButtonMovesToTheNextRowThatMayBeChosen) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31, 32}, {1, 0, 1}), 0);
  ListenerButton(&list, 1);
  EXPECT_EQ(GetCurrentOptionId(&list), 32);
  ListenerButton(&list, 1);
  EXPECT_EQ(GetCurrentOptionId(&list), 30);
  RecordOptionList single(&scene_.object, &holder_, MakeChoices({30, 31}, {1, 0}), 0);
  ListenerButton(&single, 1);
  EXPECT_EQ(GetCurrentOptionId(&single), 30);
}

TEST_F(RecordOptionListTest, SingleChoosableRowComesBack) {
  // The starting row 0 may not itself be chosen, so the first advance leaves it for row 1. The
  // second goes all the way round and ends on row 1 again.
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31, 32}, {0, 1, 0}), 0);
  EXPECT_EQ(HasSeveralOptions(&list), 0);
  AdvanceOptionRow(&list);
  EXPECT_EQ(list.currentRow, 1);
  AdvanceOptionRow(&list);
  EXPECT_EQ(list.currentRow, 1);
}

TEST_F(RecordOptionListTest, SelectColumnShowsOneCellWithItsAnimationRestarted) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31}, {1, 1}), 0);
  list.currentRow = 1;
  // Row 1 with column 2 gives cell 1 * 3 + 2 = 5.
  Ag2dInstance* inst = LookupKeyedRecord(&scene_.object, OptionCellTable[5]);
  ASSERT_NE(inst, nullptr);
  // Set beforehand so that the 0 seen after selecting proves a restart; without it the option
  // would count as ready at once.
  inst->finished = 1;
  scene_.elements[22].hidden = 0;
  SelectOptionColumn(&list, 2);
  EXPECT_EQ(scene_.ShownCells(), std::vector<int32_t>{OptionCellTable[5]});
  EXPECT_EQ(inst->finished, 0);
  EXPECT_EQ(list.currentColumn, 2);
  EXPECT_EQ(IsCurrentOptionReady(&list), 0);
  inst->finished = 1;
  EXPECT_EQ(IsCurrentOptionReady(&list), 1);
}

TEST_F(RecordOptionListTest, RowPastTheTableShowsNoCellButRecordsTheColumn) {
  std::vector<int32_t> ids, flags;
  for (int i = 0; i < 7; ++i) ids.push_back(30 + i), flags.push_back(1);
  RecordOptionList list(&scene_.object, &holder_, MakeChoices(ids, flags), 0);
  // Five rows of cells: 15 slots, nothing past them.
  EXPECT_NE(Service()->overrides[14].name[0], '\0');
  EXPECT_EQ(Service()->overrides[15].name[0], '\0');
  // Row 6 with column 1 would be cell 6 * 3 + 1 = 19, beyond the 15 in the table. No cell is shown
  // and the option never becomes ready here, but its id still comes from the list: 30 + 6 = 36.
  list.currentRow = 6;
  scene_.elements[22].hidden = 0;
  SelectOptionColumn(&list, 1);
  EXPECT_TRUE(scene_.ShownCells().empty());
  EXPECT_EQ(list.currentColumn, 1);
  EXPECT_EQ(IsCurrentOptionReady(&list), 0);
  EXPECT_EQ(GetCurrentOptionId(&list), 36);
}

// A cell whose animation the layer does not hold has nothing to play: the
// option is ready at once.
TEST_F(RecordOptionListTest, ACellWithoutAnimationIsReady) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30, 31}, {1, 1}), 0);
  // Row 0 with column 1 uses cell 1, so this is the element whose animation lookup has to fail.
  scene_.elements[OptionCellTable[1]].id = 4000;
  scene_.elements[22].hidden = 0;
  SelectOptionColumn(&list, 1);
  EXPECT_EQ(IsCurrentOptionReady(&list), 1);
  EXPECT_EQ(list.missingNamed, 1);
}

TEST_F(RecordOptionListTest, NoColumnIsNotReady) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30}, {1}), 0);
  // The first cell's animation has ended, yet a list with no column selected has no current cell
  // and stays unready.
  LookupKeyedRecord(&scene_.object, OptionCellTable[0])->finished = 1;
  EXPECT_EQ(IsCurrentOptionReady(&list), 0);
}

TEST_F(RecordOptionListTest, CellsTakeTheReferencePlacement) {
  scene_.elements[kOptionReferenceElement].positionY = 12.0f;
  // The vertical scale is the one that counts: the cells take it for both scaleX and scaleY.
  scene_.elements[kOptionReferenceElement].scaleY = 0.5f;
  scene_.elements[kOptionReferenceElementOnline].positionY = 40.0f;
  scene_.elements[kOptionReferenceElementOnline].scaleY = 2.0f;
  {
    RecordOptionList list(&scene_.object, &holder_, MakeChoices({30}, {1}), 0);
    for (int32_t e : OptionCellTable) {
      EXPECT_FLOAT_EQ(scene_.elements[e].positionY, 12.0f) << e;
      EXPECT_FLOAT_EQ(scene_.elements[e].scaleX, 0.5f) << e;
      EXPECT_FLOAT_EQ(scene_.elements[e].scaleY, 0.5f) << e;
    }
  }
  auto root = std::make_unique<GameRoot>(GameRoot{});
  GameRoot* saved = gGameRoot;
  // The constructor reads the mode through the global root, so the temporary root is needed only
  // while the list is built. The old pointer is put back before the checks and before the
  // temporary root is freed.
  gGameRoot = root.get();
  GetGameRootPart()->sharedFrameMode = 1;
  RecordOptionList online(&scene_.object, &holder_, MakeChoices({30}, {1}), 0);
  gGameRoot = saved;
  EXPECT_FLOAT_EQ(scene_.elements[OptionCellTable[4]].positionY, 40.0f);
  EXPECT_FLOAT_EQ(scene_.elements[OptionCellTable[4]].scaleX, 2.0f);
}

TEST_F(RecordOptionListTest, ShowHideTheCursorAndDrawRebinds) {
  RecordOptionList list(&scene_.object, &holder_, MakeChoices({30}, {1}), 0);
  ShowRecordOptionList(&list);
  EXPECT_EQ(list.listenState, 1);
  HideRecordOptionList(&list);
  EXPECT_EQ(list.listenState, 0);
  // Empties an override the constructor had filled, so the name checked below can only have been
  // written again by the draw.
  ResetScene2DOverride(&Service()->overrides[0]);
  DrawRecordOptionList(&list);
  EXPECT_STREQ(Service()->overrides[0].name, record_data::kOptionCellNameFormat);
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].nodeIndex, kOptionListNode);
}

TEST_F(RecordOptionListTest, DeletedThroughEitherInterfaceOnTheHeap) {
  const ChoiceIdList choices = MakeChoices({30}, {1});
  RecordOptionList* a = NewHeapObject<RecordOptionList>(&scene_.object, &holder_, choices, 0);
  ASSERT_NE(a, nullptr);
  DeleteRecordOptionList(a, 1);
  RecordOptionList* b = NewHeapObject<RecordOptionList>(&scene_.object, &holder_, choices, 0);
  ASSERT_NE(b, nullptr);
  // This call is given the cursor part inside the object instead of the list itself, and the whole
  // list has to be deleted from that pointer.
  DeleteRecordOptionListFromPart(b->cursorPart(), 1);
}

}  // namespace
