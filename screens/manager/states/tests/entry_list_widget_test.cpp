#include "screens/manager/states/entry_list_widget.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/panel_test_support.h"
#include "ui/object2d/object2d_services.h"

namespace {

namespace hd = hmcl_data;

class EntryListWidgetTest : public panel_test::PanelFixture {};

TEST_F(EntryListWidgetTest, RowsValuesAndAnswers) {
  EntryListBlock block{};
  block.header = 3;
  block.values[0] = 10;
  block.values[2] = 30;
  auto* widget = NewHeapObject<EntryListWidget>(&block);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->rowCount, 3);
  EXPECT_EQ(widget->categoryRowAvailable, 1);
  EXPECT_EQ(GetEntryListWidgetValue(widget), 10);
  widget->cursor = 2;
  EXPECT_EQ(GetEntryListWidgetValue(widget), 30);
  struct Case {
    int32_t header;
    int32_t rows;
  } cases[] = {{-5, 0}, {0, 0}, {64, 64}, {1000, kEntryListRows}};  // headers from the record data
  for (const Case& c : cases) {
    block.header = c.header;
    SetEntryListEntries(widget, &block);
    EXPECT_EQ(widget->rowCount, c.rows);
    EXPECT_LE(widget->Cursor(), c.rows > 0 ? c.rows - 1 : 0);
  }
  block.header = 1;
  SetEntryListEntries(widget, &block);
  widget->cursor = 5;  // outside the rows
  EXPECT_EQ(GetEntryListWidgetValue(widget), 0);
  SetEntryListEntries(widget, nullptr);
  EXPECT_EQ(GetEntryListWidgetValue(widget), 0);
  const uint8_t record[16] = {};
  block.records[0] = record;
  SetEntryListEntries(widget, &block);
  widget->endedWord = widget->takenWord = 1;
  widget->Activate();
  EXPECT_EQ(widget->Busy(), 0u);
  EXPECT_EQ(widget->Result(), 0u);
  EXPECT_EQ(widget->active, 1u);
  DrawEntryList(widget, 0.25f);
  EXPECT_EQ(widget->draws, 1u);
  EXPECT_EQ(widget->lastOpacity, 0.25f);
  DeleteHeapObject(widget, 1);
}

TEST_F(EntryListWidgetTest, HelpLinesTakeTheTextOrNone) {
  auto* widget = NewHeapObject<EntryListWidget>(nullptr);
  ASSERT_NE(widget, nullptr);
  SetEntryListHelpText(widget, 78);
  EXPECT_EQ(widget->helpTextIds[1], 78);
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "T78");
  SetEntryListHelpText(widget, hd::kEntryListNoText);
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "");
  DeleteHeapObject(widget, 1);
}

// The active list takes the pad: the cursor moves over the rows, confirm
// takes a row with an entry record and refuses (and names) one without,
// back ends without an entry; a list with no entry record at all ends at
// once when it is activated, so the menu that opened it takes input again.
TEST_F(EntryListWidgetTest, TheActiveListTakesAnEntryOrEndsWithoutOne) {
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  EngineLog().sinks().push_back(sink);
  const uint8_t record[16] = {};
  EntryListBlock block{};
  block.header = 3;
  block.values[1] = 101;
  block.records[1] = record;  // rows 0 and 2 hold none
  auto* widget = NewHeapObject<EntryListWidget>(&block);
  ASSERT_NE(widget, nullptr);
  auto press = [widget](uint32_t buttons) {
    widget->pressed = buttons;
    StepEntryListInput(widget);
    widget->pressed = 0;
  };
  widget->Activate();
  EXPECT_EQ(widget->Busy(), 0u);
  press(hd::kMenuAcceptButton);  // row 0: nothing to take
  EXPECT_EQ(widget->Busy(), 0u);
  EXPECT_NE(lines.str().find("entry list row 0 holds no entry"), std::string::npos) << lines.str();
  widget->axisA.cursor = 1;  // as the d-pad's move leaves it
  press(0);
  EXPECT_EQ(widget->Cursor(), 1);
  press(hd::kMenuAcceptButton);
  EXPECT_EQ(widget->Busy(), 1u);
  EXPECT_EQ(widget->Result(), 1u);
  EXPECT_EQ(GetEntryListWidgetValue(widget), 101);
  // Ended: further presses change nothing until it is activated again.
  press(hd::kMenuBackButton);
  EXPECT_EQ(widget->Result(), 1u);
  widget->Activate();
  press(hd::kMenuBackButton);
  EXPECT_EQ(widget->Busy(), 1u);
  EXPECT_EQ(widget->Result(), 0u);
  // No entry record in any row: skipped at once, and named.
  block.records[1] = nullptr;
  SetEntryListEntries(widget, &block);
  widget->Activate();
  EXPECT_EQ(widget->Busy(), 1u);
  EXPECT_EQ(widget->Result(), 0u);
  EXPECT_EQ(widget->active, 0u);
  SetEntryListEntries(widget, nullptr);
  widget->Activate();
  EXPECT_EQ(widget->Busy(), 1u);
  EngineLog().sinks().pop_back();
  EXPECT_NE(lines.str().find("the entry list has no entry to take; skipped"), std::string::npos)
      << lines.str();
  DeleteHeapObject(widget, 1);
}

// The list draws its rows into the front-end scene's row elements: each
// shown row's place number and its entry (a place without an entry by the
// open place's text), the cursor's highlight only while the list takes
// input, the rows past the list's hidden; then it draws its node.
TEST_F(EntryListWidgetTest, DrawingWritesTheRowsAndTheCursorIntoTheScene) {
  const uint8_t record[4] = {};
  EntryListBlock block{};
  block.header = 2;
  block.values[0] = 0;
  block.values[1] = 101;
  block.records[1] = record;
  auto* widget = NewHeapObject<EntryListWidget>(&block);
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->displayObject, Scene());
  const auto element = [this](int32_t row, int32_t k) {
    return Object2DElement(Scene(), hd::kEntryListRowElements + 3 * row + k);
  };
  DrawEntryList(widget, 1.0f);
  EXPECT_EQ(widget->draws, 1u);
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(element(row, 0)->hidden, 1u) << "no cursor while the list takes no input";
    EXPECT_EQ(element(row, 1)->hidden, 0u);
    EXPECT_EQ(element(row, 1)->numberShown, 1u);
    EXPECT_EQ(element(row, 1)->numberValue, row + 1);
    EXPECT_EQ(element(row, 2)->hidden, 0u);
    ASSERT_NE(element(row, 2)->content, nullptr);
  }
  EXPECT_STREQ(element(0, 2)->content, LookupText(hd::kEntryListOpenPlaceText));
  char fighter[hd::kEntryListNameBytes];
  std::snprintf(fighter, sizeof fighter, hd::kEntryListValueFormat, 101);
  EXPECT_STREQ(element(1, 2)->content, fighter);
  for (int32_t row = 2; row < hd::kEntryListShownRows; ++row)
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(element(row, k)->hidden, 1u) << row << " " << k;
  widget->Activate();
  widget->cursor = 1;
  DrawEntryList(widget, 1.0f);
  EXPECT_EQ(element(0, 0)->hidden, 1u);
  EXPECT_EQ(element(1, 0)->hidden, 0u);
  // A list faded out draws nothing and changes nothing.
  element(1, 0)->hidden = 7;
  DrawEntryList(widget, 0.0f);
  EXPECT_EQ(element(1, 0)->hidden, 7u);
  EXPECT_EQ(widget->draws, 3u);
  DeleteHeapObject(widget, 1);
}

}  // namespace
