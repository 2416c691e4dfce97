/*
 * Checks the engine's start-up state: heap index tables, root slots and statics, named objects,
 * small records, launch data and region settings. Launch and region tests feed the simulated
 * console loader or configuration first, then call the engine function that reads it and look at
 * the resulting global record. The fixture resets both sources and destroys the region settings
 * after each test, while pointers to a test's local objects are cleared by the test itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/region_data.h"
#include "engine/region_settings.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xconfig.h"

namespace {

class CoreStateTest : public ::testing::Test {
 protected:
  // Runs before heaps_ is destroyed, so the region settings go away while the heaps still exist.
  void TearDown() override {
    zorn::xapi::ResetLoaderForTests();
    zorn::xapi::ResetConfigForTests();
    DestroyRegionSettings();
  }
  // A heap of 1 MB and one with the rest of 4 MB.
  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 1, 1024};
};

TEST_F(CoreStateTest, HeapIndexGettersAndWordTable) {
  EXPECT_EQ(ShortRecordHeapIndex(0), 17);
  EXPECT_EQ(LongRecordHeapIndex(11), SystemServiceHeapIndex());
  EXPECT_EQ(ScreenHeapIndex(), 39);
  uint32_t table[48];
  BuildHeapWordTable(table, nullptr, 0);
  for (int i = 0; i < 47; ++i) EXPECT_EQ(table[i], 0u);
  EXPECT_EQ(table[47], 0xFFFFFFFFu);
  // Index 3 appears twice to fix the order of application, and 48 lies one past the last entry,
  // where a write would leave the array.
  const HeapIndexValuePair pairs[] = {{3, 7}, {47, 9}, {3, 8}, {48, 1}};
  BuildHeapWordTable(table, pairs, 4);
  EXPECT_EQ(table[3], 8u);   // the later pair wins
  EXPECT_EQ(table[47], 9u);  // replaces the end marker
}

TEST_F(CoreStateTest, RootSlotsAndStaticsAccessors) {
  GameRoot root{};
  gGameRoot = &root;
  // Valid slots run from 0 to 32, so -1 and 33 are the nearest values outside on either side.
  EXPECT_EQ(GetRootSlot(-1), nullptr);
  EXPECT_EQ(GetRootSlot(33), nullptr);
  EXPECT_EQ(GetRootSlot(32), &root.slotTable.slots[0][32]);
  root.lastPart.sharedFrameMode = 5;
  EXPECT_EQ(GetGameRootPart()->sharedFrameMode, 5u);
  ClearRootPart(GetGameRootPart());
  EXPECT_EQ(GetGameRootPart()->sharedFrameMode, 0u);
  // root lives on this test's stack, so the global must not keep its address after the test.
  gGameRoot = nullptr;

  // The block keeps the console's byte order whatever the host's.
  GetGameStatics()->SetU32(GameStaticsLayout::kDefaultsFlag, 0x01020304);
  // 0x01020304 is stored high byte first: 0x01 at the offset itself and 0x04 three bytes on, even
  // on a little-endian host.
  EXPECT_EQ(GetGameStaticsByte(int32_t(GameStaticsLayout::kDefaultsFlag)), 0x01);
  EXPECT_EQ(GetGameStaticsByte(int32_t(GameStaticsLayout::kDefaultsFlag) + 3), 0x04);
  EXPECT_EQ(GetGameStaticsByte(int32_t(kGameStaticsBytes)), 0);  // past the end
  GetGameStatics()->SetU32(GameStaticsLayout::kDefaultsFlag, 0);
}

// A number is looked up by its decimal text, so 12 finds the name "12". The list runs from a over
// a node without an object to b, and a search that finds no match has to get past that empty node.
TEST_F(CoreStateTest, NamedObjectsMatchSixteenCharacterNames) {
  EXPECT_EQ(FindNamedObject(3), nullptr);  // no registry
  NamedObject a{11, {}};
  std::memcpy(a.name, "12", 3);
  NamedObject b{22, {}};
  std::memcpy(b.name, "1234567890123456", 16);  // no terminator
  NamedObjectNode nodeB{nullptr, &b};
  NamedObjectNode empty{&nodeB, nullptr};
  NamedObjectNode nodeA{&empty, &a};
  NamedObjectList list{&nodeA};
  NamedObjectRegistry registry{&list};
  gNamedObjectRegistry = &registry;
  EXPECT_EQ(GetNamedObjectWord(12), 11u);
  // These ten digits equal the start of b's sixteen-character name, so a prefix comparison would
  // wrongly find b.
  EXPECT_EQ(FindNamedObject(1234567890), nullptr);
  EXPECT_EQ(GetNamedObjectWord(99), 0u);
  gNamedObjectRegistry = nullptr;
}

TEST_F(CoreStateTest, SmallRecordHelpers) {
  RecordA record;
  // The 0x5A fill makes any byte that InitRecordA leaves untouched show up in the checks below.
  record.Fill(0, kRecordABytes, 0x5A);
  InitRecordA(&record);
  EXPECT_EQ(record.U32(0), 0u);
  EXPECT_EQ(record.U32(4), 0u);
  EXPECT_EQ(record.U8(8), 0xFF);
  EXPECT_EQ(record.U8(10), 0xFF);
  EXPECT_EQ(record.U8(11), 0);
  EXPECT_EQ(record.U8(479), 0);
  uint32_t word = 0;
  SetWordBit(&word, 2);
  // Bit 40 is outside a 32-bit word and must change nothing. A shift count wrapped to 40 - 32 = 8
  // would have set bit 8 and given 260 instead of 4.
  SetWordBit(&word, 40);
  EXPECT_EQ(word, 4u);
  ClearWordBit(&word, 2);
  EXPECT_EQ(word, 0u);
  UserRecordTable users{{0, 1, 2, 3}};
  EXPECT_EQ(AnyUserRecordInBusyState(&users), 1u);
  // With the third word cleared, the values 0, 1 and 3 remain and none of them counts as busy, so
  // the earlier result came from the 2.
  users.stateWords[2] = 0;
  EXPECT_EQ(AnyUserRecordInBusyState(&users), 0u);
  ReleaseLaunchBuffer();  // nothing set: nothing happens
}

TEST_F(CoreStateTest, LaunchRecordRoundTripsBigEndian) {
  LaunchRecord record;
  ResetLaunchRecord(&record);
  EXPECT_EQ(record.wordB, 1u);
  record.kind = 2;
  record.onlineUser = 3;
  record.onlineEntryData[0] = 0xAB;
  const auto bytes = EncodeLaunchRecord(record);
  // The kind fills bytes 0 to 3 high byte first, so its value 2 lands in byte 3. Word B ends at
  // byte 111 in the same way.
  EXPECT_EQ(bytes[3], 2);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[20], 0xAB);
  EXPECT_EQ(bytes[111], 1);  // word B
  const LaunchRecord back = DecodeLaunchRecord(bytes);
  EXPECT_EQ(back.kind, 2u);
  EXPECT_EQ(back.onlineUser, 3u);
  EXPECT_EQ(back.wordB, 1u);
}

// An online launch needs its user signed in. Otherwise the read turns it into a user launch and
// carries the user number over from onlineUser to user. Reading raises LaunchFlag and applying
// lowers it, so the flag is cleared by hand before each read.
TEST_F(CoreStateTest, ReadLaunchDataAppliesSignedOutOnlineUser) {
  LaunchRecord online;
  ResetLaunchRecord(&online);
  online.kind = kLaunchKindOnline;
  online.onlineUser = 2;
  const auto bytes = EncodeLaunchRecord(online);
  zorn::xapi::SetInitialLaunchData({bytes.begin(), bytes.end()});
  LaunchFlag = 0;
  ReadLaunchData();  // user 2 is not signed in
  EXPECT_EQ(GetLaunchRecord()->kind, static_cast<uint32_t>(kLaunchKindUser));
  EXPECT_EQ(GetLaunchRecord()->user, 2u);
  EXPECT_EQ(LaunchFlag.load(), 1u);

  // A local sign-in is enough to keep the online kind, and the second read still finds the launch
  // data set above.
  zorn::xapi::SetSigninState(2, eXUserSigninState_SignedInLocally);
  LaunchFlag = 0;
  ReadLaunchData();
  EXPECT_EQ(GetLaunchRecord()->kind, static_cast<uint32_t>(kLaunchKindOnline));
  EXPECT_EQ(ApplyLaunchData(), 0u);
  EXPECT_EQ(LaunchFlag.load(), 0u);
}

TEST_F(CoreStateTest, LaunchDataShortOrMissingOrTooLong) {
  zorn::xapi::ResetLoaderForTests();
  ReadLaunchData();
  EXPECT_EQ(GetLaunchRecord()->kind, 0u);
  EXPECT_EQ(GetLaunchRecord()->wordB, 1u);

  // Four bytes cover just the kind. Fields beyond the supplied data keep their reset values, which
  // is why word B is still 1.
  zorn::xapi::SetInitialLaunchData({0, 0, 0, 3});  // only the kind
  ReadLaunchData();
  EXPECT_EQ(GetLaunchRecord()->kind, 3u);
  EXPECT_EQ(GetLaunchRecord()->wordB, 1u);

  std::vector<uint8_t> tooLong(kLaunchRecordBytes + 1, 0xFF);
  zorn::xapi::SetInitialLaunchData(tooLong);
  ReadLaunchData();  // refused: no overrun, the record stays reset
  EXPECT_EQ(GetLaunchRecord()->kind, 0u);

  zorn::xapi::SetInitialLaunchData({0, 0, 0, 5, 0, 0, 0, 2});  // a kind past the known ones
  ReadLaunchData();                                            // refused: the record stays reset
  EXPECT_EQ(GetLaunchRecord()->kind, 0u);
  EXPECT_EQ(GetLaunchRecord()->user, 0u);
  EXPECT_EQ(GetLaunchRecord()->wordB, 1u);
}

// The upper byte picks a group and the lower byte can change the result: 0x0101 gives 5 while
// 0x0102 gives 2. 0x0200 and 0x0300 give 1, the same as 0x00FF, although 0x02FF gives 3 and 0x03FF
// gives 0.
TEST_F(CoreStateTest, RegionIndexFromGameRegion) {
  const struct {
    uint32_t code;
    int32_t index;
  } cases[] = {{0x00FF, 1}, {0x0101, 5}, {0x0102, 2}, {0x01FC, 2}, {0x01FF, 2}, {0x0201, 3},
               {0x02FE, 3}, {0x02FF, 3}, {0x03FF, 0}, {0x0200, 1}, {0x0300, 1}};
  for (const auto& c : cases) {
    zorn::xapi::SetGameRegion(c.code);
    // The settings are created after the region is set and destroyed in each pass, so no index
    // carries over from the case before.
    CreateRegionSettings();
    ASSERT_NE(GetRegionSettings(), nullptr);
    EXPECT_EQ(GetRegionSettings()->regionIndex, c.index) << std::hex << c.code;
    DestroyRegionSettings();
  }
}

TEST_F(CoreStateTest, RegionSettingsTextsCodesAndRange) {
  EXPECT_EQ(RegionOutsideRange(), 1u);  // no instance
  CreateRegionSettings();
  RegionSettings* settings = GetRegionSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_STREQ(settings->texts.textB, kRegionImagePath);
  EXPECT_EQ(settings->modeWord, 0);
  uint32_t list[9] = {};
  uint32_t count = 0;
  settings->ListCodes(list, 9, &count);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(list[0], 2u);
  EXPECT_EQ(list[1], 6u);
  EXPECT_EQ(RegionInRange(), 1u);
  // The mode alone changes the answer: mode 0 lists the codes 2 and 6 and the region is in range,
  // while mode 1 lists a single code and the same region falls outside.
  settings->modeWord = 1;
  settings->ListCodes(list, 9, &count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(RegionOutsideRange(), 1u);
  DestroyRegionSettings();
  EXPECT_EQ(GetRegionSettings(), nullptr);
  // These lookups come after the settings are destroyed, so they must work without an instance.
  EXPECT_EQ(GetTitleId(), 0x5A7C31B4u);
  EXPECT_EQ(ProfileOrdinalTableValue(11), 12u);
  EXPECT_EQ(ProfileIndexTableValue(4), 4u);
}

}  // namespace
