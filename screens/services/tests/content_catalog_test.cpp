/*
 * Checks the catalog parser against images built by the fixture writer, then its byte reader and
 * name setter on their own. The images vary in header length, record length, counts and cut
 * points, and the heap can be exhausted. Two behaviours are kept apart: the parse accepts an image
 * with missing records and leaves them at their constructed values, while the separate fit check
 * refuses it.
 */
#include "screens/services/tasks/content_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "tools/fixtures/system_service_writer.h"

namespace {

class ContentCatalogTest : public ::testing::Test {
 protected:
  ContentCatalogTest() = default;
  uint32_t Parse(const std::vector<uint8_t>& image) {
    return ParseContentCatalog(&catalog_, image.data(), static_cast<int32_t>(image.size()));
  }
  // Declared before catalog_ and so destroyed after it: the heaps are still there when the catalog
  // goes.
  engine_test::FillableHeaps heaps_;
  ContentCatalog catalog_;
};

TEST_F(ContentCatalogTest, AnEmptyCatalogParsesWithNoArrays) {
  fixtures::CatalogSpec plan;
  plan.orderKey = 7;
  plan.level = 3;
  plan.version = 0x1234;
  plan.headerValue = 0x0102030405060708ull;
  const std::vector<uint8_t> image = fixtures::WriteContentCatalog(plan);
  ASSERT_EQ(image.size(), 24u);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "DLCC");
  EXPECT_EQ(Parse(image), 1u);
  EXPECT_EQ(catalog_.items, nullptr);
  EXPECT_EQ(catalog_.texts, nullptr);
  EXPECT_EQ(catalog_.orderKey, 7u);
  EXPECT_EQ(catalog_.level, 3u);
  EXPECT_EQ(catalog_.version, 0x1234u);
  EXPECT_EQ(catalog_.headerValue, 0x0102030405060708ull);
}

TEST_F(ContentCatalogTest, WrongMagicOrFormatFailsAfterTheOldArraysWent) {
  fixtures::CatalogSpec good;
  good.items.push_back({});
  struct Case {
    const char* what;
    uint32_t magic;
    uint16_t format;
  };
  // Stored little-endian, 0x43434C44 gives the bytes 44 4C 43 43, which read DLCC. Each case
  // spoils one thing: the first two keep that magic and change the format, the last keeps format 2
  // and reverses the magic.
  const Case cases[] = {
      {"format 1", 0x43434C44, 1}, {"format 3", 0x43434C44, 3}, {"magic reversed", 0x444C4343, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good parse comes first, so that there are arrays for the failing one to drop.
    ASSERT_EQ(Parse(fixtures::WriteContentCatalog(good)), 1u);
    ASSERT_NE(catalog_.items, nullptr);
    fixtures::CatalogSpec bad;
    bad.magic = c.magic;
    bad.formatVersion = c.format;
    EXPECT_EQ(Parse(fixtures::WriteContentCatalog(bad)), 0u);
    EXPECT_EQ(catalog_.items, nullptr);
    EXPECT_EQ(catalog_.itemCount, 1u);  // the counts stay as they were
  }
  EXPECT_EQ(ParseContentCatalog(&catalog_, nullptr, 100), 0u);
}

TEST_F(ContentCatalogTest, RecordsAreReadWithTheirOwnLengths) {
  fixtures::CatalogSpec plan;
  plan.headerBytes = 32;  // 8 extra header bytes are skipped
  fixtures::CatalogItemSpec a;
  a.itemId = 11;
  a.secondId = 12;
  a.contentId = 13;
  // The item with flag 0x20 must end with selection 0, the one without flags with a non-zero
  // selection.
  a.flags = 0x20;
  a.thirdId = 14;
  a.recordId = 0xA0A0A0A0;
  a.recordSubId = 0xB1;
  a.name = std::string(32, 'N');  // 32 characters: 31 kept
  a.recordBytes = 80;             // 16 bytes after the name are skipped
  fixtures::CatalogItemSpec b;
  b.itemId = 21;
  b.name = "second";
  // The first item starts at 32 and is 80 bytes long, so the second starts at 112; a reader
  // stepping by the usual 64 would land at 96, inside the first.
  plan.items = {a, b};
  plan.texts = {{-2, 5, "hello"}, {3, -1, std::string(255, 'T'), 300}, {3, 9, "third"}};
  EXPECT_EQ(Parse(fixtures::WriteContentCatalog(plan)), 1u);
  ASSERT_NE(catalog_.items, nullptr);
  const CatalogItemRecord& ra = catalog_.items[0];
  EXPECT_EQ(ra.itemId, 11u);
  EXPECT_EQ(ra.secondId, 12u);
  EXPECT_EQ(ra.contentId, 13u);
  EXPECT_EQ(ra.thirdId, 14u);
  EXPECT_EQ(ra.selection, 0u);
  EXPECT_EQ(ra.values[0], 0xA0A0A0A0u);
  EXPECT_EQ(ra.values[1], 0xB1u);
  EXPECT_EQ(std::string(ra.name), std::string(31, 'N'));
  EXPECT_EQ(catalog_.items[1].itemId, 21u);
  EXPECT_NE(catalog_.items[1].selection, 0u);
  EXPECT_STREQ(catalog_.items[1].name, "second");
  ASSERT_NE(catalog_.texts, nullptr);
  EXPECT_EQ(catalog_.texts[0].keys[0], -2);
  EXPECT_EQ(catalog_.texts[0].keys[1], 5);
  EXPECT_STREQ(catalog_.texts[0].text, "hello");
  EXPECT_EQ(std::string(catalog_.texts[1].text), std::string(255, 'T'));
  EXPECT_EQ(catalog_.texts[1].keys[1], -1);
  EXPECT_STREQ(catalog_.texts[2].text, "third");  // read after the 300-byte record

  // Selector 1 compares keys[1] and selector 2 compares keys[0]. The 9 is only in keys[1] of the
  // third text, so searching for it with selector 2 runs to the end.
  EXPECT_EQ(FindCatalogTextRecord(&catalog_, 1, 9), &catalog_.texts[2]);
  EXPECT_EQ(FindCatalogTextRecord(&catalog_, 2, 3), &catalog_.texts[1]);  // key 0, first match
  EXPECT_EQ(FindCatalogTextRecord(&catalog_, 2, 9), CatalogTextRecordsEnd(&catalog_));
  EXPECT_EQ(GetCatalogItemValue(&ra, 0), 0xA0A0A0A0u);
  EXPECT_EQ(GetCatalogItemValue(&ra, 1), 0xB1u);
  EXPECT_EQ(GetCatalogItemValue(&ra, -1), 0u);
  EXPECT_EQ(GetCatalogItemValue(&ra, 2), 0u);
}

TEST_F(ContentCatalogTest, ATruncatedImageNeverReadsPastItsEnd) {
  fixtures::CatalogSpec plan;
  fixtures::CatalogItemSpec a;
  a.itemId = 5;
  a.name = "cut";
  plan.items = {a, a, a};
  plan.texts = {{1, 2, "text"}};
  std::vector<uint8_t> image = fixtures::WriteContentCatalog(plan);
  // The cuts fall inside the header, right after it, 6 bytes into the first item, 10 bytes into
  // the second (24 + 64 + 10 = 98) and one byte before the end. The parse result is not checked,
  // only that the reads stay inside.
  for (size_t cut : {size_t(6), size_t(24), size_t(30), size_t(24 + 64 + 10), image.size() - 1}) {
    SCOPED_TRACE(cut);
    // Exactly the bytes kept: the sanitizer sees a read past them.
    std::vector<uint8_t> truncated(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
    Parse(truncated);
  }
  std::vector<uint8_t> whole = image;
  EXPECT_EQ(Parse(whole), 1u);
  // More records counted than present: the missing ones keep constructed fields.
  plan.itemCountOverride = 5;
  plan.textCountOverride = 0;
  // Without texts the image ends after the third item, so the fourth and fifth counted items have
  // no bytes to read.
  plan.texts.clear();
  EXPECT_EQ(Parse(fixtures::WriteContentCatalog(plan)), 1u);
  EXPECT_EQ(catalog_.items[2].itemId, 5u);
  EXPECT_EQ(catalog_.items[4].itemId, 0u);
}

// The check the entry factory makes before the parse: every record the
// header counts lies within the image (a record may be longer than its
// fields, or the header longer than its own), and one cut short, or counted
// and missing, is refused.
TEST_F(ContentCatalogTest, ACatalogWhoseRecordsRunPastItsEndDoesNotFit) {
  fixtures::CatalogSpec plan;
  plan.headerBytes = 32;
  fixtures::CatalogItemSpec a;
  a.name = "item";
  a.recordBytes = 80;
  plan.items = {a, a};
  plan.texts = {{1, 2, "text"}, {3, 4, std::string(255, 'T'), 300}};
  const std::vector<uint8_t> image = fixtures::WriteContentCatalog(plan);
  auto fits = [](const std::vector<uint8_t>& bytes) {
    return ContentCatalogRecordsFit(bytes.data(), static_cast<int32_t>(bytes.size()));
  };
  EXPECT_TRUE(fits(image));
  EXPECT_TRUE(fits(fixtures::WriteContentCatalog(fixtures::CatalogSpec{})));
  // With a 32-byte header and 80-byte items, 95 ends 63 bytes into the first item and 122 ends 10
  // bytes into the second; size - 300 + 6 leaves 6 bytes of the last text.
  for (size_t cut : {size_t(0), size_t(20), size_t(32 + 63), size_t(32 + 80 + 10), image.size() - 300 + 6,
                     image.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(fits(std::vector<uint8_t>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut))));
  }
  fixtures::CatalogSpec more = plan;
  more.textCountOverride = 3;
  EXPECT_FALSE(fits(fixtures::WriteContentCatalog(more)));
  EXPECT_FALSE(ContentCatalogRecordsFit(nullptr, 100));
}

TEST_F(ContentCatalogTest, ARecordArrayThatCannotBeHadFailsTheParse) {
  fixtures::CatalogSpec plan;
  plan.items.resize(3);
  plan.itemCountOverride = 0xFFFF;  // more than the small heap holds
  heaps_.Exhaust();
  EXPECT_EQ(Parse(fixtures::WriteContentCatalog(plan)), 0u);
  heaps_.Refill();
  EXPECT_EQ(catalog_.items, nullptr);
  // The count must not keep the header's 65535 beside a null array.
  EXPECT_EQ(catalog_.itemCount, 0u);
}

TEST(CatalogReader, SeeksStopAtTheImageEnds) {
  std::vector<uint8_t> image(100, 0);
  CatalogReader reader;
  CatalogReaderInit(&reader, image.data(), 100);
  // The last argument picks the base: 2 is the end (100 - 4 = 96), 1 the start, 0 the current
  // position (3 + 4 = 7). The unknown base 7 answers 0.
  EXPECT_EQ(CatalogSeek(&reader, -4, 2), 96);
  EXPECT_EQ(CatalogSeek(&reader, 10, 7), 0);
  EXPECT_EQ(CatalogSeek(&reader, -5, 1), 0);
  EXPECT_EQ(CatalogSeek(&reader, 500, 1), 100);
  EXPECT_EQ(CatalogSeek(&reader, 3, 1), 3);
  EXPECT_EQ(CatalogSeek(&reader, 4, 0), 7);
  uint8_t buffer[8] = {};
  // From 98 only two of the 100 bytes are left, so the first read gets 2 and the next 0.
  CatalogSeek(&reader, 98, 1);
  EXPECT_EQ(CatalogReadBytes(&reader, buffer, 8), 2);
  EXPECT_EQ(CatalogReadBytes(&reader, buffer, 8), 0);
  uint16_t value = 0xBEEF;
  CatalogReadU16(&reader, &value);
  EXPECT_EQ(value, 0xBEEF);  // a short read leaves the destination
}

TEST(CatalogName, NamesAreCutTo127Characters) {
  ContentCatalog catalog;
  SetCatalogName(&catalog, std::string(200, 'c').c_str());
  EXPECT_EQ(std::string(catalog.name), std::string(127, 'c'));
  SetCatalogName(&catalog, "pack");
  EXPECT_STREQ(catalog.name, "pack");
  SetCatalogName(&catalog, nullptr);
  // The whole array is compared, so remains of the longer names set before would show.
  for (char c : catalog.name) EXPECT_EQ(c, 0);
}

}  // namespace
