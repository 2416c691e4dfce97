/*
 * Keeps one line of UTF-8 text in step with a drawn key grid and caret. Key presses, typed text
 * and pad moves change textBuffer through the insert and delete functions, and each edit ends in
 * SetTextCursor, which measures the new line and places the caret. Committing copies the line into
 * the owner's output, and only then closes the panel, because closing frees textBuffer. The
 * scene's text element points straight at that buffer, so whoever frees it must also give the
 * element another text. Positions count characters while buffer limits count bytes, and the two
 * must not be mixed.
 */
#include "screens/textentry/keyboard_panel.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/text/utf8_text.h"
#include "engine/text/utf8_walk.h"
#include "match/fighter/facade_cues.h"
#include "render/context/render_interface.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/textentry/text_entry_container.h"
#include "screens/textentry/text_entry_field.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace td = text_entry_data;

namespace {

// Whole characters up to the terminator: the bytes of a line, never past
// its end.
uint32_t LineBytes(const char* text) { return Utf8PrefixBytes(text, std::numeric_limits<int32_t>::max()); }
int32_t LineChars(const char* text) { return text != nullptr ? int32_t(Utf8CountChars(text)) : 0; }

// Truncating, saturating conversion of a scale at the precision.
int32_t ScaleAtPrecision(float v) {
  const float x = v * td::kScalePrecision;
  // x == x fails only for NaN. Converting NaN or an out-of-range float to int32_t is undefined in
  // C++, so these cases are settled before the cast: NaN and too small give the minimum, too large
  // gives the maximum.
  if (!(x == x) || x < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  if (x >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  return int32_t(x);
}

void SetScales(Scene2DElement* e, float scale) {
  if (e == nullptr) return;
  e->scaleX = scale;
  e->scaleY = scale;
}

// Selects the rest scale UpdateKeyFlash compares against and returns to. The range test relies on
// the cursor-left to cursor-right ids being consecutive, with each id between them also a wide
// key.
bool IsWideRestKey(int32_t key) {
  return key == td::kKeyDone || (key >= td::kKeyCursorLeft && key <= td::kKeyCursorRight);
}

// A temporary buffer of the edit, from heap category 47 (null without room).
char* EditBuffer(uint32_t bytes) {
  // The heap is selected only for this scope, so the block outlives the selection. The caller owns
  // it and frees it with kAllocPlain.
  ScopedThreadHeap heap{uint32_t(td::kEditHeapCategory)};
  if (!heap.Selected()) return nullptr;
  return static_cast<char*>(AllocHeapBlock(bytes, kAllocPlain));
}

}  // namespace

void TextEntryCue(uint16_t cue) { FacadePlayCue(cue); }

KeyboardPanel::KeyboardPanel(TextEntryContainer* owner, int32_t heapCategory)
    : StateObject(kKeyboardPanelGroup),
      owner(owner),
      animation(kKeyboardPanelGroup, 2),
      heapCategory(heapCategory) {
  // The scene is borrowed from the hub's first slot and is not freed by the panel. Without a hub
  // it stays null, PanelElement then returns null, and the element setters do nothing.
  if (gDisplaySlotHub != nullptr) {
    scene = gDisplaySlotHub->slotObject[0];
    hubWord = gDisplaySlotHub->slotTable[0];
  }
  SetFloatParamKey(&animation, 0, td::kNeutral, td::kUnit, td::kPanelSwingFrames);
  SetFloatParamKey(&animation, 1, td::kNeutral, td::kUnit, td::kPanelSwingFrames);
  savedManagerState = 0;
}

KeyboardPanel::~KeyboardPanel() {
  // The buffer is released as an array here and in CloseKeyboardPanel, so whoever allocates it
  // must use the matching kind. After a normal close it is already null.
  if (textBuffer != nullptr) HeapFree(textBuffer, kAllocArray);
  textBuffer = nullptr;
  // The scene can outlive the panel, so its text element must not keep pointing at the freed line.
  SetElementText(this, td::kTextElement, td::kEmptyText);
  // The output belongs to the caller unless outputOwned is set. Clearing the pointer keeps the
  // owner from using or freeing it again.
  if (owner != nullptr && owner->outputOwned != 0 && owner->output != nullptr) {
    HeapFree(owner->output, kAllocArray);
    owner->output = nullptr;
  }
}

// The four shown states share one update, so any difference between them has to be made inside
// UpdateKeyboardPanel.
void KeyboardPanel::OnOpeningState() { UpdateKeyboardPanel(this); }
void KeyboardPanel::OnActiveState() { UpdateKeyboardPanel(this); }
void KeyboardPanel::OnClosingConfirmedState() { UpdateKeyboardPanel(this); }
void KeyboardPanel::OnClosingDismissedState() { UpdateKeyboardPanel(this); }

void KeyboardPanel::DrawJob() { DrawKeyboardPanel(this); }

// Clearing the reason makes both status queries return 0 again, so the result of an earlier entry
// does not carry into the next one.
int32_t KeyboardPanel::OnKeyboardSceneReady() {
  closeReason = 0;
  return 1;
}

// The log line reads owner->output, not textBuffer, so CommitKeyboardText has to fill the output
// before calling this.
void KeyboardPanel::AcceptKeyboardPanel() {
  if (owner != nullptr && owner->field != nullptr) owner->field->EndFieldInput();
  TextEntryCue(td::kCueAccept);
  // What the player typed, so that a scripted player's entry shows in the log.
  EngineLog().debug(LOGLINE_TEXT_ENTRY_ACCEPTED({}),
                    owner != nullptr && owner->output != nullptr ? owner->output : "");
  // The reason is what KeyboardStatusFirst reports once the panel has closed; CloseKeyboardPanel
  // itself leaves it alone.
  closeReason = 1;
  CloseKeyboardPanel();
}

void KeyboardPanel::BackKeyboardPanel() {
  if (owner != nullptr && owner->field != nullptr) owner->field->EndFieldInput();
  TextEntryCue(td::kCueBack);
  EngineLog().debug("text entry: left without a text");
  closeReason = 2;
  CloseKeyboardPanel();
}

// Shared end of both accept and back. The flash is reset while the scene's label can still be
// restored, and the null textBuffer switches DrawKeyboardPanel from drawing to counting down. The
// manager then returns to the state held in savedManagerState.
void KeyboardPanel::CloseKeyboardPanel() {
  ResetKeyFlash(this);
  if (textBuffer != nullptr) HeapFree(textBuffer, kAllocArray);
  textBuffer = nullptr;
  // The text element no longer shows the freed line.
  SetElementText(this, td::kTextElement, td::kEmptyText);
  if (owner != nullptr && owner->field != nullptr) owner->field->EndFieldInput();
  SetObjectClosed(this);
  RequestHmclState(savedManagerState);
}

int32_t KeyboardPanel::IsKeyboardSceneReady() { return IsKeyboardPanelClosed() ? 1 : 0; }
int32_t KeyboardPanel::KeyboardStatusFirst() { return closeReason == 1 ? 1 : 0; }
int32_t KeyboardPanel::KeyboardStatusSecond() { return closeReason == 2 ? 1 : 0; }

// Being in the closed state is not enough after a submit: the drawing job must also have brought
// closingCountdown to 0.
bool KeyboardPanel::IsKeyboardPanelClosed() {
  return IsObjectClosed(this) != 0 && closingCountdown.load() == 0;
}

// Meant to be called until it returns 1. A scene that is not loaded gets a build request and the
// answer 0, and a later call sees loadedFlag set.
int32_t KeyboardPanel::PrepareKeyboardScene() {
  if (scene != nullptr && scene->loadedFlag != 0) return OnKeyboardSceneReady();
  if (scene != nullptr) Build2DObjectFromResource(scene, 0, 0);
  return 0;
}

Scene2DElement* PanelElement(KeyboardPanel* panel, int32_t element) {
  if (panel == nullptr || panel->scene == nullptr) return nullptr;
  return Object2DElement(panel->scene, element);
}

// Only the pointer is stored, so the text must stay alive for as long as the element can show it.
void SetElementText(KeyboardPanel* panel, int32_t element, const char* text) {
  if (Scene2DElement* e = PanelElement(panel, element)) {
    e->content = text;
    e->numberShown = 0;
  }
}

void SetElementVisible(KeyboardPanel* panel, int32_t element, int32_t visible) {
  // A negative number stands for a key record without such an element.
  if (element < 0) return;
  if (Scene2DElement* e = PanelElement(panel, element)) e->hidden = visible != 0 ? 0 : 1;
}

void DrawKeyboardPanel(KeyboardPanel* panel) {
  if (panel == nullptr) return;
  // While a line exists in a shown state the job draws and leaves the countdown untouched. Depth
  // is switched off for the scope of the draw only.
  if (panel->textBuffer != nullptr && panel->state >= 1 && panel->state <= 4) {
    Object2D* scene = panel->scene;
    if (scene == nullptr || scene->loadedFlag == 0) return;
    ScopedDepthOff depthOff;
    Draw2DObject(scene, td::kKeyboardDrawNode, 1, 0);
    if (panel->owner != nullptr && panel->owner->lineCount == 1)
      SetElementText(panel, td::kTextElement, panel->textBuffer);
    return;
  }
  // Once there is no line to draw, each run lowers the count by one and stops at 0: after a submit
  // stores 2, two runs give 1 and then 0. A failed exchange reloads c, so a store made meanwhile
  // by another thread is not overwritten.
  int32_t c = panel->closingCountdown.load();
  while (c > 0 && !panel->closingCountdown.compare_exchange_weak(c, c - 1)) {
  }
}

// Counts characters, so a line of spaces is not empty here, although CommitKeyboardText treats it
// as blank.
bool IsKeyboardTextEmpty(KeyboardPanel* panel) {
  return panel == nullptr || panel->textBuffer == nullptr || LineChars(panel->textBuffer) <= 0;
}

void SubmitKeyboardText(KeyboardPanel* panel) {
  if (panel == nullptr || panel->textBuffer == nullptr) return;
  // Set before the field is told, so that if its submit closes the panel, IsKeyboardPanelClosed
  // already waits for the drawing job.
  panel->closingCountdown.store(2);
  if (panel->owner != nullptr && panel->owner->field != nullptr) panel->owner->field->SubmitFieldInput();
  panel->OnKeyboardSubmit();
}

void CommitKeyboardText(KeyboardPanel* panel) {
  if (panel == nullptr || panel->owner == nullptr || panel->textBuffer == nullptr) return;
  TextEntryContainer* owner = panel->owner;
  // Unless confirmMode is 2, a line equal to kNoEntryText is not committed at all: nothing is
  // written and the panel stays open.
  if (owner->confirmMode != 2 && std::strcmp(panel->textBuffer, td::kNoEntryText) == 0) return;
  if (panel->flashedKey == 0) {
    panel->flashedKey = td::kKeyDone;
    panel->flashTimer = 0;
  }
  if (owner->output != nullptr && owner->bufferBytes > 0) {
    // The line with its terminator, never more than the output holds.
    uint32_t n = LineBytes(panel->textBuffer) + 1;
    // For "ab" n is 3 and output[2] becomes the terminator. With an output of 2 bytes n is cut to
    // 2 and the result is "a", so the output is terminated in either case.
    if (n > uint32_t(owner->bufferBytes)) n = uint32_t(owner->bufferBytes);
    std::memcpy(owner->output, panel->textBuffer, n);
    owner->output[n - 1] = 0;
  }
  // An empty line also counts as blank. The test has to finish before the calls below, since
  // closing frees the line.
  bool blank = true;
  for (const char* p = panel->textBuffer; *p != 0; ++p)
    if (*p != ' ') blank = false;
  // With confirmMode 0 a blank single line ends as left, not accepted, even though the output has
  // been written by then.
  if (owner->confirmMode == 0 && owner->lineCount == 1 && blank) {
    panel->BackKeyboardPanel();
  } else {
    panel->AcceptKeyboardPanel();
  }
}

void InvokeKeyboardBack(KeyboardPanel* panel) {
  if (panel != nullptr) panel->BackKeyboardPanel();
}

const td::KeyRecord& FindKeyRecord(int32_t keyId) {
  for (const td::KeyRecord& r : td::kKeyTable.records)
    if (r.keyId == keyId) return r;
  return td::kKeyTable.records[0];
}

void MapCharacterToKey(KeyboardPanel* panel, const char* text) {
  if (panel == nullptr || text == nullptr) return;
  // Entry i belongs to key i + 1, so a match at entry 12 flashes key 13. Only the first byte is
  // compared, and the flashedKey test inside the loop lets the first match win and keeps a running
  // flash.
  for (int32_t i = 0; i < td::kKeyCount; ++i) {
    const td::KeyCharEntry& e = td::kKeyCharTable.entries[i];
    if (e.textIndex < 0 || e.textIndex >= td::kKeyCount) continue;
    if (td::kKeyStrings[e.textIndex][0] == text[0] && panel->flashedKey == 0) {
      panel->flashedKey = i + 1;
      panel->flashTimer = 0;
    }
  }
}

void RefreshKeyLabels(KeyboardPanel* panel) {
  if (panel == nullptr) return;
  for (const td::KeyCharEntry& e : td::kKeyCharTable.entries) {
    // textIndex is used to index kKeyStrings, so entries outside its range are keys without a
    // label text and are skipped.
    if (e.textIndex < 0 || e.textIndex >= td::kKeyCount) continue;
    Scene2DElement* label = PanelElement(panel, FindKeyRecord(e.keyId).labelElement);
    if (label == nullptr) continue;
    label->content = td::kKeyStrings[e.textIndex];
    label->numberShown = 0;
    // Only the values 0 and 1 select a style; with another shift value the label keeps the style
    // it has.
    if (panel->shift == 0) label->textStyle = 6;
    if (panel->shift == 1) label->textStyle = 5;
  }
}

// The label's own scale tells the phases apart. The first call finds it at rest and applies the
// flash scale, the next three only advance flashTimer from 0 to 3, and the fifth restores the rest
// scale and frees flashedKey. The flash scale must differ from the rest scale at kScalePrecision,
// or each call would start the flash anew.
void UpdateKeyFlash(KeyboardPanel* panel) {
  if (panel == nullptr || panel->flashedKey == 0) return;
  const float rest = IsWideRestKey(panel->flashedKey) ? td::kWideKeyScale : td::kOrdinaryKeyScale;
  const td::KeyRecord& r = FindKeyRecord(panel->flashedKey);
  Scene2DElement* e = PanelElement(panel, r.labelElement);
  Scene2DElement* e2 = r.flashElement != -1 ? PanelElement(panel, r.flashElement) : nullptr;
  const float current = e != nullptr ? e->scaleY : rest;
  // Comparing whole numbers at a fixed precision ignores tiny float differences that an exact
  // comparison would take for a running flash.
  if (ScaleAtPrecision(current) == ScaleAtPrecision(rest)) {
    SetScales(e, rest * td::kOrdinaryKeyScale);
    SetScales(e2, td::kOrdinaryKeyScale);
    // Without a label element the flash would never end: it ends here.
    if (e == nullptr) panel->flashedKey = 0;
    return;
  }
  const int32_t before = panel->flashTimer++;
  if (before >= 3) {
    SetScales(e, rest);
    SetScales(e2, td::kUnit);
    panel->flashedKey = 0;
  }
}

// Ends a flash at once instead of waiting for its timer. The scene stays with the hub after a
// close, so a label left at the flash scale would still have it at the next open.
void ResetKeyFlash(KeyboardPanel* panel) {
  if (panel == nullptr || panel->flashedKey == 0) return;
  const int32_t key = panel->flashedKey;
  // Keys 39 and 42 rest at the ordinary scale here, as the game has it.
  const bool wide = key == td::kKeyDone || key == td::kKeySpace || key == td::kKeyBackspace;
  SetScales(PanelElement(panel, FindKeyRecord(key).labelElement),
            wide ? td::kWideKeyScale : td::kOrdinaryKeyScale);
  panel->flashedKey = 0;
}

void FlashKeyIfIdle(KeyboardPanel* panel, int32_t keyId) {
  // A key used during another key's flash still does its work; it just gets no flash of its own.
  if (panel == nullptr || panel->flashedKey != 0) return;
  panel->flashedKey = keyId;
  panel->flashTimer = 0;
}

int32_t InsertText(KeyboardPanel* panel, const char* text) {
  if (panel == nullptr || panel->owner == nullptr || panel->textBuffer == nullptr || text == nullptr)
    return 0;
  TextEntryContainer* owner = panel->owner;
  // The first insertion may replace the initial text instead of extending it. Deleting or moving
  // the cursor clears pristine too, so after either of those the initial text is kept. The memset
  // relies on textBuffer holding at least bufferBytes bytes.
  if (owner->pristine != 0) {
    owner->pristine = 0;
    if (owner->clearOnFirstEdit != 0) {
      std::memset(panel->textBuffer, 0, size_t(owner->bufferBytes));
      owner->clearOnFirstEdit = 0;
      panel->cursor = 0;
    }
  }
  char* line = panel->textBuffer;
  const int32_t insBytes = int32_t(LineBytes(text));
  const int32_t insChars = LineChars(text);
  const int32_t curBytes = int32_t(LineBytes(line));
  const int32_t newBytes = curBytes + insBytes + 1;
  // newBytes already includes the terminator and must stay below bufferBytes, so a line holds at
  // most bufferBytes - 2 bytes. With 128 bytes and a line of 124, two more bytes give 127 and fit,
  // while three give 128 and are refused.
  if (insBytes <= 0 || newBytes >= owner->bufferBytes) return 0;
  // This limit counts characters, so a two-byte letter uses up one place here but two bytes above.
  if (owner->charLimitOn != 0 && owner->maxChars < LineChars(line) + insChars) return 0;
  char* temp = EditBuffer(uint32_t(newBytes + 1));
  // Without room for the edit the insertion is refused.
  if (temp == nullptr) return 0;
  std::memset(temp, 0, size_t(newBytes));
  // The cursor is a character index and is turned into a byte offset here. Inserting "b" into "ac"
  // at cursor 1 gives prefix 1 and newBytes 4: "a", then "b", then the tail "c", with the
  // terminator at temp[3].
  const uint32_t prefix = Utf8PrefixBytes(line, panel->cursor);
  std::memcpy(temp, line, prefix);
  std::memcpy(temp + prefix, text, size_t(insBytes));
  std::memcpy(temp + prefix + insBytes, line + prefix, size_t(curBytes) - prefix);
  temp[newBytes - 1] = 0;
  std::memset(line, 0, size_t(newBytes));
  std::memcpy(line, temp, size_t(newBytes));
  HeapFree(temp, kAllocPlain);
  // Has to follow the copy: SetTextCursor refuses positions past the line's end, so against the
  // old line a cursor behind the new text could be rejected.
  SetTextCursor(panel, panel->cursor + insChars);
  return 1;
}

int32_t DeleteChar(KeyboardPanel* panel, int32_t backward) {
  if (panel == nullptr || panel->owner == nullptr || panel->textBuffer == nullptr) return 0;
  TextEntryContainer* owner = panel->owner;
  owner->pristine = 0;
  char* line = panel->textBuffer;
  int32_t removed = 0;
  int32_t newCursor = 0;
  // Backward removes the character before the cursor and steps back; forward removes the one at
  // the cursor and stays. At cursor 0 both remove the first character, and an empty line is
  // refused.
  if (panel->cursor > 0) {
    removed = backward != 0 ? panel->cursor - 1 : panel->cursor;
    newCursor = backward != 0 ? panel->cursor - 1 : panel->cursor;
  } else {
    if (line[0] == 0) return 0;
    removed = 0;
    newCursor = 0;
  }
  // The removed character is found as a byte range. In "aéb" with the cursor at 2, backward gives
  // removed 1, start 1 and end 3, so both bytes of the letter go and "ab" remains with the cursor
  // at 1.
  const uint32_t start = Utf8PrefixBytes(line, removed);
  const uint32_t end = Utf8PrefixBytes(line, removed + 1);
  if (end <= start) return 0;  // nothing after the cursor to remove
  const uint32_t rest = LineBytes(line + end) + 1;
  // The tail with its terminator is saved first because the memset wipes it where it stands. If
  // the buffer cannot be had, the line is left unchanged.
  char* temp = EditBuffer(rest);
  if (temp == nullptr) return 0;
  std::memcpy(temp, line + end, rest);
  std::memset(line + start, 0, size_t(owner->bufferBytes) - start);
  std::memcpy(line + start, temp, rest);
  HeapFree(temp, kAllocPlain);
  SetTextCursor(panel, newCursor);
  return 1;
}

void PressBackspace(KeyboardPanel* panel) {
  if (panel == nullptr) return;
  TextEntryCue(td::kCueBack);
  // Cue and flash answer the press itself, even when there is nothing to delete.
  FlashKeyIfIdle(panel, td::kKeyBackspace);
  DeleteChar(panel, 1);
}

void PressSpace(KeyboardPanel* panel) {
  if (panel == nullptr) return;
  FlashKeyIfIdle(panel, td::kKeySpace);
  InsertText(panel, td::kSpaceText);
  TextEntryCue(td::kCueKey);
}

void MoveCursorByKey(KeyboardPanel* panel, int32_t direction) {
  if (panel == nullptr || panel->owner == nullptr) return;
  panel->owner->pristine = 0;
  // Direction 1 is right and 3 is left; other values only clear pristine. At an end of the line
  // SetTextCursor refuses the move, but the key still flashes.
  if (direction == 1) {
    SetTextCursor(panel, panel->cursor + 1);
    FlashKeyIfIdle(panel, td::kKeyCursorRight);
  } else if (direction == 3) {
    SetTextCursor(panel, panel->cursor - 1);
    FlashKeyIfIdle(panel, td::kKeyCursorLeft);
  }
}

void PressKey(KeyboardPanel* panel, int32_t keyId) {
  if (panel == nullptr || panel->owner == nullptr) return;
  TextEntryContainer* owner = panel->owner;
  // Taken before the key acts, so the key that fills the last place still gets the ordinary cue.
  // With maxChars 3 the third letter sees 2 characters and the fourth sees 3 and gets the full
  // cue. It also cannot be worked out later, since done may free the line.
  const bool full = owner->lineCount == 1 && panel->textBuffer != nullptr &&
                    LineChars(panel->textBuffer) >= owner->maxChars;
  // Space and backspace return early because they play their own cue; falling through would add a
  // second one.
  if (keyId == td::kKeySpace) {
    PressSpace(panel);
    return;
  }
  if (keyId == td::kKeyBackspace) {
    PressBackspace(panel);
    return;
  }
  if (keyId == td::kKeyDone) {
    CommitKeyboardText(panel);
  } else if (keyId == td::kKeyCursorLeft || keyId == td::kKeyCursorRight) {
    owner->pristine = 0;
    SetTextCursor(panel, panel->cursor + (keyId == td::kKeyCursorLeft ? -1 : 1));
    FlashKeyIfIdle(panel, keyId);
  } else if (keyId >= 1 && keyId <= td::kKeyCount) {
    FlashKeyIfIdle(panel, keyId);
    const td::KeyCharEntry& e = td::kKeyCharTable.entries[keyId - 1];
    if (e.textIndex >= 0 && e.textIndex < td::kKeyCount) InsertText(panel, td::kKeyStrings[e.textIndex]);
  }
  TextEntryCue(full ? td::kCueFull : td::kCueKey);
}

void SetTextCursor(KeyboardPanel* panel, int32_t position) {
  if (panel == nullptr || panel->owner == nullptr || panel->textBuffer == nullptr) return;
  TextEntryContainer* owner = panel->owner;
  const char* line = panel->textBuffer;
  const int32_t length = LineChars(line);
  const int32_t limit = owner->charLimitOn != 0 ? owner->maxChars : owner->widthLimit;
  // A refused position leaves both cursor and caret as they were, which lets callers pass cursor -
  // 1 or cursor + 1 unchecked. position == length is allowed and means behind the last character.
  if (position > limit || position < 0 || position > length) return;
  Scene2DElement* text = PanelElement(panel, td::kTextElement);
  // The character at the position, terminated (empty at the end).
  const uint32_t at = Utf8PrefixBytes(line, position);
  const uint32_t after = Utf8PrefixBytes(line, position + 1);
  // Zero-filled, so a copied character of up to 7 bytes is always terminated.
  char ch[8] = {};
  if (after > at && after - at < sizeof ch) std::memcpy(ch, line + at, after - at);
  float charWidth = td::kUnmeasuredCharWidth;
  float textWidth = td::kUnmeasuredTextWidth;
  const bool measured = owner->lineCount == 1 && text != nullptr;
  if (measured) {
    charWidth = Layout2DObjectWithText(panel->scene, text, ch);
    textWidth = Layout2DObject(panel->scene, text);
  }
  const float x0 = text != nullptr ? text->positionX : td::kNeutral;
  const float k = td::kTextAlignment;
  float caretX = 0.0f;
  float caretWidth = 0.0f;
  if (position < length) {
    // Equal start values cancel out in the caretX formula, so at position 0 the caret sits at the
    // line's left edge plus the character's own offset.
    float prefixWidth = td::kCaretStartWidth;
    float correction = td::kCaretStartWidth;
    if (position > 0 && measured) {
      // Two copies of the line's start, sized by bytes (a character may
      // take four): position characters and position + 1.
      const uint32_t bytesA = at, bytesB = after;
      char* a = nullptr;
      char* b = nullptr;
      {
        // The heap selection ends with this block, before the layout calls below run.
        ScopedThreadHeap last(LastHeapIndex());
        SetAllocFromTop();
        a = static_cast<char*>(AllocHeapBlock(bytesA + 1, kAllocPlain));
        b = static_cast<char*>(AllocHeapBlock(bytesB + 1, kAllocPlain));
      }
      if (a != nullptr && b != nullptr) {
        std::memcpy(a, line, bytesA);
        a[bytesA] = 0;
        std::memcpy(b, line, bytesB);
        b[bytesB] = 0;
        const float wA = Layout2DObjectWithText(panel->scene, text, a);
        const float wB = Layout2DObjectWithText(panel->scene, text, b);
        prefixWidth = wA;
        // Adjusts for a character that adds less or more to the line than its width alone. With wA
        // 10, charWidth 12 and wB 20 the correction is 2, so prefixWidth - correction is 8, which
        // equals wB - charWidth.
        correction = wA + charWidth - wB;
      }
      // Each copy is freed on its own, since one allocation may succeed when the other fails.
      if (a != nullptr) HeapFree(a, kAllocPlain);
      if (b != nullptr) HeapFree(b, kAllocPlain);
    }
    caretX = (x0 - textWidth * k) + prefixWidth - correction + charWidth * k;
    caretWidth = charWidth;
  } else {
    // Behind the last character there is nothing to measure, so the caret gets a fixed gap and
    // width.
    caretX = x0 + textWidth * k + td::kCaretEndGap;
    caretWidth = td::kCaretEndWidth;
  }
  if (Scene2DElement* caret = PanelElement(panel, td::kCaretElement)) {
    if (owner->lineCount == 1 && text != nullptr) caret->positionY = text->positionY;
    caret->positionX = caretX;
    caret->width = caretWidth;
    // Sharing the text's scale keeps the caret matched to the line when the text element is
    // scaled.
    if (text != nullptr) {
      caret->scaleX = text->scaleX;
      caret->scaleY = text->scaleY;
    }
  }
  panel->cursor = position;
}

int32_t KeyAtCell(int32_t row, int32_t column) {
  // The grid is stored row by row. A wide key repeats its id in each cell it covers, and 0 is kept
  // for "no key", which MoveKeySelection relies on.
  if (row < 0 || row >= td::kGridRows || column < 0 || column >= td::kGridColumns) return 0;
  return td::kKeyGrid[row * td::kGridColumns + column];
}

void MoveKeySelection(KeyboardPanel* panel, int32_t targetRow, int32_t targetColumn) {
  if (panel == nullptr) return;
  EvalFloatParamKey(&panel->animation, 0);
  // The target comes from the field's wrapping axes; a cell outside the grid
  // moves nothing.
  if (KeyAtCell(targetRow, targetColumn) == 0) return;
  int32_t row = panel->gridRow;
  int32_t column = panel->gridColumn;
  // A stored cell without a key restarts the search from the top left cell.
  if (KeyAtCell(row, column) == 0) row = column = 0;
  const int32_t target = KeyAtCell(targetRow, targetColumn);
  const int32_t current = KeyAtCell(row, column);
  // A different key is taken directly. If the target cell belongs to the same wide key, the walk
  // goes on in that direction until the key changes: from (0, 11) to (0, 12), both done, it passes
  // 12 and 13 and wraps to column 0, key 1.
  if (current != target) {
    column = targetColumn;
  } else if (column != targetColumn) {
    const auto step = int8_t(targetColumn - column);
    // Each walk leaves the key within one lap of the row.
    for (int32_t n = 0; n < td::kGridColumns; ++n) {
      column += step;
      if (column < 0) column = td::kGridColumns - 1;
      if (column > td::kGridColumns - 1) column = 0;
      if (KeyAtCell(row, column) != target) break;
    }
  }
  // The row follows the same rule with the column already settled. It walks only when the key at
  // the present row is still the target, as in a vertical move inside a key that spans rows.
  if (KeyAtCell(row, column) != target) {
    row = targetRow;
  } else if (row != targetRow) {
    const auto step = int8_t(targetRow - row);
    // The bound ends the walk even if the whole column holds a single key.
    for (int32_t n = 0; n < td::kGridRows * 2; ++n) {
      row += step;
      // A walk upward past row 0 continues at row 2, as the game has it.
      if (row < 0) row = 2;
      if (row > td::kGridRows - 1) row = 0;
      if (KeyAtCell(row, column) != target) break;
    }
  }
  panel->gridRow = int8_t(row);
  panel->gridColumn = int8_t(column);
  HighlightKey(panel, KeyAtCell(row, column));
}

void HighlightKey(KeyboardPanel* panel, int32_t keyId) {
  if (panel == nullptr) return;
  // The old key is switched off before the new one is switched on. When both are the same key it
  // ends highlighted; the reverse order would leave it plain.
  const td::KeyRecord& old = FindKeyRecord(panel->currentKey);
  SetElementVisible(panel, old.highlightedElement, 0);
  SetElementVisible(panel, old.normalElement, 1);
  const td::KeyRecord& now = FindKeyRecord(keyId);
  SetElementVisible(panel, now.highlightedElement, 1);
  SetElementVisible(panel, now.normalElement, 0);
  panel->currentKey = keyId;
}
