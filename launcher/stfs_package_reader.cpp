#include "launcher/stfs_package_reader.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>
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
// Pieces handed to one writev call at most: the system's limit.
constexpr size_t kStfsMaxRuns = IOV_MAX;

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

// The package file mapped in memory for one extraction; empty when it cannot
// be mapped (or is not to be), and the blocks are then read. The files that
// are extracted side by side share it: its windows' states are atomic.
class StfsPackageMapping {
 public:
  StfsPackageMapping(QFile* file, bool wanted) : file_(file) {
    const int64_t size = file->size();
    if (!wanted || size <= 0) return;
    data_ = file->map(0, size);
    if (!data_) return;
    size_ = size;
    const size_t windows =
        size_t((size + StfsPackageReader::kMapWindowBytes - 1) / StfsPackageReader::kMapWindowBytes);
    shortRuns_ = std::make_unique<std::atomic<int32_t>[]>(windows);
    touched_ = std::make_unique<std::atomic<bool>[]>(windows);
    for (size_t w = 0; w < windows; ++w) {
      shortRuns_[w].store(0, std::memory_order_relaxed);
      touched_[w].store(false, std::memory_order_relaxed);
    }
    // A package that is not all in the page cache but fits well in memory
    // is read whole first, in order, at the disk's pace: the chains then
    // find every block read, and the files written side by side never wait
    // for the disk one window at a time. A larger one is read a window at a
    // time as the chains come to it.
    if (size_ <= wholeReadLimit() && !cached(0, size_)) {
      readThrough(0, size_);
      readWhole_ = true;
    }
  }
  ~StfsPackageMapping() {
    if (data_) file_->unmap(data_);
  }
  StfsPackageMapping(const StfsPackageMapping&) = delete;
  StfsPackageMapping& operator=(const StfsPackageMapping&) = delete;

  // Before the bytes at offset are used: the first time their window is
  // touched, what of it is not in the page cache is read with plain reads,
  // which the system reads ahead in large pieces. A fragmented package's
  // chains would otherwise read it a block or a fault's small piece at a
  // time, each waiting for the disk.
  void touch(int64_t offset) {
    if (!data_ || offset < 0 || offset >= size_) return;
    const size_t window = size_t(offset / StfsPackageReader::kMapWindowBytes);
    if (readWhole_) return;
    if (touched_[window].load(std::memory_order_relaxed) || touched_[window].exchange(true)) return;
    const int64_t start = int64_t(window) * StfsPackageReader::kMapWindowBytes;
    const int64_t bytes = std::min(StfsPackageReader::kMapWindowBytes, size_ - start);
    if (!cached(start, bytes)) readThrough(start, bytes);
  }

  // The mapped bytes of a short run at offset, ready to be written out; null
  // when they lie (in part) outside the mapping or in a window not in use
  // yet: the run is then read. A window comes into use once it has given
  // kShortRunsBeforeMapping short runs; its pages are then entered in the
  // page tables in one call, since a write from pages not yet entered fails
  // its first copy and is retried page by page, at nearly twice the cost. A
  // failure there only leaves the work to the write.
  const char* prepare(int64_t offset, int64_t length) {
    if (!data_ || offset < 0 || length > size_ - offset) return nullptr;
    bool ready = true;
    for (int64_t at = offset / StfsPackageReader::kMapWindowBytes;
         at <= (offset + length - 1) / StfsPackageReader::kMapWindowBytes; ++at) {
      std::atomic<int32_t>& runs = shortRuns_[size_t(at)];
      const int32_t seen = runs.load(std::memory_order_relaxed);
      if (seen == kInUse) continue;
      if (seen + 1 < StfsPackageReader::kShortRunsBeforeMapping) {
        runs.fetch_add(1, std::memory_order_relaxed);
        ready = false;
        continue;
      }
      // Put in use once, by the thread that gets there first.
      if (runs.exchange(kInUse) == kInUse) continue;
      const int64_t start = at * StfsPackageReader::kMapWindowBytes;
      madvise(data_ + start, size_t(std::min(StfsPackageReader::kMapWindowBytes, size_ - start)),
              MADV_POPULATE_READ);
    }
    return ready ? reinterpret_cast<const char*>(data_) + offset : nullptr;
  }

  // The package offset of a mapped byte, or -1 when the byte is not mapped.
  int64_t offsetOf(const char* p) const {
    const char* base = reinterpret_cast<const char*>(data_);
    return data_ && p >= base && p < base + size_ ? int64_t(p - base) : -1;
  }

 private:
  bool cached(int64_t start, int64_t bytes) const {
    static const int64_t pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return false;
    std::vector<unsigned char> residency(size_t((bytes + pageSize - 1) / pageSize));
    if (::mincore(data_ + start, size_t(bytes), residency.data()) != 0) return false;
    return std::all_of(residency.begin(), residency.end(), [](unsigned char page) { return page & 1; });
  }

  void readThrough(int64_t start, int64_t bytes) const {
    std::vector<char> scratch(static_cast<size_t>(kWriteChunk));
    for (int64_t at = start; at < start + bytes;) {
      const ssize_t n = ::pread(file_->handle(), scratch.data(),
                                size_t(std::min<int64_t>(kWriteChunk, start + bytes - at)), off_t(at));
      if (n <= 0) return;
      at += n;
    }
  }

  // The largest package read whole first: a quarter of the memory.
  static int64_t wholeReadLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize / 4 : 0;
  }

  static constexpr int32_t kInUse = -1;
  bool readWhole_ = false;  // the package was read whole at the start
  QFile* file_;
  uchar* data_ = nullptr;
  int64_t size_ = 0;
  std::unique_ptr<std::atomic<int32_t>[]> shortRuns_;  // per window: short runs asked for, or kInUse
  std::unique_ptr<std::atomic<bool>[]> touched_;       // per window: checked for the page cache
};

// Writes one target file from the package's blocks in chain order. Blocks
// that follow each other on disk form runs; many runs go out in one writev
// call. Long runs are read into the buffer in one read each. Short runs (a
// fragmented package's) are written straight from the mapped package where
// it is in use, which spares a read call per run: the reader never touches
// mapped bytes itself,
// so a package cut short while it is extracted makes the write fail instead
// of raising a bus error. Without a mapping, every run is read.
class StfsRunWriter {
 public:
  StfsRunWriter(StfsPackageReader& reader, StfsPackageMapping& mapping)
      : reader_(reader), mapping_(mapping), buffer_(size_t(kWriteChunk + StfsPackageReader::kBlockSize)) {}

  void start(int fd, const QString& target) {
    fd_ = fd;
    target_ = target;
    runs_.clear();
    queuedBytes_ = 0;
    written_ = 0;
  }

  // Queues the first `bytes` (at most a block) of the data block at `offset`;
  // the whole block must be readable. False, with the message, when a flush
  // this needs fails.
  bool add(int64_t offset, int64_t bytes, QString* error) {
    if (!runs_.empty() && runs_.back().offset + runs_.back().bytes == offset &&
        runs_.back().bytes % StfsPackageReader::kBlockSize == 0)
      runs_.back().bytes += bytes;
    else
      runs_.push_back({offset, bytes});
    queuedBytes_ += bytes;
    // Only a file's last block is short, so what is queued always fits the buffer.
    if (runs_.size() >= kStfsMaxRuns || queuedBytes_ >= kWriteChunk) return flush(error);
    return true;
  }

  // Writes every queued run, reading first those that do not go out from the
  // mapping. On a failed read, the bytes before the failing block are written
  // and the read's message is given.
  bool flush(QString* error) {
    const int64_t block = StfsPackageReader::kBlockSize;
    iov_.clear();
    int64_t used = 0;
    QString readError;
    bool readOk = true;
    for (const Run& run : runs_) {
      const int64_t blocks = (run.bytes + block - 1) / block;
      if (blocks < StfsPackageReader::kReadRunBlocks) {
        if (const char* mapped = mapping_.prepare(run.offset, blocks * block)) {
          iov_.push_back({const_cast<char*>(mapped), size_t(run.bytes)});
          continue;
        }
      }
      char* at = buffer_.data() + used;
      int64_t good = blocks;
      if (!reader_.readAt(run.offset, blocks * block, at, nullptr)) {
        // Block by block: what can be read is written, and the message
        // names the block that fails.
        good = 0;
        while (good < blocks &&
               reader_.readAt(run.offset + good * block, block, at + good * block, &readError))
          ++good;
        readOk = good == blocks;
      }
      const int64_t bytes = std::min(run.bytes, good * block);
      if (bytes > 0) iov_.push_back({at, size_t(bytes)});
      used += good * block;
      if (!readOk) break;
    }
    runs_.clear();
    queuedBytes_ = 0;
    if (!readOk) {
      writeAll(nullptr);
      return fail(error, readError);
    }
    return writeAll(error);
  }

 private:
  struct Run {
    int64_t offset;  // in the package file
    int64_t bytes;   // to write; whole blocks but for a file's last one
  };

  bool writeAll(QString* error) {
    size_t first = 0;
    while (first < iov_.size()) {
      const int count = int(std::min(iov_.size() - first, kStfsMaxRuns));
      const ssize_t n = ::pwritev(fd_, iov_.data() + first, count, off_t(written_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int64_t offset = mapping_.offsetOf(static_cast<const char*>(iov_[first].iov_base));
        // Mapped bytes that are gone: the package got shorter while it was read.
        if (n < 0 && errno == EFAULT && offset >= 0)
          return fail(error,
                      QStringLiteral("Short read at offset %1")
                          .arg(offset / StfsPackageReader::kBlockSize * StfsPackageReader::kBlockSize));
        return fail(error, QStringLiteral("Write to %1 failed").arg(target_));
      }
      written_ += n;
      size_t left = size_t(n);
      while (first < iov_.size() && left >= iov_[first].iov_len) left -= iov_[first++].iov_len;
      if (left > 0) {
        iov_[first].iov_base = static_cast<char*>(iov_[first].iov_base) + left;
        iov_[first].iov_len -= left;
      }
    }
    return true;
  }

  StfsPackageReader& reader_;
  StfsPackageMapping& mapping_;
  std::vector<char> buffer_;  // never grows: runs point into it until they are written
  std::vector<Run> runs_;
  std::vector<iovec> iov_;
  int64_t queuedBytes_ = 0;
  int64_t written_ = 0;  // the file's bytes so far: where the next write goes
  int fd_ = -1;
  QString target_;
};

}  // namespace

StfsPackageReader::StfsPackageReader() = default;
StfsPackageReader::~StfsPackageReader() = default;

bool StfsPackageReader::readAt(int64_t offset, int64_t length, char* buffer, QString* error) const {
  // A read at its own offset, never the file's position: the files
  // extracted side by side read at once.
  if (!file_ || !file_->isOpen() || offset < 0)
    return fail(error, QStringLiteral("Seek to %1 failed").arg(offset));
  int64_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(file_->handle(), buffer + got, size_t(length - got), off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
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
  nextBlocks_.clear();
  groupsRead_.clear();
  tablesRead_ = false;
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
  const size_t groups = size_t(std::min<int64_t>(allocated, blocksInFile()) / kGroupBlocks + 1);
  groupsRead_.assign(groups, false);
  nextBlocks_.assign(groups * kGroupBlocks, 0);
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

bool StfsPackageReader::readNextBlock(uint32_t block, uint32_t* next, QString* error) const {
  const int64_t at = dataBlockOffset(kGroupBlocks * (block / kGroupBlocks)) - kBlockSize +
                     int64_t(kHashEntrySize) * (block % kGroupBlocks);
  std::array<uint8_t, kHashEntrySize> entry{};
  if (!readAt(at, kHashEntrySize, reinterpret_cast<char*>(entry.data()), error)) return false;
  *next = be24(entry.data() + 21);
  return true;
}

bool StfsPackageReader::nextBlockCached(uint32_t block, uint32_t* next, QString* error) {
  const uint32_t group = block / kGroupBlocks;
  if (group >= groupsRead_.size()) return readNextBlock(block, next, error);
  if (!groupsRead_[group]) {
    // Once every table is read, one that was not cannot be: the entry alone
    // is read each time, and nothing is kept (the files extracted side by
    // side share the tables).
    if (tablesRead_) return readNextBlock(block, next, error);
    std::array<uint8_t, kBlockSize> table;
    const int64_t at = dataBlockOffset(kGroupBlocks * group) - kBlockSize;
    // The whole table is not there: the entry alone may be (or gives the exact error).
    if (!readAt(at, kBlockSize, reinterpret_cast<char*>(table.data()), nullptr))
      return readNextBlock(block, next, error);
    for (uint32_t i = 0; i < kGroupBlocks; ++i)
      nextBlocks_[size_t(group) * kGroupBlocks + i] = be24(table.data() + kHashEntrySize * i + 21);
    groupsRead_[group] = true;
  }
  *next = nextBlocks_[block];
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

void StfsPackageReader::readAllTables() {
  uint32_t next = 0;
  for (size_t group = 0; group < groupsRead_.size(); ++group)
    if (!groupsRead_[group]) nextBlockCached(uint32_t(group * kGroupBlocks), &next, nullptr);
  tablesRead_ = true;
}

bool StfsPackageReader::extractFile(const StfsFileEntry& e, const QString& path, const QString& targetPath,
                                    void* writerPointer, void* mappingPointer, QString* error) {
  StfsRunWriter& writer = *static_cast<StfsRunWriter*>(writerPointer);
  StfsPackageMapping& mapping = *static_cast<StfsPackageMapping*>(mappingPointer);
  const int64_t fileBlocks = blocksInFile();
  QFile out(targetPath);
  // Unbuffered: the writer hands the blocks to the file's descriptor itself.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    return fail(error, QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString()));
  writer.start(out.handle(), targetPath);

  int64_t remaining = e.size;
  const int64_t limit =
      (e.blockCount ? int64_t(e.blockCount) : (int64_t(e.size) + kBlockSize - 1) / kBlockSize) + 1;
  uint32_t current = e.firstBlock;
  int64_t written = 0;
  // Queued blocks are read and written before any later failure is
  // reported, so the first failure in chain order is the one given.
  while (remaining > 0) {
    if (stopRequested()) {
      if (!writer.flush(error)) return false;
      return fail(error, QStringLiteral("Extraction stopped"));
    }
    // A file cannot hold more blocks than the package file has: a looping
    // chain is refused instead of writing the same blocks without end.
    if (current == kEndOfChain || current >= allocatedBlocks_ || written > limit || written >= fileBlocks) {
      if (!writer.flush(error)) return false;
      return fail(error, QStringLiteral("Block chain for %1 ends early").arg(path));
    }
    const int64_t n = std::min<int64_t>(remaining, kBlockSize);
    const int64_t offset = dataBlockOffset(current);
    mapping.touch(offset);
    mapping.touch(dataBlockOffset(kGroupBlocks * (current / kGroupBlocks)) - kBlockSize);  // its hash table
    if (!writer.add(offset, n, error)) return false;
    ++written;
    remaining -= n;
    QString hashError;
    if (!nextBlockCached(current, &current, &hashError)) {
      if (!writer.flush(error)) return false;
      return fail(error, hashError);
    }
  }
  if (!writer.flush(error)) return false;
  out.close();
  return true;
}

bool StfsPackageReader::extractTo(const QString& folder, const ExtractProgress& progress, QString* error) {
  QDir target(folder);
  if (!target.exists() && !QDir().mkpath(folder))
    return fail(error, QStringLiteral("Cannot create %1").arg(folder));

  int64_t total = 0, fileBytes = 0, files = 0;
  for (const StfsFileEntry& e : entries_) {
    if (e.name.isEmpty()) continue;
    ++total;
    if (e.isFolder) continue;
    ++files;
    fileBytes += e.size;
  }
  int64_t done = 0;
  StfsPackageMapping mapping(file_.get(), mappedReads_);
  StfsRunWriter writer(*this, mapping);
  const unsigned threads =
      std::min<unsigned>({kExtractThreads, std::max(1u, std::thread::hardware_concurrency()),
                          unsigned(std::max<int64_t>(files, 1))});
  const bool sideBySide = threads > 1 && files > 1 && fileBytes >= kSideBySideBytes;

  // The files to write side by side, in entry order, and what stopped the
  // walk through the entries (the message; empty when none did).
  struct FileJob {
    int index;
    QString path, targetPath;
  };
  std::vector<FileJob> jobs;
  QString stopped;
  for (int i = 0; i < entries_.size() && stopped.isEmpty(); ++i) {
    const StfsFileEntry& e = entries_[i];
    if (e.name.isEmpty()) continue;
    bool tooLong = false;
    const QStringList parts = entryNames(i, &tooLong);
    const QString path = parts.join(QLatin1Char('/'));
    if (tooLong || std::any_of(parts.begin(), parts.end(), isUnsafeName)) {
      stopped = QStringLiteral("Package entry %1 would be written outside the target folder").arg(path);
      break;
    }
    if (stopRequested()) {
      stopped = QStringLiteral("Extraction stopped");
      break;
    }
    if (e.isFolder) {
      if (progress) progress(done, total, path);
      if (!target.mkpath(path)) {
        stopped = QStringLiteral("Cannot create folder %1").arg(path);
        break;
      }
      ++done;
      continue;
    }
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (sideBySide) {
      if (slash >= 0 && !target.mkpath(path.left(slash))) {
        stopped = QStringLiteral("Cannot create folder for %1").arg(path);
        break;
      }
      jobs.push_back({i, path, target.filePath(path)});
      continue;
    }
    if (progress) progress(done, total, path);
    if (slash >= 0 && !target.mkpath(path.left(slash)))
      return fail(error, QStringLiteral("Cannot create folder for %1").arg(path));
    if (!extractFile(e, path, target.filePath(path), &writer, &mapping, error)) return false;
    ++done;
  }

  if (!jobs.empty()) {
    // Each thread takes the next file in entry order; once one fails, no
    // later file begins, and the first failing file's message is given.
    readAllTables();
    std::mutex mutex;
    size_t next = 0;                 // guarded by mutex
    size_t failedJob = jobs.size();  // guarded by mutex
    QString failure;                 // guarded by mutex
    auto work = [&] {
      StfsRunWriter own(*this, mapping);
      for (;;) {
        size_t j = 0;
        {
          // Taken and told in entry order.
          std::lock_guard lock(mutex);
          j = next++;
          if (j >= jobs.size() || j > failedJob) return;
          if (progress) progress(done, total, jobs[j].path);
        }
        QString message;
        const bool ok =
            extractFile(entries_[jobs[j].index], jobs[j].path, jobs[j].targetPath, &own, &mapping, &message);
        std::lock_guard lock(mutex);
        if (ok) {
          ++done;
        } else if (j < failedJob) {
          failedJob = j;
          failure = message;
        }
      }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < std::min<size_t>(threads, jobs.size()); ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
    if (failedJob < jobs.size()) return fail(error, failure);
  }
  if (!stopped.isEmpty()) return fail(error, stopped);
  if (progress) progress(done, total, QString());
  return true;
}
