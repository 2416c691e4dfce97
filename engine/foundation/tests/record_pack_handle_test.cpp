/*
 * Feeds packs built by the fixture writer to a RecordLocator whose registry is a PackageTextBanks
 * over a PackageRegistry, then looks records up through the locator. A parsed block shows as a
 * slot value other than kNoRecordBlock and as an entry in the registry's list, and releasing the
 * record sets takes those entries out again. Damaged packs must leave the slots at kNoRecordBlock.
 */
#include "engine/foundation/record_pack_handle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/resource_package.h"
#include "engine/foundation/package_text_banks.h"
#include "engine/foundation/tests/foundation_test_heaps.h"
#include "tools/fixtures/resource_package_writer.h"

using namespace fixtures;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The locator over the package registry: a tools-written pack fills the
// slots its entries name, and the lookups find the records of each block.
TEST(RecordLocatorOverPackages, ParsedPackServesItsRecords) {
  FoundationTestHeaps heaps;
  PackageRegistry registry;
  PackageTextBanks banks(&registry);
  {
    RecordLocator locator(0, "Rec", 3, 0);
    locator.registry = &banks;
    // Slot 2 is written before slot 0 and id 7 is in both, so the lookup below can tell slot order
    // from pack order.
    std::vector<uint8_t> pack = WriteRecordLocatorPack({
        {2, {{7, 0, 0, Bytes("seven")}}},
        {0, {{7, 0, 0, Bytes("first seven")}, {8, 0, 0, Bytes("eight")}}},
    });
    locator.ParseRecordPack(pack.data(), uint32_t(pack.size()));
    EXPECT_NE(locator.slots[0], kNoRecordBlock);
    EXPECT_EQ(locator.slots[1], kNoRecordBlock);
    EXPECT_NE(locator.slots[2], kNoRecordBlock);
    EXPECT_STREQ(locator.TextById(7), "first seven");  // slot 0 is asked first
    EXPECT_STREQ(locator.FindRecord(8), "eight");
    EXPECT_EQ(locator.HasRecord(9), 0u);
    EXPECT_EQ(banks.AllItemsReady(), 1u);
    EXPECT_EQ(registry.list.count, 2u);
    locator.ReleaseRecordSets();
    EXPECT_EQ(registry.list.count, 0u);
    EXPECT_EQ(locator.FindRecord(8), nullptr);
  }
  RegistryClear(&registry);
}

TEST(RecordLocatorOverPackages, DamagedPacksFillNoSlot) {
  FoundationTestHeaps heaps;
  PackageRegistry registry;
  PackageTextBanks banks(&registry);
  std::vector<uint8_t> good = WriteRecordLocatorPack({{1, {{7, 0, 0, Bytes("seven")}}}});
  std::vector<uint8_t> shortDirectory(good.begin(), good.begin() + 12);
  std::vector<uint8_t> bigCount = good;
  // Bytes 4 and 7 are the two ends of one 32-bit word, so it becomes huge in either byte order,
  // far beyond what the pack can hold.
  bigCount[4] = 0xFF;
  bigCount[7] = 0x7F;
  for (const std::vector<uint8_t>* data : {&shortDirectory, &bigCount}) {
    RecordLocator locator(0, "Rec", 2, 0);
    locator.registry = &banks;
    locator.ParseRecordPack(data->data(), uint32_t(data->size()));
    EXPECT_EQ(locator.slots[0], kNoRecordBlock);
    EXPECT_EQ(locator.slots[1], kNoRecordBlock);
    // TextById answers a missing id with the default text, whereas FindRecord in the test above
    // gives null.
    EXPECT_STREQ(locator.TextById(7), DefaultTextBuffer);
  }
  RegistryClear(&registry);
}

TEST(RecordLocatorOverPackages, TheHandleIsNotLoadedBeforeAFileArrives) {
  FoundationTestHeaps heaps;
  RecordPackHandle handle;
  EXPECT_EQ(handle.Loaded(), 0u);
  // A file that could not be read parses nothing.
  RecordLocator locator(0, "Rec", 2, 0);
  EXPECT_EQ(handle.OnData(nullptr, 0), 0u);
  EXPECT_EQ(locator.slots[0], kNoRecordBlock);
}

}  // namespace
