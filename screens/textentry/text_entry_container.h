// The text entry (`TextEntryContainer`): a screen makes one when it is built
// and opens it whenever the player is to type; it owns the keyboard panel
// and the input field, keeps the limits and the output buffer, and while it
// is open holds the game manager in its text-entry state. The confirmed
// text reaches the caller's buffer as terminated UTF-8.
#pragma once

#include <cstdint>

class KeyboardPanel;
class TextEntryField;

// The open record, eleven words.
struct TextEntryParams {
  int32_t controllerIndex;
  int32_t panelMode;
  const char* initialText;
  char* outputBuffer;
  int32_t bufferBytes;
  int32_t maxChars;
  int32_t reserved;
  int32_t charLimitOn;
  int32_t widthLimit;
  int32_t lineCount;
  int32_t confirmMode;
};

class TextEntryContainer {
 public:
  // ConstructTextEntryContainer (container, heap category): the defaults,
  // then the panel and the field on that heap (each null when there is no
  // room; an open then fails).
  explicit TextEntryContainer(int32_t heapCategory);
  // DestroyTextEntryContainer.
  virtual ~TextEntryContainer();
  TextEntryContainer(const TextEntryContainer&) = delete;
  TextEntryContainer& operator=(const TextEntryContainer&) = delete;

  int32_t spareA = 0;
  int32_t spareB = 0;
  int32_t heapCategory;
  KeyboardPanel* panel = nullptr;
  TextEntryField* field = nullptr;
  int32_t singleLineFlag = 1;
  const char* initialText = nullptr;
  int32_t bufferBytes = 0;
  int32_t maxChars = 21;
  int32_t reservedArg = 0;
  int32_t charLimitOn = 1;
  char* output = nullptr;
  int32_t outputOwned = 1;
  int32_t clearOnFirstEdit = 0;
  int32_t widthLimit = 0;
  int32_t lineCount = 1;
  int32_t confirmMode = 0;
  int32_t pristine = 0;
};

// The other pieces' name of the container.

TextEntryContainer* ConstructTextEntryContainer(void* memory, int32_t heapCategory);
void DestroyTextEntryContainer(TextEntryContainer* container);
void ReleaseTextEntryChildren(TextEntryContainer* container);
// 0 while open, 1 closed by accept, 2 closed by back, 3 otherwise (never
// opened, or an open that failed).
int32_t GetTextEntryStatus(TextEntryContainer* container);

void InitTextEntryParams(TextEntryParams* params);
void OpenTextEntry(TextEntryContainer* container, int32_t controllerIndex, int32_t panelMode,
                   const char* initialText, char* outputBuffer, int32_t bufferBytes, int32_t maxChars,
                   int32_t widthLimit);
// 1 when the text entry opened; 0 when it could not (no panel or field, no
// buffers): the entry then reports status 3.
int32_t OpenTextEntryWithParams(TextEntryContainer* container, TextEntryParams params);
int32_t OpenKeyboardPanel(KeyboardPanel* panel, int32_t mode);
void SetSpecialKeyLabel(KeyboardPanel* panel, int32_t i);
// The notice of the edit, when the request hub has nothing pending.
void RequestTextEntryNotice();
// The field's commit: the panel's commit.
void CommitFromTextEntryField(TextEntryField* field);
