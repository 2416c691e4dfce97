#include "launcher/stfs_package_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "launcher/tests/test_support.h"
#include "tools/fixtures/stfs_writer.h"

namespace {

using fixtures::PatternBytes;
using fixtures::StfsFixtureEntry;
using fixtures::StfsFixtureLayout;
using fixtures::StfsFixtureSpec;
using launcher_test::readFile;

std::vector<uint8_t> bytesOf(const QByteArray& a) { return std::vector<uint8_t>(a.begin(), a.end()); }

// Extraction writes a fragmented package's short runs from the mapped file
// and reads long runs; without a mapping it reads every run. Both ways must
// give the same bytes and the same refusals.
constexpr bool kMappedOrRead[] = {true, false};

// Writes a file out and asks the system to drop it from the page cache, so
// that the next extraction finds the package (mostly) on the disk only.
void dropFromPageCache(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

class StfsReaderTest : public launcher_test::LauncherTest {
 protected:
  QString package(const QString& name) { return QDir(workFolder()).filePath(name); }

  QString write(const StfsFixtureSpec& desc, const QString& name = QStringLiteral("pkg.bin"),
                StfsFixtureLayout* layout = nullptr) {
    std::string error;
    EXPECT_TRUE(fixtures::WriteStfsFixture(package(name).toStdString(), desc, layout, &error)) << error;
    return package(name);
  }

  QString openError(const QString& path) {
    StfsPackageReader reader;
    QString error;
    EXPECT_FALSE(reader.open(path, &error));
    return error;
  }

  QString extractError(const QString& path, bool mapped = true) {
    StfsPackageReader reader;
    reader.setMappedReads(mapped);
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    EXPECT_FALSE(reader.extractTo(QDir(workFolder()).filePath(QStringLiteral("out")), {}, &error));
    return error;
  }

  void patch(const QString& path, uint64_t offset, std::vector<uint8_t> bytes) {
    ASSERT_TRUE(fixtures::PatchFileBytes(path.toStdString(), offset, bytes));
  }
};

StfsFixtureSpec smallSpec() {
  StfsFixtureSpec desc;
  desc.titleId = launcher_test::profileTitleId();
  desc.entries = fixtures::StfsEntriesFromTree({{"default.xex", PatternBytes(5000, 1)}});
  return desc;
}

TEST_F(StfsReaderTest, ExtractsEveryMagicByteEqual) {
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tree = {
      {"default.xex", PatternBytes(9000, 1)},
      {"media/ui/menu.pak", PatternBytes(4096 * 12 + 7, 2)},
      {"media/ui/empty.bin", {}},
      {"media/sound/bank.xwb", PatternBytes(4097, 3)},
      {"media/deep/a/b/c/d.txt", PatternBytes(10, 4)},
      {"emptyfolder/", {}},
  };
  for (const char* magic : {"LIVE", "PIRS", "CON "}) {
    SCOPED_TRACE(magic);
    StfsFixtureSpec desc;
    desc.magic = magic;
    desc.titleId = 0x5A7C31B4;
    desc.entries = fixtures::StfsEntriesFromTree(tree);
    const QString path = write(desc);
    StfsPackageReader reader;
    QString error;
    ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
    EXPECT_EQ(reader.titleId(), QStringLiteral("5A7C31B4"));
    EXPECT_EQ(reader.magic(), QString::fromLatin1(magic).trimmed());
    const QString out =
        QDir(workFolder()).filePath(QStringLiteral("out-") + QString::fromLatin1(magic).trimmed());
    ASSERT_TRUE(reader.extractTo(out, {}, &error)) << error.toStdString();
    for (const auto& [rel, data] : tree) {
      if (rel.back() == '/') {
        EXPECT_TRUE(QFileInfo(QDir(out).filePath(QString::fromStdString(rel))).isDir()) << rel;
        continue;
      }
      EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QString::fromStdString(rel)))), data) << rel;
    }
  }
}

TEST_F(StfsReaderTest, ListsEntriesWithPathsInTableOrder) {
  StfsFixtureSpec desc = smallSpec();
  desc.entries =
      fixtures::StfsEntriesFromTree({{"a/b.bin", PatternBytes(3, 1)}, {"c.bin", PatternBytes(70, 2)}});
  StfsPackageReader reader;
  ASSERT_TRUE(reader.open(write(desc)));
  const QList<StfsListingEntry> list = reader.listEntries();
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].path, QStringLiteral("a"));
  EXPECT_TRUE(list[0].isFolder);
  EXPECT_EQ(list[1].path, QStringLiteral("a/b.bin"));
  EXPECT_EQ(list[1].size, 3u);
  EXPECT_EQ(list[2].path, QStringLiteral("c.bin"));
  EXPECT_EQ(list[2].size, 70u);
  // The table block's other 61 slots are empty but still count as entries.
  EXPECT_EQ(reader.entries().size(), 64);
}

TEST_F(StfsReaderTest, FilesPastTheFirstHashGroupAndAcrossTheLevelOneBoundary) {
  // One file spans blocks 100..399 (past group 0); a second crosses data
  // block 28,900, where the level-2 table shifts everything by one block. The
  // blocks in between stay holes in a sparse file.
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree({{"big.bin", PatternBytes(300 * 4096 - 5, 7)}});
  desc.firstFileDataBlock = 100;
  const QString first = write(desc, QStringLiteral("group.bin"));
  StfsPackageReader reader;
  QString error;
  ASSERT_TRUE(reader.open(first, &error)) << error.toStdString();
  ASSERT_TRUE(reader.extractTo(QDir(workFolder()).filePath(QStringLiteral("g")), {}, &error))
      << error.toStdString();
  EXPECT_EQ(bytesOf(readFile(QDir(workFolder()).filePath(QStringLiteral("g/big.bin")))),
            PatternBytes(300 * 4096 - 5, 7));

  desc.entries = fixtures::StfsEntriesFromTree({{"far.bin", PatternBytes(200 * 4096, 8)}});
  desc.firstFileDataBlock = 28'800;
  StfsFixtureLayout layout;
  const QString far = write(desc, QStringLiteral("far.bin"), &layout);
  ASSERT_GT(layout.allocatedBlocks, 28'900u);
  StfsPackageReader farReader;
  ASSERT_TRUE(farReader.open(far, &error)) << error.toStdString();
  ASSERT_TRUE(farReader.extractTo(QDir(workFolder()).filePath(QStringLiteral("f")), {}, &error))
      << error.toStdString();
  EXPECT_EQ(bytesOf(readFile(QDir(workFolder()).filePath(QStringLiteral("f/far.bin")))),
            PatternBytes(200 * 4096, 8));
}

TEST_F(StfsReaderTest, FragmentedPackagesExtractByteEqual) {
  // Three files whose blocks are shuffled over some 700 data blocks (five
  // hash groups): every block alone (fully scattered: each chain jumps to
  // another place, mostly another group, at every step), in pieces of 3
  // blocks, and in pieces just long enough to be read instead of mapped.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tree = {
      {"a.bin", PatternBytes(300 * 4096 - 11, 21)},
      {"media/b.bin", PatternBytes(250 * 4096, 22)},
      {"media/c.bin", PatternBytes(150 * 4096 + 1, 23)},
  };
  for (const uint32_t run : {1u, 3u, uint32_t(StfsPackageReader::kReadRunBlocks)}) {
    StfsFixtureSpec desc = smallSpec();
    desc.entries = fixtures::StfsEntriesFromTree(tree);
    desc.scatterSeed = 0xC0FFEE + run;
    desc.scatterRun = run;
    StfsFixtureLayout layout;
    const QString path = write(desc, QStringLiteral("fragmented.bin"), &layout);
    ASSERT_GT(layout.allocatedBlocks, 4 * 170u);
    // Mapped and read, and mapped once more with the package not in the page
    // cache, where the mapped windows are first read through.
    for (const auto& [mapped, dropped] : {std::pair{true, false}, {false, false}, {true, true}}) {
      SCOPED_TRACE(testing::Message() << "run " << run << (mapped ? ", mapped" : ", read")
                                      << (dropped ? ", from the disk" : ""));
      if (dropped) dropFromPageCache(path);
      StfsPackageReader reader;
      reader.setMappedReads(mapped);
      QString error;
      ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
      const QString out =
          QDir(workFolder())
              .filePath(QStringLiteral("fragmented-%1-%2-%3").arg(run).arg(mapped).arg(dropped));
      ASSERT_TRUE(reader.extractTo(out, {}, &error)) << error.toStdString();
      for (const auto& [rel, data] : tree)
        EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QString::fromStdString(rel)))), data) << rel;
    }
  }
}

// A package whose files are large enough is extracted side by side: a fully
// scattered one, in the page cache and from the disk, mapped and read, gives
// every file byte for byte, and each entry is told once, in entry order as
// it begins, then the end.
TEST_F(StfsReaderTest, LargePackagesExtractSideBySideByteEqual) {
  const int64_t each = StfsPackageReader::kSideBySideBytes / 3 + 4096 + 7;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tree = {
      {"a.bin", PatternBytes(size_t(each), 41)},
      {"media/b.bin", PatternBytes(size_t(each) + 3 * 4096, 42)},
      {"media/c.bin", PatternBytes(size_t(each) - 5000, 43)},
      {"d.bin", PatternBytes(4096, 44)},
  };
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  desc.scatterSeed = 0xB16;
  const QString path = write(desc, QStringLiteral("large.bin"));
  for (const auto& [mapped, dropped] : {std::pair{true, false}, {false, false}, {true, true}}) {
    SCOPED_TRACE(testing::Message() << (mapped ? "mapped" : "read") << (dropped ? ", from the disk" : ""));
    if (dropped) dropFromPageCache(path);
    StfsPackageReader reader;
    reader.setMappedReads(mapped);
    QString error;
    ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
    const QString out = QDir(workFolder()).filePath(QStringLiteral("large-%1-%2").arg(mapped).arg(dropped));
    std::vector<QString> told;
    int64_t lastDone = -1, total = 0;
    ASSERT_TRUE(reader.extractTo(
        out,
        [&](int64_t done, int64_t all, const QString& entry) {
          told.push_back(entry);
          EXPECT_GE(done, lastDone);
          lastDone = done;
          total = all;
        },
        &error))
        << error.toStdString();
    for (const auto& [rel, data] : tree)
      EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QString::fromStdString(rel)))), data) << rel;
    // The folder first, the files as they begin, the end.
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("media"), QStringLiteral("a.bin"),
                                          QStringLiteral("media/b.bin"), QStringLiteral("media/c.bin"),
                                          QStringLiteral("d.bin"), QString()}));
    EXPECT_EQ(lastDone, total);
  }
}

// Side by side, a failure is the first failing file's in entry order, and
// every file before it is whole.
TEST_F(StfsReaderTest, SideBySideTheFirstFailingFileIsNamed) {
  const int64_t each = StfsPackageReader::kSideBySideBytes / 2 + 4096;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tree = {
      {"a.bin", PatternBytes(size_t(each), 51)},
      {"b.bin", PatternBytes(size_t(each), 52)},
      {"c.bin", PatternBytes(size_t(each), 53)},
  };
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  StfsFixtureLayout layout;
  write(desc, QStringLiteral("probe.bin"), &layout);
  // b.bin's and c.bin's chains end after their first block.
  desc.nextBlockOverrides = {{layout.firstBlocks[1], fixtures::kStfsEndOfChain},
                             {layout.firstBlocks[2], fixtures::kStfsEndOfChain}};
  const QString path = write(desc, QStringLiteral("broken.bin"));
  EXPECT_EQ(extractError(path), QStringLiteral("Block chain for b.bin ends early"));
  EXPECT_EQ(bytesOf(readFile(QDir(workFolder()).filePath(QStringLiteral("out/a.bin")))), tree[0].second);
  EXPECT_EQ(QFileInfo(QDir(workFolder()).filePath(QStringLiteral("out/b.bin"))).size(), 4096);
}

TEST_F(StfsReaderTest, BlockArithmetic) {
  StfsFixtureSpec desc = smallSpec();
  desc.headerSize = 0xAD0E;  // volume at 0xB000
  struct Case {
    uint32_t allocated;
    uint32_t block;
    int64_t backing;
  };
  // Allocated 170: only a level-0 table; 171: block 170 after level-1 table 0
  // and level-0 table 1; above 28,900 blocks the level-2 table comes in.
  for (const Case& c : {Case{170, 0, 1}, Case{170, 169, 170}, Case{171, 170, 173},
                        Case{28'901, 28'900, 29'074}, Case{28'901, 28'899, 29'070}}) {
    desc.extraAllocatedBlocks = c.allocated - 3;  // the file table and two data blocks come first
    StfsFixtureLayout layout;
    const QString path = write(desc, QStringLiteral("arith.bin"), &layout);
    StfsPackageReader reader;
    ASSERT_TRUE(reader.open(path));
    ASSERT_EQ(layout.allocatedBlocks, c.allocated);
    EXPECT_EQ(reader.dataBlockOffset(c.block), 0xB000 + 4096 * c.backing)
        << c.block << " of " << layout.allocatedBlocks;
  }
}

TEST_F(StfsReaderTest, HeaderErrors) {
  const QString good = write(smallSpec(), QStringLiteral("good.bin"));
  const int64_t size = QFileInfo(good).size();
  struct Case {
    const char* name;
    std::function<void(const QString&)> damage;
    QString message;
  };
  const std::vector<Case> cases = {
      {"lower-case magic",
       [&](const QString& p) {
         patch(p, 0, {'l', 'i', 'v', 'e'});
       },
       QStringLiteral("Not an STFS package (magic \"live\")")},
      // Bytes outside printable ASCII are shown escaped, not raw.
      {"binary magic",
       [&](const QString& p) {
         patch(p, 0, {0x00, 'K', 0x1B, 0xFF});
       },
       QStringLiteral("Not an STFS package (magic \"\\x00K\\x1b\\xff\")")},
      {"header size zero",
       [&](const QString& p) {
         patch(p, 0x340, {0, 0, 0, 0});
       },
       QStringLiteral("Bogus header size 0")},
      {"header size past the end",
       [&](const QString& p) {
         const uint32_t v = uint32_t(size);
         patch(p, 0x340, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
       },
       QStringLiteral("Bogus header size %1").arg(size)},
      {"descriptor size", [&](const QString& p) { patch(p, 0x379, {0x20}); },
       QStringLiteral("Volume descriptor size is 32, expected 0x24")},
      {"zero blocks",
       [&](const QString& p) {
         patch(p, 0x395, {0, 0, 0, 0});
       },
       QStringLiteral("Volume declares zero data blocks")},
      {"two hash copies", [&](const QString& p) { patch(p, 0x37B, {0}); },
       QStringLiteral("Package uses two hash-table copies per level, which is not supported")},
      {"table outside the volume",
       [&](const QString& p) {
         patch(p, 0x37E, {0x50, 0, 0});
       },
       QStringLiteral("File table chain leaves the volume")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(smallSpec(), QStringLiteral("bad.bin"));
    c.damage(path);
    EXPECT_EQ(openError(path), c.message);
  }
}

TEST_F(StfsReaderTest, OpenAndReadErrors) {
  const QString missing = QDir(workFolder()).filePath(QStringLiteral("missing.bin"));
  EXPECT_TRUE(openError(missing).startsWith(QStringLiteral("Cannot open %1: ").arg(missing)));

  const QString tiny = QDir(workFolder()).filePath(QStringLiteral("tiny.bin"));
  launcher_test::writeFile(tiny, QByteArray("LIVE") + QByteArray(1000, '\0'));
  EXPECT_EQ(openError(tiny), QStringLiteral("Short read at offset 0"));

  // A volume that ends before its file table block.
  const QString cut = write(smallSpec(), QStringLiteral("cut.bin"));
  QFile::resize(cut, 0xB000 + 4096);
  EXPECT_EQ(openError(cut), QStringLiteral("Short read at offset %1").arg(0xB000 + 4096));
}

TEST_F(StfsReaderTest, MagicIsTrimmedAndHeaderSizeRoundsUp) {
  StfsFixtureSpec desc = smallSpec();
  desc.magic = std::string("CON\t", 4);
  desc.headerSize = 1;  // rounds to 4096, which the file is larger than
  StfsPackageReader reader;
  QString error;
  EXPECT_TRUE(reader.open(write(desc), &error)) << error.toStdString();
  EXPECT_EQ(reader.magic(), QStringLiteral("CON"));
}

TEST_F(StfsReaderTest, CyclicFileTableChainsAreRefused) {
  // More than 64 entries need two table blocks: 0 -> 1. Point 1 back at 0, or
  // 0 at itself.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tree;
  for (int i = 0; i < 70; ++i) tree.push_back({"f" + std::to_string(i), PatternBytes(10, uint32_t(i))});
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  for (const auto& link : {std::pair<uint32_t, uint32_t>{1, 0}, std::pair<uint32_t, uint32_t>{0, 0}}) {
    desc.nextBlockOverrides = {link};
    EXPECT_EQ(openError(write(desc, QStringLiteral("cycle.bin"))),
              QStringLiteral("File table chain never terminates"));
  }
  // A huge declared volume does not let a cycle run on: the chain is bounded
  // by the blocks the file really has.
  desc.nextBlockOverrides = {{1, 0}};
  const QString huge = write(desc, QStringLiteral("huge.bin"));
  patch(huge, 0x395, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(openError(huge), QStringLiteral("File table chain never terminates"));
}

TEST_F(StfsReaderTest, EscapingNamesAreRefused) {
  // Control characters (a NUL would cut the name short in the file system,
  // "..\0x" becoming "..") are refused with the names that lead outside.
  using namespace std::string_literals;
  const std::vector<std::string> names = {"..",      ".",           "/etc",      "a/b",       "a\\b",
                                          "c:x",     "..\0x"s,      "a\0b.txt"s, "tab\tname", "esc\x1b",
                                          "del\x7f", "nel\xc2\x85", "\nline"};
  const QString out = QDir(workFolder()).filePath(QStringLiteral("out"));
  for (const std::string& name : names) {
    SCOPED_TRACE(QByteArray::fromStdString(name).toHex().toStdString());
    StfsFixtureSpec desc = smallSpec();
    StfsFixtureEntry e;
    e.name = name;
    e.data = PatternBytes(20, 9);
    desc.entries = {e};
    const QString error = extractError(write(desc, QStringLiteral("escape.bin")));
    EXPECT_TRUE(error.contains(QStringLiteral("outside the target folder"))) << error.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  }
  // A file below a ".." folder is refused as well, and nothing lands outside.
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree({{"up/evil.bin", PatternBytes(5, 1)}});
  desc.entries[0].name = "..";
  EXPECT_FALSE(extractError(write(desc, QStringLiteral("escape2.bin"))).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(QDir(workFolder()).filePath(QStringLiteral("evil.bin"))));
}

TEST_F(StfsReaderTest, SelfParentedEntryRepeatsItsNameButCyclicPathsAreBounded) {
  StfsFixtureSpec desc = smallSpec();
  StfsFixtureEntry self;
  self.name = "loop";
  self.isFolder = true;
  self.parentIndex = 0;
  desc.entries = {self};
  StfsPackageReader reader;
  ASSERT_TRUE(reader.open(write(desc)));
  QStringList expected;
  for (int i = 0; i < 64; ++i) expected << QStringLiteral("loop");
  EXPECT_EQ(reader.entryPath(0), expected.join(QLatin1Char('/')));

  // Many long-named entries in one cycle would build paths of quadratic total
  // size: the package is refused instead.
  std::vector<StfsFixtureEntry> ring;
  for (int i = 0; i < 64 * 40; ++i) {
    StfsFixtureEntry e;
    e.name = std::string(60, char('a' + i % 26));
    e.isFolder = true;
    e.parentIndex = uint16_t((i + 1) % (64 * 40));
    ring.push_back(e);
  }
  desc.entries = ring;
  EXPECT_EQ(openError(write(desc, QStringLiteral("ring.bin"))),
            QStringLiteral("Entry path in package is longer than %1 characters")
                .arg(StfsPackageReader::kMaxEntryPathLength));
}

TEST_F(StfsReaderTest, ManyEntriesWithinAndBeyondThePathLimit) {
  // Over 2,048 entries: 2,600 files in 26 folders are fine.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tree;
  for (int i = 0; i < 2600; ++i)
    tree.push_back({"d" + std::to_string(i % 26) + "/f" + std::to_string(i), {}});
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree(tree);
  StfsPackageReader reader;
  QString error;
  ASSERT_TRUE(reader.open(write(desc, QStringLiteral("many.bin")), &error)) << error.toStdString();
  EXPECT_EQ(reader.listEntries().size(), 2626);
  EXPECT_EQ(reader.entryPath(2625), QStringLiteral("d25/f2599"));

  // A chain of 70 folders with 60-character names passes 4,096 characters
  // without any loop.
  for (int i = 0; i < 70; ++i) {
    StfsFixtureEntry e;
    e.name = std::string(60, 'a');
    e.isFolder = true;
    e.parentIndex = uint16_t(desc.entries.size() - 1);
    desc.entries.push_back(e);
  }
  EXPECT_EQ(openError(write(desc, QStringLiteral("deep.bin"))),
            QStringLiteral("Entry path in package is longer than %1 characters")
                .arg(StfsPackageReader::kMaxEntryPathLength));
}

TEST_F(StfsReaderTest, FileChainErrors) {
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree({{"a.bin", PatternBytes(3 * 4096, 1)}});
  // The chain ends after the first of three blocks.
  desc.nextBlockOverrides = {{1, fixtures::kStfsEndOfChain}};
  EXPECT_EQ(extractError(write(desc, QStringLiteral("short.bin"))),
            QStringLiteral("Block chain for a.bin ends early"));
  // The chain leaves the volume.
  desc.nextBlockOverrides = {{1, 5000}};
  EXPECT_EQ(extractError(write(desc, QStringLiteral("leave.bin"))),
            QStringLiteral("Block chain for a.bin ends early"));
  // A looping chain with a huge size and block count stops at the package's size.
  desc.nextBlockOverrides = {{1, 1}};
  desc.entries[0].sizeOverride = 0xFFFFFFFF;
  desc.entries[0].blockCountOverride = 0xFFFFFF;
  EXPECT_EQ(extractError(write(desc, QStringLiteral("loop.bin"))),
            QStringLiteral("Block chain for a.bin ends early"));
  EXPECT_LT(QFileInfo(QDir(workFolder()).filePath(QStringLiteral("out/a.bin"))).size(), 64 * 4096);
}

TEST_F(StfsReaderTest, ChainOrderDecidesTheBytesNotTheDiskOrder) {
  StfsFixtureSpec desc = smallSpec();
  const std::vector<uint8_t> data = PatternBytes(3 * 4096, 5);
  desc.entries = fixtures::StfsEntriesFromTree({{"a.bin", data}});
  desc.nextBlockOverrides = {{1, 3}, {3, 2}, {2, fixtures::kStfsEndOfChain}};  // blocks 1, 3, 2
  StfsPackageReader reader;
  QString error;
  ASSERT_TRUE(reader.open(write(desc), &error));
  const QString out = QDir(workFolder()).filePath(QStringLiteral("order"));
  ASSERT_TRUE(reader.extractTo(out, {}, &error)) << error.toStdString();
  std::vector<uint8_t> expected(data.begin(), data.begin() + 4096);
  expected.insert(expected.end(), data.begin() + 2 * 4096, data.end());
  expected.insert(expected.end(), data.begin() + 4096, data.begin() + 2 * 4096);
  EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QStringLiteral("a.bin")))), expected);
}

TEST_F(StfsReaderTest, TruncatedPackageNamesTheFirstMissingBlock) {
  for (const bool mapped : kMappedOrRead) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    StfsFixtureSpec desc = smallSpec();
    desc.entries = fixtures::StfsEntriesFromTree({{"a.bin", PatternBytes(10 * 4096, 6)}});
    StfsFixtureLayout layout;
    const QString path = write(desc, QStringLiteral("trunc.bin"), &layout);
    StfsPackageReader probe;
    ASSERT_TRUE(probe.open(path));
    // Cut the package in the middle of the file's sixth block (data block 6).
    const int64_t sixth = probe.dataBlockOffset(6);
    ASSERT_TRUE(QFile::resize(path, sixth + 100));
    EXPECT_EQ(extractError(path, mapped), QStringLiteral("Short read at offset %1").arg(sixth));
    // What came before the cut was written.
    EXPECT_EQ(QFileInfo(QDir(workFolder()).filePath(QStringLiteral("out/a.bin"))).size(), 5 * 4096);

    // Cut where the second hash group begins: its table is gone too, and the
    // message still names the first data block that cannot be read.
    desc.entries = fixtures::StfsEntriesFromTree({{"b.bin", PatternBytes(200 * 4096, 7)}});
    const QString longer = write(desc, QStringLiteral("trunc2.bin"));
    ASSERT_TRUE(probe.open(longer));
    const int64_t group1 = probe.dataBlockOffset(170);
    ASSERT_TRUE(QFile::resize(longer, group1 - 2 * 4096));  // before the level-1 and level-0 tables
    EXPECT_EQ(extractError(longer, mapped), QStringLiteral("Short read at offset %1").arg(group1));
    EXPECT_EQ(QFileInfo(QDir(workFolder()).filePath(QStringLiteral("out/b.bin"))).size(), 169 * 4096);
  }
}

TEST_F(StfsReaderTest, BadBlockNumbersNearTheEndOfTheDataAreaAreRefused) {
  // a.bin holds data blocks 1-3 and tail.bin blocks 4-5, the last ones in the
  // file; the volume declares 6 more (up to block 11) that the file lacks.
  // Each bad number is refused in place, whether or not the package is mapped.
  const std::vector<uint8_t> data = PatternBytes(3 * 4096, 9);
  struct Case {
    const char* what;
    uint32_t next;         // the chain's link after the first block (from block 1)
    bool badFirstBlock;    // the entry's first block is `next` instead
    bool cutLastBlock;     // the package ends 100 bytes into block 5
    int64_t refusedBlock;  // the block the message names; -1: the chain "ends early"
    int64_t writtenBytes;
  };
  const Case cases[] = {
      {"link to the declared block count", 12, false, false, -1, 4096},
      {"link to the last declared block, past the file's end", 11, false, false, 11, 4096},
      {"link just below the end-of-chain mark", 0xFFFFFE, false, false, -1, 4096},
      {"link to the last block, cut short", 5, false, true, 5, 4096},
      {"first block past the file's end", 11, true, false, 11, 0},
  };
  for (const Case& c : cases) {
    StfsFixtureSpec desc = smallSpec();
    desc.entries = fixtures::StfsEntriesFromTree({{"a.bin", data}, {"tail.bin", PatternBytes(2 * 4096, 10)}});
    desc.extraAllocatedBlocks = 6;
    if (c.badFirstBlock) {
      desc.entries[0].firstBlockOverride = c.next;
    } else {
      desc.nextBlockOverrides = {{1, c.next}};
    }
    StfsFixtureLayout layout;
    const QString path = write(desc, QStringLiteral("near-end.bin"), &layout);
    ASSERT_EQ(layout.allocatedBlocks, 12u);
    StfsPackageReader probe;
    ASSERT_TRUE(probe.open(path));
    // The declared blocks past tail.bin are not in the file at all.
    ASSERT_TRUE(QFile::resize(path, probe.dataBlockOffset(5) + (c.cutLastBlock ? 100 : 4096)));
    const QString expected =
        c.refusedBlock < 0
            ? QStringLiteral("Block chain for a.bin ends early")
            : QStringLiteral("Short read at offset %1").arg(probe.dataBlockOffset(uint32_t(c.refusedBlock)));
    for (const bool mapped : kMappedOrRead) {
      SCOPED_TRACE(testing::Message() << c.what << (mapped ? ", mapped" : ", read"));
      const QString out = QDir(workFolder()).filePath(QStringLiteral("out"));
      QDir(out).removeRecursively();
      EXPECT_EQ(extractError(path, mapped), expected);
      // The blocks before the bad one were written, and nothing else.
      const QByteArray written = readFile(QDir(out).filePath(QStringLiteral("a.bin")));
      EXPECT_EQ(bytesOf(written), std::vector<uint8_t>(data.begin(), data.begin() + c.writtenBytes));
      EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList{QStringLiteral("a.bin")});
    }
  }
}

TEST_F(StfsReaderTest, PackageCutShortWhileItIsExtractedIsRefused) {
  // The package loses all but its file table once a.bin is out: b.bin's
  // blocks are gone from the mapping as from the file. That is a read
  // failure naming b.bin's first block, never a crash. a.bin's scattered
  // blocks are enough to put the mapping in use.
  const size_t aBlocks = 2 * size_t(StfsPackageReader::kShortRunsBeforeMapping) + 8;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> tree = {
      {"a.bin", PatternBytes(aBlocks * 4096, 31)},
      {"b.bin", PatternBytes(40 * 4096 + 5, 32)},
  };
  for (const bool mapped : kMappedOrRead) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    StfsFixtureSpec desc = smallSpec();
    desc.entries = fixtures::StfsEntriesFromTree(tree);
    desc.scatterSeed = 0xD1CE;
    StfsFixtureLayout layout;
    const QString path = write(desc, QStringLiteral("cut.bin"), &layout);
    StfsPackageReader reader;
    reader.setMappedReads(mapped);
    QString error;
    ASSERT_TRUE(reader.open(path, &error)) << error.toStdString();
    const QString out = QDir(workFolder()).filePath(QStringLiteral("cut-%1").arg(mapped));
    bool cut = false;
    EXPECT_FALSE(reader.extractTo(
        out,
        [&](int64_t, int64_t, const QString& entry) {
          if (entry == QStringLiteral("b.bin")) cut = QFile::resize(path, reader.dataBlockOffset(1));
        },
        &error));
    ASSERT_TRUE(cut);
    EXPECT_EQ(error,
              QStringLiteral("Short read at offset %1").arg(reader.dataBlockOffset(layout.firstBlocks[1])));
    EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QStringLiteral("a.bin")))), tree[0].second);
    EXPECT_EQ(QFileInfo(QDir(out).filePath(QStringLiteral("b.bin"))).size(), 0);
  }
}

TEST_F(StfsReaderTest, StopFlagEndsTheExtraction) {
  StfsPackageReader reader;
  QString error;
  ASSERT_TRUE(reader.open(write(smallSpec()), &error)) << error.toStdString();
  std::atomic<bool> stop{true};
  reader.setStopFlag(&stop);
  const QString out = QDir(workFolder()).filePath(QStringLiteral("stopped"));
  EXPECT_FALSE(reader.extractTo(out, {}, &error));
  EXPECT_EQ(error, QStringLiteral("Extraction stopped"));
  EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("default.xex"))));
  stop = false;
  EXPECT_TRUE(reader.extractTo(out, {}, &error)) << error.toStdString();
  EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QStringLiteral("default.xex")))), PatternBytes(5000, 1));
}

TEST_F(StfsReaderTest, EmptyAndOddSizedFiles) {
  StfsFixtureSpec desc = smallSpec();
  desc.entries = fixtures::StfsEntriesFromTree({{"zero.bin", {}}, {"odd.bin", PatternBytes(4097, 3)}});
  desc.entries[0].firstBlockOverride = fixtures::kStfsEndOfChain;
  StfsPackageReader reader;
  QString error;
  ASSERT_TRUE(reader.open(write(desc), &error));
  const QString out = QDir(workFolder()).filePath(QStringLiteral("odd"));
  ASSERT_TRUE(reader.extractTo(out, {}, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(QDir(out).filePath(QStringLiteral("zero.bin"))).isFile());
  EXPECT_EQ(QFileInfo(QDir(out).filePath(QStringLiteral("zero.bin"))).size(), 0);
  EXPECT_EQ(bytesOf(readFile(QDir(out).filePath(QStringLiteral("odd.bin")))), PatternBytes(4097, 3));
}

TEST_F(StfsReaderTest, ProgressStartsAtZeroAndEndsWithAnEmptyPath) {
  StfsFixtureSpec desc = smallSpec();
  desc.entries =
      fixtures::StfsEntriesFromTree({{"d/a.bin", PatternBytes(10, 1)}, {"b.bin", PatternBytes(10, 2)}});
  StfsPackageReader reader;
  ASSERT_TRUE(reader.open(write(desc)));
  std::vector<std::tuple<int64_t, int64_t, QString>> calls;
  ASSERT_TRUE(reader.extractTo(
      QDir(workFolder()).filePath(QStringLiteral("p")),
      [&](int64_t done, int64_t total, const QString& path) { calls.emplace_back(done, total, path); }));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.front(), std::make_tuple(int64_t(0), int64_t(3), QStringLiteral("d")));
  EXPECT_EQ(calls[1], std::make_tuple(int64_t(1), int64_t(3), QStringLiteral("d/a.bin")));
  EXPECT_EQ(calls.back(), std::make_tuple(int64_t(3), int64_t(3), QString()));
}

TEST_F(StfsReaderTest, OutputThatCannotBeWritten) {
  // The file comes before its folder in the table, so its parent is made for it.
  StfsFixtureSpec desc = smallSpec();
  StfsFixtureEntry file;
  file.name = "y.bin";
  file.parentIndex = 1;
  file.data = PatternBytes(10, 1);
  StfsFixtureEntry folder;
  folder.name = "x";
  folder.isFolder = true;
  desc.entries = {file, folder};
  const QString path = write(desc, QStringLiteral("order.bin"));
  const QString out = QDir(workFolder()).filePath(QStringLiteral("out"));
  launcher_test::writeFile(QDir(out).filePath(QStringLiteral("x")), "a file where a folder must go");
  EXPECT_EQ(extractError(path), QStringLiteral("Cannot create folder for x/y.bin"));

  QFile::remove(QDir(out).filePath(QStringLiteral("x")));
  QDir(out).mkpath(QStringLiteral("x/y.bin"));  // a folder where the file must go
  const QString error = extractError(path);
  EXPECT_TRUE(error.startsWith(
      QStringLiteral("Cannot write %1: ").arg(QDir(out).filePath(QStringLiteral("x/y.bin")))))
      << error.toStdString();

  desc.entries = fixtures::StfsEntriesFromTree({{"z/", {}}});
  launcher_test::writeFile(QDir(out).filePath(QStringLiteral("z")), "a file where a folder must go");
  EXPECT_EQ(extractError(write(desc, QStringLiteral("folder.bin"))),
            QStringLiteral("Cannot create folder z"));
}

TEST_F(StfsReaderTest, TargetThatCannotBeCreated) {
  const QString blocker = QDir(workFolder()).filePath(QStringLiteral("file"));
  launcher_test::writeFile(blocker, "x");
  StfsPackageReader reader;
  ASSERT_TRUE(reader.open(write(smallSpec())));
  QString error;
  const QString target = blocker + QStringLiteral("/sub");
  EXPECT_FALSE(reader.extractTo(target, {}, &error));
  EXPECT_EQ(error, QStringLiteral("Cannot create %1").arg(target));
}

}  // namespace
