/*
 * Checks how the actor table treats indexes outside its range, how an actor is looked up by
 * address, and how the table is walked for a plain actor in height mode 1. The table is shared
 * global state, and the actors placed in it are locals of each test. Each test therefore counts on
 * finding it empty at the start.
 */
#include "match/actor_table.h"

#include <gtest/gtest.h>

#include "match/fighter/body_level.h"
#include "match/tests/fighter_test_support.h"

namespace {

using ActorTableTest = fighter_test::FighterTest;

TEST_F(ActorTableTest, EntriesAreNullUntilPlacedAndOutsideTheTable) {
  for (int32_t k = -1; k <= kActorTableSize; ++k) EXPECT_EQ(GetActorTableEntry(k), nullptr) << k;
  Actor first, last;
  SetActorTableEntry(kFirstFighter, &first);
  SetActorTableEntry(kActorTableSize - 1, &last);
  SetActorTableEntry(kActorTableSize, &first);  // outside: ignored
  SetActorTableEntry(-1, &first);
  EXPECT_EQ(GetActorTableEntry(kFirstFighter), &first);
  EXPECT_EQ(GetActorTableEntry(kSecondFighter), nullptr);
  EXPECT_EQ(GetActorTableEntry(kActorTableSize - 1), &last);
  EXPECT_EQ(GetActorTableEntry(kActorTableSize), nullptr);
  EXPECT_EQ(GetActorTableEntry(-1), nullptr);
  EXPECT_EQ(FindActorTableIndex(&first), kFirstFighter);
  EXPECT_EQ(FindActorTableIndex(&last), kActorTableSize - 1);
  // Empty entries hold null too, yet a search for null must not report one of them.
  EXPECT_EQ(FindActorTableIndex(nullptr), -1);
  Actor absent;
  EXPECT_EQ(FindActorTableIndex(&absent), -1);
  SetActorTableEntry(kFirstFighter, nullptr);
  EXPECT_EQ(GetActorTableEntry(kFirstFighter), nullptr);
  EXPECT_EQ(FindActorTableIndex(&first), -1);
  // The actor last is still placed here, so the clear has an entry to remove.
  ClearActorTable();
  for (int32_t k = 0; k < kActorTableSize; ++k) EXPECT_EQ(GetActorTableEntry(k), nullptr) << k;
}

// The walk skips empty entries and stops at the first plain actor (role 0)
// in height mode 1.
TEST_F(ActorTableTest, PlainActorInHeightModeOne) {
  EXPECT_EQ(AnyPlainActorInHeightModeOne(), 0);
  Actor roled, plainOther, plainOne;
  roled.heightMode = 1;
  roled.roleCode = 3;
  plainOther.heightMode = 2;
  plainOne.heightMode = 1;
  // Each of these two meets one condition only: roled has the mode but role 3, plainOther has role
  // 0 but mode 2.
  SetActorTableEntry(1, &roled);
  SetActorTableEntry(4, &plainOther);
  EXPECT_EQ(AnyPlainActorInHeightModeOne(), 0);
  SetActorTableEntry(8, &plainOne);
  EXPECT_EQ(AnyPlainActorInHeightModeOne(), 1);
}

}  // namespace
