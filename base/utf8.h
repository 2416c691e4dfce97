// UTF-8 for every layer: the bytes of one code point, and the code point of
// one sequence. The caller decides what a surrogate or a malformed sequence
// becomes; the encoder writes whatever value it is given below 2^21.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the one to four bytes of c to out; answers their count.
inline int32_t EncodeUtf8(uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (c >> 18));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

inline void AppendUtf8(std::string& out, uint32_t c) {
  char bytes[4];
  out.append(bytes, size_t(EncodeUtf8(c, bytes)));
}

// Reads the sequence at s[*at] (of `size` bytes) into *c and moves *at past
// it. A malformed sequence (a stray or cut continuation, an overlong form, a
// surrogate, a value past U+10FFFF, or bytes past the end) answers false and
// moves *at one byte on, so a caller can resynchronise or stop.
inline bool DecodeUtf8(const unsigned char* s, size_t size, size_t* at, uint32_t* c) {
  const size_t i = *at;
  const unsigned char b = s[i];
  auto cont = [&](size_t k) { return i + k < size && (s[i + k] & 0xC0) == 0x80; };
  *at = i + 1;
  if (b < 0x80) {
    *c = b;
    return true;
  }
  uint32_t v = 0;
  size_t n = 0;
  uint32_t least = 0;
  if ((b & 0xE0) == 0xC0) {
    v = b & 0x1Fu, n = 2, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    v = b & 0x0Fu, n = 3, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    v = b & 0x07u, n = 4, least = 0x10000;
  } else {
    return false;
  }
  for (size_t k = 1; k < n; ++k) {
    if (!cont(k)) return false;
    v = (v << 6) | (s[i + k] & 0x3Fu);
  }
  if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *at = i + n;
  *c = v;
  return true;
}
