/*
 * Tests the layout of raw file bytes and answers a sentence naming the first fault found, or an
 * empty string. The pack check is the base: it proves the directory and entry ranges, and the
 * record table check runs it first so that it can then read entries through a pack handle. Node
 * data is tested by a real load whose result is freed at once, and record arrays by their length
 * alone.
 */
#include "engine/records/game_data_checks.h"

#include <fmt/format.h>

#include <optional>

#include "engine/files/pach.h"
#include "engine/files/relocatable_block.h"
#include "engine/slots/game_data_members.h"

namespace {

constexpr uint32_t kPachHeaderSize = 8;
constexpr uint32_t kTagBpe = 0x20455042;  // "BPE " little-endian
constexpr uint32_t kCompressedHeaderSize = 16;
// The trial load of a node data file is freed at once: any alignment does.
constexpr uint32_t kCheckAlignment = 16;

}  // namespace

std::string PackFault(ByteView bytes) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.LE32(0) != kPachMagic) return "it is not a pack (no PACH magic)";
  const uint32_t count = bytes.LE32(4).value_or(0);
  // The directory has to fit before the loop below asks the handle for entries, since their
  // positions come from it. The count is widened before it is multiplied.
  if (!bytes.Has(kPachHeaderSize, size_t(count) * kPachDirectoryEntrySize))
    return fmt::format("its directory of {} entries runs past the end of its {} bytes", count, bytes.size());
  PachHandle pack;
  PachAttach(&pack, bytes.data(), uint32_t(bytes.size()));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = PachEntryData(&pack, int32_t(i));
    if (entry == nullptr)
      return fmt::format("entry {} (key {}) runs past the end of its {} bytes", i,
                         PachEntryKey(&pack, int32_t(i)), bytes.size());
    const uint32_t size = PachEntrySize(&pack, int32_t(i));
    // An entry shorter than four bytes has no room for a tag and is taken as stored data.
    const uint32_t tag = size >= 4 ? LoadLE32(entry) : 0;
    // An unpacked size of 0 has two meanings for a tagged entry: truly empty, or unreadable. It
    // passes as empty when the 16-byte header is whole and its word at byte 12 is 0 too.
    if ((tag == kTagBpe || tag == kTagZlib) && PachEntryUnpackedSize(&pack, int32_t(i)) == 0 &&
        (size < kCompressedHeaderSize || LoadLE32(entry + 12) != 0))
      return fmt::format("entry {} (key {}) has a damaged compression header", i,
                         PachEntryKey(&pack, int32_t(i)));
  }
  return {};
}

std::string NodeDataFault(ByteView bytes) {
  if (bytes.empty()) return "the file is empty";
  RelocatableBlock* block =
      LoadRelocatableBlock(bytes.data(), uint32_t(bytes.size()), nullptr, nullptr, nullptr, kCheckAlignment);
  if (block == nullptr) return "it is not a node data file (no data chunk with its relocation table)";
  FreeRelocatableBlock(block);
  return {};
}

std::string RecordArrayFault(ByteView bytes, uint32_t recordBytes) {
  // A record size of 0 skips the test, which would otherwise divide by zero. An empty file passes,
  // as 0 leaves no remainder.
  if (recordBytes != 0 && bytes.size() % recordBytes != 0)
    return fmt::format("its {} bytes are not whole {}-byte records", bytes.size(), recordBytes);
  return {};
}

std::string RecordTablesFault(ByteView bytes) {
  if (std::string fault = PackFault(bytes); !fault.empty()) return fault;
  PachHandle pack;
  PachAttach(&pack, bytes.data(), uint32_t(bytes.size()));
  uint64_t records = 0;
  for (uint32_t i = 0; i < pack.count; ++i) {
    const ByteView entry(PachEntryData(&pack, int32_t(i)), PachEntrySize(&pack, int32_t(i)));
    const std::optional<uint32_t> count = entry.BE32(4);
    // The product is taken in 64 bits so that a huge count cannot wrap round to a matching size.
    // With 112-byte records, a count of 2 needs exactly 224 bytes after the header.
    if (!count || entry.size() != kRecordTableEntryHeaderBytes + uint64_t(*count) * kRecordTableRecordBytes)
      return fmt::format("its entry {} (key {}) is not a record table: {} bytes for {} records of {}", i,
                         PachEntryKey(&pack, int32_t(i)), entry.size(), count.value_or(0),
                         kRecordTableRecordBytes);
    records += *count;
  }
  if (records == 0) return "its tables hold no record (the ladder has no opponent)";
  return {};
}
