/*
 * Walks a UTF-8 text and moves letters by the distance of 32 between their cases, writing over the
 * old bytes. The three public functions share one loop, which picks a rule for each character, and
 * one step that applies it and answers where the next character starts. The byte length stays the
 * same, so it is measured once.
 */
#include "engine/text/letter_case.h"

#include <cstdint>

#include "engine/text/utf8_text.h"

namespace {

enum class CaseRule { kUpper, kLower };

// Applies the rule at i; answers the index of the next character.
uint32_t ApplyCase(char* text, uint32_t i, uint32_t n, CaseRule rule) {
  uint8_t b = uint8_t(text[i]);
  uint32_t s = Utf8SeqLenTable[b];
  if (rule == CaseRule::kUpper && b >= 'a' && b <= 'z') {
    text[i] = char(b - 32);
    return i + 1;
  }
  if (rule == CaseRule::kLower && b >= 'A' && b <= 'Z') {
    text[i] = char(b + 32);
    return i + 1;
  }
  // A table length of 0 or 1 still advances one byte, so the loop cannot stall.
  if (s < 2) return i + 1;
  int32_t code = Utf8CharCode(text + i);
  if (code < 0) code = 0;
  int32_t changed = code;
  if (rule == CaseRule::kUpper && code >= 224 && code <= 254 && code != 247) changed = code - 32;
  if (rule == CaseRule::kLower && code >= 192 && code <= 222 && code != 215) changed = code + 32;
  // Only a two-byte sequence inside the text is rewritten in place.
  if (changed != code && s == 2 && i + 1 < n) {
    // For example 233 (C3 A9) becomes 201 (C3 89).
    text[i] = char(0xC0 | (changed >> 6));
    text[i + 1] = char(0x80 | (changed & 0x3F));
  }
  return i + s;
}

void ConvertCase(char* text, bool title, CaseRule rule) {
  if (!text) return;
  uint32_t n = Utf8ByteLength(text);
  uint32_t i = 0;
  while (i < n) {
    CaseRule r = rule;
    // The byte before is already converted, but spaces never change, so the test holds.
    if (title) r = (i == 0 || text[i - 1] == ' ') ? CaseRule::kUpper : CaseRule::kLower;
    i = ApplyCase(text, i, n, r);
  }
}

}  // namespace

void Utf8ToUpperInPlace(char* text) { ConvertCase(text, false, CaseRule::kUpper); }
void Utf8ToLowerInPlace(char* text) { ConvertCase(text, false, CaseRule::kLower); }
void Utf8ToTitleCaseInPlace(char* text) { ConvertCase(text, true, CaseRule::kUpper); }
