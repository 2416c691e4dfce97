// The records of the fuzz inputs that carry a stream of them: `headerBytes`
// bytes, a big-endian u16 body length, then the body, cut short at the
// input's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/blob.h"

// Calls visit(header, body, length) for each record from `at` on, while a
// whole header and length remain; a visit that answers false ends the walk.
template <typename Visit>
void ForEachFuzzRecord(const uint8_t* data, size_t size, size_t at, size_t headerBytes, Visit visit) {
  while (at <= size && size - at >= headerBytes + 2) {
    const uint8_t* header = data + at;
    const size_t n = LoadBE16(data + at + headerBytes);
    at += headerBytes + 2;
    const size_t take = n < size - at ? n : size - at;
    const uint8_t* body = data + at;
    at += take;
    if constexpr (std::is_same_v<decltype(visit(header, body, uint32_t(take))), bool>) {
      if (!visit(header, body, uint32_t(take))) return;
    } else {
      visit(header, body, uint32_t(take));
    }
  }
}
