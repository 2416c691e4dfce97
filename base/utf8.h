// The UTF-8 bytes of one code point, for every layer that turns wide or
// UTF-16 text into UTF-8. The caller decides what a surrogate becomes; the
// encoder writes whatever value it is given below 2^21.
#pragma once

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
