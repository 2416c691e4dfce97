// Least form of the text entry the screens open for the player to type a
// name (`TextEntryRequest`): the keyboard of the input layer is not here, so
// an open answers at once as the scripted answer says; the default is the
// player leaving the keyboard without a text (the output untouched, status
// 2), which keeps every caller's text as it was.
#pragma once

#include <cstdint>

class TextEntryRequest {
 public:
  explicit TextEntryRequest(int32_t heapCategory) : heapCategory(heapCategory) {}
  virtual ~TextEntryRequest() = default;
  TextEntryRequest(const TextEntryRequest&) = delete;
  TextEntryRequest& operator=(const TextEntryRequest&) = delete;

  int32_t heapCategory;
  int32_t status = 3;  // 3: never opened
  int32_t maxChars = 0;
  int32_t opens = 0;
};

// ConstructTextEntryRequest (storage, heap category).
TextEntryRequest* ConstructTextEntryRequest(void* memory, int32_t heapCategory);
// Opens the keyboard for the user with the initial text; the answer goes
// into output (at most outputSize bytes with the terminator, maxChars
// characters). Nothing for a null request.
void StartTextEntry(TextEntryRequest* request, int32_t userWord, int32_t mode, const char* initialText,
                    char* output, int32_t outputSize, int32_t maxChars, int32_t flags);
// 0 while open, 1 accepted, 2 or 3 closed otherwise (3 for a null request).
int32_t PollTextEntry(const TextEntryRequest* request);
// The answer the next opens give: status 1 with a text (cut to the limits),
// or 2.
void SetTextEntryAnswer(int32_t status, const char* text);
