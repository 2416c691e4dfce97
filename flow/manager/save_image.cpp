/*
 * Packs the live record store into one save image and unpacks such an image again. An image is a
 * header of big-endian words followed by three sections: the records, the statics and the side
 * block. Building fills the sections first and the checksum last; applying runs CheckSaveImage
 * first when asked, then copies the sections back. Stored options take a separate path, from the
 * statics to the display level and the record host's percent slots.
 */
#include "flow/manager/save_image.h"

#include <cstring>

#include "base/blob.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/storage/storage_manager.h"
#include "flow/manager/manager_data.h"
#include "flow/manager/system_flow_controller.h"
#include "render/views/display_mode_object.h"
#include "ui/record_host.h"
#include "ui/services/system_services.h"

namespace md = manager_data;
using L = SaveImageLayout;

uint32_t SaveImageLength() { return uint32_t(L::kSize); }

uint32_t RecordImageLength() { return uint32_t(L::kStateRecordSize); }

// Adds the bytes after the header as unsigned values, wrapping at 32 bits: bytes 1, 2 and 255 give
// 258. The header stays out of the sum, so storing the checksum there does not change it.
uint32_t SaveImageChecksum(const uint8_t* image, size_t size) {
  uint32_t sum = 0;
  for (size_t i = L::kHeaderSize; i < size; ++i) sum += image[i];
  return sum;
}

void BuildSaveImageInto(uint8_t* image) {
  if (image == nullptr) return;
  // Bytes no section fills (header bytes 28 to 31, the store's uncopied and
  // tail bytes) are written 0, so that one state gives one image.
  std::memset(image, 0, L::kSize);
  CopyRecordStoreToSection(image + L::kSection1);
  // Without statics, or below without a side block, the section keeps its zeros while its length
  // word still gives the full size.
  if (const uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(image + L::kSection2, statics, L::kSection2Size);
  if (const uint8_t* side = gRecordStoreSideBlock) std::memcpy(image + L::kSection3, side, L::kSection3Size);
  StoreBE32(image + L::kSection1Length, uint32_t(L::kSection1Size));
  StoreBE32(image + L::kSection2Length, uint32_t(L::kSection2Size));
  StoreBE32(image + L::kSection3Length, uint32_t(L::kSection3Size));
  StoreBE32(image + L::kVersion, md::kSaveImageVersion);
  StoreBE32(image + L::kWordOne, 1);
  StoreBE32(image + L::kWordTwo, 1);
  StoreBE32(image + L::kChecksum, SaveImageChecksum(image, L::kSize));
}

void BuildSaveImage(SystemFlowController* controller) {
  // A buffer that could not be allocated gets nothing.
  if (controller != nullptr) BuildSaveImageInto(controller->buffer);
}

uint32_t CheckSaveImage(const uint8_t* image, size_t size) {
  ByteView view(image, size);
  if (image == nullptr || size < L::kSize) return kSaveImageDamaged;
  const uint32_t header[6] = {uint32_t(L::kSection1Size),
                              uint32_t(L::kSection2Size),
                              uint32_t(L::kSection3Size),
                              md::kSaveImageVersion,
                              1,
                              1};
  // Word i is read at byte 4 * i, so the array must keep the header's order: the version, i = 3,
  // is compared at byte 12.
  for (size_t i = 0; i < 6; ++i) {
    if (view.BE32(4 * i) != header[i]) return kSaveImageDamaged;
  }
  if (view.BE32(L::kChecksum) != SaveImageChecksum(image, L::kSize)) return kSaveImageDamaged;
  // An answer of 0 from the hub refuses the image as inconsistent, not damaged; without a hub this
  // test is left out.
  if (gSystemServiceHub != nullptr && SystemServiceHubConsistencyCheck(gSystemServiceHub) == 0) {
    return kSaveImageInconsistent;
  }
  const auto& check = GetStorageServices().stateRecordCheck;
  for (size_t i = 0; i < 7; ++i) {
    const uint8_t* record = image + L::kSection1 + L::kPlayerRecords + i * L::kPlayerRecordSize;
    // Only slots in use need a valid state record. With no check installed, the first slot in use
    // refuses the image.
    if (record[L::kPlayerInUseByte] == 0) continue;
    const uint8_t* state = image + L::kSection1 + L::kStateRecords + i * L::kStateRecordSize;
    if (!check || !check(state, uint32_t(L::kStateRecordSize))) return kSaveImageDamaged;
  }
  return kSaveImageApplied;
}

uint32_t ApplySaveImageBytes(const uint8_t* image, size_t size, uint32_t validate) {
  if (image == nullptr || size < L::kSize) return kSaveImageDamaged;
  // Checked before the first write, so a refused image leaves the live records as they were. With
  // validate 0 only the null and size tests stand.
  if (validate != 0) {
    const uint32_t answer = CheckSaveImage(image, size);
    if (answer != kSaveImageApplied) return answer;
  }
  CopySectionToRecordStore(image + L::kSection1);
  if (uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(statics, image + L::kSection2, L::kSection2Size);
  if (uint8_t* side = gRecordStoreSideBlock) std::memcpy(side, image + L::kSection3, L::kSection3Size);
  // Comes after the copies so that the refresh finds the loaded records.
  if (gSystemServiceHub != nullptr) SystemServiceHubRefreshAfterLoad(gSystemServiceHub);
  return kSaveImageApplied;
}

uint32_t ApplySaveImage(SystemFlowController* controller, uint32_t validate) {
  if (controller == nullptr || controller->buffer == nullptr) return kSaveImageDamaged;
  return ApplySaveImageBytes(controller->buffer, controller->LoadSize(), validate);
}

void ApplyOptionsRecord(const uint8_t* record) {
  if (record == nullptr) return;
  // Bytes are read unsigned; a display level outside the table is ignored.
  const uint8_t level = record[md::kOptionByteDisplayLevel];
  if (level < std::size(md::kDisplayLevels)) {
    DisplayFloatRoutineA(&gDisplayLevelObject, md::kDisplayLevels[level]);
    SetDisplayFlagA(&gDisplayLevelObject);
  }
  // The display level is handled before this test, so it does not depend on a record host.
  RecordHost* host = gRecordHost;
  if (host == nullptr) return;
  auto percent = [record](size_t byte) {
    const float scaled = float(record[byte]) * md::kOptionScaleA;
    // The inner cast drops the fraction: 49.9 becomes 49.
    return uint32_t(int32_t(scaled * md::kOptionScaleB));
  };
  SetPercentSlot(host, 0, percent(md::kOptionByteSlot0));
  SetPercentSlot(host, 1, percent(md::kOptionByteSlot1));
  const uint32_t shared = percent(md::kOptionByteSlots23);
  SetPercentSlot(host, 2, shared);
  SetPercentSlot(host, 3, shared);
}

void ApplyStoredOptions(SystemFlowController*) {
  const uint8_t* statics = GetRecordStoreStatics();
  if (statics == nullptr) return;
  uint8_t record[MatchSettingsLayout::kSize];
  std::memcpy(record, statics + RecordStaticsLayout::kDefaultSettings, sizeof record);
  ApplyOptionsRecord(record);
}
