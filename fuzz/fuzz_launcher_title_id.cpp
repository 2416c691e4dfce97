// The launcher's reader of the entry image's title id (a game folder's
// default.xex): whatever the file holds, the reader answers nothing or
// eight upper-case hexadecimal digits, and never reads past the file.
//
// Input: the file's bytes.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_scratch_file.h"
#include "launcher/game_detection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("title_id_", ".xex");  // this process's image file
  if (!file.Hold(data, size)) return 0;
  const QString path = QString::fromStdString(file.path().string());
  const QString id = readXexTitleId(path);
  if (id.isEmpty()) return 0;
  if (id.size() != 8) __builtin_trap();
  for (const QChar c : id)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
      __builtin_trap();
  return 0;
}
