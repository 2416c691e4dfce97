// Bounded byte-string routines with fixed result codes, 16-byte names, the
// checked formatter and small text searches. Texts are zero-terminated and
// characters compare as signed bytes throughout.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Copy result codes.
inline constexpr int32_t kCopyDone = 0;
inline constexpr int32_t kCopyNullArgument = 1;
inline constexpr int32_t kCopyNoRoom = 2;

// A name of at most 15 characters; every byte after the name is zero.
struct Name16 {
  char text[16];
};
static_assert(sizeof(Name16) == 16);

int32_t CopyStringSafe(char* dst, int32_t dstSize, const char* src);
int32_t CopyStringSafeN(char* dst, uint32_t dstSize, const char* src, uint32_t maxCount);
int32_t AppendStringSafe(char* dst, int32_t dstSize, const char* src);
int32_t StringLengthChecked(uint32_t* outLength, const char* text);

int32_t CompareStrings(const char* a, const char* b);
int32_t CompareStringsN(const char* a, const char* b, uint32_t count);
int32_t CompareStringsNoCase(const char* a, const char* b);

const char* FindCharN(const char* text, uint32_t maxCount, char ch);

void CopyName16(Name16* dst, const char* src);
void LowerName16(Name16* name);

// Formats into dst; the number of characters written, or -1 when an argument
// is missing (null text), the format or the result does not fit the
// 1024-byte working buffer, or the result does not fit dstSize.
int32_t FormatString(char* dst, uint32_t dstSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t FormatStringV(char* dst, uint32_t dstSize, const char* format, va_list args);

// Kind 0-15 of the next conversion at or after `scan` (15: none, or one the
// checked walk does not follow). `next` receives the position just past the
// examined conversion character when it is given.
int32_t FormatConversionScanner(const char* scan, const char** next = nullptr);

// Size of the text buffer ReplaceAllInText works on.
inline constexpr uint32_t kReplaceTextSize = 256;
// Replaces every occurrence of find in the 256-byte text; the number of
// replacements, or -1 (text unchanged) when the result would not fit.
int32_t ReplaceAllInText(char* text, const char* find, const char* replacement);

int32_t FindKey16(uint16_t key, const uint16_t* table, uint32_t stride, uint32_t count);
int32_t FindSubstring(const char* text, const char* pattern);

// Copies one line of source into dst (at most dstSize - 1 characters) and
// answers the characters consumed including the line breaks after it, or -1
// when the line does not fit (dst then holds the cut line).
int32_t CopyLine(char* dst, uint32_t dstSize, const char* source);
