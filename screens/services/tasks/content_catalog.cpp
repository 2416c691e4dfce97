/*
 * Turns a content catalog image into heap arrays of item and text records, and answers lookups on
 * them. Every read goes through a cursor that stays within 0..length, so a cut image yields the
 * defaults the callers preset rather than an overrun. Each record carries its own length, and the
 * parser moves on by that length, not by the bytes it consumed. Since a cut record does not fail
 * the parse, ContentCatalogRecordsFit is the separate test for a complete image.
 */
#include "screens/services/tasks/content_catalog.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/heap_new.h"

namespace {

// Fields sit at fixed offsets from the record's start: the length and five ids and flags fill
// bytes 0 to 11, the two values 16 to 23, and the name begins at 32. The two relative seeks step
// over the gaps between them.
void ParseCatalogItemRecord(CatalogItemRecord* record, CatalogReader* reader) {
  const int32_t start = reader->position;
  uint16_t length = 0;
  CatalogReadU16(reader, &length);
  uint16_t itemId = 0, secondId = 0, contentId = 0, flags = 0, thirdId = 0;
  CatalogReadU16(reader, &itemId);
  CatalogReadU16(reader, &secondId);
  CatalogReadU16(reader, &contentId);
  CatalogReadU16(reader, &flags);
  CatalogReadU16(reader, &thirdId);
  record->itemId = itemId;
  record->secondId = secondId;
  record->contentId = contentId;
  record->thirdId = thirdId;
  record->selection = (flags & kCatalogItemUnselectableFlag) != 0 ? 0 : 1;
  CatalogSeek(reader, 4, 0);
  CatalogReadU32(reader, &record->values[0]);
  CatalogReadU32(reader, &record->values[1]);
  CatalogSeek(reader, 8, 0);
  CatalogReadBytes(reader, record->name, kCatalogItemNameChars);
  // A name that fills its whole field brings no terminator of its own.
  record->name[kCatalogItemNameChars - 1] = 0;
  // Moves to the next record by the stored length, so extra bytes after the known fields are
  // skipped.
  CatalogSeek(reader, start + length, 1);
}

void ParseCatalogTextRecord(CatalogTextRecord* record, CatalogReader* reader) {
  const int32_t start = reader->position;
  uint16_t length = 0;
  CatalogReadU16(reader, &length);
  uint16_t keys[2] = {};
  CatalogReadU16(reader, &keys[0]);
  CatalogReadU16(reader, &keys[1]);
  // The cast through int16_t extends the sign: a stored 0xFFFF becomes key -1.
  record->keys[0] = static_cast<int16_t>(keys[0]);
  record->keys[1] = static_cast<int16_t>(keys[1]);
  uint8_t textLength = 0;
  CatalogReadU8(reader, &textLength);
  // At most 255 bytes: the text and its 0 always fit the 256 characters.
  const int32_t read = CatalogReadBytes(reader, record->text, textLength);
  record->text[read > 0 ? read : 0] = 0;
  CatalogSeek(reader, start + length, 1);
}

}  // namespace

ContentCatalog::~ContentCatalog() { ReleaseCatalogRecords(this); }

// Cleared pointers let a parse, an explicit release and the destructor follow one another without
// freeing an array twice. The counts are not touched, so readers must test the pointer before they
// trust a count.
void ReleaseCatalogRecords(ContentCatalog* catalog) {
  HeapDeleteArray(catalog->items);
  catalog->items = nullptr;
  HeapDeleteArray(catalog->texts);
  catalog->texts = nullptr;
}

ContentCatalog* DeleteContentCatalog(ContentCatalog* catalog, uint32_t flags) {
  return DeleteHeapObject(catalog, flags);
}

void CatalogReaderInit(CatalogReader* reader, const uint8_t* base, int32_t length) {
  reader->position = 0;
  reader->base = base;
  // A negative length becomes 0, which keeps the clamps in the read and seek functions valid.
  reader->length = length > 0 ? length : 0;
}

int32_t CatalogReadBytes(CatalogReader* reader, void* destination, int32_t n) {
  int32_t m = n;
  // The sum is 64-bit so that a large n cannot wrap past the test. Example: length 10, position 8,
  // n 4 gives 12 > 10, so m becomes 2.
  if (static_cast<int64_t>(reader->position) + n > reader->length) m = reader->length - reader->position;
  if (m > 0) {
    std::memcpy(destination, reader->base + reader->position, static_cast<size_t>(m));
    reader->position += m;
  }
  return m;
}

void CatalogReadU8(CatalogReader* reader, uint8_t* destination) { CatalogReadBytes(reader, destination, 1); }

void CatalogReadU16(CatalogReader* reader, uint16_t* destination) {
  uint8_t bytes[2];
  // The old value is loaded first so that a short read replaces only the bytes it got. With one
  // byte left only the low byte changes; a variable preset to 0 therefore reads as zero where the
  // image ends.
  std::memcpy(bytes, destination, sizeof(bytes));
  CatalogReadBytes(reader, bytes, 2);
  *destination = LoadLE16(bytes);
}

void CatalogReadU32(CatalogReader* reader, uint32_t* destination) {
  uint8_t bytes[4];
  std::memcpy(bytes, destination, sizeof(bytes));
  CatalogReadBytes(reader, bytes, 4);
  *destination = LoadLE32(bytes);
}

void CatalogReadU64(CatalogReader* reader, uint64_t* destination) {
  uint8_t bytes[8];
  std::memcpy(bytes, destination, sizeof(bytes));
  CatalogReadBytes(reader, bytes, 8);
  *destination = LoadLE64(bytes);
}

int32_t CatalogSeek(CatalogReader* reader, int32_t offset, int32_t origin) {
  // Computed in 64 bits, so position plus offset cannot overflow before the clamp.
  int64_t target;
  switch (origin) {
    case 0:
      target = int64_t(reader->position) + offset;
      break;
    case 1:
      target = offset;
      break;
    case 2:
      target = int64_t(offset) + reader->length;
      break;
    default:
      target = 0;
      break;
  }
  if (target < 0) target = 0;
  if (target > reader->length) target = reader->length;
  reader->position = static_cast<int32_t>(target);
  return reader->position;
}

// Walks the records as the parser does but reads the header by offset: header size at 6, item
// count at 12, text count at 14. Magic and format are not tested here, so a true answer speaks
// only for the extents.
bool ContentCatalogRecordsFit(const uint8_t* image, int32_t length) {
  if (image == nullptr || length < 0) return false;
  const ByteView bytes(image, size_t(length));
  constexpr size_t kHeaderFields = 24;
  constexpr size_t kItemFields = 64;
  constexpr size_t kTextFields = 7;
  if (!bytes.Has(0, kHeaderFields)) return false;
  size_t at = *bytes.LE16(6);
  const uint32_t items = *bytes.LE16(12);
  const uint32_t texts = *bytes.LE16(14);
  for (uint32_t i = 0; i < items + texts; ++i) {
    const bool item = i < items;
    if (!bytes.Has(at, item ? kItemFields : kTextFields)) return false;
    // Byte 6 of a text record is its text length; the text follows the seven fixed bytes and must
    // lie inside the image as well.
    if (!item && !bytes.Has(at + kTextFields, bytes.data()[at + 6])) return false;
    const size_t next = at + *bytes.LE16(at);
    // A record may overlap the next one, but not end past the image.
    if (next > bytes.size()) return false;
    at = next;
  }
  return true;
}

uint32_t ParseContentCatalog(ContentCatalog* catalog, const uint8_t* image, int32_t length) {
  // Released before anything is checked, so an image that is refused also leaves the catalog
  // without records.
  ReleaseCatalogRecords(catalog);
  ScopedThreadHeap onHeapZero(0);
  CatalogReader reader;
  // A null image is read as an empty one: the magic stays 0 and the parse fails there.
  CatalogReaderInit(&reader, image, image != nullptr ? length : 0);
  const int32_t imageStart = reader.position;
  uint32_t magic = 0;
  CatalogReadU32(&reader, &magic);
  if (magic != kContentCatalogMagic) return 0;
  uint16_t format = 0;
  CatalogReadU16(&reader, &format);
  if (format != kContentCatalogFormatVersion) return 0;
  uint16_t headerSize = 0, version = 0, itemCount = 0, textCount = 0;
  uint8_t orderKey = 0, level = 0;
  uint64_t headerValue = 0;
  CatalogReadU16(&reader, &headerSize);
  CatalogReadU8(&reader, &orderKey);
  CatalogReadU8(&reader, &level);
  CatalogReadU16(&reader, &version);
  CatalogReadU16(&reader, &itemCount);
  CatalogReadU16(&reader, &textCount);
  CatalogReadU64(&reader, &headerValue);
  catalog->orderKey = orderKey;
  catalog->level = level;
  catalog->version = version;
  catalog->itemCount = itemCount;
  catalog->textCount = textCount;
  catalog->headerValue = headerValue;
  // The records begin where the header's own size says, not where the last header field ended, so
  // a longer header is skipped correctly.
  CatalogSeek(&reader, imageStart + headerSize, 1);
  if (itemCount != 0) {
    catalog->items = HeapNewArray<CatalogItemRecord>(itemCount);
    // Records are never written through a missing array: the parse fails
    // and the catalog lists nothing.
    if (catalog->items == nullptr) {
      catalog->itemCount = 0;
      catalog->textCount = 0;
      return 0;
    }
    for (uint32_t i = 0; i < itemCount; ++i) ParseCatalogItemRecord(&catalog->items[i], &reader);
  }
  if (textCount != 0) {
    catalog->texts = HeapNewArray<CatalogTextRecord>(textCount);
    if (catalog->texts == nullptr) {
      // The items were already parsed; they are dropped too, so a failed parse never leaves half a
      // catalog.
      ReleaseCatalogRecords(catalog);
      catalog->itemCount = 0;
      catalog->textCount = 0;
      return 0;
    }
    for (uint32_t i = 0; i < textCount; ++i) ParseCatalogTextRecord(&catalog->texts[i], &reader);
  }
  return 1;
}

void SetCatalogName(ContentCatalog* catalog, const char* name) {
  // Null wipes the whole array, while a shorter name leaves older bytes behind its terminator.
  if (name == nullptr) {
    std::memset(catalog->name, 0, sizeof(catalog->name));
    return;
  }
  size_t n = 0;
  while (n < kCatalogNameChars - 1 && name[n] != 0) ++n;
  std::memcpy(catalog->name, name, n);
  catalog->name[n] = 0;
}

// Without a text array both ends of the search are null, so the loop does not run and the answer
// is null. Callers detect a miss by comparing with this end and must not read through it.
const CatalogTextRecord* CatalogTextRecordsEnd(const ContentCatalog* catalog) {
  return catalog->texts != nullptr ? catalog->texts + catalog->textCount : nullptr;
}

const CatalogTextRecord* FindCatalogTextRecord(const ContentCatalog* catalog, int32_t selector, int32_t key) {
  const CatalogTextRecord* end = CatalogTextRecordsEnd(catalog);
  for (const CatalogTextRecord* r = catalog->texts; r != end; ++r)
    if (r->keys[selector == 1 ? 1 : 0] == key) return r;
  return end;
}

uint32_t GetCatalogItemValue(const CatalogItemRecord* record, int32_t index) {
  return index == 0 || index == 1 ? record->values[index] : 0;
}
