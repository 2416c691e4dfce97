// The launcher's reader of the entry image's title id (a game folder's
// default.xex): whatever the file holds, the reader answers nothing or
// eight upper-case hexadecimal digits, and never reads past the file.
//
// Input: the file's bytes.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "launcher/game_detection.h"

namespace {

// This process's image file, removed again at exit.
struct ScratchFile {
  QString path = QDir::temp().filePath(QStringLiteral("gorvane_fuzz_title_id_%1.xex").arg(getpid()));
  ~ScratchFile() { QFile::remove(path); }
};

const QString& ImageFile() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile file(ImageFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  const QString id = readXexTitleId(ImageFile());
  if (id.isEmpty()) return 0;
  if (id.size() != 8) __builtin_trap();
  for (const QChar c : id)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
      __builtin_trap();
  return 0;
}
