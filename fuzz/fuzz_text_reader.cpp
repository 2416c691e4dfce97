// The UTF-8 text reader over any bytes: every line gets a kind, and the
// texts it hands out stay inside their bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/text/text_reader.h"
#include "engine/text/text_reader_data.h"

namespace trd = text_reader_data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  TextReader reader;
  TextReaderOpen(&reader, data, uint32_t(size));
  size_t lines = 0;
  while (TextReaderNextLine(&reader)) {
    // Every line takes at least one byte.
    if (++lines > size) __builtin_trap();
    switch (reader.lineKind) {
      case TextLineEmpty:
      case TextLineComment:
      case TextLineInvalid:
      case TextLineTooLong:
      case TextLineHeader:
      case TextLineEntry:
      case TextLineKeyValue:
        break;
      default:
        __builtin_trap();
    }
    if (!reader.key || !reader.value) __builtin_trap();
    if (std::strlen(reader.key) > trd::kMaxKeyBytes) __builtin_trap();
    if (std::strlen(reader.value) != reader.valueLength || reader.valueLength > trd::kMaxLineBytes)
      __builtin_trap();
    // The line's own key, the package keywords and a word from the input.
    const size_t tailSize = size < 8 ? size : 8;
    const std::string keywords[] = {
        reader.key,
        trd::kPackageCountKeyword,
        trd::kPackageNamesLengthKeyword,
        trd::kPackageNameKeyword,
        std::string(reinterpret_cast<const char*>(data) + size - tailSize, tailSize),
        ""};
    for (const auto& k : keywords) {
      const char* v = TextReaderProcess(&reader, k.c_str());
      if (!v || std::strlen(v) > trd::kMaxLineBytes) __builtin_trap();
    }
  }
  TextReaderThunk(&reader);
  return 0;
}
