// The markup text reader over any bytes: every node read has a known kind,
// the texts it hands out stay inside their buffers, and reading ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/text/text_reader.h"
#include "engine/text/text_reader_data.h"
#include "fuzz/fuzz_heaps.h"

namespace trd = text_reader_data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  FuzzEnsureHeaps();
  // The document in a buffer of exactly its size.
  std::vector<uint8_t> document(data, data + size);
  TextReader reader;
  TextReaderOpen(&reader, document.empty() ? nullptr : document.data(), uint32_t(size));
  size_t nodes = 0;
  while (TextReaderNext(&reader)) {
    // Every node takes at least one byte.
    if (++nodes > size) __builtin_trap();
    switch (reader.nodeKind) {
      case TextNodeMarkupDeclaration:
      case TextNodeDeclaration:
      case TextNodeNone:
        break;
      case TextNodeStartTag:
      case TextNodeEndTag:
        if (std::strlen(reader.name) > trd::kMaxTokenBytes) __builtin_trap();
        if (std::strlen(reader.attributes) > trd::kMaxTokenBytes) __builtin_trap();
        break;
      case TextNodeText:
        if (!reader.text || std::strlen(reader.text) > size) __builtin_trap();
        break;
      default:
        __builtin_trap();
    }
    // The package keywords, the tag's own name and a word from the input.
    const size_t tailSize = size < 8 ? size : 8;
    const std::string names[] = {reader.name, trd::kPackageCountKeyword, trd::kPackageNamesLengthKeyword,
                                 std::string(reinterpret_cast<const char*>(data) + size - tailSize, tailSize),
                                 ""};
    for (const auto& n : names) {
      const char* v = TextReaderGetAttribute(&reader, n.c_str());
      if (v && (v != reader.value || std::strlen(v) > trd::kMaxTokenBytes)) __builtin_trap();
    }
  }
  TextReaderClose(&reader);
  return 0;
}
