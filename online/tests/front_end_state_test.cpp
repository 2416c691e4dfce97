/*
 * Checks that the word's accessors work through one global pointer, with and without an object
 * behind it.
 */
#include "online/front_end_state.h"

#include <gtest/gtest.h>

namespace {

TEST(FrontEndStateWordA, WithoutTheStateObjectReadsZeroAndIgnoresWrites) {
  gFrontEndState = nullptr;
  EXPECT_EQ(GetFrontEndStateWordA(), 0u);
  SetFrontEndStateWordA(1);
  EXPECT_EQ(GetFrontEndStateWordA(), 0u);
}

TEST(FrontEndStateWordA, ReadsAndWritesTheHandoffPendingWord) {
  FrontEndState state{0};
  gFrontEndState = &state;
  // The 2 shows the value isn't reduced to a flag.
  for (uint32_t value : {1u, 2u, 0u}) {
    SetFrontEndStateWordA(value);
    EXPECT_EQ(state.handoffPending, value);
    EXPECT_EQ(GetFrontEndStateWordA(), value);
  }
  // The state is a local, so its address must not outlive this test.
  gFrontEndState = nullptr;
}

}  // namespace
