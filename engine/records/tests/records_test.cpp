/*
 * Checks the record store and its tables against literal bytes and small images built by the
 * fixture writers. A test loads an image through the real loader, then asks the query functions or
 * reads the statics block directly. The store, unlock tables, mode table and stage table are
 * globals shared by all these functions, so the fixture creates the store before each test and
 * tears everything down after it. Tests of plain layouts need no store and run without the
 * fixture. Many expected numbers are written out by hand, so a changed offset, byte order or bound
 * shows up as a failure.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/id_records.h"
#include "engine/records/match_settings.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/records_data.h"
#include "engine/records/slot_record_holder.h"
#include "engine/records/stage_table.h"
#include "engine/records/tests/records_test_heaps.h"
#include "engine/records/unlock_store.h"
#include "tools/fixtures/records_writer.h"

namespace {

using fixtures::UnlockIdSpec;
using fixtures::UnlockLinkSpec;

// Heaps for the loaders that allocate: three heaps of 1 MB.
class RecordsTest : public ::testing::Test {
 protected:
  // The heaps are set up for the suite, while the store and tables are made and dropped around
  // each test.
  static void SetUpTestSuite() { records_test::EnsureHeaps(); }
  void SetUp() override {
    SetThreadHeap(0);
    CreatePlayerRecordStore();
  }
  // The tables are globals that outlive a test. Without this, a test such as
  // QueriesBeforeAnyLoadAnswerZero would see ids loaded by an earlier one.
  void TearDown() override {
    DestroyUnlockStore();
    DestroyModeTable();
    DestroyPlayerRecordStore();
    // Loading an empty view is how the stage table is emptied, so later tests start with no
    // stages.
    LoadStageTable(ByteView());
  }
  // Reads the stored flag byte, one per id, instead of asking TestIdFlag, whose answer can differ
  // from the stored bits: an always-set id answers 1 while its byte is 0.
  static uint8_t IdFlags(int id) { return GetRecordStoreStatics()[RecordStaticsLayout::kIdFlags + id]; }
  static uint32_t ChangedWord() {
    return LoadBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord);
  }
  // Called just before the step under test, so that a changed word of 1 afterwards can only come
  // from that step.
  static void ClearChangedWord() {
    StoreBE32(GetRecordStoreStatics() + RecordStaticsLayout::kChangedWord, 0);
  }

  // Ids 0..9 defined; optional link entries.
  static void LoadUnlocks(std::vector<UnlockIdSpec> ids, const std::vector<UnlockLinkSpec>& links) {
    // A failed ASSERT returns from this helper only. The calling test goes on, with the failure
    // already recorded.
    ASSERT_TRUE(LoadUnlockIdTable(ByteView(fixtures::WriteUnlockIdTable(ids))));
    ASSERT_TRUE(LoadUnlockLinkTable(ByteView(fixtures::WriteUnlockLinkTable(links))));
  }
  // Fills the linked ids from the front in the order given. Elements past the list keep the
  // defaults of UnlockLinkSpec.
  static UnlockLinkSpec Link(uint16_t id, std::initializer_list<uint16_t> linked) {
    UnlockLinkSpec s;
    s.id = id;
    size_t i = 0;
    for (uint16_t l : linked) s.linked[i++] = l;
    return s;
  }
};

// ---------------------------------------------------------------------------
// Record layouts: golden byte images.

TEST(RecordLayouts, DefaultSettingsGoldenImage) {
  MatchSettings s;
  FillDefaultRecord(s.data(), 0xDEAD);  // the second argument changes nothing
  const uint8_t golden[76] = {0, 1, 0, 1,  0,   0,  0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 10, 0,
                              0, 0, 4, 88, 102, 90, 1, 1, 1, 1, 0, 1, 2, 2, 2, 2, 2, 2,  2,
                              0, 0, 0, 0,  0,   0,  1, 1, 0, 7, 7, 7, 7, 7, 7, 7, 1, 1,  1,
                              1, 1, 1, 0,  0,   0,  0, 0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1,  1};
  EXPECT_EQ(0, std::memcmp(s.data(), golden, sizeof golden));
  CompactSettings c;
  CompactDefaultSettings(c.data(), 7);
  // The compact form is settings bytes 0 to 2 followed by bytes 21 to 24: 0, 1, 0 and then 4, 88,
  // 102, 90 in the golden image above.
  const uint8_t compactGolden[7] = {0, 1, 0, 4, 88, 102, 90};
  EXPECT_EQ(0, std::memcmp(c.data(), compactGolden, 7));
}

TEST(RecordLayouts, CompactRoundTripLeavesOtherBytes) {
  MatchSettings s;
  // The 0xEE fill marks bytes that expansion must not touch. Bytes 3, 20 and 25, checked below,
  // border the two ranges that the compact form covers.
  s.Fill(0, 76, 0xEE);
  const uint8_t compact[7] = {9, 8, 7, 6, 5, 4, 3};
  ExpandCompactSettings(s.data(), compact);
  uint8_t back[7];
  MakeCompactSettings(back, s.data());
  EXPECT_EQ(0, std::memcmp(back, compact, 7));
  EXPECT_EQ(s.U8(3), 0xEE);
  EXPECT_EQ(s.U8(20), 0xEE);
  EXPECT_EQ(s.U8(25), 0xEE);
}

TEST(RecordLayouts, CompactFromRules) {
  uint8_t rules[64] = {};
  // The top bit is a flag and is dropped from the value: 0xC7 & 0x7F = 0x47 lands in compact byte
  // 1. The last four bytes are the same as in the compact defaults.
  rules[2] = 0xC7;
  uint8_t c[7];
  MakeCompactFromRules(c, rules);
  const uint8_t expected[7] = {0, 0x47, 1, 4, 88, 102, 90};
  EXPECT_EQ(0, std::memcmp(c, expected, 7));
}

TEST(RecordLayouts, IdRecordFieldsAreBigEndianAtTheirOffsets) {
  IdRecord r;
  r.SetS16(IdRecordLayout::kGroup, -2);
  r.SetS16(IdRecordLayout::kOwnId, 0x1234);
  // The same byte reads as 255 unsigned and -1 through S8, so callers have to pick the signed
  // accessor for this field.
  r.SetU8(IdRecordLayout::kSmallValue, 0xFF);
  EXPECT_EQ(r.bytes[400], 0xFF);
  EXPECT_EQ(r.bytes[401], 0xFE);
  EXPECT_EQ(r.bytes[28], 0x12);
  EXPECT_EQ(r.bytes[29], 0x34);
  EXPECT_EQ(r.S8(IdRecordLayout::kSmallValue), -1);
}

// Every named field of an id record at its offset, in the console's byte
// order: the golden image is written out byte by byte, independently of the
// accessors.
TEST(RecordLayouts, IdRecordGoldenImage) {
  IdRecord r;
  for (size_t k = 0; k < IdRecordLayout::kStatCount; ++k)
    r.SetU8(IdRecordLayout::kStats + k, uint8_t(10 + k));
  r.SetU8(IdRecordLayout::kEighthValue, 17);
  r.SetU8(IdRecordLayout::kOwnSlotValue, 21);
  r.SetS16(IdRecordLayout::kScaledValue, 0x0180);
  r.SetS16(IdRecordLayout::kOwnId, -3);
  // Only the three letters are copied, with no terminator. The zero after them comes from the
  // record starting out zeroed.
  r.CopyIn(IdRecordLayout::kName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("Ann"), 3));
  r.SetU8(IdRecordLayout::kFirstDisplayField, 5);
  r.SetU8(IdRecordLayout::kSecondDisplayField, 6);
  r.CopyIn(IdRecordLayout::kSecondText, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("Bo"), 2));
  r.SetS8(IdRecordLayout::kSmallValue, -1);
  r.SetU8(IdRecordLayout::kState, 1);
  r.SetS16(IdRecordLayout::kGroup, 0x0203);
  r.SetU8(IdRecordLayout::kAlternateId, 120);
  r.SetU8(IdRecordLayout::kKind, 1);
  r.SetU8(IdRecordLayout::kFlagB, 2);
  r.SetU8(IdRecordLayout::kPackByte, 3);
  r.SetU8(IdRecordLayout::kFlagC, 4);

  // Starts as all zeros and is compared whole, so a setter that writes outside its own field fails
  // the test even where no byte is listed below.
  std::array<uint8_t, IdRecordLayout::kSize> golden{};
  for (size_t k = 0; k < 7; ++k) golden[k] = uint8_t(10 + k);
  golden[7] = 17;
  golden[21] = 21;
  // 0x0180 is stored high byte first, 0x01 then 0x80. In the same way the own id -3 is 0xFFFD and
  // becomes 0xFF, 0xFD at 28 and 29.
  golden[24] = 0x01;
  golden[25] = 0x80;
  golden[28] = 0xFF;
  golden[29] = 0xFD;
  golden[30] = 'A';
  golden[31] = 'n';
  golden[32] = 'n';
  golden[97] = 5;
  golden[291] = 6;
  golden[292] = 'B';
  golden[293] = 'o';
  golden[389] = 0;  // reserved, always zero
  golden[390] = 0xFF;
  golden[392] = 1;
  golden[400] = 0x02;
  golden[401] = 0x03;
  golden[412] = 120;
  golden[413] = 1;
  golden[414] = 2;
  golden[415] = 3;
  golden[416] = 4;
  EXPECT_EQ(r.bytes, golden);
}

// The record statics block: the unlock flags, settings and compact forms at
// their offsets, as saved with the player records.
TEST(RecordLayouts, RecordStaticsOffsets) {
  // These offsets are part of the saved form, so moving a field would misread existing saves. They
  // also fix the room for each block: 3339 - 2394 = 945 bytes hold 7 compact bytes for each of 135
  // modes, and 2372 - 2296 = 76 bytes hold one full settings record.
  static_assert(RecordStaticsLayout::kSize == 7540);
  static_assert(RecordStaticsLayout::kChangedWord == 4);
  static_assert(RecordStaticsLayout::kIdFlags == 8);
  static_assert(RecordStaticsLayout::kItemFlags == 96);
  static_assert(RecordStaticsLayout::kTableAFlags == 2096);
  static_assert(RecordStaticsLayout::kDefaultSettings == 2296);
  static_assert(RecordStaticsLayout::kSetupText == 2372);
  static_assert(RecordStaticsLayout::kCompactSettings == 2394);
  static_assert(RecordStaticsLayout::kCompactDefaults == 3339);
  RecordStatics statics;
  statics.SetU32(RecordStaticsLayout::kChangedWord, 1);
  EXPECT_EQ(statics.bytes[4], 0);
  EXPECT_EQ(statics.bytes[7], 1);
}

TEST(RecordLayouts, ResetPlayerRecordGoldenSlotEntries) {
  PlayerRecord p;
  // A non-zero fill first, so that a byte the reset fails to write still reads 0x55 and is caught.
  p.Fill(0, PlayerRecordLayout::kSize, 0x55);
  ResetPlayerRecord(p.data());
  for (size_t i = 0; i < 640; ++i) ASSERT_EQ(p.bytes[i], 0) << i;
  const uint8_t entry[10] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  // Eleven entries of 10 bytes follow the 640 zero bytes, so they end at 640 + 110 = 750, where
  // the last two checked bytes begin.
  for (size_t e = 0; e < 11; ++e) EXPECT_EQ(0, std::memcmp(p.data() + 640 + 10 * e, entry, 10)) << e;
  EXPECT_EQ(p.bytes[750], 0);
  EXPECT_EQ(p.bytes[751], 0);
}

// ---------------------------------------------------------------------------
// Unlock store.

TEST_F(RecordsTest, PropagationFollowsLinksAndEndsOnCycles) {
  std::vector<UnlockIdSpec> ids(10);
  LoadUnlocks(ids, {Link(5, {7, 0xFFFF, 3}), Link(7, {5, 8}), Link(8, {7})});
  ClearChangedWord();
  SetIdFlagBits(5, 2);  // announcing 5 unlocks what it links to
  // 7 links back to 5, whose unlocked bit was still clear: the cycle
  // unlocks 5 as well, then ends because every id on it is set.
  EXPECT_EQ(IdFlags(5), 3);
  // Ids reached through links get bit 1 only. The 2 given to id 5 is not passed on, and the 3 on
  // id 5 is that 2 plus the 1 that came back around the cycle.
  EXPECT_EQ(IdFlags(7), 1);
  EXPECT_EQ(IdFlags(8), 1);
  EXPECT_EQ(IdFlags(3), 0);  // after the 0xFFFF end marker
  EXPECT_EQ(ChangedWord(), 1u);
}

TEST_F(RecordsTest, LinkWalkSkipsBadAndUndefinedIds) {
  std::vector<UnlockIdSpec> ids(10);
  ids[6].defined = 0;
  // 0xFFFE does not end the list as 0xFFFF does. It is skipped like 88, which has no entry, and 6,
  // which is undefined, and the walk still reaches 2.
  LoadUnlocks(ids, {Link(1, {0xFFFE, 88, 6, 2})});
  SetIdFlagBits(1, 1);
  EXPECT_EQ(IdFlags(6), 0);
  EXPECT_EQ(IdFlags(2), 1);
}

TEST_F(RecordsTest, FlagTests) {
  std::vector<UnlockIdSpec> ids(1040);
  // Default flag 0x08 makes an id always set: any bit asked for tests as 1, even 0x10, which
  // nobody stored, and setting bits leaves its flag byte at 0.
  ids[4].defaultFlags = 0x08;
  ids[1005].defined = 1;
  ids[1006].defined = 0;
  LoadUnlocks(ids, {});
  // Nothing has set 0x40 on this id. For ids in this range the answer follows whether the id is
  // defined, as 1006 shows by giving 0.
  EXPECT_EQ(TestIdFlag(1005, 0x40), 1);
  EXPECT_EQ(TestIdFlag(1006, 1), 0);
  EXPECT_EQ(TestIdFlag(4, 0x10), 1);
  SetIdFlagBits(4, 1);
  EXPECT_EQ(IdFlags(4), 0);           // always-set ids never take bits
  EXPECT_EQ(TestIdFlag(2000, 1), 0);  // outside the table
  EXPECT_EQ(TestIdFlag(-1, 1), 0);
  EXPECT_EQ(IsRecordAvailable(102), 1);
  // Record 101 depends on id 1 and becomes available once bit 1 is set there. Record 102 is
  // available without any flag being set.
  EXPECT_EQ(IsRecordAvailable(101), 0);
  SetIdFlagBits(1, 1);
  EXPECT_EQ(IsRecordAvailable(101), 1);
}

TEST_F(RecordsTest, ResetToDefaultsReplacesFlagsAndMarksChange) {
  std::vector<UnlockIdSpec> ids(3);
  ids[1].defaultFlags = 0x05;
  LoadUnlocks(ids, {});
  // The extra bit shows that the reset replaces the byte: merging the defaults in would leave 0x05
  // | 0x02 = 0x07 instead of 0x05.
  SetIdFlagBits(1, 2);
  ClearChangedWord();
  ResetIdFlagsToDefaults();
  EXPECT_EQ(IdFlags(1), 0x05);
  EXPECT_EQ(ChangedWord(), 1u);
}

TEST_F(RecordsTest, QueriesBeforeAnyLoadAnswerZero) {
  EXPECT_EQ(TestIdFlag(3, 1), 0);
  // With no table loaded no id counts as defined, so the set is dropped and does not wait for a
  // later load.
  SetIdFlagBits(3, 1);
  EXPECT_EQ(IdFlags(3), 0);
  EXPECT_EQ(UnlockMessageId(3), 0);
}

TEST_F(RecordsTest, ReloadWithMoreEntriesGrowsTheTable) {
  LoadUnlocks(std::vector<UnlockIdSpec>(2), {});
  std::vector<UnlockIdSpec> more(50);
  // Entry 40 lies beyond the two entries of the first load, so reading it back needs a table that
  // has grown. The id is returned signed, which turns 0xFFFE into -2.
  more[40].messageId = 0xFFFE;
  LoadUnlocks(more, {});
  EXPECT_EQ(UnlockMessageId(40), -2);
}

TEST_F(RecordsTest, MalformedTablesAreRefused) {
  auto image = fixtures::WriteUnlockIdTable(std::vector<UnlockIdSpec>(4));
  // One byte less than four entries need. The loader has to compare the count with the bytes
  // present before it reads entries.
  image.resize(image.size() - 1);
  EXPECT_FALSE(LoadUnlockIdTable(ByteView(image)));
  // The count sits in bytes 4 to 7, low byte first, so the final 0x08 is its top byte. An image of
  // 8 bytes cannot hold that many entries and must be refused before any are read.
  std::vector<uint8_t> huge = {0, 0, 0, 0, 0, 0, 0, 0x08};  // count 0x08000000, no entries
  EXPECT_FALSE(LoadUnlockLinkTable(ByteView(huge)));
  EXPECT_FALSE(LoadUnlockIdTable(ByteView()));
  // The refused image left nothing behind: id 0 is still undefined.
  EXPECT_EQ(TestIdFlag(0, 1), 0);
}

// ---------------------------------------------------------------------------
// Id records.

TEST_F(RecordsTest, IdSpaceAndCodes) {
  // Ids run up to 224, so 225 is the first one without an index. A negative id gets the same
  // no-record index.
  EXPECT_EQ(IdRecordIndex(225), records_data::kNoRecordIndex);
  EXPECT_EQ(IdRecordIndex(-1), records_data::kNoRecordIndex);
  EXPECT_NE(IdRecordIndex(224), records_data::kNoRecordIndex);
  // Looking up an id's index and then the id at that index gives back the same id.
  EXPECT_EQ(GetIdWordB(IdRecordIndex(150)), 150u);
  // After the 175 records the ordered ids hold the player records, so the
  // 182-entry lists (PickIdByFlags(1, 1)) offer every player; past them no id.
  for (int32_t k = 0; k < records_data::kPlayerRecordCount; ++k)
    EXPECT_EQ(GetIdWordB(uint32_t(records_data::kRecordCount + k)), uint32_t(k)) << k;
  EXPECT_EQ(records_data::kRecordCount + records_data::kPlayerRecordCount, PickIdByFlags(1, 1));
  // 182 is both the length of the full list and the first index past it, so this lookup has to
  // answer with the no-id value.
  EXPECT_EQ(GetIdWordB(uint32_t(PickIdByFlags(1, 1))), uint32_t(records_data::kNoId));
  EXPECT_EQ(IsIdKindOne(-5), 0);
  EXPECT_EQ(PickIdByFlags(1, 1), 182);
  EXPECT_EQ(PickIdByFlags(0, 0), 125);
  // The digits are joined as 1 * 100 + 2 * 10 + 3. TensDigit goes the other way: 12345 / 10 =
  // 1234, whose last digit is 4.
  EXPECT_EQ(ComposeDigits(1, 2, 3), 123u);
  EXPECT_EQ(TensDigit(12345), 4u);
  // The id checked is the number divided by 100: 450 gives 4, a player id, while 22500 gives 225,
  // one past the last id.
  EXPECT_EQ(CheckIdByHundreds(450), 1);
  EXPECT_EQ(CheckIdByHundreds(22500), 0);
}

TEST_F(RecordsTest, KindCodesAndStates) {
  // This points into the live store, so the write to the pack byte below changes what IdKindCode
  // answers for id 4 from 3 to 2.
  uint8_t* player4 = GetPlayerRecord(4);
  EXPECT_EQ(IdKindCode(4), 3);
  player4[IdRecordLayout::kPackByte] = 1;
  EXPECT_EQ(IdKindCode(4), 2);
  EXPECT_EQ(IdKindCode(150), 1);
  EXPECT_EQ(IdKindCode(30), 0);  // no record
  EXPECT_EQ(IdKindCode(300), 0);
  EXPECT_EQ(IsBaseSetIdRecord(150), 1);
  // A non-zero pack byte also takes an id record out of the base set, although its id is
  // unchanged.
  GetRecordById(150)[IdRecordLayout::kPackByte] = 1;
  EXPECT_EQ(IsBaseSetIdRecord(150), 0);
  EXPECT_EQ(IsBaseSetIdRecord(99), 0);
  // An id without a record answers 2 here, not 0, so callers cannot use 0 to detect a missing
  // record.
  EXPECT_EQ(GetIdRecordSmallValue(30), 2);
  GetRecordById(160)[IdRecordLayout::kSmallValue] = 255;
  EXPECT_EQ(GetIdRecordSmallValue(160), -1);
  GetRecordById(170)[IdRecordLayout::kState] = 1;
  EXPECT_EQ(TestIdRecordState(170), 1);
  EXPECT_EQ(TestIdRecordState(171), 0);
  EXPECT_EQ(TestIdRecordState(2), 0);
  // An id record's state comes from its state byte, but a player id's follows its name: id 2
  // answered 0 while the name was empty and answers 1 once it has a first letter.
  GetPlayerRecord(2)[IdRecordLayout::kName] = 'A';
  EXPECT_EQ(TestIdRecordState(2), 1);
}

TEST_F(RecordsTest, GroupsAndExtensions) {
  StoreBE16(GetRecordById(120) + IdRecordLayout::kGroup, 7);
  StoreBE16(GetRecordById(121) + IdRecordLayout::kGroup, 7);
  EXPECT_EQ(IdRecordsShareFieldA(120, 121), 1);
  // Id 30 has no record, so it shares a group with nobody.
  EXPECT_EQ(IdRecordsShareFieldA(120, 30), 0);
  // An id without a record has no extension, rather than one outside the block.
  EXPECT_EQ(GetRecordByIdChecked(30), nullptr);
  // The extension begins 420 bytes into the player record, directly in the live store.
  EXPECT_EQ(GetRecordByIdChecked(3), GetPlayerRecord(3) + 420);
}

TEST_F(RecordsTest, NamesAreCheckedInCharacters) {
  const char* name22 = "abcdefghijklmnopqrstuv";
  const char* name23 = "abcdefghijklmnopqrstuvw";
  // The limit is inclusive: 22 letters pass and 23 do not.
  EXPECT_STREQ(ValidNameOrDefault(name22, 22), name22);
  EXPECT_STREQ(ValidNameOrDefault(name23, 22), records_data::kDefaultRecordName);
  EXPECT_STREQ(ValidNameOrDefault(nullptr, 22), records_data::kDefaultRecordName);
  // 22 two-byte characters fit: the limit counts characters, not bytes.
  std::string wide;
  // Each pair of bytes is one UTF-8 character, so the name takes 44 bytes but counts as 22.
  for (int i = 0; i < 22; ++i) wide += "\xC3\xA9";
  uint8_t* rec = GetRecordById(130);
  SetRecordName(rec, wide.c_str());
  EXPECT_EQ(std::string(GetIdRecordName(130)), wide);
  // A name that is too long is replaced by the default name, not cut to 22 characters.
  SetRecordName(rec, name23);
  EXPECT_STREQ(GetIdRecordName(130), records_data::kDefaultRecordName);
  EXPECT_STREQ(RecordNameOrDefault(nullptr), records_data::kDefaultRecordName);
}

// ---------------------------------------------------------------------------
// Mode table, rules and stages.

std::vector<fixtures::ModeSpec> SampleModes() {
  // Three modes that differ in what the tests need: mode 0 fixes rule byte 2 with the top bit
  // (0x85), mode 1 leaves it open (0x05) and allows one fixed stage, and mode 2 has stage rule 0.
  std::vector<fixtures::ModeSpec> modes(3);
  modes[0].words[0] = 0x01020304;
  modes[0].sides = {0, 1, 0, 1, 2, 3};
  modes[0].slotWords = {9, 8, 7, 6, 5, 4};
  modes[0].stageRule = 1;
  modes[0].rules[2] = 0x85;
  modes[1].stageRule = 2;
  modes[1].fixedStage = 4;
  modes[1].rules[2] = 0x05;
  modes[1].rules[10] = 0xFF;
  modes[2].stageRule = 0;
  return modes;
}

TEST_F(RecordsTest, ModeEntriesConvertFromFileOrder) {
  ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(SampleModes()))));
  const uint8_t* e = GetModeEntry(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(LoadBE32(e), 0x01020304u);  // file bytes 04 03 02 01 read as big-endian in memory
  EXPECT_EQ(e[ModeEntryLayout::kLoaded], 1);
  EXPECT_EQ(GetModeSideByte(0, 5), 3);
  EXPECT_EQ(GetModeSlotWordByte(0, 5), 4);
  EXPECT_EQ(GetModeStageRule(1), 2u);
  // Only the entries were loaded: the rules half reads as zero.
  EXPECT_EQ(GetModeRules(0)[2], 0);
  // The table holds 135 modes, so 134 is the last valid code and 135 answers null.
  EXPECT_EQ(GetModeEntry(135), nullptr);
  EXPECT_FALSE(LoadModeEntries(ByteView(std::vector<uint8_t>(100))));
}

// The summary's entry count is the selected mode entry's 16-bit word, read
// as unsigned; no table, or a code past the 135 modes, counts nothing.
TEST_F(RecordsTest, TheEntryCountIsTheSelectedModesWord) {
  std::vector<fixtures::ModeSpec> modes = SampleModes();
  modes[1].word16 = 2;
  // Stored as -1 but counted unsigned, so mode 2 reports 0xFFFF, or 65535 entries.
  modes[2].word16 = -1;
  // Asked before the load on purpose, to cover the case with no table.
  EXPECT_EQ(GetEntry72Count(1), 0u);
  ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(modes))));
  const struct {
    uint32_t code;
    uint16_t count;
  } cases[] = {{0, 0}, {1, 2}, {2, 0xFFFF}, {134, 0}, {135, 0}, {0x80000001u, 0}, {0xFFFFFFFFu, 0}};
  // The two largest codes would be negative as signed numbers and would slip under a signed check
  // against 135, so the range check has to be unsigned.
  for (const auto& c : cases) EXPECT_EQ(GetEntry72Count(c.code), c.count) << c.code;
}

TEST_F(RecordsTest, ModeRulesWriteCompactSettings) {
  ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(SampleModes()))));
  const uint8_t* statics = GetRecordStoreStatics();
  // Loading the rules also writes a 7-byte compact form per mode into the statics, mode m at
  // offset 7 * m. Byte 1 of each holds rule byte 2 without its flag bit.
  EXPECT_EQ(statics[RecordStaticsLayout::kCompactSettings + 1], 5);      // mode 0: 0x85 & 0x7F
  EXPECT_EQ(statics[RecordStaticsLayout::kCompactSettings + 7 + 1], 5);  // mode 1
  const uint8_t defaults[7] = {0, 1, 0, 4, 88, 102, 90};
  EXPECT_EQ(0, std::memcmp(statics + RecordStaticsLayout::kCompactDefaults, defaults, 7));
}

// The rules' round length, round count and count limit are bounded: a file
// with one past its bound (the flag bit aside) is refused and loads
// nothing, so the rules loaded before stay.
TEST_F(RecordsTest, ModeRulesPastTheirBoundsAreRefused) {
  const std::vector<fixtures::ModeSpec> good = SampleModes();
  ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(good))));
  const struct {
    size_t offset;
    uint8_t bound;
  } bytes[] = {{GameStaticsLayout::kRoundMinutes, records_data::kMaxRoundMinutes},
               {GameStaticsLayout::kRoundCount, records_data::kMaxRoundCount},
               {GameStaticsLayout::kCountLimit, records_data::kMaxCountLimit}};
  for (const auto& b : bytes) {
    const size_t at = b.offset - GameStaticsLayout::kRules;
    SCOPED_TRACE(at);
    const struct {
      // Four values around the bound. For the round length, bounded at 10, 10 and 0x8A are taken,
      // 11 is refused, and 0xFF is refused because it is still 127 without the flag bit.
      uint8_t value;
      bool taken;
    } values[] = {
        {b.bound, true}, {uint8_t(0x80 | b.bound), true}, {uint8_t(b.bound + 1), false}, {0xFF, false}};
    for (const auto& v : values) {
      std::vector<fixtures::ModeSpec> modes = good;
      modes.resize(records_data::kModeCount);
      // The changed byte is in the last mode, so the loader has to check every mode before it
      // accepts the file.
      modes.back().rules[at] = v.value;
      EXPECT_EQ(LoadModeRules(ByteView(fixtures::WriteModeRules(modes))), v.taken) << int(v.value);
      // After a refusal this reads 0, the value the good rules have there, which shows that
      // nothing of the refused file was stored.
      EXPECT_EQ(GetModeRules(records_data::kModeCount - 1)[at], v.taken ? v.value : 0) << int(v.value);
      // Puts the good rules back, so that an accepted value does not carry over into the next
      // check.
      ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(good))));
    }
  }
}

TEST_F(RecordsTest, ApplyModeRulesMergesSettings) {
  ASSERT_TRUE(LoadModeRules(ByteView(fixtures::WriteModeRules(SampleModes()))));
  MatchSettings settings;
  FillDefaultRecord(settings.data(), 0);
  // Settings byte 0 steers only the rule bytes that a mode leaves open. Mode 0 below ignores it,
  // since 0x85 has the top bit set and gives 0x85 & 0x7F = 5.
  settings.SetU8(0, 3);
  uint8_t rules[64];
  ApplyModeRules(0, rules, settings.data());
  EXPECT_EQ(rules[2], 5);  // fixed by the mode
  ApplyModeRules(1, rules, settings.data());
  EXPECT_EQ(rules[2], 0);      // open: settings byte 0 non-zero gives 0
  EXPECT_EQ(rules[10], 0x7F);  // every top bit cleared
  // With byte 0 back at zero the same open rule gives 1. In neither case does it give the 5 stored
  // in the mode's own rules.
  settings.SetU8(0, 0);
  ApplyModeRules(1, rules, settings.data());
  EXPECT_EQ(rules[2], 1);
}

TEST_F(RecordsTest, StagesPerMode) {
  ASSERT_TRUE(LoadModeEntries(ByteView(fixtures::WriteModeEntries(SampleModes()))));
  // The second and third stages share code 4, which shows that lookups by code stop at the first
  // match while the count and positions still include both.
  std::vector<fixtures::StageSpec> stages = {
      {0x11223344, 2, 0, 10, 1, 11, 12}, {0, 4, 1, 20, 0, 21, 22}, {0, 4, 2, 30, 1, 31, 32}};
  ASSERT_TRUE(LoadStageTable(ByteView(fixtures::WriteStageTable(stages))));
  EXPECT_EQ(StageCount(), 3);
  EXPECT_EQ(StageCodeAtPosition(1), 4u);
  EXPECT_EQ(StageCodeAtPosition(3), records_data::kNoStageCode);
  EXPECT_EQ(GetStagePropertyA(4), 20);  // the first entry with the code
  // No stage has code 9, and an unknown code answers 0 instead of failing.
  EXPECT_EQ(GetStagePropertyC(9), 0);
  EXPECT_EQ(FindStage(2)->U32(StageEntryLayout::kFirstWord), 0x11223344u);
  // Mode 0: selectable stages; mode 1: only its fixed stage 4; mode 2: any.
  EXPECT_EQ(IsStageAllowedForMode(2, 0), 1);
  EXPECT_EQ(IsStageAllowedForMode(4, 0), 0);
  EXPECT_EQ(IsStageAllowedForMode(9, 0), 0);
  // A fixed stage is allowed by its code alone: 4 passes here though mode 0 refuses it.
  EXPECT_EQ(IsStageAllowedForMode(4, 1), 1);
  EXPECT_EQ(IsStageAllowedForMode(2, 1), 0);
  // Stage rule 0 does not consult the stage table, so even 77, which is not in it, is allowed.
  EXPECT_EQ(IsStageAllowedForMode(77, 2), 1);
  // Mode 200 is past the 135 modes and allows no stage at all.
  EXPECT_EQ(IsStageAllowedForMode(2, 200), 0);
}

TEST_F(RecordsTest, LockedStageFollowsItsUnlockId) {
  LoadUnlocks(std::vector<UnlockIdSpec>(20), {});
  EXPECT_EQ(IsStageAvailable(2), 0);
  // Only stage 2 is tied to an unlock id. Other codes are available from the start, even with no
  // stage table loaded as here.
  EXPECT_EQ(IsStageAvailable(3), 1);
  SetIdFlagBits(records_data::kLockedStageUnlockId, 1);
  EXPECT_EQ(IsStageAvailable(2), 1);
}

TEST_F(RecordsTest, StageTableRefusesShortImage) {
  auto image = fixtures::WriteStageTable({{0, 1, 0, 0, 0, 0, 0}});
  // One byte short of a single entry. The whole table is refused, so the count stays 0 and
  // position 0 has no stage.
  image.pop_back();
  EXPECT_FALSE(LoadStageTable(ByteView(image)));
  EXPECT_EQ(StageCount(), 0);
  EXPECT_EQ(StageCodeAtPosition(0), records_data::kNoStageCode);
}

// ---------------------------------------------------------------------------
// Actor record entries.

TEST_F(RecordsTest, ActorEntriesConvertLevelsAndKeepRating) {
  // The table is owned through this pointer: creation fills it in, and FreeAndClearPointer frees
  // the block and sets it back to null.
  uint8_t* holder = nullptr;
  CreateEntryTable(&holder);
  ASSERT_NE(holder, nullptr);
  PlayerRecord image;
  // A level is the stat divided by 5 and capped at 19: 94 gives 18, 4 gives 0, and both 100 (which
  // would be 20) and 255 give 19.
  const uint8_t stats[8] = {99, 100, 94, 5, 4, 0, 255, 50};
  image.CopyIn(0, stats);
  image.SetU8(700, 0xAB);  // beyond the id record and extension: copied too
  EXPECT_EQ(BuildEntryA(&holder, 3, 150, image.data()), 1);
  const uint8_t* entry = GetEntryC(&holder, 3);
  const uint8_t levels[8] = {19, 19, 18, 1, 0, 0, 19, 10};
  EXPECT_EQ(0, std::memcmp(entry, levels, 8));
  EXPECT_EQ(entry[700], 0xAB);
  // The rating is worked out from the raw stats of the image, not from the converted levels that
  // now stand at the start of the entry.
  EXPECT_EQ(LoadBE32(entry + ActorRecordEntryLayout::kRating), uint32_t(RecordRating(image.data())));
  FreeAndClearPointer(&holder);
  EXPECT_EQ(holder, nullptr);
  FreeAndClearPointer(&holder);  // an empty holder does nothing
  EXPECT_EQ(GetEntryC(&holder, 0), nullptr);
  // The result is 1 even though there is no table, so it does not tell a caller whether an entry
  // was written.
  EXPECT_EQ(BuildEntryA(&holder, 0, 150, image.data()), 1);  // no table: nothing written
}

TEST_F(RecordsTest, RatingIsClampedAndFused) {
  PlayerRecord zero;
  // The expected value for all-zero stats is the offset with its fraction cut off, plus 1, held to
  // at most 100.
  int32_t base = int32_t(records_data::kRatingOffset) + 1;
  EXPECT_EQ(RecordRating(zero.data()), base > 100 ? 100 : base);
  PlayerRecord full;
  full.Fill(0, 7, 255);
  EXPECT_EQ(RecordRating(full.data()), 100);
}

TEST_F(RecordsTest, PlayerIdCopiesTheLiveRecordAtCallTime) {
  uint8_t* holder = nullptr;
  CreateEntryTable(&holder);
  GetPlayerRecord(1)[IdRecordLayout::kName] = 'Z';
  // No image is passed: for a player id the entry is built from the live record. It is a copy, so
  // the later change of the name to Y does not reach it.
  BuildEntryA(&holder, 0, 1, nullptr);
  GetPlayerRecord(1)[IdRecordLayout::kName] = 'Y';
  EXPECT_EQ(GetEntryC(&holder, 0)[IdRecordLayout::kName], 'Z');
  FreeAndClearPointer(&holder);
}

// A player id's record comes whole, its action-id table past the id record
// part included; an id record fills only the id record part.
TEST_F(RecordsTest, FillingARecordFromAPlayerIdCopiesTheWholeRecord) {
  uint8_t* player = GetPlayerRecord(2);
  player[IdRecordLayout::kName] = 'P';
  StoreBE16(player + PlayerRecordLayout::kExtension, 20500);  // the stance
  // The 0xEE fill shows which bytes the call writes. It is renewed before each case so that no
  // earlier copy is mistaken for a new one.
  std::vector<uint8_t> record(PlayerRecordLayout::kSize, 0xEE);
  FillPlayerRecordFromId(record.data(), 2);
  EXPECT_EQ(std::memcmp(record.data(), player, PlayerRecordLayout::kSize), 0);
  EXPECT_EQ(LoadBE16(record.data() + PlayerRecordLayout::kExtension), 20500);

  std::fill(record.begin(), record.end(), 0xEE);
  GetRecordById(120)[IdRecordLayout::kName] = 'I';
  FillPlayerRecordFromId(record.data(), 120);
  EXPECT_EQ(record[IdRecordLayout::kName], 'I');
  EXPECT_EQ(record[PlayerRecordLayout::kExtension], 0xEE);  // left as it was
  // An id without a record changes nothing.
  std::fill(record.begin(), record.end(), 0xEE);
  FillPlayerRecordFromId(record.data(), 30);
  EXPECT_EQ(record[0], 0xEE);
  // A null destination must be accepted and do nothing.
  FillPlayerRecordFromId(nullptr, 2);
}

}  // namespace
