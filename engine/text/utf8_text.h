// UTF-8 stepping, decoding and conversion to 16-bit units. Stepping goes by
// the lead byte's sequence length, never by what the bytes decode to.
#pragma once

#include <cstdint>

extern const uint32_t Utf8SeqLenTable[256];

// Stepping routines give up after this many characters.
inline constexpr uint32_t kUtf8CharLimit = 0x2000000;

int32_t DecodeUtf8Char(const char* position);
int32_t Utf8CharCode(const char* position);
uint32_t Utf16Length(const uint16_t* text);
uint32_t Utf8CountChars(const char* text);
uint32_t Utf8ByteLength(const char* text);
int32_t Utf8FindChar(const char* text, int32_t value);
int32_t Utf8ToUtf16String(const char* source, uint32_t byteLimit, uint16_t* destination, uint32_t capacity);
