#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "match/fighter/keyed_tables.h"
#include "match/motion/motion_data.h"
#include "match/tests/motion_bank_recipes.h"
#include "tools/fixtures/motion_bank_writer.h"

namespace {

using fixtures::MotionBankSpec;
using fixtures::MotionBankTag;
using motion_test::BankMotion;

struct PreparedBank {
  explicit PreparedBank(std::vector<uint8_t> b) : bytes(std::move(b)) {
    ok = FillSkmySbmyRecord(&bank, bytes);
  }
  std::vector<uint8_t> bytes;
  MotionBank bank;
  bool ok = false;
};

std::vector<uint8_t> Block(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

TEST(MotionBankTest, TagDecidesTheLayoutAndTheDataBase) {
  struct Case {
    MotionBankTag tag;
    bool tagged;
    uint32_t countOffset;
  };
  for (const Case c : {Case{MotionBankTag::kSKMY, true, 272}, Case{MotionBankTag::kSBMY, true, 272},
                       Case{MotionBankTag::kUntagged, false, 256}}) {
    MotionBankSpec recipe;
    recipe.tag = c.tag;
    recipe.lengthTable = {0, 3, 5};
    recipe.motions = {BankMotion(2100, 1, 2, 4, {{0, Block({0xAA})}})};
    PreparedBank p(fixtures::WriteMotionBank(recipe));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.bank.tagged, c.tagged);
    EXPECT_EQ(p.bank.countOffset, c.countOffset);
    EXPECT_EQ(p.bank.motionCount, 1u);
    // The data base is the script-event length table.
    EXPECT_EQ(p.bank.LengthTable()[1], 3);
    EXPECT_EQ(p.bank.LengthTable()[2], 5);
  }
}

TEST(MotionBankTest, PreparingTwiceChangesNothingAndConvertsNothing) {
  MotionBankSpec recipe;
  recipe.motions = {BankMotion(7, 0, 0, 3, {{1, Block({1, 2, 3})}})};
  std::vector<uint8_t> bytes = fixtures::WriteMotionBank(recipe);
  const std::vector<uint8_t> original = bytes;
  MotionBank a, b;
  ASSERT_TRUE(FillSkmySbmyRecord(&a, bytes));
  ASSERT_TRUE(FillSkmySbmyRecord(&b, bytes));
  EXPECT_EQ(bytes, original);
  EXPECT_EQ(a.motionCount, b.motionCount);
  MotionTable table;
  table.banks[0] = &b;
  EXPECT_EQ(RecordRangeCheck(FindMotionEntry(&table, 7, 0, 0), 1).length, 3u);
}

TEST(MotionBankTest, MalformedBanksAreRefused) {
  // Too short for the header and the count.
  MotionBank bank;
  std::vector<uint8_t> shortUntagged(259, 0);
  EXPECT_FALSE(FillSkmySbmyRecord(&bank, shortUntagged));
  EXPECT_EQ(bank.motionCount, 0u);
  std::vector<uint8_t> shortTagged(275, 0);
  StoreLE32(shortTagged.data(), kTagSKMY);
  EXPECT_FALSE(FillSkmySbmyRecord(&bank, shortTagged));
  shortTagged.resize(276, 0);
  EXPECT_TRUE(FillSkmySbmyRecord(&bank, shortTagged));
  EXPECT_TRUE(bank.tagged);
  // A count larger than the entries that fit refuses the bank, whether the
  // extra entries would be whole or cut, so that no look-up reads entry
  // bytes as a stream.
  for (uint32_t extra : {1u, 1000000u}) {
    SCOPED_TRACE(extra);
    MotionBankSpec recipe;
    recipe.motions = {BankMotion(1, 0, 0, 1, {{0, Block({7})}}), BankMotion(2, 0, 0, 1)};
    recipe.countAdjust = int32_t(extra);
    MotionBank refused;
    EXPECT_FALSE(FillSkmySbmyRecord(&refused, fixtures::WriteMotionBank(recipe)));
    EXPECT_EQ(refused.motionCount, 0u);
    MotionTable table;
    table.banks[0] = &refused;
    EXPECT_FALSE(FindMotionEntry(&table, 1, 0, 0));
  }
  // The exact count loads.
  MotionBankSpec exact;
  exact.motions = {BankMotion(1, 0, 0, 1), BankMotion(2, 0, 0, 1)};
  PreparedBank p(fixtures::WriteMotionBank(exact));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.bank.motionCount, 2u);
}

TEST(MotionBankTest, LookupsGoBySlotOrderAndWholeKey) {
  MotionBankSpec first, second;
  first.motions = {BankMotion(2100, 1, 0, 5), BankMotion(2200, 0, 0, 6)};
  second.tag = MotionBankTag::kUntagged;
  second.motions = {BankMotion(2100, 1, 0, 9), BankMotion(2300, 4, 4, 2)};
  PreparedBank a(fixtures::WriteMotionBank(first)), b(fixtures::WriteMotionBank(second));
  MotionTable table;
  table.banks[3] = &b.bank;
  table.banks[1] = &a.bank;
  int32_t index = -1;
  // A key in two banks is found in the lower slot.
  EXPECT_EQ(FindMotionEntryIndex(&table, 2100, 1, 0, &index), &a.bank);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(MotionEntryFrameCount(FindMotionEntry(&table, 2100, 1, 0)), 5);
  // The untagged bank is searched in its own layout.
  EXPECT_EQ(MotionEntryFrameCount(FindMotionEntry(&table, 2300, 4, 4)), 2);
  // Only the low byte of each state word counts; other bytes do not match.
  EXPECT_TRUE(FindMotionEntry(&table, 2300, 0x104, 0x204));
  EXPECT_FALSE(FindMotionEntry(&table, 2100, 2, 0));
  EXPECT_EQ(TestRecordThroughA(&table, 2200, 0, 0), 1);
  EXPECT_EQ(TestRecordThroughA(&table, 2201, 0, 0), 0);
  EXPECT_EQ(TestRecordThroughA(nullptr, 2200, 0, 0), 0);
  // Counting and numbering read each bank's count from its own layout.
  EXPECT_EQ(CountKeyedEntries(&table), 4u);
  EXPECT_EQ(MotionEntryKey(GetKeyedEntryByNumber(&table, 2)), MakeMotionKey(2100, 1, 0));
  EXPECT_EQ(GetKeyedEntryByNumber(&table, 3).bank, &b.bank);
  EXPECT_FALSE(GetKeyedEntryByNumber(&table, 4));
}

TEST(MotionBankTest, ItemStreamsGiveEachItemsPayload) {
  // 3 items without payload, item 3 of two bytes, item 4 of 256 bytes.
  std::vector<uint8_t> big(256);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i);
  MotionBankSpec recipe;
  recipe.motions = {BankMotion(10, 0, 0, 6, {{3, Block({0xAA, 0xBB})}, {4, big}}),
                    BankMotion(11, 0, 0, 4, {}, true)};
  PreparedBank p(fixtures::WriteMotionBank(recipe));
  MotionTable table;
  table.banks[0] = &p.bank;
  const MotionEntryRef e = FindMotionEntry(&table, 10, 0, 0);
  // The stream the writer made is the one of the description.
  const std::vector<uint8_t> stream = fixtures::WriteItemStream({{3, Block({0xAA, 0xBB})}, {4, big}});
  ASSERT_GE(stream.size(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + 7),
            std::vector<uint8_t>({0x03, 0x62, 0xAA, 0xBB, 0x60, 0x00, 0x01}));
  for (int32_t n : {0, 1, 2, 5}) EXPECT_EQ(RecordRangeCheck(e, n).status, MotionBlockStatus::kNone) << n;
  const MotionBlock three = RecordRangeCheck(e, 3);
  ASSERT_EQ(three.status, MotionBlockStatus::kFound);
  EXPECT_EQ(std::vector<uint8_t>(three.data, three.data + three.length), Block({0xAA, 0xBB}));
  EXPECT_EQ(three.base, p.bank.LengthTable());
  const MotionBlock four = RecordRangeCheck(e, 4);
  ASSERT_EQ(four.status, MotionBlockStatus::kFound);
  EXPECT_EQ(std::vector<uint8_t>(four.data, four.data + four.length), big);
  // At and past the count the motion has ended, whatever the stream holds.
  EXPECT_EQ(RecordRangeCheck(e, 6).status, MotionBlockStatus::kEnd);
  EXPECT_EQ(RecordRangeCheck(e, 7).status, MotionBlockStatus::kEnd);
  // No stream: none for every item below the count.
  const MotionEntryRef none = FindMotionEntry(&table, 11, 0, 0);
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(RecordRangeCheck(none, n).status, MotionBlockStatus::kNone);
  EXPECT_EQ(RecordRangeCheck(none, 4).status, MotionBlockStatus::kEnd);
  EXPECT_EQ(RecordRangeCheck(MotionEntryRef{}, 0).status, MotionBlockStatus::kNone);
}

TEST(MotionBankTest, MotionBlockLookupByFrame) {
  // The stream 3, 98, x, y, 96, 2, 0, a, b with a frame count of 5.
  MotionBankSpec recipe;
  recipe.motions = {BankMotion(50, 1, 2, 5, {{3, Block({0x11, 0x22})}, {4, Block({0x33, 0x44})}})};
  PreparedBank p(fixtures::WriteMotionBank(recipe));
  MotionTable table;
  table.banks[0] = &p.bank;
  for (int32_t f = 0; f < 3; ++f)
    EXPECT_EQ(FindMotionBlock(&table, 50, 1, 2, f).status, MotionBlockStatus::kNone);
  EXPECT_EQ(FindMotionBlock(&table, 50, 1, 2, 3).data[1], 0x22);
  EXPECT_EQ(FindMotionBlock(&table, 50, 1, 2, 4).data[0], 0x33);
  EXPECT_EQ(FindMotionBlock(&table, 50, 1, 2, 5).status, MotionBlockStatus::kEnd);
  EXPECT_EQ(FindMotionBlock(&table, 51, 1, 2, 0).status, MotionBlockStatus::kNone);
}

TEST(MotionBankTest, StreamsThatRunOutOfTheBankFindNothing) {
  MotionBankSpec recipe;
  recipe.motions = {BankMotion(9, 0, 0, 50, {{40, std::vector<uint8_t>(20, 7)}})};
  std::vector<uint8_t> bytes = fixtures::WriteMotionBank(recipe);
  // Cut the payload short: the block would end past the bank.
  bytes.resize(bytes.size() - 5);
  PreparedBank p(bytes);
  MotionTable table;
  table.banks[0] = &p.bank;
  EXPECT_EQ(FindMotionBlock(&table, 9, 0, 0, 40).status, MotionBlockStatus::kNone);
  // A 0x60 token without its two length bytes.
  MotionBankSpec cut;
  cut.motions = {BankMotion(9, 0, 0, 5, {{0, std::vector<uint8_t>(300, 1)}})};
  std::vector<uint8_t> b2 = fixtures::WriteMotionBank(cut);
  b2.resize(b2.size() - 301);
  PreparedBank q(b2);
  table.banks[0] = &q.bank;
  EXPECT_EQ(FindMotionBlock(&table, 9, 0, 0, 0).status, MotionBlockStatus::kNone);
}

TEST(MotionBankTest, ScriptHeadersByEncoding) {
  const std::vector<uint8_t> block = {0x83, 1, 2, 3, 0x7E};
  const ScriptHeader plain = ReadScriptHeader(block.data(), uint32_t(block.size()), false);
  EXPECT_TRUE(plain.present);
  EXPECT_EQ(plain.length, 3u);
  EXPECT_EQ(plain.skipped, 4u);
  // 0x83 is above 31: no header in the compact encoding.
  EXPECT_FALSE(ReadScriptHeader(block.data(), uint32_t(block.size()), true).present);
  const std::vector<uint8_t> compact = {2, 9, 9, 9, 0x3E};
  const ScriptHeader c = ReadScriptHeader(compact.data(), uint32_t(compact.size()), true);
  EXPECT_TRUE(c.present);
  EXPECT_EQ(c.length, 3u);
  // A header longer than its block is cut to it.
  const std::vector<uint8_t> longHeader = {0x90, 1};
  EXPECT_EQ(ReadScriptHeader(longHeader.data(), 2, false).length, 1u);
}

TEST(MotionBankTest, ScriptEventScansStopAtZeroLengths) {
  std::vector<uint8_t> lengths(256, 0);
  lengths[10] = 2;
  lengths[kScriptEventRestartFrame] = 3;
  struct Case {
    std::vector<uint8_t> payload;
    int32_t expected;
  };
  for (const Case& c : {Case{{10, 0, kScriptEventRestartFrame, 0, 0}, 1}, Case{{10, 0, 10, 0}, 0},
                        Case{{11, kScriptEventRestartFrame, 0, 0}, 0}, Case{{}, 0}})
    EXPECT_EQ(BlockHeaderHasRestartFrameEvent(uint32_t(c.payload.size()), c.payload.data(), lengths.data()),
              c.expected);
}

TEST(MotionBankTest, ItemGroupsFindCode52BeforeZeroLengthsAndTheBudgetEnd) {
  std::vector<uint8_t> lengths(256, 0);
  lengths[0x50] = 2;
  lengths[0x52] = 3;
  lengths[0x53] = 0;
  struct Case {
    int32_t budget;
    std::vector<uint8_t> items;
    int32_t expected;
  };
  for (const Case& c : {Case{5, {0x50, 0, 0x52, 0, 0}, 1}, Case{2, {0x50, 0, 0x52, 0, 0}, 0},
                        Case{0, {0x52, 0, 0}, 1}, Case{9, {0x53, 0x52, 0, 0}, 0}})
    EXPECT_EQ(
        ItemGroupHasRestartFrameItem(c.budget, c.items.data(), uint32_t(c.items.size()), lengths.data()),
        c.expected);
  // A 0x52 item whose length entry is 0 is not found.
  lengths[0x52] = 0;
  const std::vector<uint8_t> items = {0x52, 0};
  EXPECT_EQ(ItemGroupHasRestartFrameItem(5, items.data(), 2, lengths.data()), 0);
}

}  // namespace
