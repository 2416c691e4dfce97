/*
 * Drives the two paged panels from a raw heap block through construction, page turns, drawing and
 * closing, and checks the state left behind. A panel opens with a fade, becomes active once the
 * fade has finished and Run is called, then closes as confirmed or dismissed through a second
 * fade. Tests that only need page arithmetic or text skip the fade and call the panel functions
 * directly. Panels live in engine heap blocks, so a test ends by destroying its panel with flag 1,
 * or with flag 0 followed by HeapFree.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/resource_handle.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/hmcl_sub_panels.h"
#include "screens/manager/states/tests/front_end_scene_support.h"
#include "screens/manager/tests/manager_test_support.h"
#include "ui/input/input_data.h"

namespace {

namespace hd = hmcl_data;

class HmclPagedPanelTest : public manager_test::ManagerFixture {
 protected:
  // Builds the panel with placement new in a block of exactly its own size, in handler group 4 on
  // controller 0. The caller owns the result and must destroy it with the free flag set, or free
  // the block itself.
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
    // The page byte count is what the block is allocated with, so it has to cover at least the
    // shared paged panel part that the test reads through.
    EXPECT_GE(HmclPanelPageBytes(c.code), uint32_t(sizeof(HmclPagedPanel)));
    void* memory = AllocHeapBlock(HmclPanelPageBytes(c.code), kAllocObject);
    ASSERT_NE(memory, nullptr);
    HmclPanelState* made =
        c.code == 0 ? ConstructHmclStateClassA(memory, 4, 0, 0) : ConstructHmclStateClassB(memory, 4, 0, 0);
    auto* panel = static_cast<HmclPagedPanel*>(made);
    EXPECT_EQ(panel->page, 0);
    EXPECT_EQ(panel->optionWord, uint32_t(hd::kPanelCursorOptionFlags));
    // Stepping back from page 0 must land on the last page, and one step forward from there must
    // return to 0, which covers the wrap in both directions.
    panel->PreviousPage();  // the class's own turn: ten or seventeen pages
    EXPECT_EQ(panel->page, c.pages - 1) << c.code;
    panel->NextPage();
    EXPECT_EQ(panel->page, 0) << c.code;
    // One step fewer than the page count ends on the last page without wrapping: with ten pages,
    // nine steps go from 0 to 9.
    for (int i = 0; i < c.pages - 1; ++i) panel->NextPage();
    EXPECT_EQ(panel->page, c.pages - 1);
    panel->DrawState();  // no 2D object: the texts refresh, nothing is drawn
    EXPECT_EQ(panel->drawnFrames, 0u);
    for (int i = 0; i < hd::kPanelLines; ++i) {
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
  // A complete three-character prefix is removed from the text, and only "(y)" among these selects
  // the marked record. "(y" lacks the closing bracket, so it is ordinary text and comes back
  // whole, as does the empty string.
  const Case cases[] = {
      {"(y)gold", "gold", hd::kPanelStyleRecordMarked},
      {"(x)plain", "plain", hd::kPanelStyleRecordPlain},
      {"plain", "plain", hd::kPanelStyleRecordPlain},
      {"(y", "(y", hd::kPanelStyleRecordPlain},
      {"", "", hd::kPanelStyleRecordPlain},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that the parser writes the record even when the text has no prefix.
    int32_t record = -1;
    EXPECT_STREQ(ParseTextStyle(c.text, &record), c.rest) << c.text;
    EXPECT_EQ(record, c.record) << c.text;
  }
}

// A page's lines take the colour of their style's record, whose words are
// held big-endian: a plain line the plain record's, a "(y)" line the marked
// one's, each word scaled to the 0..1 of a colour.
class HmclPagedPanelSceneTest : public manager_test::FrontEndSceneFixture {};

TEST_F(HmclPagedPanelSceneTest, LinesTakeTheirStyleRecordsColour) {
  std::vector<ResourceRecord> records(4);
  const uint32_t plain[3] = {255, 255, 255}, marked[3] = {255, 210, 80};
  for (int32_t c = 0; c < 3; ++c) {
    StoreBE32(records[size_t(hd::kPanelStyleRecordPlain)].bytes + 4 * c, plain[c]);
    StoreBE32(records[size_t(hd::kPanelStyleRecordMarked)].bytes + 4 * c, marked[c]);
  }
  // The table must be in place before the page is refreshed, because the refresh reads the line
  // colours from it. It points into the local vector, so it is reset before the vector goes out of
  // scope.
  SetResourceTable(records.data(), int32_t(records.size()));
  texts_.texts[hd::kPanelALineBase] = "PUNCH WITH Y";
  // The prefix picks the colour and must not reach the screen: the second element is expected to
  // hold the text from "LB" onwards.
  texts_.texts[hd::kPanelALineBase + 1] = "(y)LB AND RB TURN THE PAGES";
  void* memory = AllocHeapBlock(HmclPanelPageBytes(0), kAllocObject);
  ASSERT_NE(memory, nullptr);
  auto* panel = static_cast<HmclPagedPanel*>(ConstructHmclStateClassA(memory, 4, 0, 0));
  RefreshPanelPage(panel);
  const Scene2DElement& first = E(hd::kPanelFirstLineRecord);
  const Scene2DElement& second = E(hd::kPanelFirstLineRecord + 1);
  EXPECT_STREQ(first.content, "PUNCH WITH Y");
  EXPECT_STREQ(second.content, "LB AND RB TURN THE PAGES");
  for (int32_t c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(first.colour[c], float(plain[c]) * hd::kPanelScale) << c;
    EXPECT_FLOAT_EQ(second.colour[c], float(marked[c]) * hd::kPanelScale) << c;
  }
  EXPECT_EQ(first.hidden, 0);
  SetResourceTable(nullptr, 0);
  DeleteHeapObject(static_cast<HmclPanelState*>(panel), 1);
}

TEST_F(HmclPagedPanelTest, HiddenPanelsRefreshNothingAndLongLinesAreCut) {
  HmclStateClassA* panel = Make<HmclStateClassA>();
  ASSERT_NE(panel, nullptr);
  // A hidden panel returns before refreshing, so the first line buffer is still empty. Showing it
  // again lets the same call fill the buffer.
  panel->visible = 0;
  DrawPagedPanel(panel);
  EXPECT_EQ(panel->lineTexts[0][0], 0);
  panel->visible = 1;
  // 400 characters overflow a line buffer, so the copy stops at kPanelLineBytes - 1 and leaves the
  // last byte for the terminator.
  texts_.texts[hd::kPanelALineBase] = std::string(400, 'z');
  DrawPagedPanel(panel);
  EXPECT_EQ(std::string(panel->lineTexts[0]).size(), size_t(hd::kPanelLineBytes - 1));
  SetPanelSelection(panel, 7);
  EXPECT_EQ(GetPanelSelection(panel), 7);
  AcceptPanel(panel);
  EXPECT_EQ(panel->state, 3);
  DeleteHeapObject(static_cast<HmclPanelState*>(panel), 1);
}

// Both paged panels are pages of the one panel base: they open with its
// fade-in, take its controller bit, close through its frame and answer the
// owner's finished and confirmed operations from it.
TEST_F(HmclPagedPanelTest, PagedPanelsOpenAndCloseAsPanelStatePages) {
  struct Case {
    int32_t code;
    int32_t controller;
    bool accept;  // accepted (confirmed) or closed by its owner's dismissal
  };
  // Both panels are closed both ways, and the four controllers differ so that a fixed mask would
  // be noticed: controller 2 gives 1 << 2 = 4, controller 0 gives 1.
  for (const Case c : {Case{0, 2, true}, Case{1, 1, true}, Case{0, 0, false}, Case{1, 3, false}}) {
    EXPECT_EQ(
        c.code == 0 ? ConstructHmclStateClassA(nullptr, 4, 0, 0) : ConstructHmclStateClassB(nullptr, 4, 0, 0),
        nullptr);
    void* memory = AllocHeapBlock(HmclPanelPageBytes(c.code), kAllocObject);
    ASSERT_NE(memory, nullptr);
    HmclPanelState* page = c.code == 0 ? ConstructHmclStateClassA(memory, 4, c.controller, 0)
                                       : ConstructHmclStateClassB(memory, 4, c.controller, 0);
    // The panel base has to sit at the very start of the block, since the test later compares a
    // new allocation with this same address.
    ASSERT_EQ(static_cast<void*>(page), memory);
    EXPECT_EQ(page->controllerMask, 1u << c.controller) << c.code;
    EXPECT_EQ(page->displayObject, CurrentFrontEndScene());
    EXPECT_EQ(page->visible, 1u);
    EXPECT_EQ(page->state, kStateOpening);
    // The bound of 200 steps turns a fade that never ends into a failed assertion instead of a
    // hang. The Run that follows is what moves the state on; finishing the fade alone does not.
    for (int i = 0; i < 200 && page->fade.finished == 0; ++i) page->fade.Run();
    page->Run();
    ASSERT_EQ(page->state, kStateActive);
    EXPECT_EQ(page->IsFinished(), 0u);
    if (c.accept) {
      AcceptPanel(static_cast<HmclPagedPanel*>(page));
      EXPECT_EQ(page->state, kStateClosingConfirmed);
    } else {
      page->EnterClosingDismissed();
      EXPECT_EQ(page->state, kStateClosingDismissed);
    }
    // Listening stops as soon as closing begins, before the fade-out has run.
    EXPECT_EQ(page->listenState, 0);
    page->Run();
    EXPECT_EQ(page->IsFinished(), 0u);  // the fade-out still runs
    for (int i = 0; i < 200 && page->fade.finished == 0; ++i) page->fade.Run();
    page->Run();
    EXPECT_EQ(page->state, kStateClosed);
    EXPECT_EQ(page->IsFinished(), 1u);
    EXPECT_EQ(page->IsConfirmed(), c.accept ? 1u : 0u) << c.code;
    if (c.code == 0) {
      DestroyHmclStateClassA(static_cast<HmclStateClassA*>(page), 1);
    } else {
      DestroyHmclStateClassB(static_cast<HmclStateClassB*>(page), 1);
    }
    // The block was freed: the same size fits in its place again.
    void* again = AllocHeapBlock(HmclPanelPageBytes(c.code), kAllocObject);
    EXPECT_EQ(again, memory);
    HeapFree(again, kAllocObject);
  }
}

// The pad of an active panel: the right shoulder turns forward, the left
// one back (wrapping), confirm closes it accepted and back dismissed.
TEST_F(HmclPagedPanelTest, TheShouldersTurnThePagesAndConfirmOrBackClose) {
  namespace inp = input_data;
  // Masks are looked up in the button table rather than written out, so the test follows the
  // table: entry 0 confirms, entry 1 goes back, and handlers 2 and 5 turn the page.
  const uint32_t back = inp::kButtonHandlerTable[1].mask, confirm = inp::kButtonHandlerTable[0].mask;
  uint32_t previous = 0, next = 0;
  for (const inp::ButtonHandlerEntry& e : inp::kButtonHandlerTable) {
    if (e.handler == 2) previous = e.mask;
    if (e.handler == 5) next = e.mask;
  }
  for (const bool accept : {true, false}) {
    HmclStateClassA* panel = Make<HmclStateClassA>();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 200 && panel->fade.finished == 0; ++i) panel->fade.Run();
    panel->Run();
    ASSERT_EQ(panel->state, kStateActive);
    // Calls the dispatcher directly with one mask, so a press is handled once and no fade or state
    // step runs in between.
    const auto press = [panel](uint32_t mask) {
      panel->pressed = mask;
      panel->DispatchListenerButtons();
    };
    press(next);
    press(next);
    EXPECT_EQ(panel->page, 2);
    // From page 2, three steps back go 1, 0 and then the last page, so the third press is the one
    // that wraps.
    press(previous);
    press(previous);
    press(previous);
    EXPECT_EQ(panel->page, hd::kPanelAPages - 1);
    press(accept ? confirm : back);
    EXPECT_EQ(panel->state, accept ? kStateClosingConfirmed : kStateClosingDismissed);
    EXPECT_EQ(panel->listenState, 0);
    DestroyHmclStateClassA(panel, 1);
  }
}

// The selection word is the input block's own.
TEST_F(HmclPagedPanelTest, TheSelectionIsTheInputBlocksWord) {
  HmclStateClassB* panel = Make<HmclStateClassB>();
  ASSERT_NE(panel, nullptr);
  // The value is written through the setter and read as the block's field, then the other way
  // round, which shows that both use one word and no copy.
  SetPanelSelection(panel, 5);
  EXPECT_EQ(static_cast<NamedParamBlock*>(panel)->selection, 5);
  panel->selection = 9;
  EXPECT_EQ(GetPanelSelection(panel), 9);
  EXPECT_EQ(DestroyHmclStateClassB(panel, 0), panel);  // destroyed in place, block kept
  HeapFree(panel, kAllocObject);
}

}  // namespace
