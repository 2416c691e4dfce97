// The graphics helper library's block copy: whole 16-byte vectors from one
// place to another (the drawing code's copies of matrices and constant
// blocks). The caller passes a multiple of 16 bytes; the two blocks do not
// overlap.
#pragma once

#include <cstdint>
#include <cstring>

inline void VectorBlockCopy(void* destination, const void* source, uint32_t bytes) {
  std::memcpy(destination, source, bytes & ~15u);
}
