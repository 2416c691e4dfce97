#include "engine/files/directory_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/files_data.h"
#include "engine/files/index_node_allocator.h"
#include "engine/files/tests/files_test_heaps.h"
#include "engine/text/text_table_data.h"
#include "runtime/xapi/xfile.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// Two index files: a numeric and two named directories in the first, one
// named directory in the second.
std::vector<DiscIndexFileSpec> SampleDisc() {
  DiscDirectorySpec numeric{"NUMS", 0, true, 0, {}};
  numeric.files = {
      {"", 0x0001, Bytes(10 * 256, 1)}, {"", 0x0002, Bytes(20 * 256, 2)}, {"", 0x00ab, Bytes(200, 3)}};
  DiscDirectorySpec kind0{"SHRT", 0, false, 0, {{"ABCD", 0, Bytes(1000, 4)}, {"WXYZ", 0, Bytes(10, 5)}}};
  DiscDirectorySpec kind1{"LONG", 0, false, 1, {{"LONGNAME", 0, Bytes(300, 6)}}};
  DiscDirectorySpec second{"OTHR", 0, false, 0, {{"ABCD", 0, Bytes(600, 7)}}};
  return {{"data0.arc", {numeric, kind0, kind1}}, {"data1.arc", {second}}};
}

class DirectoryIndexTest : public ::testing::Test {
 protected:
  FilesTestHeaps heaps_;
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("diridx", fixtures::GameRootLayout::kUserInside);
    fs::create_directories(root_);
    buffer_.assign(files_data::kIndexBufferSize, 0);
    DirectoryIndexInit(&index_, {buffer_.data(), uint32_t(buffer_.size()), files_data::kIndexSectorBias, 0});
  }
  void TearDown() override {
    DirectoryIndexFreeNameList(&index_);
    DirectoryIndexDestroy(&index_);
    fs::remove_all(root_);
  }
  void WriteSample(bool withImage) {
    disc_ = BuildDisc(SampleDisc());
    WriteDisc(root_, disc_, withImage ? "index.img" : "", "index.lst");
  }

  fs::path root_;
  std::vector<uint8_t> buffer_;
  DirectoryIndex index_;
  DiscImage disc_;
};

}  // namespace

TEST(DirectoryRecords, ConvertHeaderWords) {
  // 3 item words, depth 2, kind 1 and 2 item words, depth 2, numeric.
  ByteWriter w;
  w.Bytes("AAAA", 4);
  w.LE32(0x00012003);
  w.LE32(5);
  w.Bytes("NAME", 4);
  w.LE32(0x01020304);
  w.LE32(0x05060708);
  w.Bytes("BBBB", 4);
  w.LE32(0x0000A002);
  w.LE32(6);
  w.LE32(0x11223344);
  w.LE32(0x55667788);
  auto r = w.Take();
  ASSERT_TRUE(ConvertIndexRecords(r.data(), uint32_t(r.size())));
  EXPECT_EQ(LoadBE32(r.data() + 4), 0x00341000u);
  EXPECT_EQ(LoadBE32(r.data() + 8), 5u);
  // The 16-byte item is cut short by the record; its words that fit convert.
  EXPECT_EQ(LoadBE32(r.data() + 24 + 4), 0x00250000u);
  EXPECT_EQ(LoadBE32(r.data() + 24 + 12), 0x11223344u);
  EXPECT_EQ(LoadBE32(r.data() + 24 + 16), 0x55667788u);
  // A record longer than the given length is refused.
  auto bad = r;
  EXPECT_FALSE(ConvertIndexRecords(bad.data(), 20));
}

TEST_F(DirectoryIndexTest, LookupsAfterLoadingListedFiles) {
  WriteSample(false);
  DirectoryIndexLoadAtBoot(&index_, false);
  ASSERT_EQ(index_.nodes->count, 2u);
  FileLocation loc;
  const uint32_t bias = files_data::kIndexSectorBias;
  // Numeric ids in hex, any case, with or without leading zeros.
  for (const char* path : {"NUMS/00ab", "NUMS/00AB", "NUMS/ab", "/NUMS/00ab"}) {
    ASSERT_EQ(DirectoryIndexFind(&index_, path, &loc), 1) << path;
    EXPECT_EQ(loc.sector, bias + 0 + 2 + 3) << path;
    EXPECT_EQ(loc.sizeUnits, 1u);
    EXPECT_EQ(loc.fileNumber, 0);
  }
  // Kind 0 compares four characters only.
  ASSERT_EQ(DirectoryIndexFind(&index_, "SHRT/ABCDxyz", &loc), 1);
  EXPECT_EQ(loc.sizeUnits, 4u);
  ASSERT_EQ(DirectoryIndexFind(&index_, "LONG/LONGNAME", &loc), 1);
  EXPECT_STREQ(loc.path, "LONG/LONGNAME");
  EXPECT_EQ(std::string(loc.node->name), "GAME:\\DATA0.ARC");
  // A file of the second index file reports its file number.
  ASSERT_EQ(DirectoryIndexFind(&index_, "OTHR/ABCD", &loc), 1);
  EXPECT_EQ(loc.fileNumber, 1);
  EXPECT_EQ(loc.sector, bias + 0);
  EXPECT_EQ(DirectoryIndexFind(&index_, "NUMS", &loc), 0);
  EXPECT_EQ(DirectoryIndexFind(&index_, "NOPE/ABCD", &loc), 0);
  EXPECT_EQ(loc.node, nullptr);
  // Paths of 16 or more characters are found but not copied.
  ASSERT_EQ(DirectoryIndexFind(&index_, "SHRTxxxx/ABCDefgh", &loc), 1);
  EXPECT_EQ(loc.path[0], 0);
}

// The boot load reports what it read: the image's groups, or the listed
// files that could be loaded, beside the number of files the list names.
TEST_F(DirectoryIndexTest, TheBootLoadReportsWhatItRead) {
  const struct {
    const char* what;
    bool withImage;
    const char* removed;  // an index file missing on the disc, or null
    bool preloaded;       // the index already holds a group before the load
    bool fromImage;
    uint32_t indexFiles;
  } cases[] = {
      {"listed files", false, nullptr, false, false, 2},
      {"listed files, one missing", false, "data1.arc", false, false, 1},
      {"listed files after a group already held", false, nullptr, true, false, 2},
      {"prebuilt image", true, nullptr, false, true, 2},
      {"prebuilt image; its groups stand for the index files", true, "data1.arc", false, true, 2},
  };
  for (const auto& c : cases) {
    fs::remove_all(root_);
    fs::create_directories(root_);
    WriteSample(c.withImage);
    std::vector<uint8_t> buffer(files_data::kIndexBufferSize, 0);
    DirectoryIndex index;
    DirectoryIndexInit(&index, {buffer.data(), uint32_t(buffer.size()), files_data::kIndexSectorBias, 0});
    if (c.preloaded) {
      ASSERT_EQ(DirectoryIndexLoadFile(&index, "game:\\data1.arc"), 1) << c.what;
    }
    if (c.removed) fs::remove(root_ / c.removed);
    const DirectoryIndexBootLoad load = DirectoryIndexLoadAtBoot(&index, false);
    EXPECT_EQ(load.fromImage, c.fromImage) << c.what;
    EXPECT_EQ(load.indexFiles, c.indexFiles) << c.what;
    EXPECT_EQ(load.listedFiles, 2u) << c.what;
    EXPECT_EQ(index.nodes->count, c.indexFiles + (c.preloaded ? 1u : 0u)) << c.what;
    DirectoryIndexDestroy(&index);
  }
  EXPECT_EQ(DirectoryIndexLoadAtBoot(nullptr, false).indexFiles, 0u);
}

TEST_F(DirectoryIndexTest, PrebuiltImageMatchesListedFiles) {
  WriteSample(true);
  DirectoryIndexLoadAtBoot(&index_, false);
  ASSERT_EQ(index_.nodes->count, 2u);
  EXPECT_EQ(std::string(index_.nodes->head->name), "GAME:\\DATA0.ARC");
  EXPECT_EQ(index_.nodes->head->recordsLength, disc_.groupsBigEndian[0].size());
  FileLocation loc;
  ASSERT_EQ(DirectoryIndexFind(&index_, "OTHR/ABCD", &loc), 1);
  EXPECT_EQ(loc.fileNumber, 1);
  ASSERT_EQ(DirectoryIndexFind(&index_, "NUMS/0002", &loc), 1);
  EXPECT_EQ(loc.sector, files_data::kIndexSectorBias + 2);
  // An index file appended after the image turns the end word into a separator.
  DiscIndexFileSpec extra{"data2.arc", {{"XTRA", 0, false, 0, {{"FILE", 0, Bytes(50, 9)}}}}};
  auto more = BuildDisc({extra});
  WriteDisc(root_, more, "", "");
  uint8_t* end = index_.imageStart + index_.imageSize - 4;
  ASSERT_EQ(DirectoryIndexLoadFile(&index_, "game:\\data2.arc"), 1);
  EXPECT_EQ(end[0], 0xFF);
  EXPECT_EQ(LoadBE16(end + 2), 2);
  ASSERT_EQ(DirectoryIndexFind(&index_, "XTRA/FILE", &loc), 1);
  EXPECT_EQ(loc.fileNumber, 2);
}

// Each group of a prebuilt image is its index file's records: a file whose
// own header and records agree passes; one overwritten, one with a record
// changed, or one whose records are cut off is named; one not on the disc
// is left to the reads of its files.
TEST_F(DirectoryIndexTest, AnIndexFileThatDisagreesWithThePrebuiltImageIsNamed) {
  WriteSample(true);
  DirectoryIndexLoadAtBoot(&index_, false);
  ASSERT_EQ(index_.nodes->count, 2u);
  const DirectoryNode* first = index_.nodes->head;
  EXPECT_EQ(IndexFileImageMismatch(first), nullptr);
  EXPECT_EQ(IndexFileImageMismatch(first->next), nullptr);
  EXPECT_EQ(IndexFileImageMismatch(nullptr), nullptr);
  const fs::path file = root_ / "data0.arc";
  const std::vector<uint8_t> good = disc_.files[0].second;
  std::vector<uint8_t> lengthLost = good;
  std::fill(lengthLost.begin() + 4, lengthLost.begin() + 8, uint8_t(0xFF));
  std::vector<uint8_t> recordChanged = good;
  recordChanged[files_data::kIndexHeaderSize + 8] ^= 0x40;
  const std::vector<uint8_t> recordsCut(good.begin(), good.begin() + files_data::kIndexHeaderSize + 6);
  const struct {
    const char* what;
    const std::vector<uint8_t>& bytes;
    const char* named;
  } cases[] = {
      {"its records' length lost", lengthLost, "is not an index file"},
      {"a record's word changed", recordChanged, "does not hold the records"},
      {"cut within its records", recordsCut, "is not an index file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    const char* mismatch = IndexFileImageMismatch(first);
    ASSERT_NE(mismatch, nullptr);
    EXPECT_NE(std::string(mismatch).find(c.named), std::string::npos) << mismatch;
  }
  fs::remove(file);
  EXPECT_EQ(IndexFileImageMismatch(first), nullptr);
}

TEST_F(DirectoryIndexTest, AddedGroupsHideAndUnhide) {
  WriteSample(false);
  DirectoryIndexLoadAtBoot(&index_, false);
  FileLocation loc;
  ASSERT_EQ(DirectoryIndexFind(&index_, "SHRT/ABCD", &loc), 1);
  uint32_t gameSector = loc.sector;
  auto dlc = BuildDisc(
      {{"dlc.arc", {{"SHRT", 0, false, 0, {{"PAD_", 0, Bytes(2048 * 3, 1)}, {"ABCD", 0, Bytes(5, 1)}}}}}});
  std::vector<uint8_t> records = dlc.groupsBigEndian[0];
  records.insert(records.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  DirectoryNode* node = DirectoryIndexAddNode(&index_, records.data(), uint32_t(records.size() - 4), "dlc");
  ASSERT_EQ(DirectoryIndexFind(&index_, "SHRT/ABCD", &loc), 1);
  EXPECT_EQ(loc.node, node);
  EXPECT_NE(loc.sector, gameSector);
  DirectoryIndexRemoveNode(&index_, node, node);
  ASSERT_EQ(DirectoryIndexFind(&index_, "SHRT/ABCD", &loc), 1);
  EXPECT_EQ(loc.sector, gameSector);
}

TEST(DirectoryIndexNodes, RemoveChains) {
  FilesTestHeaps heaps;
  std::vector<uint8_t> buf(4096);
  DirectoryIndex index;
  DirectoryIndexInit(&index, {buf.data(), 4096, 8, 0});
  DirectoryNode* a = DirectoryIndexAppendNode(&index, nullptr, 0, "a");
  DirectoryNode* b = DirectoryIndexAppendNode(&index, nullptr, 0, "b");
  DirectoryNode* c = DirectoryIndexAppendNode(&index, nullptr, 0, "c");
  EXPECT_EQ(std::string(a->name), "A");
  DirectoryIndexRemoveNode(&index, b, c);
  EXPECT_EQ(index.nodes->head, a);
  EXPECT_EQ(a->prev, a);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(index.nodes->count, 1u);
  DirectoryNode* d = DirectoryIndexAppendNode(&index, nullptr, 0, "d");
  DirectoryIndexRemoveNode(&index, a, a);
  EXPECT_EQ(index.nodes->head, d);
  EXPECT_EQ(d->prev, d);
  DirectoryNode* front = DirectoryIndexAddNode(&index, nullptr, 0, "front");
  EXPECT_EQ(index.nodes->head, front);
  EXPECT_EQ(front->prev, d);
  DirectoryIndexDestroy(&index);
}

TEST_F(DirectoryIndexTest, MalformedFilesAreNotLoaded) {
  // An index file whose length field exceeds its seven sectors.
  std::vector<uint8_t> container(2048 * 8, 0);
  StoreLE32(container.data() + 4, 20000);
  {
    FILE* f = std::fopen((root_ / "bad0.arc").c_str(), "wb");
    std::fwrite(container.data(), 1, container.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\bad0.arc"), 0);
  // A record that runs past the length.
  StoreLE32(container.data() + 4, 12);
  std::memcpy(container.data() + 2048, "DIRX", 4);
  StoreLE32(container.data() + 2048 + 4, 0x00000FFF);
  {
    FILE* f = std::fopen((root_ / "bad1.arc").c_str(), "wb");
    std::fwrite(container.data(), 1, container.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\bad1.arc"), 0);
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\missing.arc"), 0);
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\nomarker.bin"), 0);
  // An empty file, and one cut inside its records (its length says 12
  // bytes past the header, 11 are there).
  std::fclose(std::fopen((root_ / "empty.arc").c_str(), "wb"));
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\empty.arc"), 0);
  StoreLE32(container.data() + 2048 + 4, 0);
  {
    FILE* f = std::fopen((root_ / "cut.arc").c_str(), "wb");
    std::fwrite(container.data(), 1, 2048 + 11, f);
    std::fclose(f);
  }
  EXPECT_EQ(DirectoryIndexLoadFile(&index_, "game:\\cut.arc"), 0);
  std::vector<uint8_t> whole(container.begin() + 2048, container.begin() + 2048 + 12);
  EXPECT_TRUE(ConvertIndexRecords(whole.data(), 12));  // the 12 bytes whole are a record
  EXPECT_EQ(index_.nodes->count, 0u);
  EXPECT_EQ(index_.imageSize, 0u);
  // An image larger than the buffer, or not ending in its end word.
  std::vector<uint8_t> image(100, 0x41);
  {
    FILE* f = std::fopen((root_ / "index.img").c_str(), "wb");
    std::fwrite(image.data(), 1, image.size(), f);
    std::fclose(f);
  }
  EXPECT_NE(DirectoryIndexLoadImage(&index_, "game:\\index.img"), 0);
  EXPECT_EQ(index_.imageSize, 0u);
  EXPECT_EQ(DirectoryIndexLoadImage(&index_, "game:\\none.img"), -9999);
}

TEST_F(DirectoryIndexTest, NameListRules) {
  {
    FILE* f = std::fopen((root_ / "list.txt").c_str(), "wb");
    std::fputs("A\r\nB\n", f);
    std::fclose(f);
  }
  DirectoryIndexReadNameList(&index_, "game:\\list.txt");
  ASSERT_NE(index_.nameList, nullptr);
  EXPECT_EQ(index_.nameList->count, 2u);
  EXPECT_STREQ(index_.nameList->names[1], "B");
  {
    FILE* f = std::fopen((root_ / "blank.txt").c_str(), "wb");
    std::fputs("\nA\n", f);
    std::fclose(f);
  }
  DirectoryIndexReadNameList(&index_, "game:\\blank.txt");
  EXPECT_EQ(index_.nameList->count, 0u);
  // A name of 64 or more characters fails the list.
  {
    FILE* f = std::fopen((root_ / "long.txt").c_str(), "wb");
    std::fputs((std::string(70, 'x') + "\n").c_str(), f);
    std::fclose(f);
  }
  DirectoryIndexReadNameList(&index_, "game:\\long.txt");
  EXPECT_EQ(index_.nameList->count, 0u);
  DirectoryIndexReadNameList(&index_, "game:\\absent.txt");
  EXPECT_EQ(index_.nameList->count, 0u);
}

TEST(IndexNodeAllocatorTest, SizeClassesAndNodes) {
  FilesTestHeaps heaps;
  CreateIndexNodeAllocator(0);
  ASSERT_NE(gIndexNodeAllocator, nullptr);
  void* a = IndexBlockAlloc(gIndexNodeAllocator, 64);
  void* b = IndexBlockAlloc(gIndexNodeAllocator, 65);
  void* c = IndexBlockAlloc(gIndexNodeAllocator, 513);
  EXPECT_EQ(IndexBlockHeader(a), 64u);
  EXPECT_EQ(IndexBlockHeader(b), 128u);
  EXPECT_EQ(IndexBlockHeader(c), 513u);
  IndexBlockFree(gIndexNodeAllocator, a);
  IndexBlockFree(gIndexNodeAllocator, b);
  IndexBlockFree(gIndexNodeAllocator, c);
  DirectoryNode* n = IndexNodeAlloc(gIndexNodeAllocator);
  std::memset(n->name, 'x', sizeof n->name);
  IndexNodeFree(gIndexNodeAllocator, n);
  DirectoryNode* again = IndexNodeAlloc(gIndexNodeAllocator);
  EXPECT_EQ(again, n);
  EXPECT_EQ(again->name[0], 0);
  DestroyIndexNodeAllocator();
  EXPECT_EQ(gIndexNodeAllocator, nullptr);
}

TEST(IndexNodeAllocatorTest, LivesOnItsHeap) {
  FilesTestHeaps heaps;
  uint32_t freeBefore = HeapFreeBytes(3);
  uint32_t threadHeap = GetThreadHeap();
  CreateIndexNodeAllocator(3);
  ASSERT_NE(gIndexNodeAllocator, nullptr);
  EXPECT_EQ(GetThreadHeap(), threadHeap);
  EXPECT_EQ(HeapIndexOfBlock(gIndexNodeAllocator), 3u);
  void* large = IndexBlockAlloc(gIndexNodeAllocator, 2000);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(static_cast<uint8_t*>(large) - 4), 3u);
  IndexBlockFree(gIndexNodeAllocator, large);
  DestroyIndexNodeAllocator();
  EXPECT_EQ(HeapFreeBytes(3), freeBefore);
  // Without room there is no allocator, and its users get nothing.
  {
    HeapFiller full(3);
    CreateIndexNodeAllocator(3);
    EXPECT_EQ(gIndexNodeAllocator, nullptr);
    EXPECT_EQ(IndexNodeAlloc(gIndexNodeAllocator), nullptr);
    DestroyIndexNodeAllocator();
  }
}

TEST_F(DirectoryIndexTest, LoadingGivesBackItsScratchBlocks) {
  WriteSample(false);
  const uint32_t last = LastHeapIndex();
  uint32_t lastFree = HeapFreeBytes(last);
  uint32_t currentFree = HeapFreeBytes(GetThreadHeap());
  DirectoryIndexLoadAtBoot(&index_, false);
  ASSERT_EQ(index_.nodes->count, 2u);
  EXPECT_EQ(index_.nameList, nullptr);
  EXPECT_EQ(HeapFreeBytes(last), lastFree);
  EXPECT_EQ(HeapFreeBytes(GetThreadHeap()), currentFree);
}

TEST_F(DirectoryIndexTest, NoRoomForScratchBlocksLoadsNothing) {
  WriteSample(false);
  {
    // Index files are read into a block of the last heap.
    HeapFiller full(LastHeapIndex());
    DirectoryIndexLoadAtBoot(&index_, false);
    EXPECT_EQ(index_.nodes->count, 0u);
  }
  {
    // The name list goes to the calling thread's heap.
    HeapFiller full(GetThreadHeap());
    DirectoryIndexReadNameList(&index_, "game:\\index.lst");
    EXPECT_EQ(index_.nameList, nullptr);
  }
  DirectoryIndexLoadAtBoot(&index_, false);
  EXPECT_EQ(index_.nodes->count, 2u);
}

// A file part longer than eight characters is looked up by its first eight:
// the rest of it is dropped, not read as a further part over the file slot
// (which would find another file, or none).
TEST_F(DirectoryIndexTest, AFilePartLongerThanEightCharactersIsLookedUpByItsFirstEight) {
  WriteSample(false);
  DirectoryIndexLoadAtBoot(&index_, false);
  FileLocation loc;
  struct Case {
    const char* path;
    int32_t found;
    uint32_t sizeUnits;  // of the file found
  };
  for (const Case& c :
       {Case{"LONG/LONGNAME", 1, 2}, Case{"LONG/LONGNAME.PAK", 1, 2}, Case{"LONG/LONGNAMEX", 1, 2},
        Case{"SHRT/ABCDEFGHIJK", 1, 4}, Case{"SHRT/WXYZABCDABCD", 1, 1},
        // Dropped characters never stand for a file of their own.
        Case{"SHRT/12345678XABCD", 0, 0}, Case{"LONG/LONGNAMX", 0, 0}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryIndexFind(&index_, c.path, &loc), c.found);
    if (c.found == 1) {
      EXPECT_EQ(loc.sizeUnits, c.sizeUnits);
    }
  }
}

// The text table's record sets are packs the index finds by the name the
// locator forms: a directory (the set name) and a file of its own.
TEST_F(DirectoryIndexTest, TheTextTablesRecordSetPacksAreFoundByTheNameTheLocatorForms) {
  std::vector<std::string> names;
  for (int32_t set : {50, 56}) {
    char name[16] = {};
    ASSERT_GT(std::snprintf(name, sizeof name, kRecordPackNameFormat, kTextTableName, set, 0u), 0);
    names.push_back(name);
  }
  DiscDirectorySpec sets{kTextTableName, 0, false, 1, {}};
  for (const std::string& name : names) {
    const size_t slash = name.find('/');
    ASSERT_NE(slash, std::string::npos) << name;
    EXPECT_EQ(name.substr(0, slash), kTextTableName);
    sets.files.push_back({name.substr(slash + 1), 0, Bytes(100, uint8_t(sets.files.size() + 1))});
  }
  disc_ = BuildDisc({{"data0.arc", {sets}}});
  WriteDisc(root_, disc_, "", "index.lst");
  DirectoryIndexLoadAtBoot(&index_, false);
  FileLocation first, second;
  ASSERT_EQ(DirectoryIndexFind(&index_, names[0].c_str(), &first), 1) << names[0];
  ASSERT_EQ(DirectoryIndexFind(&index_, names[1].c_str(), &second), 1) << names[1];
  EXPECT_NE(first.sector, second.sector);
}
