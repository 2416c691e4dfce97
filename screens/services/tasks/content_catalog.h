// The content catalog: the file every installed content item carries that
// says what it adds ('DLCC', little-endian: a header with the item's order
// key and level, item records and keyed text records), read through a
// bounds-checked cursor into the catalog object.
#pragma once

#include <cstdint>

#include "screens/services/service_data.h"

struct CatalogItemRecord {
  uint32_t itemId = 0;
  char name[kCatalogItemNameChars] = {};  // its last character is always 0
  uint32_t secondId = 0;
  uint32_t values[2] = {};  // value 0 and value 1
  uint32_t contentId = 0;
  uint32_t selection = 0;  // 0 when the unselectable flag is set
  uint32_t thirdId = 0;
  uint32_t availability = 0;  // 0 available, 1 not (set by the entry factory)
};

struct CatalogTextRecord {
  int32_t keys[2] = {};  // key 0 and key 1, sign-extended from the file
  char text[kCatalogTextChars] = {};
};

class ContentCatalog {
 public:
  ContentCatalog() = default;
  // Frees both record arrays.
  virtual ~ContentCatalog();
  ContentCatalog(const ContentCatalog&) = delete;
  ContentCatalog& operator=(const ContentCatalog&) = delete;

  char name[kCatalogNameChars] = {};
  uint32_t orderKey = 0;
  uint32_t level = 0;
  uint32_t version = 0;
  uint32_t itemCount = 0;
  uint32_t textCount = 0;
  CatalogItemRecord* items = nullptr;  // heap array with its count in front, or null
  CatalogTextRecord* texts = nullptr;
  uint64_t headerValue = 0;
};

// Frees both arrays and clears their pointers (the catalog's destructor body).
void ReleaseCatalogRecords(ContentCatalog* catalog);
// Deleting destructor: bit 0 of flags frees the storage.
ContentCatalog* DeleteContentCatalog(ContentCatalog* catalog, uint32_t flags);

// The cursor over an image: reads past the end copy nothing, seeks stop at
// the image's ends.
struct CatalogReader {
  int32_t position = 0;
  const uint8_t* base = nullptr;
  int32_t length = 0;
};
void CatalogReaderInit(CatalogReader* reader, const uint8_t* base, int32_t length);
// The count copied: n, cut to what is left; 0 or less copies nothing.
int32_t CatalogReadBytes(CatalogReader* reader, void* destination, int32_t n);
// Little-endian numbers; a short read leaves the destination's other bytes.
void CatalogReadU8(CatalogReader* reader, uint8_t* destination);
void CatalogReadU16(CatalogReader* reader, uint16_t* destination);
void CatalogReadU32(CatalogReader* reader, uint32_t* destination);
void CatalogReadU64(CatalogReader* reader, uint64_t* destination);
// Origin 0 from the position, 1 from the start, 2 from the end; any other
// origin moves to 0. The new position, clamped to 0..length.
int32_t CatalogSeek(CatalogReader* reader, int32_t offset, int32_t origin);

// 1 when the image is a catalog of the format version and was stored, else
// 0 (the old record arrays are gone either way). Allocates on heap 0. A
// record array that cannot be had fails the parse with both counts 0.
uint32_t ParseContentCatalog(ContentCatalog* catalog, const uint8_t* image, int32_t length);
// Whether every item and text record the image's header counts lies within
// its length (the parse itself reads a cut record as zeros).
bool ContentCatalogRecordsFit(const uint8_t* image, int32_t length);
// Copies at most 127 characters and a 0; null clears the name.
void SetCatalogName(ContentCatalog* catalog, const char* name);
// The first text record whose key 1 (selector 1) or key 0 (any other
// selector) is `key`; the end of the array when none is.
const CatalogTextRecord* FindCatalogTextRecord(const ContentCatalog* catalog, int32_t selector, int32_t key);
// The end position FindCatalogTextRecord answers when nothing matches.
const CatalogTextRecord* CatalogTextRecordsEnd(const ContentCatalog* catalog);
// Value 0 or 1 of the record; 0 for any other index.
uint32_t GetCatalogItemValue(const CatalogItemRecord* record, int32_t index);
