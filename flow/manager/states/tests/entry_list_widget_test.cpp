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
  EXPECT_EQ(widget->optionWordB, 1);
  EXPECT_EQ(widget->CurrentValue(), 10);
  widget->cursor = 2;
  EXPECT_EQ(widget->CurrentValue(), 30);
  struct Case {
    int32_t header;
    int32_t rows;
  } cases[] = {{-5, 0}, {0, 0}, {64, 64}, {1000, kEntryListRows}};  // headers from the record data
  for (const Case& c : cases) {
    block.header = c.header;
    widget->SetEntries(&block);
    EXPECT_EQ(widget->rowCount, c.rows);
    EXPECT_LE(widget->CurrentItem(), c.rows > 0 ? c.rows - 1 : 0);
  }
  widget->SetEntries(nullptr);
  EXPECT_EQ(widget->CurrentValue(), 0);
  EXPECT_EQ(widget->Finished(), 0u);
  widget->Confirm();
  EXPECT_EQ(widget->Finished(), 1u);
  EXPECT_EQ(widget->Accepted(), 1u);
  widget->Cancel();
  EXPECT_EQ(widget->Accepted(), 0u);
  DeleteHeapObject(widget, 1);
}

TEST_F(EntryListWidgetTest, HelpLinesTakeTheTextOrNone) {
  auto* widget = NewHeapObject<EntryListWidget>(nullptr);
  ASSERT_NE(widget, nullptr);
  widget->SetHelpText(78);
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "T78");
  widget->SetHelpText(hd::kEntryListNoText);
  for (int32_t element : hd::kEntryListHelpElements) EXPECT_STREQ(Element(element).content, "");
  DeleteHeapObject(widget, 1);
}

}  // namespace
