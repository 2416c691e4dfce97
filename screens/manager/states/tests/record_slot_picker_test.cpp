/*
 * Checks how the record slot picker turns a counted id list into five slot states, and how its
 * cursor, layout, title, drawing and highlight pulse follow from them. Make builds a picker from a
 * list, Press feeds it one button mask, and the results are read from the picker's words and from
 * the scene elements it writes. The picker holds on to the list pointer, so the fixture keeps the
 * list alive beside it.
 */
#include "screens/manager/states/record_slot_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/front_end_helpers_data.h"
#include "screens/manager/states/detail/panel_scene.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/panel_test_support.h"

namespace {

namespace hd = hmcl_data;

// Both masks come from the first row of the shared button table, so the presses here stay in step
// with it.
constexpr uint32_t kUp = front_end_helpers_data::kButtonMaskTable[0][0];
constexpr uint32_t kDown = front_end_helpers_data::kButtonMaskTable[0][2];
constexpr int32_t kFree = hd::kSlotNoId;

// A list as the owner gives it: the count, then the ids.
std::vector<int32_t> List(std::initializer_list<int32_t> ids) {
  // The braces make a vector with one element, the count, and not a vector of that size: List({7})
  // gives {1, 7}.
  std::vector<int32_t> list{int32_t(ids.size())};
  list.insert(list.end(), ids);
  return list;
}

class RecordSlotPickerTest : public panel_test::PanelFixture {
 protected:
  void TearDown() override {
    DeleteRecordSlotPicker(picker_, 1);
    picker_ = nullptr;
    PanelFixture::TearDown();
  }
  void Make(const std::vector<int32_t>& list) {
    // The list is copied into the fixture because the picker stores the pointer in idList; the
    // argument is usually a temporary that ends with the calling statement.
    list_ = list;
    DeleteRecordSlotPicker(picker_, 1);
    picker_ = NewHeapObject<RecordSlotPicker>(list_.data());
    ASSERT_NE(picker_, nullptr);
  }
  // Delivers a single press: the mask is cleared after the input step so that it does not carry
  // over into a later one.
  void Press(uint32_t mask) {
    picker_->pressed = mask;
    RecordSlotInput(picker_);
    picker_->pressed = 0;
  }
  std::string Text(int32_t id) { return "T" + std::to_string(id); }
  std::vector<int32_t> list_;
  RecordSlotPicker* picker_ = nullptr;
};

TEST_F(RecordSlotPickerTest, StatesFollowTheIdsAndFillInFrontOfTheLastTaken) {
  // State 2 is taken and 0 is free. Where an id is taken, the slot just before the last taken one
  // stays free and gets the cursor, and slots further in front are marked taken. With just id 6 in
  // slot 3, slots 0 and 1 become 2, slot 2 stays 0 and the cursor starts at 2. With nothing taken,
  // lastTaken is -1 and the cursor is 0.
  struct Case {
    std::vector<int32_t> list;
    int32_t states[5];
    int32_t lastTaken;
    int32_t cursor;
  } cases[] = {
      {List({kFree, kFree, 2, kFree, kFree}), {2, 0, 2, 0, 0}, 2, 1},
      {List({kFree, 1, kFree, kFree, kFree}), {0, 2, 0, 0, 0}, 1, 0},
      {List({kFree, kFree, kFree, 6, kFree}), {2, 2, 0, 2, 0}, 3, 2},
      {List({kFree, kFree, kFree, kFree, kFree}), {0, 0, 0, 0, 0}, -1, 0},
      {List({7, -1, 100, kFree, kFree}), {0, 0, 0, 0, 0}, -1, 0},  // outside 0..6: free
  };
  for (const Case& c : cases) {
    Make(c.list);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(picker_->states[i], c.states[i]) << i;
    EXPECT_EQ(picker_->lastTaken, c.lastTaken);
    EXPECT_EQ(picker_->CurrentItem(), c.cursor);
    EXPECT_EQ(picker_->axisA.count, 5);
    EXPECT_EQ(picker_->state, 0);
  }
}

TEST_F(RecordSlotPickerTest, ALongListGivesItsFirstFiveIds) {
  // The zeros from the sixth id on would count as taken, so lastTaken staying at -1 shows that
  // they were not read.
  Make(List({kFree, kFree, kFree, kFree, kFree, 0, 0, 0, 0, 0, 0, 0}));
  for (int32_t id : picker_->ids) EXPECT_EQ(id, kFree);
  EXPECT_EQ(picker_->lastTaken, -1);
  EXPECT_EQ(picker_->drawWord, 0u);
  EXPECT_EQ(picker_->namesShown, 1u);
}

TEST_F(RecordSlotPickerTest, EmptyAndMissingListsLeaveTheIds) {
  Make(List({kFree, 3, kFree, kFree, kFree}));
  const std::vector<int32_t> empty{0};
  // Zeroed so that the 1 found below can come just from a new layout pass.
  Element(hd::kSlotNumberElement).numberValue = 0;
  SetRecordSlotIds(picker_, empty.data());
  EXPECT_EQ(picker_->ids[1], 3);  // nothing copied
  EXPECT_EQ(picker_->states[1], 2);
  EXPECT_EQ(Element(hd::kSlotNumberElement).numberValue, 1);  // laid out again
  // A null list replaces the stored pointer but keeps the ids copied earlier.
  SetRecordSlotIds(picker_, nullptr);
  EXPECT_EQ(picker_->idList, nullptr);
  EXPECT_EQ(picker_->ids[1], 3);
}

TEST_F(RecordSlotPickerTest, CursorWrapsOverFreeEntriesAndStaysWhenAllAreTaken) {
  Make(List({kFree, kFree, kFree, kFree, kFree}));
  OpenRecordSlotPicker(picker_);
  // Up from slot 0 wraps to slot 4, and the highlight moves along: the new slot's is shown, the
  // old one's hidden.
  Press(kUp);
  EXPECT_EQ(picker_->CurrentItem(), 4);
  EXPECT_EQ(Element(hd::kSlotHighlightElement + 4).hidden, 0u);
  EXPECT_EQ(Element(hd::kSlotHighlightElement + 0).hidden, 1u);
  Press(kDown);
  EXPECT_EQ(picker_->CurrentItem(), 0);
  // The states are written directly, without a new list, so the cursor stays at 0 and the next
  // press down has to pass 1 and 2.
  picker_->states[1] = picker_->states[2] = 2;
  Press(kDown);
  EXPECT_EQ(picker_->CurrentItem(), 3);  // taken entries are skipped
  for (int32_t& s : picker_->states) s = 2;
  Press(kDown);
  EXPECT_EQ(picker_->CurrentItem(), 3);  // one lap, then it stays
  EXPECT_EQ(picker_->flagWord, 0);
  Press(kUp);
  EXPECT_EQ(picker_->CurrentItem(), 3);
}

TEST_F(RecordSlotPickerTest, LayoutShowsNumbersTheEmptyTextAndTheMarkedColour) {
  Make(List({kFree, kFree, kFree, kFree, kFree}));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Element(hd::kSlotNumberElement + i).numberValue, i + 1);
    EXPECT_EQ(Element(hd::kSlotNumberElement + i).numberShown, 1u);
    EXPECT_STREQ(Element(hd::kSlotNameElement + i).content, Text(hd::kSlotEmptyTextId).c_str());
    EXPECT_EQ(Element(hd::kSlotValueElement + i).hidden, 1u);
  }
  float marked[3], normal[3];
  panel_scene::RecordColour(hd::kMarkedColourRecord, marked);
  panel_scene::RecordColour(hd::kNormalColourRecord, normal);
  // No entry taken: the marked colour goes to the element before the names.
  EXPECT_FLOAT_EQ(Element(hd::kSlotNameElement - 1).tint[0], marked[0]);
  // Opening makes the picker active and turns its input and listening on; a slot without the mark
  // keeps the normal colour.
  OpenRecordSlotPicker(picker_);
  EXPECT_EQ(picker_->state, 2);
  EXPECT_EQ(picker_->inputState, 1);
  EXPECT_EQ(picker_->listenState, 1);
  EXPECT_FLOAT_EQ(Element(hd::kSlotNameElement + 2).tint[0], normal[0]);
}

TEST_F(RecordSlotPickerTest, ConfirmCancelResetAndTheIdUnderTheCursor) {
  Make(List({0, kFree, kFree, 4, kFree}));
  OpenRecordSlotPicker(picker_);
  EXPECT_EQ(CurrentSlotId(picker_), kFree);
  // Confirming and cancelling lead to different states, 3 and 4, and stateFlag tells them apart as
  // 1 and 0.
  SlotPickerConfirm(picker_);
  EXPECT_EQ(picker_->state, 3);
  EXPECT_EQ(picker_->stateFlag, 1);
  EXPECT_EQ(picker_->listenState, 0);
  ResetRecordSlotPicker(picker_);
  EXPECT_EQ(picker_->state, 0);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Element(hd::kSlotHighlightElement + i).hidden, 1u);
  SlotPickerCancel(picker_);
  EXPECT_EQ(picker_->state, 4);
  EXPECT_EQ(picker_->stateFlag, 0);
  // The cursor is set by hand because slot 3 is taken and a press would skip it.
  picker_->cursor = 3;
  EXPECT_EQ(CurrentSlotId(picker_), 4);
}

TEST_F(RecordSlotPickerTest, TitleAndDraw) {
  Make(List({kFree}));
  SetSlotPickerTitle(picker_, 321);
  for (int32_t element : hd::kSlotTitleElements) EXPECT_STREQ(Element(element).content, Text(321).c_str());
  Layer(hd::kSlotDrawEntry).colourFactors[3] = -1.0f;
  DrawRecordSlotPicker(picker_, 0.5f);
  EXPECT_EQ(Layer(hd::kSlotDrawEntry).colourFactors[3], -1.0f);  // the draw word is off
  picker_->drawWord = 1;
  DrawRecordSlotPicker(picker_, hd::kStateOpacityThreshold);
  EXPECT_EQ(Layer(hd::kSlotDrawEntry).colourFactors[3], -1.0f);  // not above the threshold
  DrawRecordSlotPicker(picker_, 0.5f);
  EXPECT_FLOAT_EQ(Layer(hd::kSlotDrawEntry).colourFactors[3], 0.5f);
}

TEST_F(RecordSlotPickerTest, PulseColoursTheCurrentHighlightWhileTheBlockIsBusy) {
  Make(List({kFree}));
  OpenRecordSlotPicker(picker_);
  // The key is advanced first, and its value is then read from the picker itself, so the expected
  // tint follows the key without a fixed number.
  for (int n = 0; n < 10; ++n) EvalFloatParamKey(&picker_->keys, 0);
  const float v = float(GetFloatParamKeyInt(&picker_->keys, 0)) * hd::kColourScale;
  Element(hd::kSlotHighlightElement).tint[0] = -1.0f;
  picker_->OnActive();
  EXPECT_EQ(Element(hd::kSlotHighlightElement).tint[0], -1.0f);  // state word 1: no pulse
  // The pulse needs input state 2; opening alone leaves it at 1, which the untouched -1 above
  // proves.
  picker_->inputState = 2;
  picker_->OnActive();
  EXPECT_FLOAT_EQ(Element(hd::kSlotHighlightElement).tint[0], v);
}

}  // namespace
