// What the platform makes of the broker's answers: the first byte picks the
// reader (0 a search answer into a results block of the size in the next
// two bytes, 1 a statistics read of the user count in the next byte (an
// enumeration of at most that many rows when the byte after it is odd), 2
// a presence answer of the id count in the next byte), the rest is the
// answer's body after its status. A results block never exceeds its size
// and says how many records it holds within it; a statistics answer that
// parses has one row per user; a presence answer that parses has one record
// of the platform's size per id; an enumeration never more rows than asked.
//
// Input: reader, its argument, the answer's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/blob.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xsession_search.h"
#include "runtime/xapi/xstats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 1u << 16) return 0;
  const std::vector<uint8_t> reply(data + 3, data + size);
  switch (data[0] % 3) {
    case 0: {
      const uint32_t bufferSize = uint32_t(data[1]) << 8 | data[2];
      const std::vector<uint8_t> block = zorn::xapi::BrokerSearchResults(reply, bufferSize);
      if (block.size() > bufferSize) __builtin_trap();
      if (!block.empty()) {
        const uint64_t records = LoadBE32(block.data());
        if (kSessionSearchHeaderBytes + records * kSessionSearchRecordBytes > block.size()) __builtin_trap();
      }
      break;
    }
    case 1: {
      uint32_t total = 0;
      std::vector<zorn::xapi::ScriptedStatsRow> rows;
      const bool upTo = (data[2] & 1) != 0;
      if (zorn::xapi::DecodeBrokerStatsRows(reply, data[1], &total, &rows, upTo) == 0 &&
          (upTo ? rows.size() > data[1] : rows.size() != data[1]))
        __builtin_trap();
      break;
    }
    default: {
      std::vector<std::vector<uint8_t>> records;
      if (zorn::xapi::DecodeBrokerPresence(reply, data[1], &records)) {
        if (records.size() != data[1]) __builtin_trap();
        for (const auto& r : records)
          if (r.size() != kXPresenceRecordBytes) __builtin_trap();
      }
      break;
    }
  }
  return 0;
}
