/*
 * Settles a text entry inside the opening call, from a status and text shared by all requests, so
 * a poll straight afterwards sees the result. The answer is not used up: later opens get it again
 * until it is replaced.
 */
#include "ui/textentry/text_entry_request.h"

#include <new>
#include <string>

#include "engine/text/string_utils.h"

namespace {

int32_t gAnswerStatus = 2;
std::string gAnswerText;

}  // namespace

TextEntryRequest* ConstructTextEntryRequest(void* memory, int32_t heapCategory) {
  return memory != nullptr ? new (memory) TextEntryRequest(heapCategory) : nullptr;
}

void StartTextEntry(TextEntryRequest* r, int32_t, int32_t, const char*, char* output, int32_t outputSize,
                    int32_t maxChars, int32_t) {
  if (r == nullptr) return;
  ++r->opens;
  r->maxChars = maxChars;
  // Any scripted status other than 1 becomes 2, so an opened request never polls as 0.
  r->status = gAnswerStatus == 1 ? 1 : 2;
  if (r->status != 1 || output == nullptr || outputSize <= 0) return;
  // The answer is kept within the characters and the bytes allowed.
  std::string text = gAnswerText.substr(0, maxChars > 0 ? size_t(maxChars) : 0);
  if (CopyStringSafe(output, outputSize, text.c_str()) != 0) output[0] = 0;
}

int32_t PollTextEntry(const TextEntryRequest* r) { return r != nullptr ? r->status : 3; }

void SetTextEntryAnswer(int32_t status, const char* text) {
  gAnswerStatus = status;
  gAnswerText = text != nullptr ? text : "";
}
