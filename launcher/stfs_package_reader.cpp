#include "launcher/stfs_package_reader.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "base/blob.h"

namespace {

constexpr int64_t kHeaderReadSize = 1024;
constexpr int kEntrySize = 64;
constexpr int kEntriesPerBlock = int(StfsPackageReader::kBlockSize / kEntrySize);
constexpr uint32_t kGroupBlocks = 170;
constexpr uint32_t kLevel1Blocks = kGroupBlocks * kGroupBlocks;  // 28,900
constexpr int kHashEntrySize = 24;
constexpr uint8_t kVolumeDescriptorSize = 0x24;
constexpr qsizetype kWriteChunk = 1 << 20;

// The four magic bytes for a message: bytes outside printable ASCII as "\xNN",
// so that a NUL or a control byte neither cuts nor garbles the text.
QString printableMagic(const uint8_t* bytes) {
  QString text;
  for (int i = 0; i < 4; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x7F)
      text += QLatin1Char(char(b));
    else
      text += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
  }
  return text;
}

bool fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

uint32_t le24(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16); }
uint32_t be24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]); }

StfsFileEntry parseEntry(ByteView slot) {
  StfsFileEntry e;
  const uint8_t flags = *slot.U8(0x28);
  const int nameLength = flags & 0x3F;
  if (nameLength == 0) return e;  // an empty slot
  e.name = QString::fromUtf8(reinterpret_cast<const char*>(slot.data()), nameLength);
  e.isFolder = (flags & 0x80) != 0;
  e.blockCount = le24(slot.data() + 0x29);
  e.firstBlock = le24(slot.data() + 0x2F);
  e.parentIndex = *slot.BE16(0x32);
  e.size = *slot.BE32(0x34);
  return e;
}

// A control character (NUL above all) would cut the name short on its way to
// the file system: "..\0x" would open the target's parent, "a\0b.txt" would
// write "a". Such names are refused with the ones that lead outside.
bool isUnsafeName(const QString& name) {
  return name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
         name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
         std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace

StfsPackageReader::StfsPackageReader() = default;
StfsPackageReader::~StfsPackageReader() = default;

bool StfsPackageReader::readAt(int64_t offset, int64_t length, char* buffer, QString* error) {
  if (!file_ || !file_->seek(offset)) return fail(error, QStringLiteral("Seek to %1 failed").arg(offset));
  int64_t got = 0;
  while (got < length) {
    const int64_t n = file_->read(buffer + got, length - got);
    if (n <= 0) break;
    got += n;
  }
  if (got != length) return fail(error, QStringLiteral("Short read at offset %1").arg(offset));
  return true;
}

int64_t StfsPackageReader::dataBlockOffset(uint32_t block) const {
  const int64_t g0 = block / kGroupBlocks;
  const int64_t g1 = block / kLevel1Blocks;
  const int64_t backing = int64_t(block) + g0 + (g0 >= 1 ? g1 + 2 : 1) +
                          (allocatedBlocks_ > kLevel1Blocks && block >= kLevel1Blocks ? 1 : 0);
  return headerSize_ + kBlockSize * backing;
}

int64_t StfsPackageReader::blocksInFile() const { return file_ ? file_->size() / kBlockSize : 0; }

bool StfsPackageReader::open(const QString& path, QString* error) {
  file_ = std::make_unique<QFile>(path);
  magic_.clear();
  titleId_.clear();
  headerSize_ = 0;
  allocatedBlocks_ = 0;
  fileTableFirstBlock_ = 0;
  entries_.clear();
  hashTables_.clear();
  // Unbuffered: every read is a whole block or a hash entry at its own offset.
  if (!file_->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    return fail(error, QStringLiteral("Cannot open %1: %2").arg(path, file_->errorString()));

  std::array<uint8_t, kHeaderReadSize> header{};
  if (!readAt(0, kHeaderReadSize, reinterpret_cast<char*>(header.data()), error)) return false;
  const ByteView view(header);

  const QString magic = QString::fromLatin1(reinterpret_cast<const char*>(header.data()), 4).trimmed();
  if (magic != QLatin1String("LIVE") && magic != QLatin1String("PIRS") && magic != QLatin1String("CON"))
    return fail(error,
                QStringLiteral("Not an STFS package (magic \"%1\")").arg(printableMagic(header.data())));

  const uint32_t storedHeaderSize = *view.BE32(0x340);
  const int64_t rounded = (int64_t(storedHeaderSize) + kBlockSize - 1) / kBlockSize * kBlockSize;
  if (rounded == 0 || rounded >= file_->size())
    return fail(error, QStringLiteral("Bogus header size %1").arg(storedHeaderSize));

  const uint32_t titleId = *view.BE32(0x360);
  const uint8_t descriptorSize = *view.U8(0x379);
  if (descriptorSize != kVolumeDescriptorSize)
    return fail(error, QStringLiteral("Volume descriptor size is %1, expected 0x24").arg(descriptorSize));
  // Packages written by a console keep two hash-table copies per level (bit 0
  // of the block-separation byte clear); read with one-copy arithmetic they
  // would extract wrong bytes without any error.
  if ((*view.U8(0x37B) & 1) == 0)
    return fail(error,
                QStringLiteral("Package uses two hash-table copies per level, which is not supported"));

  const uint32_t firstTableBlock = le24(header.data() + 0x37E);
  const uint32_t allocated = *view.BE32(0x395);
  if (allocated == 0) return fail(error, QStringLiteral("Volume declares zero data blocks"));

  magic_ = magic;
  titleId_ = QString::number(titleId, 16).rightJustified(8, QLatin1Char('0')).toUpper();
  headerSize_ = rounded;
  allocatedBlocks_ = allocated;
  fileTableFirstBlock_ = firstTableBlock;
  // A table slot for every group that can lie inside the file: a group's table
  // comes before its first data block.
  hashTables_.resize(size_t(std::min<int64_t>(allocated, blocksInFile()) / kGroupBlocks + 1));
  if (!readFileTable(error)) return false;

  // Hostile parent links (long chains, cycles) can make paths long; refuse
  // them here so that nothing later builds or writes such a path.
  if (!pathsWithinLimit())
    return fail(
        error, QStringLiteral("Entry path in package is longer than %1 characters").arg(kMaxEntryPathLength));
  return true;
}

bool StfsPackageReader::pathsWithinLimit() const {
  const qsizetype count = entries_.size();
  if (count <= kMaxEntryPathLength / 2) {
    // Few entries: walking each path is cheap even when links loop.
    for (qsizetype i = 0; i < count; ++i) {
      bool tooLong = false;
      if (!entries_[i].name.isEmpty()) entryNames(int(i), &tooLong);
      if (tooLong) return false;
    }
    return true;
  }
  // Many entries: a walk that reaches a loop repeats names for every entry of
  // the list and so passes the limit; otherwise each path's length is its
  // parent's plus its own name, worked out once per entry.
  enum : int64_t { kUnknown = -1, kOnWalk = -2 };
  const int64_t tooLongMark = int64_t(kMaxEntryPathLength) + 1;
  std::vector<int64_t> length(size_t(count), kUnknown);
  std::vector<qsizetype> walk;
  for (qsizetype start = 0; start < count; ++start) {
    if (length[size_t(start)] != kUnknown) continue;
    qsizetype at = start;
    int64_t base = 0;
    for (;;) {
      if (at < 0 || at >= count) break;
      const int64_t known = length[size_t(at)];
      if (known == kOnWalk) return false;  // a loop
      if (known >= 0) {
        base = known;
        break;
      }
      length[size_t(at)] = kOnWalk;
      walk.push_back(at);
      const uint16_t parent = entries_[at].parentIndex;
      if (parent == kRootParent) break;
      at = parent;
    }
    while (!walk.empty()) {
      const StfsFileEntry& e = entries_[walk.back()];
      if (!e.name.isEmpty())
        base = std::min<int64_t>(tooLongMark, base + (base ? 1 : 0) + int64_t(e.name.size()));
      length[size_t(walk.back())] = base;
      walk.pop_back();
    }
    if (base > kMaxEntryPathLength) return false;
  }
  return true;
}

bool StfsPackageReader::readNextBlock(uint32_t block, uint32_t* next, QString* error) {
  const int64_t at = dataBlockOffset(kGroupBlocks * (block / kGroupBlocks)) - kBlockSize +
                     int64_t(kHashEntrySize) * (block % kGroupBlocks);
  std::array<uint8_t, kHashEntrySize> entry{};
  if (!readAt(at, kHashEntrySize, reinterpret_cast<char*>(entry.data()), error)) return false;
  *next = be24(entry.data() + 21);
  return true;
}

bool StfsPackageReader::nextBlockCached(uint32_t block, uint32_t* next, QString* error) {
  const uint32_t group = block / kGroupBlocks;
  if (group >= hashTables_.size()) return readNextBlock(block, next, error);
  std::unique_ptr<HashTable>& table = hashTables_[group];
  if (!table) {
    auto read = std::make_unique<HashTable>();
    const int64_t at = dataBlockOffset(kGroupBlocks * group) - kBlockSize;
    // The whole table is not there: the entry alone may be (or gives the exact error).
    if (!readAt(at, kBlockSize, reinterpret_cast<char*>(read->data()), nullptr))
      return readNextBlock(block, next, error);
    table = std::move(read);
  }
  *next = be24(table->data() + kHashEntrySize * (block % kGroupBlocks) + 21);
  return true;
}

bool StfsPackageReader::readFileTable(QString* error) {
  entries_.clear();
  uint32_t block = fileTableFirstBlock_;
  uint64_t links = 0;
  // A chain longer than the file has blocks, or one that comes back to a
  // block, would never end: both are refused.
  const uint64_t maxLinks = std::min<uint64_t>(allocatedBlocks_, uint64_t(blocksInFile()));
  std::unordered_set<uint32_t> visited{block};
  std::array<uint8_t, kBlockSize> data{};
  for (;;) {
    if (block >= allocatedBlocks_) return fail(error, QStringLiteral("File table chain leaves the volume"));
    if (!readAt(dataBlockOffset(block), kBlockSize, reinterpret_cast<char*>(data.data()), error))
      return false;
    const ByteView view(data);
    for (int i = 0; i < kEntriesPerBlock; ++i)
      entries_.append(parseEntry(*view.Sub(size_t(i) * kEntrySize, kEntrySize)));
    uint32_t next = 0;
    if (!nextBlockCached(block, &next, error)) return false;
    if (next == kEndOfChain) return true;
    ++links;
    if (links > allocatedBlocks_ || links > maxLinks || !visited.insert(next).second)
      return fail(error, QStringLiteral("File table chain never terminates"));
    block = next;
  }
}

QStringList StfsPackageReader::entryNames(int index, bool* tooLong) const {
  QStringList names;
  qsizetype length = 0;
  const qsizetype count = entries_.size();
  qsizetype steps = 0;
  qsizetype at = index;
  *tooLong = false;
  while (at >= 0 && at < count && steps < count) {
    const StfsFileEntry& e = entries_[at];
    if (!e.name.isEmpty()) {
      names.prepend(e.name);
      length += e.name.size() + 1;
      if (length - 1 > kMaxEntryPathLength) {
        *tooLong = true;
        break;
      }
    }
    ++steps;
    if (e.parentIndex == kRootParent) break;
    at = e.parentIndex;
  }
  return names;
}

QString StfsPackageReader::buildEntryPath(int index, bool* tooLong) const {
  return entryNames(index, tooLong).join(QLatin1Char('/'));
}

QString StfsPackageReader::entryPath(int index) const {
  bool tooLong = false;
  return buildEntryPath(index, &tooLong);
}

QList<StfsListingEntry> StfsPackageReader::listEntries() const {
  QList<StfsListingEntry> list;
  for (int i = 0; i < entries_.size(); ++i) {
    const StfsFileEntry& e = entries_[i];
    if (e.name.isEmpty()) continue;
    list.append({entryPath(i), e.isFolder, e.size});
  }
  return list;
}

bool StfsPackageReader::stopRequested() const { return stop_ && stop_->load(std::memory_order_relaxed); }

bool StfsPackageReader::extractTo(const QString& folder, const ExtractProgress& progress, QString* error) {
  QDir target(folder);
  if (!target.exists() && !QDir().mkpath(folder))
    return fail(error, QStringLiteral("Cannot create %1").arg(folder));

  int64_t total = 0;
  for (const StfsFileEntry& e : entries_) total += e.name.isEmpty() ? 0 : 1;
  int64_t done = 0;
  QByteArray pending;
  pending.reserve(kWriteChunk * 2);
  const int64_t fileBlocks = blocksInFile();

  for (int i = 0; i < entries_.size(); ++i) {
    const StfsFileEntry& e = entries_[i];
    if (e.name.isEmpty()) continue;
    bool tooLong = false;
    const QStringList parts = entryNames(i, &tooLong);
    const QString path = parts.join(QLatin1Char('/'));
    if (tooLong || std::any_of(parts.begin(), parts.end(), isUnsafeName))
      return fail(error,
                  QStringLiteral("Package entry %1 would be written outside the target folder").arg(path));
    if (stopRequested()) return fail(error, QStringLiteral("Extraction stopped"));
    if (progress) progress(done, total, path);

    if (e.isFolder) {
      if (!target.mkpath(path)) return fail(error, QStringLiteral("Cannot create folder %1").arg(path));
      ++done;
      continue;
    }
    const QString targetPath = target.filePath(path);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && !target.mkpath(path.left(slash)))
      return fail(error, QStringLiteral("Cannot create folder for %1").arg(path));
    QFile out(targetPath);
    // Unbuffered, written from our own buffer in large pieces: blocks are
    // read straight into it, so each byte is copied once on its way out.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
      return fail(error, QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString()));
    pending.resize(0);  // keeps the buffer's memory for the next file
    auto flush = [&] {
      const bool ok = pending.isEmpty() || out.write(pending) == pending.size();
      pending.resize(0);
      return ok;
    };

    int64_t remaining = e.size;
    const int64_t limit =
        (e.blockCount ? int64_t(e.blockCount) : (int64_t(e.size) + kBlockSize - 1) / kBlockSize) + 1;
    uint32_t current = e.firstBlock;
    int64_t written = 0;
    // A file cannot hold more blocks than the package file has: a looping
    // chain is refused instead of writing the same blocks without end.
    auto blockUsable = [&](uint32_t block, int64_t writtenBefore) {
      return block != kEndOfChain && block < allocatedBlocks_ && writtenBefore <= limit &&
             writtenBefore < fileBlocks;
    };
    while (remaining > 0) {
      if (stopRequested()) {
        flush();
        return fail(error, QStringLiteral("Extraction stopped"));
      }
      if (!blockUsable(current, written)) {
        flush();
        return fail(error, QStringLiteral("Block chain for %1 ends early").arg(path));
      }
      // Blocks that follow each other in the chain and on disk (same hash
      // group) are read in one request; the chain and its checks are the
      // same as block by block.
      uint32_t runLength = 0;
      uint32_t next = 0;
      int64_t runBytes = 0;
      for (;;) {
        const uint32_t block = current + runLength;
        QString hashError;
        if (!nextBlockCached(block, &next, &hashError)) {
          if (runLength > 0) {
            next = block;  // the run ends before it; the block is handled alone below
            break;
          }
          // As block by block: the block's bytes are read and written before
          // its hash entry fails.
          const qsizetype at = pending.size();
          pending.resize(at + kBlockSize);
          if (readAt(dataBlockOffset(block), kBlockSize, pending.data() + at, error)) {
            pending.resize(at + std::min<int64_t>(remaining, kBlockSize));
            if (error) *error = hashError;
          } else {
            pending.resize(at);
          }
          flush();
          return false;
        }
        const int64_t n = std::min<int64_t>(remaining - runBytes, kBlockSize);
        runBytes += n;
        ++runLength;
        const bool contiguous = next == block + 1 && next / kGroupBlocks == block / kGroupBlocks;
        if (runBytes >= remaining || !contiguous || !blockUsable(next, written + runLength) ||
            runLength * kBlockSize >= kWriteChunk)
          break;
      }
      const qsizetype at = pending.size();
      pending.resize(at + qsizetype(runLength) * kBlockSize);
      if (!file_->seek(dataBlockOffset(current)) ||
          file_->read(pending.data() + at, qsizetype(runLength) * kBlockSize) !=
              qsizetype(runLength) * kBlockSize) {
        // Block by block: what can be read is written, and the message names
        // the block that fails.
        uint32_t good = 0;
        while (good < runLength && readAt(dataBlockOffset(current + good), kBlockSize,
                                          pending.data() + at + qsizetype(good) * kBlockSize, error)) {
          ++good;
        }
        if (good < runLength) {
          pending.resize(at + qsizetype(good) * kBlockSize);
          flush();
          return false;
        }
      }
      pending.resize(at + runBytes);
      if (pending.size() >= kWriteChunk && !flush())
        return fail(error, QStringLiteral("Write to %1 failed").arg(targetPath));
      written += runLength;
      remaining -= runBytes;
      current = next;
    }
    if (!flush()) return fail(error, QStringLiteral("Write to %1 failed").arg(targetPath));
    out.close();
    ++done;
  }
  if (progress) progress(done, total, QString());
  return true;
}
