/*
 * Fills a directory index at boot and checks its nodes against the index files. The prebuilt image
 * is read straight into the index buffer, validated, and split into nodes at its separators; when
 * that fails, the index files in the name list are read into a scratch block one by one, converted
 * to big-endian in place and copied behind the earlier ones. Both routes need the name list read
 * before nodes are made, since node names come from it, and it is freed at the end.
 */
#include "engine/files/directory_index_loading.h"

#include <cstring>
#include <new>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/directory_index.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/files/stream_file.h"
#include "engine/text/string_utils.h"

namespace {

constexpr uint32_t kMaxRecordBytes =
    files_data::kIndexFileReadSectors * files_data::kSectorSize - files_data::kIndexHeaderSize;

bool HasMarker(const char* name) {
  return std::strstr(name, files_data::kIndexFileMarker) ||
         std::strstr(name, files_data::kIndexFileMarkerAlt);
}

constexpr uint32_t kCurrentHeap = 0xFFFFFFFFu;

// A cleared plain block of `size` bytes aligned to 64 on the given heap (or
// the calling thread's current one), freed with the scope; null data when
// the heap has no room.
struct ScratchBlock {
  ScratchBlock(uint32_t size, uint32_t heap) {
    data = static_cast<uint8_t*>(heap == kCurrentHeap ? HeapAllocAligned(size, 64, kAllocPlain)
                                                      : HeapAllocOn(heap, size, 64, kAllocPlain));
    if (data) std::memset(data, 0, size);
  }
  ~ScratchBlock() { HeapFree(data, kAllocPlain); }
  // A copy would free the same block a second time.
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;
  uint8_t* data = nullptr;
};

// An index file is read into a block of the last heap, freed as soon as its
// records are copied into the image.
struct IndexFileBuffer : ScratchBlock {
  IndexFileBuffer() : ScratchBlock(files_data::kIndexFileBufferSize, LastHeapIndex()) {}
};

// The name list's text, on the calling thread's heap.
struct HeapText {
  HeapText() : block(files_data::kNameListTextSize, kCurrentHeap) {
    data = reinterpret_cast<char*>(block.data);
  }
  char& operator[](size_t i) { return data[i]; }
  ScratchBlock block;
  char* data = nullptr;
};

// One byte over a sector rounds up to two sectors, and 0 stays 0. The sum is done in 64 bits but
// the result is cut to 32, so a huge size can come out small; DirectoryIndexLoadImage therefore
// compares the unrounded size as well.
uint32_t RoundToSector(uint64_t size) {
  return uint32_t((size + files_data::kSectorSize - 1) / files_data::kSectorSize * files_data::kSectorSize);
}

// Checks that an in-memory image is a chain of whole records and separators
// ending with the word 0xFFFFFFFF at its very end.
bool ValidateImage(const uint8_t* image, uint32_t size) {
  uint64_t pos = 0;
  while (pos + kDirectorySeparatorSize <= size) {
    if (image[pos] == 0xFF) {
      // Other separators carry a number in their low half and may stand between groups; the
      // all-ones word must be the last four bytes.
      if (LoadBE32(image + pos) == 0xFFFFFFFFu) return pos + kDirectorySeparatorSize == size;
      pos += kDirectorySeparatorSize;
      continue;
    }
    if (pos + kDirectoryRecordHeaderSize > size) return false;
    DirectoryRecordHeader h = DecodeRecordHeader(LoadBE32(image + pos + 4));
    pos += kDirectoryRecordHeaderSize + uint64_t(h.itemWords) * 4;
  }
  // A record whose items run past the end lands here, because pos is 64-bit and simply passes size
  // without wrapping.
  return false;
}

// Joins the folder prefix and a listed name into a node name of at most 63
// characters; false when the name lacks the marker or does not fit.
bool FormatListedPath(const char* prefix, const char* name, char* out, uint32_t outSize) {
  int32_t n = prefix ? FormatString(out, outSize, files_data::kIndexPathFormat, prefix, name)
                     : FormatString(out, outSize, files_data::kIndexNameFormat, name);
  return n >= 0 && n < 64;
}

bool ListedNameHasMarker(const char* name) {
  return name[0] != 0 && FindSubstring(name, files_data::kIndexFileMarker) != int32_t(std::strlen(name));
}

}  // namespace

uint32_t CountListedIndexFiles(const NameList* list) {
  if (!list) return 0;
  uint32_t listed = 0;
  for (uint32_t i = 0; i < list->count && i < files_data::kNameListSlots; ++i)
    listed += ListedNameHasMarker(list->names[i]);
  return listed;
}

// Runs once per buffer: a second pass would swap the words back. A failure leaves earlier records
// already converted, so callers hand it a scratch copy. The four name bytes at the start of a
// record stay as they are, being text. A length of 0 succeeds with nothing to do.
bool ConvertIndexRecords(uint8_t* records, uint32_t length) {
  uint64_t pos = 0;
  while (pos < length) {
    // pos is below length, so this cannot wrap, and passing the test keeps the subtraction further
    // down from wrapping too.
    if (length - pos < kDirectoryRecordHeaderSize) return false;
    uint8_t* r = records + pos;
    // A record may not begin with the separator byte.
    if (r[0] == 0xFF) return false;
    uint32_t w = LoadLE32(r + 4);
    // The file packs the same fields from the low end: 0x00009006 has itemWords 6, depth 1,
    // numeric 1 and kind 0, and is stored as 0x00630000.
    DirectoryRecordHeader h{w & 0xFFF, (w >> 12) & 7, (w >> 15) & 1, (w >> 16) & 0xF, w >> 20};
    uint64_t itemBytes = uint64_t(h.itemWords) * 4;
    if (length - pos - kDirectoryRecordHeaderSize < itemBytes) return false;
    StoreBE32(r + 4, EncodeRecordHeader(h));
    StoreBE32(r + 8, LoadLE32(r + 8));
    uint8_t* items = r + kDirectoryRecordHeaderSize;
    uint32_t itemSize = h.numeric ? 8 : (h.kind == 0 ? 12 : (h.kind == 1 ? 16 : 0));
    if (itemSize) {
      // Rounded up to visit a cut last item. With 20 item bytes of kind 0 the count is 2; the
      // second item's sector at bytes 16 to 19 is swapped, and its size, which would end at 24, is
      // not.
      uint64_t count = (itemBytes + itemSize - 1) / itemSize;
      for (uint64_t i = 0; i < count; ++i) {
        uint8_t* item = items + i * itemSize;
        // Numeric items are two numbers, so both are swapped; the others start with 4 or 8 bytes
        // of name, which are left alone.
        uint32_t firstWord = h.numeric ? 0 : itemSize - 8;
        for (uint32_t off = firstWord; off + 4 <= itemSize; off += 4) {
          // The last item of a ragged area is converted only where it fits.
          if (uint64_t(item - items) + off + 4 > itemBytes) break;
          StoreBE32(item + off, LoadLE32(item + off));
        }
      }
    }
    pos += kDirectoryRecordHeaderSize + itemBytes;
  }
  return true;
}

// A given buffer must hold the full seven sectors, as all of them are copied whatever length its
// header states.
int32_t DirectoryIndexLoadFile(DirectoryIndex* index, const char* name, const uint8_t* buffer) {
  if (!index || !name || !index->nodes) return 0;
  std::lock_guard guard(index->lock);
  if (!HasMarker(name)) return 0;
  // Node names hold at most 63 characters.
  if (std::strlen(name) >= 64) return 0;
  // Taken before the append raises the count, so the first file gets 0.
  uint32_t fileNumber = index->nodes->count;

  IndexFileBuffer work;
  if (!work.data) return 0;
  // The bytes the file gave (all seven sectors of a given buffer).
  uint32_t got = files_data::kIndexFileReadSectors * files_data::kSectorSize;
  if (buffer) {
    std::memcpy(work.data, buffer, files_data::kIndexFileReadSectors * files_data::kSectorSize);
  } else {
    FileServicePort* port = GetFileServicePort();
    void* file = port->Open(name, 4, 511);
    if (!file) return 0;
    // A failed read counts as no bytes, which the length test below rejects.
    if (port->ReadSectors(file, work.data, files_data::kIndexFileReadSectors, &got) == 0) got = 0;
    port->Close(file);
  }
  uint32_t length = LoadLE32(work.data + 4);
  // Checked before the sum below, which a huge length could wrap round to a small value.
  if (length > kMaxRecordBytes) return 0;
  // A file cut short of its header or its records (an empty one too) is no
  // index file.
  if (got < files_data::kIndexHeaderSize + length) return 0;
  if (!index->writePosition || uint64_t(index->bufferEnd - index->writePosition) <
                                   uint64_t(kDirectorySeparatorSize) + length + kDirectorySeparatorSize)
    return 0;
  uint8_t* records = work.data + files_data::kIndexHeaderSize;
  if (!ConvertIndexRecords(records, length)) return 0;

  uint8_t* w = index->writePosition;
  w[0] = 0xFF;
  w[1] = 0;
  StoreBE16(w + 2, uint16_t(fileNumber));
  w += kDirectorySeparatorSize;
  std::memcpy(w, records, length);
  StoreBE32(w + length, 0xFFFFFFFFu);
  if (!DirectoryIndexAppendNode(index, w, length, name)) return 0;
  // Left on the closing separator, not after it: the next file's numbered separator replaces that
  // word, so groups stay one separator apart. When the append fails, the position stays and the
  // next load writes over these bytes.
  index->writePosition = w + length;
  index->imageSize += length;
  return 1;
}

uint32_t DirectoryIndexLoadListed(DirectoryIndex* index, const char* folderPrefix) {
  if (!index || !index->nameList) return 0;
  NameList* list = index->nameList;
  uint32_t loaded = 0;
  for (uint32_t i = 0; i < list->count && i < files_data::kNameListSlots; ++i) {
    const char* name = list->names[i];
    if (!ListedNameHasMarker(name)) continue;
    char path[256];
    if (!FormatListedPath(folderPrefix, name, path, sizeof path)) continue;
    // The game's own index loads through the file layer's wrapper.
    loaded += uint32_t(index == GetDirectoryIndex() ? LoadIndexFile(path, nullptr)
                                                    : DirectoryIndexLoadFile(index, path, nullptr));
  }
  return loaded;
}

uint32_t CountAbsentListedIndexFiles(const DirectoryIndex* index, const char* folderPrefix) {
  if (!index || !index->nameList) return 0;
  const NameList* list = index->nameList;
  FileServicePort* port = GetFileServicePort();
  uint32_t absent = 0;
  for (uint32_t i = 0; i < list->count && i < files_data::kNameListSlots; ++i) {
    const char* name = list->names[i];
    if (!ListedNameHasMarker(name)) continue;
    char path[256];
    if (!FormatListedPath(folderPrefix, name, path, sizeof path)) continue;
    void* file = port->Open(path, 4, 511);
    if (file == nullptr) {
      ++absent;
      continue;
    }
    port->Close(file);
  }
  return absent;
}

// Null also covers a node without the marker and a heap with no room, so it does not prove a
// match. The node's name serves as the path to open.
const char* IndexFileImageMismatch(const DirectoryNode* node) {
  if (node == nullptr || !HasMarker(node->name)) return nullptr;
  IndexFileBuffer work;
  if (!work.data) return nullptr;
  FileServicePort* port = GetFileServicePort();
  void* file = port->Open(node->name, 4, 511);
  if (!file) return nullptr;
  uint32_t got = 0;
  if (port->ReadSectors(file, work.data, files_data::kIndexFileReadSectors, &got) == 0) got = 0;
  port->Close(file);
  const uint32_t length = LoadLE32(work.data + 4);
  if (got < files_data::kIndexHeaderSize || length > kMaxRecordBytes ||
      got < files_data::kIndexHeaderSize + length)
    return "is not an index file (its header and records cannot be read)";
  uint8_t* records = work.data + files_data::kIndexHeaderSize;
  // The node's records are big-endian, so the file's must be converted before the bytes can be
  // compared.
  if (!ConvertIndexRecords(records, length)) return "is not an index file (its records do not parse)";
  if (length != node->recordsLength || std::memcmp(records, node->recordsStart, length) != 0)
    return "does not hold the records the prebuilt index image gives it";
  return nullptr;
}

int32_t DirectoryIndexLoadImage(DirectoryIndex* index, const char* imageName) {
  if (!index || !index->bufferStart) return kStreamFailed;
  StreamFile stream;
  StreamFileInit(&stream);
  int32_t result = StreamFileOpen(&stream, imageName, kStreamRead);
  uint64_t size = 0;
  if (result == kStreamDone) result = StreamFileSize(&stream, &size);
  if (result == kStreamDone) {
    // The image, rounded up to whole sectors, must fit the index buffer.
    if (size < kDirectorySeparatorSize || RoundToSector(size) > index->bufferSize ||
        size > index->bufferSize) {
      result = kStreamFailed;
    } else {
      uint32_t got = 0;
      result = StreamFileRead(&stream, index->bufferStart, RoundToSector(size), &got);
      if (result == kStreamDone && (got < size || !ValidateImage(index->bufferStart, uint32_t(size))))
        result = kStreamFailed;
    }
  }
  // Set on success alone. A failed load may have written to the buffer, yet imageSize and
  // writePosition are unchanged, so the listed files can still be loaded over it.
  if (result == kStreamDone) index->imageSize = uint32_t(size);
  StreamFileClose(&stream);
  StreamFileDestroy(&stream);
  return result;
}

// Pairs the nth non-empty group with the nth name of the list; a group without a usable name gets
// the fixed one. In an image of a separator, a 24-byte record and the closing word, the separator
// at 0 closes nothing, groupStart becomes 4, and the word at 28 yields one node of 24 bytes.
uint32_t DirectoryIndexBuildNodes(DirectoryIndex* index, const char* folderPrefix) {
  if (!index || index->imageSize < kDirectorySeparatorSize) return 0;
  const uint8_t* image = index->imageStart;
  const uint32_t size = index->imageSize;
  uint32_t cursor = 0;
  uint32_t groupStart = 0;
  uint32_t slot = 0;
  uint32_t built = 0;
  while (cursor + kDirectorySeparatorSize <= size) {
    if (image[cursor] != 0xFF) {
      if (cursor + kDirectoryRecordHeaderSize > size) return built;
      DirectoryRecordHeader h = DecodeRecordHeader(LoadBE32(image + cursor + 4));
      cursor += kDirectoryRecordHeaderSize + h.itemWords * 4;
      continue;
    }
    if (cursor > groupStart) {
      char path[256] = {};
      const char* nodeName = files_data::kUnnamedGroupName;
      if (index->nameList && slot < index->nameList->count &&
          ListedNameHasMarker(index->nameList->names[slot]) &&
          FormatListedPath(folderPrefix, index->nameList->names[slot], path, sizeof path))
        nodeName = path;
      if (DirectoryIndexAppendNode(index, image + groupStart, cursor - groupStart, nodeName)) ++built;
      ++slot;
    }
    // Tested after the append, or the last group would be lost.
    if (LoadBE32(image + cursor) == 0xFFFFFFFFu) return built;
    cursor += kDirectorySeparatorSize;
    groupStart = cursor;
    if (cursor + kDirectoryRecordHeaderSize > size) return built;
    DirectoryRecordHeader h = DecodeRecordHeader(LoadBE32(image + cursor + 4));
    cursor += kDirectoryRecordHeaderSize + h.itemWords * 4;
  }
  return built;
}

void DirectoryIndexReadNameList(DirectoryIndex* index, const char* nameListName) {
  if (!index) return;
  DirectoryIndexFreeNameList(index);
  auto* list = static_cast<NameList*>(AllocHeapBlock(sizeof(NameList), kAllocObject));
  if (!list) return;
  std::memset(list, 0, sizeof *list);
  // Attached while still empty: if the file cannot be read, the index has a list with no names
  // rather than no list.
  index->nameList = list;

  StreamFile stream;
  StreamFileInit(&stream);
  HeapText text;
  if (!text.data) {
    StreamFileDestroy(&stream);
    return;
  }
  uint64_t size = 0;
  uint32_t got = 0;
  // The size must be strictly below the text size to leave a byte for the terminator, which also
  // cuts off whatever the rounded read put after the text.
  bool ok = StreamFileOpen(&stream, nameListName, kStreamRead) == kStreamDone &&
            StreamFileSize(&stream, &size) == kStreamDone && size < files_data::kNameListTextSize &&
            StreamFileRead(&stream, text.data, RoundToSector(size), &got) == kStreamDone;
  StreamFileClose(&stream);
  StreamFileDestroy(&stream);
  if (!ok) return;
  text[size_t(size)] = 0;
  uint32_t pos = 0;
  while (pos < size) {
    if (list->count >= files_data::kNameListSlots) {
      // More names than slots: the list is not loaded.
      list->count = 0;
      return;
    }
    int32_t used = CopyLine(list->names[list->count], files_data::kNameListSlotSize, text.data + pos);
    if (used < 0) {
      // A name of 64 or more characters: the list is not loaded.
      std::memset(list, 0, sizeof *list);
      return;
    }
    if (list->names[list->count][0] == 0) break;
    list->count += 1;
    pos += uint32_t(used);
  }
}

void DirectoryIndexFreeNameList(DirectoryIndex* index) {
  if (!index || !index->nameList) return;
  HeapFree(index->nameList, kAllocObject);
  index->nameList = nullptr;
}

// The name list is read after the image is tried and is needed by either route. After an image,
// the write end must be set so that a later index file goes behind it; without one, the listed
// files go in at the current write position.
DirectoryIndexBootLoad DirectoryIndexLoadAtBoot(DirectoryIndex* index, bool alternative) {
  DirectoryIndexBootLoad load;
  if (!index) return load;
  const char* image = alternative ? files_data::kIndexImageNameAlt : files_data::kIndexImageName;
  const char* names = alternative ? files_data::kIndexNameListNameAlt : files_data::kIndexNameListName;
  load.fromImage = DirectoryIndexLoadImage(index, image) == kStreamDone;
  DirectoryIndexReadNameList(index, names);
  load.listedFiles = CountListedIndexFiles(index->nameList);
  if (load.fromImage) {
    DirectoryIndexSetWriteEnd(index);
    load.indexFiles = DirectoryIndexBuildNodes(index, files_data::kIndexFolderPrefix);
  } else {
    load.indexFiles = DirectoryIndexLoadListed(index, files_data::kIndexFolderPrefix);
  }
  DirectoryIndexFreeNameList(index);
  return load;
}
