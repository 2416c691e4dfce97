/*
 * Opens an on-screen text entry and reports how it ended. An open first copies the request into
 * the container, because the panel reads its limits, start text and line count back through its
 * owner. The panel then gets its edit buffer, and an output buffer is allocated unless the caller
 * supplied one; if either buffer is missing, the panel is closed again. Callers poll
 * GetTextEntryStatus afterwards. The container frees the panel, the field and an output buffer it
 * allocated itself, never the caller's.
 */
#include "screens/textentry/text_entry_container.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/text/utf8_text.h"
#include "engine/text/utf8_walk.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/service_operations.h"
#include "screens/service_request.h"
#include "screens/textentry/keyboard_panel.h"
#include "screens/textentry/text_entry_field.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"

namespace td = text_entry_data;

namespace {

// The whole characters of a text that fit `bytes` bytes and `chars`
// characters: its byte count (a character is never cut).
uint32_t FittingBytes(const char* text, int32_t bytes, int32_t chars) {
  // Each round asks for the byte length of one more character; an unchanged length means the text
  // has ended. With "éé" and 3 bytes the lengths are 2 and then 4, so 2 is returned and the second
  // character is left out whole. Comparing in 64 bits keeps a negative `bytes` from turning into a
  // huge unsigned value.
  uint32_t fit = 0;
  for (int32_t n = 1; n <= chars; ++n) {
    const uint32_t next = Utf8PrefixBytes(text, n);
    if (next == fit || int64_t(next) > bytes) break;
    fit = next;
  }
  return fit;
}

}  // namespace

TextEntryContainer::TextEntryContainer(int32_t heapCategory) : heapCategory(heapCategory) {
  ScopedThreadHeap heap{uint32_t(heapCategory)};
  if (!heap.Selected()) return;
  panel = NewHeapObject<KeyboardPanel>(this, heapCategory);
  field = NewHeapObject<TextEntryField>(this);
}

TextEntryContainer::~TextEntryContainer() { DestroyTextEntryContainer(this); }

// Builds the container in memory the caller owns. DestroyTextEntryContainer leaves that block
// alone too, so whoever allocated it must free it.
TextEntryContainer* ConstructTextEntryContainer(void* memory, int32_t heapCategory) {
  return memory != nullptr ? new (memory) TextEntryContainer(heapCategory) : nullptr;
}

// May run twice on one container: freed pointers are nulled, so a second pass, such as the
// destructor's after a direct call, finds nothing to release.
void DestroyTextEntryContainer(TextEntryContainer* container) {
  if (container == nullptr) return;
  if (container->panel != nullptr || container->field != nullptr) ReleaseTextEntryChildren(container);
  if (container->outputOwned != 0 && container->output != nullptr) {
    HeapFree(container->output, kAllocArray);
    container->output = nullptr;
  }
}

void ReleaseTextEntryChildren(TextEntryContainer* container) {
  if (container == nullptr) return;
  if (container->panel != nullptr) DeleteHeapObject(container->panel, 1);
  container->panel = nullptr;
  if (container->field != nullptr) DeleteHeapObject(container->field, 1);
  container->field = nullptr;
}

// IsKeyboardSceneReady answers 0 while the entry is still up, so a nonzero value here means it has
// closed. The first status is tested before the second, so accept wins if both are set.
int32_t GetTextEntryStatus(TextEntryContainer* container) {
  // Without a panel the entry never opened.
  if (container == nullptr || container->panel == nullptr) return 3;
  KeyboardPanel* panel = container->panel;
  if (panel->IsKeyboardSceneReady() == 0) return 0;
  if (panel->KeyboardStatusFirst() != 0) return 1;
  return panel->KeyboardStatusSecond() == 0 ? 3 : 2;
}

// The values are positional and follow the field order of TextEntryParams, so moving a field there
// changes the defaults silently. As they stand, the output buffer is null, so the entry allocates
// 64 bytes itself, and the limit is 21 characters on one line.
void InitTextEntryParams(TextEntryParams* p) {
  if (p == nullptr) return;
  *p = TextEntryParams{0, 1, nullptr, nullptr, 64, 21, 21, 1, 0, 1, 0};
}

// Drops the result of the open, so a caller of this form learns of a failure through
// GetTextEntryStatus.
void OpenTextEntry(TextEntryContainer* container, int32_t controllerIndex, int32_t panelMode,
                   const char* initialText, char* outputBuffer, int32_t bufferBytes, int32_t maxChars,
                   int32_t widthLimit) {
  TextEntryParams p;
  InitTextEntryParams(&p);
  p.controllerIndex = controllerIndex;
  p.panelMode = panelMode;
  p.initialText = initialText;
  p.outputBuffer = outputBuffer;
  p.bufferBytes = bufferBytes;
  p.maxChars = maxChars;
  p.charLimitOn = 1;
  p.widthLimit = widthLimit;
  p.lineCount = 1;
  p.confirmMode = 0;
  OpenTextEntryWithParams(container, p);
}

int32_t OpenTextEntryWithParams(TextEntryContainer* c, TextEntryParams p) {
  if (c == nullptr) return 0;
  TextEntryCue(td::kCueAccept);
  // An owned output from the previous open is freed here, so a pointer to it is good until the
  // next open or the destruction of the container.
  if (c->outputOwned != 0 && c->output != nullptr) HeapFree(c->output, kAllocArray);
  c->output = nullptr;
  c->outputOwned = 1;
  c->clearOnFirstEdit = 0;
  c->pristine = 1;
  // Keeps the pointer, not a copy; OpenKeyboardPanel reads the text later in this call.
  c->initialText = p.initialText != nullptr ? p.initialText : td::kEmptyText;
  if (p.outputBuffer != nullptr) {
    c->output = p.outputBuffer;
    c->outputOwned = 0;
  }
  c->maxChars = p.maxChars;
  c->reservedArg = p.reserved;
  c->charLimitOn = p.charLimitOn;
  c->widthLimit = p.widthLimit;
  c->lineCount = p.lineCount;
  c->confirmMode = p.confirmMode;
  c->singleLineFlag = 1;
  c->bufferBytes = p.bufferBytes;
  KeyboardPanel* panel = c->panel;
  // The open needs both objects and room for its buffers; without them the
  // entry is closed at once and says the open failed.
  if (panel == nullptr || c->field == nullptr || c->bufferBytes < 2) {
    if (panel != nullptr) {
      panel->closeReason = 0;
      SetObjectClosed(panel);
    }
    return 0;
  }
  int32_t opened = OpenKeyboardPanel(panel, p.panelMode);
  SetListenerController(c->field, p.controllerIndex);
  {
    ScopedThreadHeap heap(uint32_t(c->heapCategory));
    // An owned buffer is zeroed so that it reads as an empty string before any commit; the open
    // leaves a caller's buffer as it came.
    if (c->output == nullptr) {
      c->output = static_cast<char*>(AllocHeapBlock(uint32_t(c->bufferBytes), kAllocArray));
      if (c->output != nullptr) std::memset(c->output, 0, size_t(c->bufferBytes));
    }
  }
  // A missing output buffer fails the open even when the panel itself opened, which is why the
  // cleanup below also frees the panel's text buffer.
  if (c->output == nullptr) opened = 0;
  panel->flashTimer = 0;
  panel->flashedKey = 0;
  panel->singleLineFlag = c->singleLineFlag;
  RefreshKeyLabels(panel);
  if (opened == 0) {
    if (panel->textBuffer != nullptr) HeapFree(panel->textBuffer, kAllocArray);
    panel->textBuffer = nullptr;
    SetElementText(panel, td::kTextElement, td::kEmptyText);
    panel->closeReason = 0;
    SetObjectClosed(panel);
    return 0;
  }
  // The open shows the keyboard: the panel's states 1..4 run its update.
  SetObjectOpening(panel);
  // Any state but 2 sends the field's next frame to its pad step, which drops keystrokes queued
  // before the open and sets the state to 1.
  c->field->listenState = 0;
  RequestHmclState(td::kTextEntryHmclState);
  return 1;
}

int32_t OpenKeyboardPanel(KeyboardPanel* panel, int32_t mode) {
  if (panel == nullptr || panel->owner == nullptr) return 0;
  TextEntryContainer* c = panel->owner;
  if (panel->IsKeyboardSceneReady() != 0) panel->OnKeyboardSceneReady();
  if (mode == KeyboardPanel::kSingleLineMode) panel->singleLineFlag = 1;
  panel->mode = mode;
  panel->closeReason = 0;
  panel->closingCountdown.store(0);
  ScopedThreadHeap heap(uint32_t(c->heapCategory));
  if (panel->textBuffer != nullptr) HeapFree(panel->textBuffer, kAllocArray);
  panel->textBuffer = static_cast<char*>(AllocHeapBlock(uint32_t(c->bufferBytes), kAllocArray));
  // Without a text buffer the open fails.
  if (panel->textBuffer == nullptr) return 0;
  // Zeroing also supplies the terminator, since the copy below adds none. With 128 bytes, up to
  // 126 can be text and the last two stay zero.
  std::memset(panel->textBuffer, 0, size_t(c->bufferBytes));
  if (c->initialText != nullptr) {
    // An initial text is cut at a whole character to what the buffer and the
    // character limit hold (bufferBytes - 2 bytes, as an insertion keeps).
    const int32_t chars = c->charLimitOn != 0 ? c->maxChars : std::numeric_limits<int32_t>::max();
    const uint32_t n = FittingBytes(c->initialText, c->bufferBytes - 2, chars);
    std::memcpy(panel->textBuffer, c->initialText, n);
  }
  if (c->lineCount == 1) SetElementText(panel, td::kTextElement, panel->textBuffer);
  panel->lineIndex = 0;
  // The cursor counts characters, not bytes, and starts behind the last one: for "é1", which is 3
  // bytes, it is 2.
  SetTextCursor(panel, int32_t(Utf8CountChars(panel->textBuffer)));
  // Every key goes back to its normal element first, so that a highlight from the previous open
  // cannot remain beside the new selection.
  for (int32_t key = 1; key <= td::kKeyCount; ++key) {
    const td::KeyRecord& r = FindKeyRecord(key);
    SetElementVisible(panel, r.highlightedElement, 0);
    SetElementVisible(panel, r.normalElement, 1);
  }
  panel->gridRow = 0;
  panel->gridColumn = 0;
  // The field's axes must start on the same cell as the panel's grid, or the next pad move would
  // begin from the old cell. Cell (0, 0) holds key 1.
  if (c->field != nullptr) {
    c->field->axisB.cursor = 0;
    c->field->axisA.cursor = 0;
  }
  MoveKeySelection(panel, 0, 0);
  for (int32_t i = 0; i < 5; ++i) SetSpecialKeyLabel(panel, i);
  if (Scene2DElement* text = PanelElement(panel, td::kTextElement)) text->textStyle = 4;
  RefreshKeyLabels(panel);
  // Read before the request below, since afterwards the state saved could be the text entry's own.
  // Without a manager task, 0 is saved.
  panel->savedManagerState = GetHmclTask() != nullptr ? GetHmclStateId() : 0;
  RequestHmclState(td::kTextEntryHmclState);
  return 1;
}

// Fills the panel's own buffer for this label and hands it to the key's label element. Index 0,
// for example, is the space key 40, whose label element is 900 + 40 = 940. The text is passed as a
// format argument, so a percent sign in it prints as it is, and anything past 31 bytes is cut.
void SetSpecialKeyLabel(KeyboardPanel* panel, int32_t i) {
  if (panel == nullptr || i < 0 || i >= 5) return;
  char* buffer = panel->labelBuffers[i];
  std::memset(buffer, 0, td::kLabelBufferBytes);
  const char* text = LookupText(td::kSpecialLabelTextIds[i]);
  std::snprintf(buffer, td::kLabelBufferBytes, td::kLabelFormat, text != nullptr ? text : "");
  SetElementText(panel, FindKeyRecord(td::kSpecialLabelKeys[i]).labelElement, buffer);
}

// The notice is dropped, not queued, when there is no hub or a service message is showing.
void RequestTextEntryNotice() {
  RequestHub* hub = gRequestHub;
  if (hub == nullptr || IsServiceMessageShowing() != 0) return;
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 0;
  request.textId = td::kNoticeTextId;
  AcceptServiceRequest(hub, &request);
}

void CommitFromTextEntryField(TextEntryField* field) {
  if (field != nullptr && field->owner != nullptr) CommitKeyboardText(field->owner->panel);
}
