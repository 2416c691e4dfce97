/*
 * Loads a package's pack file into one aligned heap block and exposes its segments as in-memory
 * files. LoadContentPack reads the file, then WalkContentPack finds the segments and hands each to
 * RegisterPackSegment, which asks the entry's catalog for a name and registers that part of the
 * image. The descriptor owns the block and records the range of registration ids. Loading is all
 * or nothing: a single failed segment makes LoadContentPack undo the whole pack through
 * ReleaseContentPack, which unregisters the files before it frees the memory they lie in.
 */
#include "screens/services/tasks/content_pack.h"

#include <cstring>
#include <optional>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_service_port.h"
#include "engine/files/file_system.h"
#include "engine/files/memory_files.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/content_catalog.h"
#include "screens/services/tasks/content_entry.h"

namespace {

// State carried through the walk by its context pointer. `complete` starts true and is only ever
// cleared, so one bad segment decides the outcome.
struct PackRegistration {
  ContentPackDescriptor* descriptor;
  ContentEntry* entry;
  int32_t selector;
  uint8_t* image;
  uint32_t registered = 0;
  bool complete = true;
};

void RegisterPackSegment(void* context, uint32_t k, ContentPackSegment segment) {
  auto* r = static_cast<PackRegistration*>(context);
  const CatalogTextRecord* text = FindCatalogTextRecord(&r->entry->catalog, r->selector, int32_t(k));
  // Both null and the catalog's end pointer mean that no text record was found.
  const bool named = text != nullptr && text != CatalogTextRecordsEnd(&r->entry->catalog);
  char path[kContentPathBytes];
  // A path cut short could collide with another segment's: it counts as unnamed.
  if (!named || BuildEntryFilePath(r->entry, path, sizeof(path), text->text) == 0) {
    BuildEntryFilePath(r->entry, path, sizeof(path), kContentSegmentDefaultName);
    EngineLog().warn("content pack segment {}: the catalog gives it no name that fits", k);
    r->complete = false;
  }
  // The file's data lies inside the image, so the image must stay allocated while the id is
  // registered.
  const uint32_t id = RegisterMemoryFile(nullptr, r->image + segment.offset, segment.length, path);
  if (id == 0) {
    r->complete = false;
    return;
  }
  EngineLog().debug("content pack file {} registered ({} bytes)", path, segment.length);
  // Ids 7, 8 and 9 leave firstId 7 and lastId 9, the range ReleaseContentPack hands back. The ids
  // are stored as they come, so a walk that fails midway can still be undone.
  if (r->registered == 0) r->descriptor->firstId = id;
  r->descriptor->lastId = id;
  ++r->registered;
}

}  // namespace

// The visitor runs as soon as a segment closes, before the rest of the image has been checked. A
// result of 0 can therefore follow successful visits, which the caller has to undo.
uint32_t WalkContentPack(const uint8_t* image, uint32_t size, ContentPackVisitor visit, void* context) {
  if (image == nullptr) return 0;
  const ByteView view(image, size);
  size_t position = 0;
  size_t segmentStart = 0;
  uint32_t k = 0;
  bool afterMarker = false;
  for (;;) {
    const std::optional<uint32_t> word = view.BE32(position);
    if (!word) return 0;
    // The word straight after a marker is taken as a record head even if its top byte equals the
    // marker byte.
    if (!afterMarker && (*word >> 24) == kContentPackMarkerByte) {
      // A marker at 0, a 12-byte record at 4 and a marker at 16 give segment {4, 12} with k 0, and
      // the next segment starts at 20. Empty segments use up no k, so catalog selectors count only
      // the non-empty ones.
      if (position > segmentStart)
        visit(context, k++, {uint32_t(segmentStart), uint32_t(position - segmentStart)});
      position += 4;
      if (*word == kContentPackEndMarker) return 1;
      segmentStart = position;
      afterMarker = true;
      continue;
    }
    afterMarker = false;
    const std::optional<uint32_t> second = view.BE32(position + 4);
    if (!second) return 0;
    // The upper bits of the second word count 4-byte units: a count of 3 adds 12 bytes to the
    // head. Widening to size_t first keeps the multiplication from wrapping.
    const size_t length = kContentPackRecordHeadBytes + 4 * size_t(*second >> kContentPackUnitShift);
    if (!view.Has(position, length)) return 0;
    position += length;
  }
}

uint32_t BuildEntryFilePath(const ContentEntry* entry, char* destination, uint32_t size, const char* name) {
  if (entry == nullptr || entry->manager == nullptr || destination == nullptr || size < 1) return 0;
  char path[kContentPathBytes];
  path[0] = 0;
  entry->manager->FormatContentFilePath(entry->id, path, sizeof(path), name);
  const size_t length = std::strlen(path);
  // The local buffer's last character is always its terminator: a path
  // that filled it may have been cut.
  const bool fitted = length + 1 < sizeof(path) && length < size;
  // A 10-character path for a size of 8 is cut to 7 characters plus the terminator, and the result
  // is 0.
  const size_t copied = length < size ? length : size - 1;
  std::memcpy(destination, path, copied);
  destination[copied] = 0;
  return fitted ? 1 : 0;
}

uint32_t LoadContentPack(ContentPackDescriptor* descriptor, ContentEntry* entry, int32_t selector) {
  if (entry == nullptr || descriptor == nullptr) return 0;
  ScopedThreadHeap onHeapZero(0);
  char path[kContentPathBytes];
  const char* packName = selector == 1 ? kFirstContentPackFileName : kSecondContentPackFileName;
  if (BuildEntryFilePath(entry, path, sizeof(path), packName) == 0) return 0;
  FileServicePort* port = GetFileServicePort();
  void* file = port->Open(path, kCatalogOpenMode, kCatalogOpenShare);
  if (file == nullptr) {
    EngineLog().warn("content pack {} is missing" LOGLINE_CONTENT_PACK_NONE_LOADED, path);
    return 0;
  }
  const uint64_t size = port->Size(file);
  // Checked on the 64-bit size, before it is rounded up and narrowed to 32 bits.
  if (size == 0 || size > kMaxContentPackBytes) {
    port->Close(file);
    EngineLog().warn("content pack {} is empty or too large ({} bytes)" LOGLINE_CONTENT_PACK_NONE_LOADED,
                     path, size);
    return 0;
  }
  // Reads go by whole sectors, so the block is rounded up: with 2048-byte sectors, 5000 bytes
  // would need 6144.
  const uint32_t aligned =
      uint32_t((size + kContentPackSectorBytes - 1) / kContentPackSectorBytes * kContentPackSectorBytes);
  auto* image = static_cast<uint8_t*>(HeapAllocAligned(aligned, kContentPackSectorBytes, kAllocPlain));
  if (image == nullptr) {
    port->Close(file);
    return 0;
  }
  uint32_t bytesRead = 0;
  const uint32_t sectors = port->ReadSectors(file, image, aligned / kContentPackSectorBytes, &bytesRead);
  port->Close(file);
  if (sectors == 0 || bytesRead == 0) {
    HeapFree(image, kAllocPlain);
    EngineLog().warn("content pack {} cannot be read" LOGLINE_CONTENT_PACK_NONE_LOADED, path);
    return 0;
  }
  // Stored before the walk so that ReleaseContentPack can free it on failure. A buffer already
  // held would be overwritten, so the descriptor must come in empty.
  descriptor->buffer = image;
  // The walk never reads past the bytes the file gave.
  const uint32_t walked = bytesRead < size ? bytesRead : uint32_t(size);
  PackRegistration registration{descriptor, entry, selector, image};
  const uint32_t ended = WalkContentPack(image, walked, RegisterPackSegment, &registration);
  if (ended == 1 && registration.complete) {
    FlushFileSystemCaches();
    EngineLog().info("content pack {}: {} " LOGLINE_CONTENT_FILES_REGISTERED, path, registration.registered);
    return 1;
  }
  ReleaseContentPack(descriptor);
  EngineLog().warn("content pack {} is damaged" LOGLINE_CONTENT_PACK_NONE_LOADED, path);
  return 0;
}

void ReleaseContentPack(ContentPackDescriptor* descriptor) {
  if (descriptor == nullptr) return;
  // The ids and the pointer are zeroed once released, so a repeated call finds nothing to do.
  if (descriptor->lastId != 0 && descriptor->firstId != 0) {
    EngineLog().debug(LOGLINE_CONTENT_PACK_FILES "{} to {}" LOGLINE_CONTENT_UNREGISTERED, descriptor->firstId,
                      descriptor->lastId);
    UnregisterMemoryFiles(descriptor->lastId, descriptor->firstId);
    descriptor->lastId = 0;
    descriptor->firstId = 0;
    FlushFileSystemCaches();
  }
  if (descriptor->buffer != nullptr) {
    HeapFree(descriptor->buffer, kAllocPlain);
    descriptor->buffer = nullptr;
  }
}
