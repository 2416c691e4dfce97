/*
 * Checks the paged text panels: page turning with wrap-around, the line ids a page shows, the
 * style prefix parser, and drawing while hidden or with overlong text. Panels are built in heap
 * blocks, and each test releases its own with DeleteHeapObject.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/heap_object.h"
#include "flow/manager/states/hmcl_data.h"
#include "flow/manager/states/hmcl_sub_panels.h"
#include "flow/manager/tests/manager_test_support.h"

namespace {

namespace hd = hmcl_data;

class HmclPagedPanelTest : public manager_test::ManagerFixture {
 protected:
  // Builds a panel in a heap block, with group 4, controller 0 and row 0. The caller must delete
  // it.
  template <typename Panel>
  Panel* Make() {
    void* memory = AllocHeapBlock(uint32_t(sizeof(Panel)), kAllocObject);
    EXPECT_NE(memory, nullptr);
    return static_cast<Panel*>(new (memory) Panel(4, 0, 0));
  }
};

TEST_F(HmclPagedPanelTest, PagesWrapAndShowConsecutiveLines) {
  struct Case {
    int32_t code;
    int32_t pages, titleBase, lineBase;
  };
  for (const Case c : {Case{0, hd::kPanelAPages, hd::kPanelATitleBase, hd::kPanelALineBase},
                       Case{1, hd::kPanelBPages, hd::kPanelBTitleBase, hd::kPanelBLineBase}}) {
    EXPECT_GE(HmclPanelPageBytes(c.code), uint32_t(sizeof(HmclPagedPanel)));
    void* memory = AllocHeapBlock(HmclPanelPageBytes(c.code), kAllocObject);
    ASSERT_NE(memory, nullptr);
    HmclPanelState* made =
        c.code == 0 ? ConstructHmclStateClassA(memory, 4, 0, 0) : ConstructHmclStateClassB(memory, 4, 0, 0);
    auto* panel = static_cast<HmclPagedPanel*>(made);
    EXPECT_EQ(panel->page, 0);
    EXPECT_EQ(panel->optionWord, uint32_t(hd::kPanelCursorOptionFlags));
    // Going back from page 0 must land on the last page, and one step forward from there must
    // return to 0.
    PreviousPanelPage(panel);
    EXPECT_EQ(panel->page, c.pages - 1) << c.code;
    NextPanelPage(panel);
    EXPECT_EQ(panel->page, 0) << c.code;
    // One step fewer than the page count ends on the last page without wrapping.
    for (int i = 0; i < c.pages - 1; ++i) panel->NextPage();
    EXPECT_EQ(panel->page, c.pages - 1);
    panel->DrawState();  // no 2D object: the texts refresh, nothing is drawn
    EXPECT_EQ(panel->drawnFrames, 0u);
    for (int i = 0; i < hd::kPanelLines; ++i) {
      // Each page takes the next kPanelLines ids. With 17 lines and 3 pages, the last page starts
      // at lineBase + 34.
      const int32_t id = c.lineBase + hd::kPanelLines * (c.pages - 1) + i;
      EXPECT_EQ(std::string(panel->lineTexts[i]), "T" + std::to_string(id)) << c.code << " " << i;
    }
    DeleteHeapObject(made, 1);
  }
}

TEST_F(HmclPagedPanelTest, StylePrefixes) {
  struct Case {
    const char* text;
    const char* rest;
    int32_t record;
  };
  // A prefix needs its closing bracket: "(y" is ordinary text and stays whole. "(x)" is removed
  // too, but selects the plain record.
  const Case cases[] = {
      {"(y)gold", "gold", hd::kPanelStyleRecordMarked},
      {"(x)plain", "plain", hd::kPanelStyleRecordPlain},
      {"plain", "plain", hd::kPanelStyleRecordPlain},
      {"(y", "(y", hd::kPanelStyleRecordPlain},
      {"", "", hd::kPanelStyleRecordPlain},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the parser writes the record in every case, even for empty text.
    int32_t record = -1;
    EXPECT_STREQ(ParseTextStyle(c.text, &record), c.rest) << c.text;
    EXPECT_EQ(record, c.record) << c.text;
  }
}

TEST_F(HmclPagedPanelTest, HiddenPanelsRefreshNothingAndLongLinesAreCut) {
  HmclStateClassA* panel = Make<HmclStateClassA>();
  ASSERT_NE(panel, nullptr);
  panel->visible = 0;
  DrawPagedPanel(panel);
  // The line buffers start zeroed, so a first byte of 0 means the hidden draw wrote no text.
  EXPECT_EQ(panel->lineTexts[0][0], 0);
  panel->visible = 1;
  texts_.texts[hd::kPanelALineBase] = std::string(400, 'z');
  DrawPagedPanel(panel);
  // The 400 characters are cut to the buffer size less one byte, which holds the terminator.
  EXPECT_EQ(std::string(panel->lineTexts[0]).size(), size_t(hd::kPanelLineBytes - 1));
  SetPanelSelection(panel, 7);
  EXPECT_EQ(GetPanelSelection(panel), 7);
  AcceptPanel(panel);
  // Accepting only starts the closing fade; state 3 is where the panel waits for it.
  EXPECT_EQ(panel->state, 3);
  DeleteHeapObject(static_cast<HmclPanelState*>(panel), 1);
}

}  // namespace
