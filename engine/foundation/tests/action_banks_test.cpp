/*
 * Loads action banks built in memory and checks what lookup, caching and event dispatch make of
 * them. The fixture creates the singleton gEntryCache16, Load turns specs into a pack and hands it
 * to ReloadActionBanks, and GetCachedEntry then finds records and fills the cache slots.
 * DispatchActionEvents takes a found record and reports its events through the global hook
 * gFacadeActionQuery. In the lookup tests wordA is a tag that tells which record came back.
 */
#include "engine/foundation/action_banks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/tests/foundation_test_heaps.h"
#include "tools/fixtures/slot_writer.h"

namespace {

using fixtures::ActionBankSpec;
using fixtures::ActionRecordSpec;

// LookupRules uses wordA 0 to mean that no record is expected, so records that a lookup should
// find there need a non-zero tag.
ActionRecordSpec Rec(uint16_t id, uint8_t a, uint8_t b, uint16_t wordA = 0) {
  ActionRecordSpec r;
  r.id = id;
  r.keyA = a;
  r.keyB = b;
  r.wordA = wordA;
  return r;
}

class ActionBanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateEntryCache16();
    // A fatal failure here makes gtest skip the test body, which dereferences the singleton
    // without checking it.
    ASSERT_NE(gEntryCache16, nullptr);
  }
  void TearDown() override {
    DestroyEntryCache16Singleton();
    // Hooks installed by the tests write to test data, in one case through a pointer to a local
    // variable, so a hook left in place could write to a dead stack frame.
    gFacadeActionQuery = nullptr;
  }
  void Load(const std::vector<ActionBankSpec>& banks) {
    // The pack bytes are gone when Load returns, while the tests go on reading records, so they
    // rely on the loaded banks not pointing into this vector.
    std::vector<uint8_t> pack = fixtures::WriteActionBankPack(banks);
    ReloadActionBanks(pack.data(), uint32_t(pack.size()));
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the heaps exist for as
  // long as the cache does.
  FoundationTestHeaps heaps;
};

TEST_F(ActionBanksTest, LookupRules) {
  ActionBankSpec bank;
  // Records are in ascending order of id and then sub-keys. Asking for 5/1/7 finds no exact match
  // and gives the last record of the id 5 run, 5/2/0 with tag 5, rather than the closer 5/1/0 with
  // tag 3.
  bank.records = {Rec(3, 0, 0, 1), Rec(5, 0, 0, 2), Rec(5, 1, 0, 3), Rec(5, 1, 2, 4),
                  Rec(5, 2, 0, 5), Rec(9, 0, 0, 6), Rec(9, 2, 3, 7)};
  Load({bank});
  struct Case {
    uint16_t id;
    uint8_t a, b;
    int wordA;  // 0: null
  } cases[] = {{5, 1, 2, 4},  {5, 1, 7, 5}, {3, 1, 1, 1}, {4, 0, 0, 0},
               {10, 0, 0, 0}, {9, 2, 3, 7}, {9, 9, 9, 7}};
  for (const Case& c : cases) {
    const ActionRecord* r = GetCachedEntry(c.id, c.a, c.b);
    if (c.wordA == 0) {
      EXPECT_EQ(r, nullptr) << c.id;
    } else {
      ASSERT_NE(r, nullptr) << c.id;
      EXPECT_EQ(r->wordA, c.wordA) << c.id << " " << int(c.a) << " " << int(c.b);
      EXPECT_EQ(r->bankIndex, 0);
    }
  }
}

// Both banks hold id 7. The exact key 7/1/1 is found in the first bank although the second has a
// run for that id too; 7/9/9 matches nothing exactly and falls back to the last record of the
// second bank, tag 21.
TEST_F(ActionBanksTest, ExactMatchInAnyBankWinsElseLastBankRun) {
  ActionBankSpec first, second;
  first.records = {Rec(7, 1, 1, 10), Rec(7, 2, 2, 11)};
  second.records = {Rec(7, 3, 3, 20), Rec(7, 4, 4, 21)};
  Load({first, second});
  EXPECT_EQ(GetCachedEntry(7, 1, 1)->wordA, 10);
  const ActionRecord* r = GetCachedEntry(7, 9, 9);
  EXPECT_EQ(r->wordA, 21);
  EXPECT_EQ(r->bankIndex, 1);
}

TEST_F(ActionBanksTest, CacheSlots) {
  ActionBankSpec bank;
  // One record more than the 16 slots, so the last lookup has to push one out.
  for (uint16_t id = 1; id <= 17; ++id) bank.records.push_back(Rec(id, 0, 0, id));
  Load({bank});
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 1, 0, 0), nullptr);  // empty cache
  for (uint16_t id = 1; id <= 17; ++id) GetCachedEntry(id, 0, 0);
  EXPECT_EQ(gEntryCache16->slots[0]->id, 17);
  EXPECT_EQ(gEntryCache16->slots[15]->id, 2);  // the oldest, id 1, dropped out
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 1, 0, 0), nullptr);
  // A record already cached keeps the order.
  GetCachedEntry(10, 0, 0);
  // Id 10 sits in slot 7 at this point (17 - 10), and a hit does not move it to the front:
  // eviction goes by insertion, not by last use.
  EXPECT_EQ(gEntryCache16->slots[0]->id, 17);
  // Key matching: id compared as 32 bits.
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 5, 0, 0)->id, 5);
  // 65541 is 65536 + 5, so a comparison cut to 16 bits would wrongly match id 5.
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 65541, 0, 0), nullptr);
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 5, 0, 1), nullptr);
  // An empty slot ends the search even when later slots hold entries.
  gEntryCache16->slots[3] = nullptr;
  // Id 2 is still in slot 15, behind the gap made in slot 3.
  EXPECT_EQ(FindCachedEntry(gEntryCache16, 2, 0, 0), nullptr);
}

TEST_F(ActionBanksTest, BlobWithoutMagicIsOneBank) {
  ActionBankSpec bank;
  bank.records = {Rec(4, 0, 0, 40)};
  // WriteActionBank gives the bare bank without a pack around it, and the loader takes it as bank
  // 0.
  std::vector<uint8_t> raw = fixtures::WriteActionBank(bank);
  ReloadActionBanks(raw.data(), uint32_t(raw.size()));
  EXPECT_EQ(gEntryCache16->bankCount, 1u);
  const ActionRecord* r = GetCachedEntry(4, 0, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bankIndex, 0);
  EXPECT_EQ(r->wordA, 40);
}

TEST_F(ActionBanksTest, MalformedBanksAreRejectedNotTrusted) {
  ActionBankSpec wide;  // 20-byte records: rejected
  wide.recordSize = 20;
  wide.records = {Rec(1, 0, 0, 1)};
  ActionBankSpec narrow;  // 12-byte records: rejected
  narrow.recordSize = 12;
  narrow.records = {Rec(2, 0, 0, 2)};
  ActionBankSpec overCount;  // claims more records than its bytes hold
  overCount.records = {Rec(3, 0, 0, 3)};
  overCount.overrideCount = true;
  overCount.headerCount = 0x10000000;
  ActionBankSpec noEvents;  // event items cut off
  ActionRecordSpec withEvents = Rec(4, 0, 0, 4);
  withEvents.events = {{0x10, 1}, {0x11, 2}};
  noEvents.records = {withEvents};
  noEvents.truncateEvents = true;
  ActionBankSpec good;
  good.records = {Rec(5, 0, 0, 5)};
  // The order matters: noEvents has to be bank 3 for the eventCount check below. Rejected banks
  // keep their place and are counted, hence five banks.
  Load({wide, narrow, overCount, noEvents, good});
  EXPECT_EQ(gEntryCache16->bankCount, 5u);
  EXPECT_EQ(GetCachedEntry(1, 0, 0), nullptr);
  EXPECT_EQ(GetCachedEntry(2, 0, 0), nullptr);
  EXPECT_EQ(GetCachedEntry(3, 0, 0), nullptr);
  const ActionRecord* r = GetCachedEntry(4, 0, 0);
  ASSERT_NE(r, nullptr);
  // Cut-off event items cost the bank its events only; its records can still be found.
  EXPECT_EQ(gEntryCache16->banks[3].eventCount, 0u);
  int calls = 0;
  static int* counter;
  // The hook lambda captures nothing, so it reaches the local count through a static pointer.
  counter = &calls;
  gFacadeActionQuery = [](void*, const uint8_t*, uint32_t) { ++*counter; };
  DispatchActionEvents(r, 1, nullptr);  // its events are not there: nothing
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GetCachedEntry(5, 0, 0)->wordA, 5);
  // A bank of a few bytes only.
  std::vector<uint8_t> tiny = {1, 2, 3};
  ReloadActionBanks(tiny.data(), uint32_t(tiny.size()));
  // Id 5 was looked up just before the reload, so null here also shows that a reload drops cached
  // records along with the old banks.
  EXPECT_EQ(GetCachedEntry(5, 0, 0), nullptr);
}

TEST_F(ActionBanksTest, EventDispatch) {
  ActionRecordSpec a = Rec(8, 0, 0);
  // Dispatching 5 picks the three items whose second number is 5, in stored order, and passes over
  // 3 and 9.
  a.events = {{0x0001, 3}, {0x0133, 5}, {0x0044, 5}, {0x0002, 5}, {0x0003, 9}};
  ActionRecordSpec b = Rec(9, 0, 0);
  b.events = {{0x0077, 5}};
  ActionBankSpec bank;
  bank.records = {a, b};
  Load({bank});
  static std::vector<std::vector<uint8_t>> codes;
  codes.clear();
  gFacadeActionQuery = [](void*, const uint8_t* code, uint32_t length) {
    codes.emplace_back(code, code + length);
  };
  const ActionRecord* r = GetCachedEntry(8, 0, 0);
  DispatchActionEvents(r, 5, nullptr);
  ASSERT_EQ(codes.size(), 3u);
  // The code is sent as a 0, the low byte, then the high byte and a closing 0 if the high byte is
  // not zero: 0x0133 gives 0, 0x33, 0x01, 0, while 0x0044 gives just 0, 0x44.
  EXPECT_EQ(codes[0], (std::vector<uint8_t>{0, 0x33, 0x01, 0}));
  EXPECT_EQ(codes[1], (std::vector<uint8_t>{0, 0x44}));
  EXPECT_EQ(codes[2], (std::vector<uint8_t>{0, 0x02}));
  codes.clear();
  // 4 falls between stored numbers and 10 lies past the last, so only equality triggers an event.
  DispatchActionEvents(r, 4, nullptr);
  DispatchActionEvents(r, 10, nullptr);
  EXPECT_TRUE(codes.empty());
  // Both records have an item at 5; getting 0x77 alone shows that a record's event run does not
  // spill into its neighbour's.
  DispatchActionEvents(GetCachedEntry(9, 0, 0), 5, nullptr);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0][1], 0x77);
}

TEST_F(ActionBanksTest, ResetAndDestroy) {
  ActionBankSpec bank;
  bank.records = {Rec(1, 0, 0, 1)};
  Load({bank});
  GetCachedEntry(1, 0, 0);
  ClearActionBanks(gEntryCache16);
  EXPECT_EQ(gEntryCache16->banks, nullptr);
  EXPECT_EQ(gEntryCache16->bankCount, 0u);
  EXPECT_EQ(gEntryCache16->slots[0], nullptr);
  ClearActionBanks(gEntryCache16);  // no banks: the slots are still cleared
  // Destroy without banks leaves the slots as they are.
  EntryCache16 cache;
  InitEntryCache16(&cache);
  static const ActionRecord dummy{};
  cache.slots[0] = &dummy;
  DestroyEntryCache16(&cache);
  EXPECT_EQ(cache.slots[0], &dummy);
  // Without the singleton everything answers null and reload does nothing.
  DestroyEntryCache16Singleton();
  // TearDown destroys the singleton once more after this test, so destroying it twice has to be
  // harmless.
  EXPECT_EQ(GetCachedEntry(1, 0, 0), nullptr);
  ReloadActionBanks(nullptr, 0);
}

}  // namespace
