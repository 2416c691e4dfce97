// Shared checks of boot-created singletons: a table of creators, each with
// a name, its create and destroy steps and a read of its singleton pointer,
// and the suites' fixture whose heap 0 a test can fill.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/tests/test_heaps.h"

namespace engine_test {

// Heap 0 small enough to fill; the last heap takes the rest of the arena.
class BootSingletonsTest : public ::testing::Test {
 protected:
  explicit BootSingletonsTest(size_t arenaBytes = size_t(1) << 20) : heaps_(arenaBytes) {}

  void Exhaust() { heaps_.Exhaust(); }
  void Refill() { heaps_.Refill(); }

 private:
  FillableHeaps heaps_;
};

struct BootCreator {
  const char* name;
  void (*create)();
  void (*destroy)();
  void* (*pointer)();
};

// Create sets the pointer; destroy clears it and is harmless a second time.
template <typename Creators>
void ExpectCreateSetsAndDestroyClears(const Creators& creators) {
  for (const auto& c : creators) {
    SCOPED_TRACE(c.name);
    c.create();
    EXPECT_NE(c.pointer(), nullptr);
    c.destroy();
    EXPECT_EQ(c.pointer(), nullptr);
    c.destroy();  // a null pointer only stays null
    EXPECT_EQ(c.pointer(), nullptr);
  }
}

// With no heap room every creator leaves its pointer null.
template <typename Creators>
void ExpectCreatorsLeaveNull(const Creators& creators) {
  for (const auto& c : creators) {
    SCOPED_TRACE(c.name);
    c.create();
    EXPECT_EQ(c.pointer(), nullptr);
    c.destroy();
  }
}

}  // namespace engine_test
