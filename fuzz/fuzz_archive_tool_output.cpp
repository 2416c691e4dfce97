// What 7-Zip prints when it fails, as the launcher shows it: whatever the
// bytes, the message names the exit code and holds at most the tool's last
// characters, never half a character at the start of that tail.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "launcher/archive_unpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int code = int(int8_t(data[0]));
  const QByteArray output(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const QString message = ArchiveUnpacker::toolFailureMessage(code, output);
  const QString head = QStringLiteral("The archive tool failed (exit %1).\n").arg(code);
  if (!message.startsWith(head)) __builtin_trap();
  const QString tail = message.mid(head.size());
  if (tail.size() > ArchiveUnpacker::kToolOutputTail) __builtin_trap();
  if (!tail.isEmpty() && tail.front().isLowSurrogate()) __builtin_trap();
  return 0;
}
