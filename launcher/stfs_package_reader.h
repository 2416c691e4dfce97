// Reader of Xbox Live Arcade packages (STFS): checks the header, reads the
// file table and writes the package's folders and files to disk.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFile;

struct StfsFileEntry {
  QString name;  // empty for an empty slot
  bool isFolder = false;
  uint16_t parentIndex = 0xFFFF;
  uint32_t firstBlock = 0;
  uint32_t blockCount = 0;
  uint32_t size = 0;
};

struct StfsListingEntry {
  QString path;
  bool isFolder = false;
  uint32_t size = 0;
};

using ExtractProgress = std::function<void(int64_t done, int64_t total, const QString& path)>;

class StfsPackageReader {
 public:
  static constexpr int64_t kBlockSize = 4096;
  static constexpr uint32_t kEndOfChain = 0xFFFFFF;
  static constexpr uint16_t kRootParent = 0xFFFF;
  // Longest relative entry path accepted: the platform's path-length limit.
  static constexpr int kMaxEntryPathLength = 4096;
  // Extraction reads runs of at least this many blocks that follow each other
  // on disk (one call each); shorter runs, a fragmented package's, are
  // written straight from the mapped package, sparing a call per run.
  static constexpr int64_t kReadRunBlocks = 16;
  // The mapped package is put to use in windows of this size, each read in
  // one call: few calls, and a big package's first file still starts soon.
  static constexpr int64_t kMapWindowBytes = int64_t(32) << 20;
  // Short runs a window gives before it is put to use: an ordered package's
  // few short runs (at hash-group and write boundaries) are read instead, and
  // never cost a window's mapping.
  static constexpr int32_t kShortRunsBeforeMapping = 32;
  // A package whose files hold this many bytes or more, in two files or
  // more, has its files extracted side by side, by up to kExtractThreads
  // at once: the system copies into different files at once, one file at a
  // time only as fast as one processor copies.
  static constexpr int64_t kSideBySideBytes = int64_t(32) << 20;
  static constexpr unsigned kExtractThreads = 4;

  StfsPackageReader();
  ~StfsPackageReader();
  StfsPackageReader(const StfsPackageReader&) = delete;
  StfsPackageReader& operator=(const StfsPackageReader&) = delete;

  bool open(const QString& path, QString* error = nullptr);
  QString titleId() const { return titleId_; }
  QString magic() const { return magic_; }
  QList<StfsListingEntry> listEntries() const;
  const QList<StfsFileEntry>& entries() const { return entries_; }
  QString entryPath(int index) const;
  // Writes the folders and files under `folder`, in entry order; the
  // progress is told each entry as it begins (with the entries done so far)
  // and at the end (an empty path). Files extracted side by side begin in
  // entry order, each told as it begins; a failure then is the first
  // failing entry's, the entries before it written whole (later files may
  // be written in part).
  bool extractTo(const QString& folder, const ExtractProgress& progress, QString* error = nullptr);
  // A flag another thread may set to end a running extraction early (it then
  // fails with "Extraction stopped"); null, the default, never stops.
  void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  // Extraction maps the package in memory (the default) or reads each run of
  // blocks with plain reads, as it does when the file cannot be mapped.
  void setMappedReads(bool mapped) { mappedReads_ = mapped; }
  // Any thread: reads at the offset (never the file's position).
  bool readAt(int64_t offset, int64_t length, char* buffer, QString* error = nullptr) const;
  int64_t dataBlockOffset(uint32_t block) const;

 private:
  // The names from the root down; the walk stops once they pass the path limit.
  QStringList entryNames(int index, bool* tooLong) const;
  QString buildEntryPath(int index, bool* tooLong) const;
  bool readFileTable(QString* error);
  // False when an entry's path would pass kMaxEntryPathLength; linear in the entries.
  bool pathsWithinLimit() const;
  bool readNextBlock(uint32_t block, uint32_t* next, QString* error) const;
  // As readNextBlock, reading the block's whole level-0 table once per group
  // and keeping it for the reader's life.
  bool nextBlockCached(uint32_t block, uint32_t* next, QString* error);
  bool stopRequested() const;
  // Reads every group's level-0 table that lies in the package (before
  // files are extracted side by side, which then only look them up).
  void readAllTables();
  // Extracts one file entry to targetPath (its folder made), writing
  // with `writer`; false with the message on a failure.
  bool extractFile(const StfsFileEntry& e, const QString& path, const QString& targetPath, void* writer,
                   void* mapping, QString* error);
  // Data blocks the package file can hold at most; no chain is longer.
  int64_t blocksInFile() const;

  std::unique_ptr<QFile> file_;
  QString magic_;
  QString titleId_;
  int64_t headerSize_ = 0;
  uint32_t allocatedBlocks_ = 0;
  uint32_t fileTableFirstBlock_ = 0;
  QList<StfsFileEntry> entries_;
  // The next-block numbers of the level-0 hash tables read so far, by data
  // block, and which groups' tables have been read. Only groups whose table
  // lies inside the package file get room (4 bytes per data block), and
  // keeping them spares a fragmented package's chains, which jump between
  // groups at nearly every block, a second seek and read per block.
  std::vector<uint32_t> nextBlocks_;
  std::vector<bool> groupsRead_;
  bool tablesRead_ = false;  // every readable table is read: none is read again
  const std::atomic<bool>* stop_ = nullptr;
  bool mappedReads_ = true;
};
