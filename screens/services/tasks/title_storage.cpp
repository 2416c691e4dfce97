#include "screens/services/tasks/title_storage.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/log.h"
#include "runtime/xapi/xdevice.h"
#include "screens/services/service_data.h"
#include "screens/services/system_task_manager.h"

namespace {

template <typename T>
void StoreNative(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof(value));
}

uint32_t TitleStorageRecordCount(const uint8_t* block) { return LoadLE32(block + kTitleStorageCountOffset); }

}  // namespace

void ConvertTitleStorageRecord(uint8_t* record) {
  StoreNative<uint32_t>(record, LoadLE32(record));
  for (uint32_t i = 0; i < kTitleStorageRecordHalfWords; ++i) {
    uint8_t* p = record + 4 + 2 * i;
    StoreNative<uint16_t>(p, LoadLE16(p));
  }
}

bool TitleStorageBlockComplete(const uint8_t* block, size_t size) {
  if (block == nullptr || size < kTitleStorageHeaderBytes) return false;
  const uint64_t count = TitleStorageRecordCount(block);
  if (count > kTitleStorageMaxRecords) return false;
  return kTitleStorageHeaderBytes + count * kTitleStorageRecordBytes <= size;
}

void WarnOfAnIncompleteTitleStorageBlock(const char16_t* file, size_t size) {
  std::string name;
  for (const char16_t* c = file; c != nullptr && *c != 0; ++c) name += *c < 0x80 ? char(*c) : '?';
  EngineLog().warn(
      "title storage: the file \"{}\" ({} bytes) is not the title's block (a header and the records it "
      "counts, at most {}); it is not used",
      name, size, kTitleStorageMaxRecords);
}

bool ConvertTitleStorageBlock(uint8_t* block, size_t size) {
  // The count comes from the service: only a block that holds every record
  // it counts is converted, so nothing past the delivered bytes is touched.
  if (!TitleStorageBlockComplete(block, size)) return false;
  const uint32_t count = TitleStorageRecordCount(block);
  StoreNative<uint32_t>(block + kTitleStorageCountOffset, count);
  StoreNative<uint16_t>(block + kTitleStorageHeaderWordOffset,
                        LoadLE16(block + kTitleStorageHeaderWordOffset));
  StoreNative<uint16_t>(block + kTitleStorageVersionOffset, LoadLE16(block + kTitleStorageVersionOffset));
  for (uint32_t i = 0; i < count; ++i)
    ConvertTitleStorageRecord(block + kTitleStorageHeaderBytes + size_t(i) * kTitleStorageRecordBytes);
  return true;
}

int32_t SystemTaskManager::PollTitleStorageDownload() {
  if (downloadOverlapped.Internal == kOperationPending) return 1;
  const DWORD result = XGetOverlappedResult(&downloadOverlapped, nullptr, TRUE);
  if (result == kOperationPending) return 0;
  if (result != 0) {
    downloadFailed = 1;
    return 0;
  }
  const uint32_t delivered = downloadResults.dwBytesTotal;
  // A reply too large for the image, or one shorter than the records it
  // counts, is not the title's block: it is reported as a failed download
  // and the image keeps the last good block.
  if (delivered >= kTitleStorageImageBytes || delivered > kDownloadBufferBytes ||
      !TitleStorageBlockComplete(downloadBuffer, delivered)) {
    WarnOfAnIncompleteTitleStorageBlock(kTitleStorageFileName, delivered);
    downloadFailed = 1;
    return 0;
  }
  std::memcpy(titleStorageImage, downloadBuffer, delivered);
  ConvertTitleStorageBlock(titleStorageImage, delivered);
  uint16_t version;
  std::memcpy(&version, titleStorageImage + kTitleStorageVersionOffset, sizeof(version));
  dataVersion = version;
  return 0;
}
