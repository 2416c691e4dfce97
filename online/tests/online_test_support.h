// Shared set-up of the online library's suites: a FrameworkHeap registered
// in slot 0 over a region the fixture owns, engine heaps for the game's own
// arrays, a fake millisecond tick, and the console's configuration back to
// its defaults.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "online/requests/online_request.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"
#include "online/variant.h"
#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xtime.h"

namespace online_test {

// The bytes a tagged buffer holds, and a buffer loaded with bytes.
inline std::vector<uint8_t> Content(const TaggedBuffer& b) {
  return std::vector<uint8_t>(b.data, b.data + b.size);
}
inline void Load(TaggedBuffer* buffer, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(TaggedBufferAssign(buffer, bytes.data(), uint32_t(bytes.size())), 1u);
}

// A number of the variant type given, and a text (type 12) that points at
// the caller's characters.
inline VariantValue NumberValue(uint8_t type, uint64_t bits) {
  VariantValue v;
  v.type = type;
  v.bits = bits;
  return v;
}
inline VariantValue TextValue(const char* text) {
  VariantValue v;
  v.type = 12;
  v.length = uint32_t(std::strlen(text));
  v.pointer = text;
  return v;
}

class FakeTicks : public zorn::xapi::ClockSource {
 public:
  uint64_t PerformanceCounter() override { return ticks; }
  uint64_t PerformanceFrequency() override { return 1000; }
  uint32_t TickCount() override { return ticks; }
  SYSTEMTIME SystemTime() override { return {}; }
  SYSTEMTIME LocalTime() override { return {}; }
  uint32_t ticks = 1000;
};

// Expects, as it goes, the heap to hold as many used bytes as when it came:
// what was built after it was given back.
class HeapGivenBack {
 public:
  explicit HeapGivenBack(FrameworkHeap* heap) : heap_(heap), used_(HeapSumUsedBytes(heap)) {}
  ~HeapGivenBack() { EXPECT_EQ(HeapSumUsedBytes(heap_), used_); }
  HeapGivenBack(const HeapGivenBack&) = delete;
  HeapGivenBack& operator=(const HeapGivenBack&) = delete;

 private:
  FrameworkHeap* heap_;
  uint32_t used_;
};

class OnlineHeapFixture {
 public:
  explicit OnlineHeapFixture(uint32_t bytes = 4u << 20) : region(bytes), engineHeaps(size_t(1) << 20) {
    clock = std::make_shared<FakeTicks>();
    zorn::xapi::SetClockSource(clock);
    zorn::xapi::ResetConfigForTests();
    zorn::xapi::ClearInjectedErrors();
    zorn::xapi::ClearNetworkCallLog();
    ClearScriptedRequestOutcomes();
    EXPECT_EQ(HeapCreate(&heap, region.data(), bytes), 1u);
    EXPECT_EQ(RegisterOnlineHeap(0, &heap), 1u);
  }
  ~OnlineHeapFixture() {
    UnregisterOnlineHeap(0);
    FrameworkHeapDestroy(&heap);
    zorn::xapi::SetClockSource(nullptr);
    zorn::xapi::ClearInjectedErrors();
    ClearScriptedRequestOutcomes();
  }
  OnlineHeapFixture(const OnlineHeapFixture&) = delete;
  OnlineHeapFixture& operator=(const OnlineHeapFixture&) = delete;

  void Advance(uint32_t ms) { clock->ticks += ms; }

  std::vector<uint8_t> region;
  FrameworkHeap heap;
  std::shared_ptr<FakeTicks> clock;

 private:
  engine_test::ArenaHeaps engineHeaps;
};

}  // namespace online_test
