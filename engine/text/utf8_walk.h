// Walking a UTF-8 text character by character with the sequence-length
// table (engine/text/utf8_text.h): character positions to byte offsets, the
// characters the text entry can hold, the byte lengths of each character.
// A sequence cut short by the terminator ends the walk at the terminator,
// never past it (texts come from saves and game data). And the SDK's
// conversion of 16-bit units to UTF-8 (WideCharToMultiByte), beside
// Utf8ToUtf16String the other way.
#pragma once

#include <cstdint>

// The bytes of the first n characters (fewer when the text ends first).
uint32_t Utf8PrefixBytes(const char* text, int32_t n);
// Among the first n steps of the walk, those after which the next
// character (or the terminator) has a sequence length of 1, 2 or 3.
uint32_t Utf8CountBmpChars(const char* text, int32_t n);
// The byte length of each of the first n characters into lengths (nothing
// written when lengths is null).
void Utf8CharLengths(const char* text, int32_t n, uint32_t* lengths);

inline constexpr uint32_t kCodePageUtf8 = 65001;
// Converts wideCount units (-1: up to and with the terminator) to UTF-8 in
// out (outBytes bytes): the bytes written; with outBytes 0 the bytes
// needed. 0 for another code page, a null text or a too small buffer. A
// lone surrogate becomes U+FFFD. The default character arguments are not
// used by code page 65001.
int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const uint16_t* wide, int32_t wideCount,
                            char* out, int32_t outBytes, const char* defaultChar, int32_t* usedDefault);
