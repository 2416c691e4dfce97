// The text entry as a screen uses it: opened over the game manager, typed
// on a keyboard of the console input and on the pad's key grid, committed
// into the caller's buffer; initial texts cut to the buffer, the full line's
// cue, the key grid's walks and the failed open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/heap_indices.h"
#include "engine/indexed_registry.h"
#include "engine/text/utf8_text.h"
#include "match/fighter/facade_cues.h"
#include "runtime/xapi/xinput.h"
#include "screens/controller_registry_item.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/textentry/keyboard_panel.h"
#include "screens/textentry/text_entry_container.h"
#include "screens/textentry/text_entry_data.h"
#include "screens/textentry/text_entry_field.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/controller_device.h"
#include "ui/input/pad_input_boot.h"

namespace {

namespace md = manager_data;
namespace td = text_entry_data;

class TextEntryTest : public manager_test::ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    zorn::xapi::ResetInputForTests();
    manager_test::CreateHmclTask();
    CreateRequestHub(md::kRequestHubJobGroup);
    CreateDisplaySlotHub(ManagerHeapIndex());
    ASSERT_NE(gDisplaySlotHub, nullptr);
    scene_ = gDisplaySlotHub->slotObject[0];
    ASSERT_NE(scene_, nullptr);
    elements_.resize(td::kSceneElementCount);
    scene_->elementTable = elements_.data();
    scene_->elementCount = int32_t(elements_.size());
    InstallRegistryItem();
    BootPadInput();
    container_ = NewHeapObject<TextEntryContainer>(td::kTextEntryHeapCategory);
    ASSERT_NE(container_, nullptr);
    ASSERT_NE(container_->panel, nullptr);
    ASSERT_NE(container_->field, nullptr);
    ClearFacadeRecords();
  }
  void TearDown() override {
    if (container_ != nullptr) DeleteHeapObject(container_, 1);
    ReleasePadHolders();
    if (gIndexedRegistry != nullptr) DeleteIndexedRegistry(gIndexedRegistry, 1);
    SetRegistryItemType(nullptr);
    scene_->elementTable = nullptr;
    scene_->elementCount = 0;
    zorn::xapi::ResetInputForTests();
    ManagerFixture::TearDown();
  }
  KeyboardPanel* Panel() { return container_->panel; }
  TextEntryField* Field() { return container_->field; }
  void Open(const char* initial, int32_t maxChars = td::kFrontEndMaxChars) {
    std::memset(output_, 0x5A, sizeof output_);
    OpenTextEntry(container_, 0, 1, initial, output_, td::kFrontEndBufferBytes, maxChars, 0);
  }
  // One frame of the text entry: the devices, the field's ticker, the
  // panel's state.
  void Frame(uint16_t pad = 0) {
    XINPUT_GAMEPAD g;
    g.wButtons = pad;
    zorn::xapi::SetScriptedPad(0, g);
    gIndexedRegistry->OnFrameStart();
    Field()->ticker->Run();
    Panel()->StateObject::Run();
  }
  static void Key(uint16_t vk, char16_t unicode, uint16_t flags = XINPUT_KEYSTROKE_KEYDOWN) {
    XINPUT_KEYSTROKE k;
    k.VirtualKey = vk;
    k.Unicode = unicode;
    k.Flags = flags;
    k.UserIndex = 0;
    zorn::xapi::PushKeystroke(k);
  }
  std::string Line() {
    return Panel()->textBuffer != nullptr ? std::string(Panel()->textBuffer) : "<closed>";
  }
  int32_t Cues(uint16_t cue) {
    int32_t n = 0;
    for (uint16_t c : RecordedFacadeCues()) n += c == cue ? 1 : 0;
    return n;
  }

  Object2D* scene_ = nullptr;
  std::vector<Scene2DElement> elements_;
  TextEntryContainer* container_ = nullptr;
  char output_[td::kFrontEndBufferBytes];
};

TEST_F(TextEntryTest, KeyboardTypingBackspaceAndEnterCommitTheLine) {
  RequestHmclState(2);
  const int32_t before = GetHmclStateId();
  zorn::xapi::SetScriptedKeyboardUser(0);
  Open(nullptr);
  EXPECT_EQ(GetHmclStateId(), td::kTextEntryHmclState);
  EXPECT_EQ(GetTextEntryStatus(container_), 0);
  EXPECT_EQ(Panel()->cursor, 0);
  EXPECT_EQ(elements_[td::kTextElement].content, Panel()->textBuffer);
  Panel()->shift = 0;  // neither case flag: letters stay lower case
  Frame();             // the field starts listening, the queues are emptied
  Key(0x41, u'a');
  Key(0x42, u'b');
  Key(0x43, u'c', 0);  // a key-up does nothing
  Key(0x43, u'c');
  Key(0x08, 0x08);
  Frame();
  EXPECT_EQ(Line(), "ab");
  EXPECT_EQ(GetTextEntryStatus(container_), 0);
  Key(0x0D, 0x0D);
  Frame();
  EXPECT_EQ(std::string(output_), "ab");
  EXPECT_EQ(GetTextEntryStatus(container_), 1);
  EXPECT_EQ(GetHmclStateId(), before);
  EXPECT_EQ(Panel()->textBuffer, nullptr);
  EXPECT_EQ(Cues(td::kCueAccept), 2);  // the open and the accept
}

TEST_F(TextEntryTest, InitialTextsAreCutAtWholeCharacters) {
  struct Case {
    const char* name;
    std::string initial;
    int32_t maxChars;
    std::string expected;
  };
  std::string emoji40;
  for (int i = 0; i < 40; ++i) emoji40 += "\xF0\x9F\x98\x80";
  const std::string cut(emoji40.begin(), emoji40.begin() + 31 * 4);  // 124 bytes: bufferBytes - 2 holds 31
  std::string x200(200, 'x');
  const Case cases[] = {
      {"a 4-byte character", "a\xF0\x9F\x98\x80", 22, "a\xF0\x9F\x98\x80"},
      {"too long for the buffer", emoji40, 50, cut},
      {"too many characters", x200, 22, std::string(22, 'x')},
      {"a sequence cut short", std::string("ab\xE3\x81"), 22, std::string("ab\xE3\x81")},
  };
  for (const Case& c : cases) {
    Open(c.initial.c_str(), c.maxChars);
    EXPECT_EQ(Line(), c.expected) << c.name;
    EXPECT_EQ(Panel()->cursor, int32_t(Utf8CountChars(c.expected.c_str()))) << c.name;
    EXPECT_EQ(container_->pristine, 1) << c.name;
  }
}

TEST_F(TextEntryTest, AFullLineGivesTheFullCue) {
  Open(nullptr);
  for (int i = 0; i < td::kFrontEndMaxChars; ++i) PressKey(Panel(), 13);  // Q
  EXPECT_EQ(Line(), std::string(size_t(td::kFrontEndMaxChars), 'Q'));
  EXPECT_EQ(Cues(td::kCueKey), td::kFrontEndMaxChars);
  EXPECT_EQ(Cues(td::kCueFull), 0);
  PressKey(Panel(), 14);
  EXPECT_EQ(Line(), std::string(size_t(td::kFrontEndMaxChars), 'Q'));
  EXPECT_EQ(Cues(td::kCueFull), 1);
  // Backspace from the start removes the first character.
  SetTextCursor(Panel(), 0);
  PressBackspace(Panel());
  EXPECT_EQ(Panel()->cursor, 0);
  EXPECT_EQ(Utf8CountChars(Panel()->textBuffer), uint32_t(td::kFrontEndMaxChars - 1));
}

TEST_F(TextEntryTest, ByteLimitRefusesWhatDoesNotFit) {
  Open(nullptr, 200);
  const std::string two = "\xC3\xA9";
  for (int i = 0; i < 62; ++i) ASSERT_EQ(InsertText(Panel(), two.c_str()), 1) << i;  // 124 bytes
  EXPECT_EQ(InsertText(Panel(), "\xE3\x81\x82"), 0);  // 127 would not leave the terminator's room
  EXPECT_EQ(InsertText(Panel(), two.c_str()), 1);     // 126 bytes: the most a line holds
  EXPECT_EQ(InsertText(Panel(), "a"), 0);
  EXPECT_EQ(std::strlen(Panel()->textBuffer), 126u);
}

TEST_F(TextEntryTest, GridWalksWideKeysAndWraps) {
  Open(nullptr);
  KeyboardPanel* p = Panel();
  EXPECT_EQ(p->currentKey, 1);  // cell (0, 0) after the open
  EXPECT_EQ(elements_[td::kHighlightedElementBase + 1].hidden, 0u);
  EXPECT_EQ(elements_[td::kNormalElementBase + 1].hidden, 1u);
  EXPECT_EQ(elements_[td::kNormalElementBase + 12].hidden, 0u);
  MoveKeySelection(p, 0, 11);  // onto done (columns 11..13)
  EXPECT_EQ(p->currentKey, td::kKeyDone);
  MoveKeySelection(p, 0, 12);  // right inside done: the walk leaves it and wraps the row
  EXPECT_EQ(p->currentKey, 1);
  EXPECT_EQ(p->gridColumn, 0);
  MoveKeySelection(p, 3, 0);  // onto cursor left (columns 0..1)
  MoveKeySelection(p, 3, 1);  // right inside it: the walk goes on to space
  EXPECT_EQ(p->currentKey, td::kKeySpace);
  EXPECT_EQ(p->gridColumn, 2);
  MoveKeySelection(p, 3, 1);  // left from space's first cell: cursor left directly
  EXPECT_EQ(p->currentKey, td::kKeyCursorLeft);
  EXPECT_EQ(elements_[td::kHighlightedElementBase + td::kKeySpace].hidden, 1u);
  EXPECT_EQ(elements_[td::kHighlightedElementBase + td::kKeyCursorLeft].hidden, 0u);
  // The pad moves the selection through the field: right from (0, 0).
  Frame();
  Frame();
  ClearFacadeRecords();
  MoveKeySelection(p, 0, 0);
  Field()->axisA.cursor = Field()->axisB.cursor = 0;
  Frame(0x0008);  // D-pad right
  EXPECT_EQ(p->currentKey, 2);
  EXPECT_EQ(Field()->axisB.cursor, 1);
  EXPECT_EQ(Cues(td::kCueMove), 1);
  Frame(0);
  Frame(0x1000);  // A presses the selected key
  EXPECT_EQ(Line(), "2");
}

TEST_F(TextEntryTest, BackOnAnEmptyLineLeavesWithoutCommitting) {
  Open(nullptr);
  Frame();
  Frame();
  Frame(0x2000);  // B with an empty line
  EXPECT_EQ(GetTextEntryStatus(container_), 2);
  EXPECT_EQ(static_cast<unsigned char>(output_[0]), 0x5A);  // not written
  // Reopened, the entry starts afresh.
  Open("x");
  EXPECT_EQ(GetTextEntryStatus(container_), 0);
  EXPECT_EQ(Line(), "x");
}

// A dialog in flight holds the keyboard; one that was answered and closed,
// whose issuer has not collected it yet, no longer does.
TEST_F(TextEntryTest, OnlyADialogInFlightHoldsTheKeyboard) {
  zorn::xapi::SetScriptedKeyboardUser(0);
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 1;
  ApplyServiceRequest(gRequestHub, &request);
  ASSERT_NE(IsServiceMessageShowing(), 0);
  Open(nullptr);
  Panel()->shift = 0;
  Frame();
  Key(0x41, u'a');
  Frame();
  Frame();
  EXPECT_EQ(Line(), "");  // dropped while the dialog is up
  CloseRequestHubDialog(gRequestHub);
  ASSERT_EQ(IsServiceMessageShowing(), 0);
  ASSERT_NE(gRequestHub->state, 0);  // closed, not collected
  Frame();
  Key(0x42, u'b');
  Frame();
  EXPECT_EQ(Line(), "b");
}

TEST_F(TextEntryTest, AnOpenWithoutItsObjectsFailsCleanly) {
  ReleaseTextEntryChildren(container_);
  Open("abc");
  EXPECT_EQ(GetTextEntryStatus(container_), 3);
  // A container whose children never existed still frees an owned output.
  OpenTextEntry(container_, 0, 1, nullptr, nullptr, 16, 8, 0);
  DeleteHeapObject(container_, 1);
  container_ = nullptr;
  TextEntryContainer* fresh = NewHeapObject<TextEntryContainer>(td::kTextEntryHeapCategory);
  ASSERT_NE(fresh, nullptr);
  OpenTextEntry(fresh, 0, 1, nullptr, nullptr, 16, 8, 0);
  ASSERT_NE(fresh->output, nullptr);
  EXPECT_EQ(fresh->outputOwned, 1);
  EXPECT_EQ(GetTextEntryStatus(fresh), 0);
  DeleteHeapObject(fresh, 1);
}

}  // namespace
