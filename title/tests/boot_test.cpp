#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/file_service/file_service.h"
#include "engine/files/directory_index.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/files/pach.h"
#include "engine/files/zlib_entry.h"
#include "engine/foundation/resource_table_holder.h"
#include "engine/foundation/routine_table.h"
#include "render/display_timing.h"
#include "render/services/renderer_boot_pack.h"
#include "render/services/services_data.h"
#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xdevice.h"
#include "screens/services/boot/renderer_start_step.h"
#include "screens/services/boot_services_data.h"
#include "screens/services/heap_setup_data.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/system_files.h"
#include "screens/services/system_services.h"
#include "title/boot_sequence.h"
#include "title/io_service_thread.h"
#include "title/tests/title_test_support.h"
#include "title/title_data.h"
#include "tools/fixtures/temp_game_root.h"
#include "tools/sample_data/sample_data.h"

namespace {

std::string ReadListText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace fs = std::filesystem;

// The engine's log lines written while it lives.
class EngineLogCapture {
 public:
  EngineLogCapture() : sink_(std::make_shared<zorn::LogCaptureSink>()) { zorn::AddSink(sink_); }
  ~EngineLogCapture() { zorn::RemoveSink(sink_); }
  // The engine lines that contain `text`, oldest first.
  std::vector<std::string> Lines(const std::string& text) const {
    std::vector<std::string> found;
    for (const zorn::CapturedLogLine& line : sink_->Snapshot())
      if (line.loggerName == "engine" && line.message.find(text) != std::string::npos)
        found.push_back(line.message);
    return found;
  }

 private:
  std::shared_ptr<zorn::LogCaptureSink> sink_;
};

TEST(BootValues, SeedOverlapsTheMillisecondsWithTheSeconds) {
  EXPECT_EQ(BootRandomSeed(12, 34, 56, 789), ((((12u << 8 | 34u) << 8 | 56u) << 8) | 789u));
  EXPECT_EQ(BootRandomSeed(0, 0, 1, 0x100), 0x100u);  // 1 << 8 and 0x100 overlap
}

TEST(BootValues, DisplayParamsFromTheVideoMode) {
  const struct {
    uint32_t height;
    BOOL interlaced, wide, hd;
    DWORD standard;
    uint32_t code, wideFlag, notWide, wideOrHd;
  } cases[] = {
      {1080, TRUE, TRUE, TRUE, 1, 32, 1, 0, 1}, {1080, FALSE, TRUE, TRUE, 1, 64, 1, 0, 1},
      {720, FALSE, TRUE, TRUE, 1, 64, 1, 0, 1}, {576, TRUE, FALSE, FALSE, 3, 4, 0, 1, 0},
      {576, TRUE, TRUE, FALSE, 3, 4, 1, 0, 1},  {480, TRUE, FALSE, FALSE, 1, 2, 0, 1, 0},
      {576, TRUE, FALSE, FALSE, 1, 2, 0, 1, 0},
  };
  for (const auto& c : cases) {
    XVIDEO_MODE mode;
    mode.dwDisplayHeight = c.height;
    mode.fIsInterlaced = c.interlaced;
    mode.fIsWideScreen = c.wide;
    mode.fIsHiDef = c.hd;
    mode.VideoStandard = c.standard;
    const DisplayParams p = BuildDisplayParams(mode);
    EXPECT_EQ(p.words[0], c.code) << c.height;
    EXPECT_EQ(p.words[1], c.wideFlag) << c.height;
    EXPECT_EQ(p.words[2], 60u);
    EXPECT_EQ(p.words[4], 70u);
    EXPECT_EQ(p.words[5], c.notWide);
    EXPECT_EQ(p.words[6], c.wideOrHd);
  }
}

TEST(BootValues, FileCacheIdleTestWrapsWithTheTickCount) {
  EXPECT_EQ(FileCacheMayIdle(5000, kNoFileWorkYet, false), 0u);  // no file work yet
  EXPECT_EQ(FileCacheMayIdle(5000, 1000, false), 1u);
  EXPECT_EQ(FileCacheMayIdle(5000, 1000, true), 0u);
  EXPECT_EQ(FileCacheMayIdle(3999, 1000, false), 0u);
  EXPECT_EQ(FileCacheMayIdle(100, 0xFFFFFF00u, false), 0u);  // wrapped: 100 - 3000 is near the top
}

class BootLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpTitleHeapsOnce();
    root_ = fixtures::MakeTempGameRoot(
        "boot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
        fixtures::GameRootLayout::kGameOnly);
    fs::create_directories(root_);
    params_ = ThreadParams{0x10000, &FileServiceLoop, 4, 0, "BootTestFiles"};
    service_ = NewHeapObject<FileService>(&params_);
    record_ = static_cast<BootLoader*>(AllocHeapBlock(sizeof(BootLoader), kAllocObject));
    ResetBootLoaderRecord(record_);
    BootFileHandoverFinished = 0;
    // A boot run before this one may have left another display mode, which
    // picks the other index names.
    savedDisplayMode_ = gDisplayTiming.displayModeCode;
    gDisplayTiming.displayModeCode = 0;
  }
  void TearDown() override {
    gDisplayTiming.displayModeCode = savedDisplayMode_;
    if (gBootLoader.load() != nullptr) {
      ReleaseBootFile(record_);
      HeapFree(record_, kAllocObject);
    }
    DeleteFileService(service_, 1);
    fs::remove_all(root_);
  }
  // A pack of `size` bytes (at least its header and directory) whose byte i
  // is i past its header: the entries the boot reads (`keys`) share the
  // rest, the last taking what is left.
  void WriteBootFile(size_t size,
                     std::vector<uint16_t> keys = {kRendererPackFirstEntryKey, kRendererPackSecondEntryKey,
                                                   kResourceTableEntryKey, kRoutineTableEntryKey}) {
    const size_t header = 8 + keys.size() * kPachDirectoryEntrySize;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i);
    StoreLE32(bytes.data(), kPachMagic);
    StoreLE32(bytes.data() + 4, uint32_t(keys.size()));
    const size_t share = (size - header) / keys.size();
    for (size_t k = 0; k < keys.size(); ++k) {
      uint8_t* entry = bytes.data() + 8 + k * kPachDirectoryEntrySize;
      const size_t bytesOf = k + 1 == keys.size() ? size - header - k * share : share;
      StoreLE32(entry, keys[k]);
      StoreLE32(entry + 4, uint32_t(k * share));
      StoreLE32(entry + 8, uint32_t(bytesOf));
    }
    std::ofstream(root_ / "boot.pak", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
  }
  fs::path root_;
  uint32_t savedDisplayMode_ = 0;
  ThreadParams params_{};
  FileService* service_ = nullptr;
  BootLoader* record_ = nullptr;
};

TEST_F(BootLoaderTest, LoadsTheWholeFileIntoSectorRoundedBuffer) {
  WriteBootFile(2049);
  LoadBootFile(record_);
  ASSERT_NE(record_->data, nullptr);
  EXPECT_EQ(record_->size, 2049u);
  EXPECT_GE(HeapBlockSize(record_->data), 4096u);
  EXPECT_EQ(HeapIndexOfBlock(record_->data), LastHeapIndex());
  EXPECT_EQ(record_->data[2048], static_cast<uint8_t>(2048));
}

TEST_F(BootLoaderTest, AMissingFileLeavesDataAndSizeZero) {
  LoadBootFile(record_);
  EXPECT_EQ(record_->data, nullptr);
  EXPECT_EQ(record_->size, 0u);
}

// A boot file that is not a whole pack (cut short, or other bytes), or a
// pack without the entries the boot reads (another pack in its place), is
// named and not handed over: the renderer gets no boot pack.
TEST_F(BootLoaderTest, ADamagedFileIsNamedAndLeavesDataAndSizeZero) {
  constexpr size_t kAnotherPack = 1;
  for (const size_t cut : {size_t(0), kAnotherPack, size_t(2049 / 2)}) {
    WriteBootFile(2049);
    if (cut == kAnotherPack) WriteBootFile(2049, {0, 1, 2});
    if (cut > kAnotherPack) fs::resize_file(root_ / "boot.pak", cut);
    if (cut == 0) std::ofstream(root_ / "boot.pak", std::ios::binary) << "not a pack at all";
    EngineLogCapture log;
    LoadBootFile(record_);
    EXPECT_EQ(record_->data, nullptr) << cut;
    EXPECT_EQ(record_->size, 0u) << cut;
    const std::vector<std::string> lines = log.Lines("is damaged");
    ASSERT_EQ(lines.size(), 1u) << cut;
    EXPECT_NE(lines[0].find(std::string("\"") + kBootFileName + "\""), std::string::npos) << lines[0];
    EXPECT_TRUE(log.Lines(" loaded, ").empty()) << cut;
  }
}

TEST_F(BootLoaderTest, ReleasedOnlyAfterTheLoadAndTheHandOver) {
  WriteBootFile(100);
  LoadBootFile(record_);
  EXPECT_EQ(BootFileReleaser(), 0u);  // loader not done
  record_->done = 1;
  EXPECT_EQ(BootFileReleaser(), 0u);  // the hand-over step not finished
  BootFileHandoverFinished = 1;
  EXPECT_EQ(BootFileReleaser(), 1u);
  EXPECT_EQ(gBootLoader.load(), nullptr);
  EXPECT_EQ(BootFileReleaser(), 0u);
}

// On the sample data the loader thread reads the disc's directory index
// through the file layer once, and the boot pack through the file service.
TEST_F(BootLoaderTest, TheLoaderReadsTheIndexAndTheBootPackOfTheSampleData) {
  std::string error;
  ASSERT_TRUE(sample_data::WriteFilesSample(root_, error)) << error;
  FileSystemInit(nullptr, nullptr);
  ClearDirectoryIndexReady();
  // The sample has the prebuilt image: the fast road is enough.
  EXPECT_EQ(TryPreloadFileLists(), 1u);
  EXPECT_EQ(DirectoryIndexReady(), 1u);
  EXPECT_EQ(LookupFileByName("DATA/BOOTPACK", nullptr), 1);
  EXPECT_EQ(LookupFileByName("TEXT/MAIN", nullptr), 1);
  const uint32_t nodes = GetDirectoryIndex()->nodes->count;
  // Once per run: neither road reads anything again.
  EXPECT_EQ(TryPreloadFileLists(), 0u);
  PreloadFileLists();
  EXPECT_EQ(GetDirectoryIndex()->nodes->count, nodes);

  LoadBootFile(record_);
  ASSERT_NE(record_->data, nullptr);
  EXPECT_EQ(record_->size, uint32_t(fs::file_size(root_ / "boot.pak")));
  FileSystemShutdown();
  ClearDirectoryIndexReady();
}

// The boot's index line counts the index files this load read: the image's
// groups, or the listed files that could be loaded (a missing one is not
// counted), never groups the index held before. A listed file there but
// refused, or a list that names fewer files than the image holds, is a
// damaged disc: an error line names the list and the damaged-disc screen
// is shown. A list or listed file that is not there is no such fault.
TEST_F(BootLoaderTest, TheIndexLineCountsWhatTheLoadRead) {
  std::string error;
  ASSERT_TRUE(sample_data::WriteFilesSample(root_, error)) << error;
  std::vector<std::string> listed;
  {
    std::ifstream list(root_ / "index.lst");
    for (std::string line; std::getline(list, line);)
      if (!line.empty()) listed.push_back(line);
  }
  ASSERT_GE(listed.size(), 2u);
  const std::string all = std::to_string(listed.size());
  const std::string allButOne = std::to_string(listed.size() - 1);
  // What becomes of the list and of its last listed file.
  enum class Change { kNone, kListOnlyFirst, kNoList, kLastMissing, kLastEmptied };
  const struct {
    const char* what;
    bool removeImage;
    Change change;
    bool preloadFirstListed;
    std::string line;
    bool damaged;
  } cases[] = {
      {"image", false, Change::kNone, false,
       "directory index loaded, " + all + " index files from the prebuilt image", false},
      {"image, the list naming one", false, Change::kListOnlyFirst, false,
       "directory index loaded, " + all + " index files from the prebuilt image", true},
      {"image, no list", false, Change::kNoList, false,
       "directory index loaded, " + all + " index files from the prebuilt image", false},
      {"listed", true, Change::kNone, false,
       "directory index loaded, " + all + " index files of " + all + " listed", false},
      {"listed, one missing", true, Change::kLastMissing, false,
       "directory index loaded, " + allButOne + " index files of " + all + " listed", false},
      {"listed, one emptied", true, Change::kLastEmptied, false,
       "directory index loaded, " + allButOne + " index files of " + all + " listed", true},
      {"listed after a group already held", true, Change::kNone, true,
       "directory index loaded, " + all + " index files of " + all + " listed", false},
  };
  int damagedScreens = 0;
  zorn::xapi::SetDirtyDiscHandler([&](DWORD) { ++damagedScreens; });
  const std::string listText = ReadListText(root_ / "index.lst");
  const fs::path last = root_ / listed.back();
  const std::string lastText = ReadListText(last);
  for (const auto& c : cases) {
    damagedScreens = 0;
    std::ofstream(root_ / "index.lst", std::ios::binary)
        << (c.change == Change::kListOnlyFirst ? listed.front() + "\n" : listText);
    if (c.change == Change::kNoList) fs::remove(root_ / "index.lst");
    if (c.removeImage) fs::remove(root_ / "index.img");
    if (c.change == Change::kLastMissing) fs::remove(last);
    if (c.change == Change::kLastEmptied) std::ofstream(last, std::ios::binary | std::ios::trunc);
    FileSystemInit(nullptr, nullptr);
    ClearDirectoryIndexReady();
    if (c.preloadFirstListed) {
      ASSERT_EQ(LoadIndexFile(("game:\\" + listed.front()).c_str(), nullptr), 1) << c.what;
    }
    EngineLogCapture log;
    if (TryPreloadFileLists() == 0) PreloadFileLists();
    EXPECT_EQ(log.Lines("directory index loaded"), std::vector<std::string>{"boot loader: " + c.line})
        << c.what;
    EXPECT_EQ(damagedScreens, c.damaged ? 1 : 0) << c.what;
    const std::vector<std::string> errors = log.Lines("the disc is damaged");
    ASSERT_EQ(errors.size(), c.damaged ? 1u : 0u) << c.what;
    if (c.damaged) {
      EXPECT_NE(errors[0].find(files_data::kIndexNameListName), std::string::npos) << errors[0];
    }
    FileSystemShutdown();
    ClearDirectoryIndexReady();
    std::ofstream(last, std::ios::binary | std::ios::trunc) << lastText;
  }
  zorn::xapi::SetDirtyDiscHandler(nullptr);
}

// Without the prebuilt image the fast road answers 0 and changes nothing,
// and the plain road loads the listed files; a display mode other than 0
// reads the second variant of both names. Without the list the plain road
// loads nothing, and no damaged-disc screen is shown for a missing file.
TEST_F(BootLoaderTest, ThePreloadTakesThePlainRoadWithoutTheImageAndTheDisplayModePicksTheNames) {
  std::string error;
  ASSERT_TRUE(sample_data::WriteFilesSample(root_, error)) << error;
  const uint32_t savedMode = gDisplayTiming.displayModeCode;
  const struct {
    const char* what;
    uint32_t displayMode;
    bool imageUnderB;  // the image and the list only under the B names (else only under A)
    bool removeImage;
    uint32_t fastAnswer;
  } cases[] = {
      {"A names, image", 0, false, false, 1},
      {"A names, no image", 0, false, true, 0},
      {"B names, image", 1, true, false, 1},
      {"B names wanted, only A files", 1, false, false, 0},
  };
  int damagedScreens = 0;
  zorn::xapi::SetDirtyDiscHandler([&](DWORD) { ++damagedScreens; });
  for (const auto& c : cases) {
    damagedScreens = 0;
    ASSERT_TRUE(sample_data::WriteFilesSample(root_, error)) << error;
    if (c.imageUnderB) {
      fs::remove(root_ / "index.img");
      fs::remove(root_ / "index.lst");
    }
    if (c.removeImage) fs::remove(root_ / "index.img");
    if (c.displayMode != 0 && !c.imageUnderB) {
      fs::remove(root_ / "index_alt.img");
      fs::remove(root_ / "index_alt.lst");
    }
    gDisplayTiming.displayModeCode = c.displayMode;
    FileSystemInit(nullptr, nullptr);
    ClearDirectoryIndexReady();
    auto nodeCount = [] {
      const DirectoryIndex* index = GetDirectoryIndex();
      return index != nullptr && index->nodes != nullptr ? index->nodes->count : 0u;
    };
    const uint32_t nodesBefore = nodeCount();
    EXPECT_EQ(TryPreloadFileLists(), c.fastAnswer) << c.what;
    if (c.fastAnswer == 0) {
      EXPECT_EQ(DirectoryIndexReady(), 0u) << c.what;
      EXPECT_EQ(nodeCount(), nodesBefore) << c.what;
      PreloadFileLists();
    }
    EXPECT_EQ(DirectoryIndexReady(), 1u) << c.what;
    // The plain road with the B list missing completes with nothing loaded.
    const int32_t found = c.displayMode != 0 && !c.imageUnderB ? 0 : 1;
    EXPECT_EQ(LookupFileByName("DATA/BOOTPACK", nullptr), found) << c.what;
    EXPECT_EQ(damagedScreens, 0) << c.what;
    FileSystemShutdown();
    ClearDirectoryIndexReady();
  }
  zorn::xapi::SetDirtyDiscHandler(nullptr);
  gDisplayTiming.displayModeCode = savedMode;
}

// The loader reads the boot pack; the renderer start step then builds the
// resource table holder from it on the table's heap and publishes the
// sample pack's table.
TEST_F(BootLoaderTest, TheRendererStartStepMakesTheResourceTableHolderFromTheBootPack) {
  std::string error;
  ASSERT_TRUE(sample_data::WriteFilesSample(root_, error)) << error;
  FileSystemInit(nullptr, nullptr);
  ClearDirectoryIndexReady();
  DestroyResourceTableHolder();
  RunBootLoad(record_);
  EXPECT_EQ(record_->done.load(), 1u);
  EXPECT_EQ(DirectoryIndexReady(), 1u);
  EXPECT_EQ(gResourceTableHolder, nullptr);
  FreshDispatcher();
  RendererStartupReady = 0;
  RendererStartStep* step = CreateRendererStartStep();
  ASSERT_NE(step, nullptr);
  step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kFirstFrameAfter);
  DeleteHeapObject(step, 1);
  DestroyPairedHandlerHost();
  RendererStartupReady = 0;
  DestroyEventDispatcher();
  ASSERT_NE(gResourceTableHolder, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(gResourceTableHolder), boot_services_data::kBootPackTableHeap);
  // The renderer's start-up pack: on heap 0, its first entry's bytes in a
  // block of the last heap of their own, the second entry's unpacked size,
  // and its resources made.
  RendererBootPack* pack = gRendererBootPack;
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(pack), 0u);
  std::ifstream bootFile(root_ / "boot.pak", std::ios::binary);
  const std::vector<uint8_t> boot{std::istreambuf_iterator<char>(bootFile), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(boot.empty());
  PachHandle handle;
  PachOpen(&handle, boot.data(), uint32_t(boot.size()), 0);
  const int32_t first = PachFindEntry(&handle, kRendererPackFirstEntryKey);
  const int32_t second = PachFindEntry(&handle, kRendererPackSecondEntryKey);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  ASSERT_NE(pack->firstEntry, nullptr);
  EXPECT_NE(pack->firstEntry, record_->data);
  // Kept with the pack, on its heap: the last heap is re-carved by the
  // front end while the pack still holds the entry.
  EXPECT_EQ(HeapIndexOfBlock(pack->firstEntry), HeapIndexOfBlock(pack));
  ASSERT_EQ(pack->firstEntrySize, PachEntryUnpackedSize(&handle, first));
  EXPECT_EQ(std::memcmp(pack->firstEntry, PachEntryData(&handle, first), pack->firstEntrySize), 0);
  EXPECT_EQ(pack->secondEntrySize, PachEntryUnpackedSize(&handle, second));
  EXPECT_EQ(pack->resourcesBuilt, 1u);
  PachRelease(&handle);
  DestroyRendererPack();
  EXPECT_EQ(gRendererBootPack, nullptr);
  const auto records = sample_data::SampleResourceRecords();
  ASSERT_EQ(gResourceTableHolder->count, int32_t(records.size()));
  for (size_t i = 0; i < records.size(); ++i)
    for (size_t w = 0; w < 4; ++w)
      EXPECT_EQ(LoadBE32(GetResourceRecord(int32_t(i))->bytes + 4 * w), records[i][w]) << i << " " << w;
  DestroyResourceTableHolder();
  FileSystemShutdown();
  ClearDirectoryIndexReady();
}

// The heaps take the heap block less its reserved end: no heap reaches the
// block's last bytes.
TEST(HeapNames, TheHeapsLeaveTheBlocksReservedEndOut) {
  SetUpTitleHeapsOnce();
  uint64_t total = 0;
  for (uint32_t i = 0; i < HeapCount.load(); ++i) {
    HeapInfo info{};
    if (GetHeapInfo(i, &info) != 0) total += info.totalBytes;
  }
  EXPECT_GT(total, 0u);
  EXPECT_LE(total, uint64_t(kHeapBlockBytes & ~3u) - kHeapRegionReserveBytes);
}

TEST(HeapNames, TheTwentyNamedHeapsAndTheUnnamedOnes) {
  SetUpTitleHeapsOnce();
  for (uint32_t i = 0; i < kNamedHeapCount; ++i) {
    HeapInfo info{};
    ASSERT_EQ(GetHeapInfo(kNamedHeapIndices[i], &info), 1u);
    EXPECT_STREQ(info.name, kHeapNames[i]) << kNamedHeapIndices[i];
  }
  for (uint32_t index : {39u, 41u, 11u, 46u}) {
    HeapInfo info{};
    ASSERT_EQ(GetHeapInfo(index, &info), 1u);
    EXPECT_STREQ(info.name, "") << index;
  }
  EXPECT_EQ(HeapCount.load(), 48u);
  EXPECT_EQ(LastHeapIndex(), 47u);
  EXPECT_EQ(GetInflateHeap(), LastHeapIndex());
}

// The renderer has no start-up pack object yet: once the loader is done the
// renderer start step builds the boot pack table, says the renderer gets
// nothing, marks the renderer as started, makes the paired handler host, is
// finished with the buffer (so the releaser frees it) and enables the job
// groups again; the third update after the work ends it with the first
// outcome.
TEST(RendererStart, TheStepWaitsForTheLoaderThenStartsTheRendererOnce) {
  FreshDispatcher();
  EngineLogCapture log;
  auto* record = static_cast<BootLoader*>(AllocHeapBlock(sizeof(BootLoader), kAllocObject));
  ASSERT_NE(record, nullptr);
  record->data = static_cast<uint8_t*>(AllocHeapBlock(100, kAllocPlain));
  record->size = 100;
  record->done = 0;
  gBootLoader = record;
  BootFileHandoverFinished = 0;
  RendererStartupReady = 0;
  DestroyPairedHandlerHost();
  SetJobGroupEnable(0);
  SetThreadHeap(2);
  RendererStartStep* step = CreateRendererStartStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(GetThreadHeap(), 2u);
  EXPECT_EQ(HeapIndexOfBlock(step), LastHeapIndex());
  for (int i = 0; i < 3; ++i) step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kAwaitBootFile);  // still loading
  EXPECT_EQ(RendererStartupReady.load(), 0u);
  EXPECT_EQ(gPairedHandlerHost, nullptr);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 0u);
  EXPECT_EQ(BootFileReleaser(), 0u);
  EXPECT_TRUE(log.Lines("boot file:").empty());
  record->done = 1;
  step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kFirstFrameAfter);
  EXPECT_EQ(RendererStartupReady.load(), 1u);
  PairedHandlerHost* host = gPairedHandlerHost;
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 1u);
  EXPECT_EQ(BootFileHandoverFinished.load(), 1u);
  EXPECT_EQ(log.Lines("the boot pack table are built from the 100 bytes loaded").size(), 1u);
  // The loaded bytes are no pack with a table entry: the table is made,
  // empty, and the start-up pack holds none of its entries.
  ASSERT_NE(gResourceTableHolder, nullptr);
  EXPECT_EQ(gResourceTableHolder->count, 0);
  ASSERT_NE(gRendererBootPack, nullptr);
  EXPECT_EQ(gRendererBootPack->firstEntry, nullptr);
  EXPECT_EQ(gRendererBootPack->secondEntrySize, 0u);
  EXPECT_EQ(gRendererBootPack->resourcesBuilt, 1u);
  RendererBootPack* firstPack = gRendererBootPack;
  EXPECT_EQ(BootFileReleaser(), 1u);  // the buffer and the record go
  EXPECT_EQ(gBootLoader.load(), nullptr);
  step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kSecondFrameAfter);
  step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kFinished);
  EXPECT_EQ(IsObjectClosed(step), 0);
  step->StateObject::Run();
  EXPECT_EQ(IsObjectClosed(step), 1);
  EXPECT_EQ(GetStateFlag(step), 1);  // the first outcome
  DeleteHeapObject(step, 1);
  // A revisit once the renderer has started makes no second host and says
  // nothing more.
  step = CreateRendererStartStep();
  ASSERT_NE(step, nullptr);
  for (int i = 0; i < 4; ++i) step->StateObject::Run();
  EXPECT_EQ(IsObjectClosed(step), 1);
  EXPECT_EQ(gPairedHandlerHost, host);
  EXPECT_EQ(gRendererBootPack, firstPack);
  EXPECT_EQ(log.Lines("boot file:").size(), 1u);
  DeleteHeapObject(step, 1);
  DestroyRendererPack();
  DestroyResourceTableHolder();
  DestroyPairedHandlerHost();
  RendererStartupReady = 0;
  DestroyEventDispatcher();
}

// Without a loader record (it could not be made) there is nothing to wait
// for: the job groups must not stay off for the whole game.
TEST(RendererStart, WithoutALoaderTheStepGoesOnAndSaysNothingWasLoaded) {
  FreshDispatcher();
  EngineLogCapture log;
  gBootLoader = nullptr;
  BootFileHandoverFinished = 0;
  RendererStartupReady = 0;
  SetJobGroupEnable(0);
  RendererStartStep* step = CreateRendererStartStep();
  ASSERT_NE(step, nullptr);
  step->StateObject::Run();
  EXPECT_EQ(step->stage, RendererStartStep::kFirstFrameAfter);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 1u);
  EXPECT_EQ(log.Lines("boot file: none was loaded").size(), 1u);
  EXPECT_EQ(BootFileReleaser(), 0u);  // nothing to release
  DeleteHeapObject(step, 1);
  DestroyPairedHandlerHost();
  RendererStartupReady = 0;
  DestroyEventDispatcher();
}

}  // namespace
