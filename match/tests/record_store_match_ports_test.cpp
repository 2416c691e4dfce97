/*
 * Tests the hooks that let the record store reach match data, here the record locator's texts and
 * the actors' result bytes. The base fixture installs the hooks before each test and removes them
 * afterwards, along with the globals a test has set. The derived fixture builds a committed match
 * on top, so that RecordMatchResult has slots to fill from the actor table.
 */
#include "match/record_store_match_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_queries.h"
#include "engine/records/match_result.h"
#include "engine/records/match_settings.h"
#include "engine/records/match_setup.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/tests/match_records_world.h"
#include "engine/text/record_locator.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "tools/fixtures/records_writer.h"

namespace {

// Answers each id with the same text and keeps the last id asked, so a test can check both the
// text and the lookup behind it.
class FixedLocator : public RecordLocator {
 public:
  const char* TextById(uint32_t id) override {
    asked = id;
    return "Not for sale";
  }
  uint32_t asked = 0;
};

class RecordStoreMatchPortsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This function runs once for each of the two suites, but the static local is constructed only
    // on the first run, so both share one set of heaps.
    static engine_test::SharedArenaHeaps heaps(4u << 20, 3, 1024);
    heaps.Ensure();
  }
  void SetUp() override { InstallRecordStoreMatchPorts(); }
  void TearDown() override {
    RemoveRecordStoreMatchPorts();
    gRecordLocator = nullptr;
    // The tests store addresses of local actors in this table; cleared here, they can't dangle
    // into the next test.
    for (int32_t k = 0; k < kActorTableSize; ++k) SetActorTableEntry(k, nullptr);
  }
};

TEST_F(RecordStoreMatchPortsTest, PriceTextsComeFromTheRecordLocator) {
  PlayerRecord record;
  record.Zero();
  record.SetU8(IdRecordLayout::kKind, 1);
  char b[31];
  // Old content shows that the call really writes an empty string: without a locator it still
  // returns 1 and ends the buffer at its first byte.
  std::strcpy(b, "stale");
  ASSERT_EQ(
      FormatQueryValue(4500, 300, record.data(), kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0), 1);
  EXPECT_STREQ(b, "");  // no locator yet

  FixedLocator locator;
  gRecordLocator = &locator;
  ASSERT_EQ(
      FormatQueryValue(4500, 300, record.data(), kQueryKeyPrice, b, sizeof b, kQueryStyleDecimal, 4500.0), 1);
  EXPECT_STREQ(b, "Not for sale");
  EXPECT_EQ(locator.asked, kQueryKindOneTextId);
}

TEST_F(RecordStoreMatchPortsTest, RemovedPortsLeaveTheStoreWithoutTheMatch) {
  // TearDown removes the ports once more after this, so removal has to work twice in a row.
  RemoveRecordStoreMatchPorts();
  EXPECT_EQ(GetVariantFileNameHook(), nullptr);
  EXPECT_EQ(GetRecordLocatorTextHook(), nullptr);
  EXPECT_EQ(GetActorResultHook(), nullptr);
}

// A committed match of mode 5 (slots 0..3 on sides 0, 1, 0, 1): the result
// block takes each slot's actor result from the actor table.
class MatchResultActorsTest : public RecordStoreMatchPortsTest {
 protected:
  void SetUp() override {
    RecordStoreMatchPortsTest::SetUp();
    world_.Start();
    // Six entries make index 5 valid. They are loaded before RebuildSlot, which is asked for mode
    // 5.
    std::vector<fixtures::ModeSpec> modes(6);
    modes[5].sides = {0, 1, 0, 1, 2, 3};
    ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(modes))));
    ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(modes))));
    setup_ = std::make_unique<MatchSetup>();
    ConstructMatchSetup(setup_.get());
    RebuildSlot(setup_.get(), 5, nullptr);
    for (int i = 0; i < 4; ++i) AssignSlotId(setup_.get(), i, 150 + i, i, 0, 0, 0);
    CommitSlotChanges(setup_.get());
    uint8_t* match = GetGameStatics()->data() + GameStaticsLayout::kMatchRecord;
    StoreBE32(match, 1);  // slot 0's side decided
    match[8] = 0;
    match[9] = uint8_t(-1);
  }
  void TearDown() override {
    world_.Stop();
    RecordStoreMatchPortsTest::TearDown();
  }
  // Finds entry k at the block's entry offset plus k entry sizes and reads its result as a
  // big-endian 32-bit word, although the actor holds it in resultByte.
  uint32_t ActorResultOf(int k) {
    const uint8_t* entry = GetResultBlock(setup_.get()) + MatchResultBlockLayout::kEntries +
                           size_t(k) * ResultEntryLayout::kSize;
    return LoadBE32(entry + ResultEntryLayout::kActorResult);
  }

  records_test::MatchRecordsWorld world_;
  std::unique_ptr<MatchSetup> setup_;
};

TEST_F(MatchResultActorsTest, ResultBlockTakesTheActorTablesResults) {
  Actor second;
  Actor fourth;
  // Slots 1 and 3 get different values, which would expose a shifted index; slots 0 and 2 have no
  // actor in the table and must read 0.
  second.resultByte = 7;
  fourth.resultByte = 9;
  SetActorTableEntry(1, &second);
  SetActorTableEntry(3, &fourth);
  RecordMatchResult(setup_.get());
  const uint32_t expected[] = {0, 7, 0, 9};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ActorResultOf(k), expected[k]) << k;
}

}  // namespace
