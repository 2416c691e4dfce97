// A console package (STFS: "LIVE", "PIRS", "CON ") as the launcher's import
// reads it: whatever the bytes, the open refuses it or lists its entries,
// and an extraction writes nothing outside the folder it was given.
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>

#include "launcher/stfs_package_reader.h"

namespace {

// This process's scratch folder (the package file and the extraction),
// removed again at exit.
struct ScratchFolder {
  QString path = QDir::temp().filePath(QStringLiteral("gorvane_fuzz_stfs_%1").arg(getpid()));
  ScratchFolder() { QDir().mkpath(path); }
  ~ScratchFolder() { QDir(path).removeRecursively(); }
};

const QString& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QDir scratch(Scratch());
  const QString package = scratch.filePath(QStringLiteral("package.bin"));
  const QString out = scratch.filePath(QStringLiteral("out"));
  {
    QFile file(package);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  StfsPackageReader reader;
  QString error;
  if (!reader.open(package, &error)) {
    if (error.isEmpty()) __builtin_trap();  // a refusal says why
    return 0;
  }
  for (const StfsListingEntry& entry : reader.listEntries()) (void)entry.path.size();
  reader.setMappedReads((size & 1) != 0);
  const bool extracted = reader.extractTo(out, [](int64_t done, int64_t total, const QString&) {
    if (done < 0 || done > total) __builtin_trap();
  });
  (void)extracted;
  // Whatever was written lies inside the folder, and no link was made.
  const QString base = QFileInfo(out).canonicalFilePath();
  QDirIterator it(out, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (it.fileInfo().isSymLink()) __builtin_trap();
    if (!it.fileInfo().canonicalFilePath().startsWith(base + QLatin1Char('/'))) __builtin_trap();
  }
  QDir(out).removeRecursively();
  return 0;
}
