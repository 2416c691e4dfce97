// Bounded copies of UTF-8 texts for the 'HMCl' state objects' lines.
#pragma once

#include <cstdint>

// Copies at most maxChars characters of source, after passing over `skip`
// characters, into dest of `capacity` bytes, always terminated when
// anything is written. A character whose first byte starts none is copied
// as one '*'. A text ends at its first zero byte, also inside a character
// whose lead byte promised more bytes. The owner is not read.
// Result: -1 for a null dest or source; 0 for an invalid lead byte while
// skipping (dest untouched) and for a dest of no bytes; otherwise the
// characters copied plus 1, or just the characters copied when the copy
// stopped for lack of room. maxChars 0 or less sets no limit.
int32_t CopyHmclText(const void* owner, char* dest, uint32_t capacity, const char* source, int32_t skip,
                     int32_t maxChars);
