// The online library's UTF-8 text helpers: texts are zero-terminated byte
// strings, measured, compared and copied by whole characters. A character's
// length comes from its first byte; a text holding a byte that cannot start
// a character, or whose last character is cut short by the terminator, is
// invalid: it measures 0 and counts 0 characters (nothing is read past the
// terminator).
#pragma once

#include <cstdint>

// 1 for 0x00..0x7F, 2 for 0xC2..0xDF, 3 for 0xE0..0xEF, 4 for 0xF0..0xF4,
// 0 for the bytes that cannot start a character.
uint32_t Utf8CharByteCount(uint8_t firstByte);
// Bytes before the terminator; 0 for a null or invalid text.
uint32_t StringByteLength(const char* text);
// Characters before the terminator; 0 for a null or invalid text.
uint32_t Utf8CharCount(const char* text);
// -1 when either text is null; by byte length first (-1 when a is the
// longer, 1 when it is the shorter); equal lengths compare bytewise
// (OnlineMemCompare).
int32_t OnlineStrCompare(const char* a, const char* b);
// Copies whole characters while they fit into capacity - 1 bytes, then a
// zero byte; answers the characters in the destination. A capacity of 0 or
// a null pointer writes nothing and answers 0; an invalid character stops
// the copy with 0 and no terminator (callers zero their buffers first).
uint32_t OnlineStrCopy(char* destination, const char* source, uint32_t capacity);
