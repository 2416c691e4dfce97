// Shared checks of boot-created singletons: a table of creators, each with
// a name, its create and destroy steps and a read of its singleton pointer.
#pragma once

#include <gtest/gtest.h>

namespace engine_test {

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
