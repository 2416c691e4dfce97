/*
 * Downloads the catalogue file into a fixed buffer, parses it and hands the entries to the
 * catalogue as heap objects. ListEntries is meant to be called repeatedly: the first call starts
 * the download, later calls poll it, and Finish parses the reply. The made_ list remembers the raw
 * entry pointers between listings, so entries the catalogue has dropped can be deleted, and it has
 * to be emptied when the catalogue itself goes.
 */
#include "screens/set_b/catalogue/title_catalogue_lister.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "runtime/xapi/xdevice.h"
#include "runtime/xapi/xprofile.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"
#include "screens/services/tasks/title_storage.h"
#include "screens/set_b/set_b_data.h"

namespace sbd = set_b_data;

namespace {

constexpr size_t kNameOffset = 12;  // values 3..11
// The size of 18 includes the terminator, so 17 bytes are copied, at offsets 12 to 28 of a 32-byte
// record.
constexpr size_t kNameBytes = sizeof(TitleCatalogueEntry::name);

uint32_t ListingUser() { return gSystemTaskManager != nullptr ? gSystemTaskManager->userIndex : 0; }

}  // namespace

bool ReadCatalogueBlock(const uint8_t* bytes, size_t size, std::vector<TitleCatalogueEntry>* out) {
  // This check has to come first: the count and record reads below rely on a whole block.
  if (out == nullptr || !TitleStorageBlockComplete(bytes, size)) return false;
  const ByteView block(bytes, size);
  const uint32_t count = *block.LE32(kTitleStorageCountOffset);
  out->clear();
  for (uint32_t i = 0; i < count && out->size() < size_t(kCatalogueEntries); ++i) {
    const ByteView record = block.From(kTitleStorageHeaderBytes + size_t(i) * kTitleStorageRecordBytes);
    TitleStorageRecord r;
    // One bad record rejects the block, but out then still holds the records before it, so use out
    // only after a true result.
    if (!ConvertTitleStorageRecord(record, &r)) return false;
    TitleCatalogueEntry e;
    e.key = r.key;
    e.category = r.head;
    // The word is read as signed 16-bit: 0xFFFF becomes -1.
    e.value = int16_t(r.values[0]);
    e.registryFlag = r.values[1];
    e.catalogueFlag = r.values[2];
    // The name's bytes end at their first zero, and at the last byte.
    std::memcpy(e.name, record.data() + kNameOffset, kNameBytes - 1);
    e.name[kNameBytes - 1] = 0;
    out->push_back(e);
  }
  return true;
}

TitleCatalogueLister::TitleCatalogueLister() : buffer_(kTitleStorageImageBytes, 0) {}

TitleCatalogueLister::~TitleCatalogueLister() {
  // The running download writes into members that are about to be destroyed.
  if (pending_ && overlapped_.Internal == kOperationPending) XCancelOverlapped(&overlapped_);
}

void TitleCatalogueLister::CatalogueDeleted(ScreenSetBCatalogue* catalogue) {
  if (catalogue != madeFor_) return;
  // The pointers are dropped without deleting, because the catalogue's destructor deletes the
  // entries.
  made_.clear();
  madeFor_ = nullptr;
}

void TitleCatalogueLister::DeleteForgottenEntries(ScreenSetBCatalogue* catalogue) {
  if (madeFor_ == catalogue) {
    for (CatalogueEntry* e : made_) {
      // An entry still in the catalogue's array is kept; deleting it here would leave the
      // catalogue a dangling pointer.
      const bool held = catalogue != nullptr &&
                        std::find(std::begin(catalogue->entries), std::end(catalogue->entries), e) !=
                            std::end(catalogue->entries);
      if (!held) DeleteHeapObject(e, 1);
    }
  }
  made_.clear();
  madeFor_ = catalogue;
}

int32_t TitleCatalogueLister::ListEntries(ScreenSetBCatalogue* catalogue) {
  if (catalogue == nullptr) return -1;
  if (!pending_) {
    WCHAR path[kServerPathChars];
    DWORD length = kServerPathChars;
    if (XStorageBuildServerPath(ListingUser(), XSTORAGE_FACILITY_PER_TITLE, nullptr, 0,
                                sbd::kCatalogueFileName, path, &length) != 0)
      return -1;
    overlapped_ = OVERLAPPED{};
    results_ = XSTORAGE_DOWNLOAD_TO_MEMORY_RESULTS{};
    const DWORD started = XStorageDownloadToMemory(ListingUser(), path, DWORD(buffer_.size()), buffer_.data(),
                                                   sizeof(results_), &results_, &overlapped_);
    if (started != kOperationPending && started != 0) return started == ERROR_FILE_NOT_FOUND ? 1 : -1;
    // Also set when the start returned 0, so a download that ends at once goes through Finish in
    // this same call.
    pending_ = true;
  }
  if (overlapped_.Internal == kOperationPending) return 0;
  pending_ = false;
  return Finish(catalogue);
}

int32_t TitleCatalogueLister::Finish(ScreenSetBCatalogue* catalogue) {
  const DWORD result = XGetOverlappedResult(&overlapped_, nullptr, TRUE);
  // A title without a catalogue lists nothing.
  if (result == ERROR_FILE_NOT_FOUND) return 1;
  if (result != 0 || results_.dwBytesTotal > buffer_.size()) return -1;
  std::vector<TitleCatalogueEntry> read;
  if (!ReadCatalogueBlock(buffer_.data(), results_.dwBytesTotal, &read)) {
    WarnOfAnIncompleteTitleStorageBlock(sbd::kCatalogueFileName, results_.dwBytesTotal);
    return -1;
  }
  // Runs after the new block has parsed, so a failed reply leaves made_ alone, and before the
  // loop, because it empties made_.
  DeleteForgottenEntries(catalogue);
  ScopedThreadHeap heap{LastHeapIndex()};
  for (const TitleCatalogueEntry& e : read) {
    TitleCatalogueEntry* entry = NewHeapObject<TitleCatalogueEntry>(e);
    if (entry == nullptr) break;
    if (!AddCatalogueEntry(catalogue, entry)) {
      // A refused entry has no owner yet, so it is deleted here; those already added stay and the
      // listing still counts as done.
      DeleteHeapObject(entry, 1);
      break;
    }
    made_.push_back(entry);
  }
  return 1;
}
