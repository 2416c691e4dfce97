/*
 * Checks how an entry list takes its row count and values from an EntryListBlock, and how a help
 * text id reaches the display elements. Each test builds its widget on the heap and deletes it at
 * the end.
 */
#include "flow/manager/states/entry_list_widget.h"

#include <gtest/gtest.h>

#include "flow/manager/states/hmcl_data.h"
#include "flow/manager/states/tests/panel_test_support.h"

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
  EXPECT_EQ(widget->optionWord2, 1);
  EXPECT_EQ(GetEntryListWidgetValue(widget), 10);
  widget->cursor = 2;
  EXPECT_EQ(GetEntryListWidgetValue(widget), 30);
  struct Case {
    int32_t header;
    int32_t rows;
  } cases[] = {{-5, 0}, {0, 0}, {64, 64}, {1000, kEntryListRows}};  // headers from the record data
  // The header is held to the range 0 to kEntryListRows: -5 gives 0 rows and 1000 gives the
  // maximum. The cursor still stands at 2 from above, so the first case also checks that it is not
  // reported past an empty list.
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
  // Both words are set beforehand so that the zero answers below can come only from Activate.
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
  // The expected text for id 78 is "T78", and every help element must show it.
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "T78");
  SetEntryListHelpText(widget, hd::kEntryListNoText);
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "");
  DeleteHeapObject(widget, 1);
}

}  // namespace
