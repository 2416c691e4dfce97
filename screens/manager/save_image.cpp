/*
 * Packs the player record store, its statics and its side block into one save image, checks such
 * an image and copies it back into the live data. Building writes the sections first and the
 * checksum last. Applying with validation runs every check before the first live byte changes, so
 * a refused image leaves the current records as they were. The options part reads the settings
 * kept in the statics and sets the display level and four sound levels from them.
 */
#include "screens/manager/save_image.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_services.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_image.h"
#include "engine/records/records_data.h"
#include "engine/storage/storage_manager.h"
#include "match/sound/record_host.h"
#include "render/views/display_mode_object.h"
#include "runtime/xapi/xtest_state.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/services/system_services.h"

namespace md = manager_data;

uint32_t SaveImageLength() { return uint32_t(SaveImageLayout::kSize); }

uint32_t RecordImageLength() { return uint32_t(SaveImageLayout::kStateRecordSize); }

// Adds up the bytes after the header, so bytes 1, 2 and 255 give 258. The header is left out,
// which lets the sum be stored there without changing itself. The sum wraps at 32 bits.
uint32_t SaveImageChecksum(const uint8_t* image, size_t size) {
  uint32_t sum = 0;
  for (size_t i = SaveImageLayout::kHeaderSize; i < size; ++i) sum += image[i];
  return sum;
}

void BuildSaveImageInto(uint8_t* image) {
  if (image == nullptr) return;
  // Bytes no section fills (header bytes 28 to 31, the store's uncopied and
  // tail bytes) are written 0, so that one state gives one image.
  std::memset(image, 0, SaveImageLayout::kSize);
  CopyRecordStoreToSection(image + SaveImageLayout::kStoreBlock);
  // Without a source block the section stays zero from the memset, while its length word below
  // still gives the full size. The header is therefore the same for every image.
  if (const uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(image + SaveImageLayout::kStatics, statics, SaveImageLayout::kStaticsSize);
  if (const uint8_t* side = gRecordStoreSideBlock)
    std::memcpy(image + SaveImageLayout::kSideBlock, side, SaveImageLayout::kSideBlockSize);
  // Header words are stored big-endian whatever the host, and the checks read them back the same
  // way.
  StoreBE32(image + SaveImageLayout::kStoreBlockLength, uint32_t(SaveImageLayout::kStoreBlockSize));
  StoreBE32(image + SaveImageLayout::kStaticsLength, uint32_t(SaveImageLayout::kStaticsSize));
  StoreBE32(image + SaveImageLayout::kSideBlockLength, uint32_t(SaveImageLayout::kSideBlockSize));
  StoreBE32(image + SaveImageLayout::kVersion, md::kSaveImageVersion);
  StoreBE32(image + SaveImageLayout::kWordOne, 1);
  StoreBE32(image + SaveImageLayout::kWordTwo, 1);
  // Has to follow all section copies, since it sums the bytes they wrote.
  StoreBE32(image + SaveImageLayout::kChecksum, SaveImageChecksum(image, SaveImageLayout::kSize));
}

void BuildSaveImage(SystemFlowController* controller) {
  // A buffer that could not be allocated gets nothing.
  if (controller == nullptr) return;
  BuildSaveImageInto(controller->buffer);
  // The rest only reports the win, loss and special counters of active records when state records
  // are wanted. It does not touch the image.
  if (!zorn::xapi::StateRecordsWanted()) return;
  for (int32_t i = 0; i < records_data::kPlayerRecordCount; ++i) {
    if (IsPlayerRecordActive(i) == 0) continue;
    const uint8_t* record = GetPlayerRecord(i);
    zorn::xapi::StateRecord(zorn::xapi::state_record::kSaved)
        .Add("record", i)
        .Add("wins", GetRecordCounter(record, 0))
        .Add("losses", GetRecordCounter(record, 1))
        .Add("special", GetRecordCounter(record, 2));
  }
}

namespace {

// The image's six header words as a save writes them.
constexpr uint32_t kImageHeader[6] = {uint32_t(SaveImageLayout::kStoreBlockSize),
                                      uint32_t(SaveImageLayout::kStaticsSize),
                                      uint32_t(SaveImageLayout::kSideBlockSize),
                                      md::kSaveImageVersion,
                                      1,
                                      1};

}  // namespace

// A yes or no test without log lines. It wants the exact size, where CheckSaveImage also takes a
// longer buffer, and it looks only at header and checksum, not at the content.
bool IsWholeSaveImage(const uint8_t* image, size_t size) {
  if (image == nullptr || size != SaveImageLayout::kSize) return false;
  for (size_t i = 0; i < std::size(kImageHeader); ++i)
    if (LoadBE32(image + 4 * i) != kImageHeader[i]) return false;
  return LoadBE32(image + SaveImageLayout::kChecksum) == SaveImageChecksum(image, size);
}

// Works from the cheapest test to the deepest: size, header words, checksum, consistency of the
// statics, then the state records. Later steps read at fixed offsets and rely on the size test. It
// changes no live data.
uint32_t CheckSaveImage(const uint8_t* image, size_t size) {
  // Each refusal names the check that failed: the player only sees the box.
  ByteView view(image, size);
  if (image == nullptr || size < SaveImageLayout::kSize) {
    EngineLog().warn(LOGLINE_SAVE_REFUSED "{} bytes, the image has {}", image != nullptr ? size : 0,
                     SaveImageLayout::kSize);
    return kSaveImageDamaged;
  }
  const uint32_t(&header)[6] = kImageHeader;
  for (size_t i = 0; i < 6; ++i) {
    if (view.BE32(4 * i) != header[i]) {
      EngineLog().warn(LOGLINE_SAVE_REFUSED_HEADER({}, {}) ", not {}", i, view.BE32(4 * i).value_or(0),
                       header[i]);
      return kSaveImageDamaged;
    }
  }
  const uint32_t sum = SaveImageChecksum(image, SaveImageLayout::kSize);
  if (view.BE32(SaveImageLayout::kChecksum) != sum) {
    EngineLog().warn(LOGLINE_SAVE_REFUSED_CHECKSUM "{:#010x}, the bytes sum to {:#010x}",
                     view.BE32(SaveImageLayout::kChecksum).value_or(0), sum);
    return kSaveImageDamaged;
  }
  // This is the one refusal that answers inconsistent instead of damaged: the bytes are intact but
  // the service hub does not accept them. Without a hub the test is skipped.
  if (gSystemServiceHub != nullptr &&
      SystemServiceHubConsistencyCheck(gSystemServiceHub, image + SaveImageLayout::kStatics) == 0) {
    EngineLog().warn(LOGLINE_SAVE_REFUSED_CONTENT);
    return kSaveImageInconsistent;
  }
  const auto& check = GetStorageServices().stateRecordCheck;
  for (size_t i = 0; i < 7; ++i) {
    const uint8_t* record = image + SaveImageLayout::kStoreBlock + SaveImageLayout::kPlayerRecords +
                            i * SaveImageLayout::kPlayerRecordSize;
    // The in-use byte is also the first character of the name, so an empty name means a free
    // record, whose state record is not checked.
    if (record[SaveImageLayout::kPlayerInUseByte] == 0) continue;
    // Player and state records pair up by index: player record 2 belongs to the state record that
    // starts two state record sizes into its table.
    const uint8_t* state = image + SaveImageLayout::kStoreBlock + SaveImageLayout::kStateRecords +
                           i * SaveImageLayout::kStateRecordSize;
    // With no check function installed, an image with a record in use is refused, while one with
    // no records in use still passes.
    if (!check || !check(state, uint32_t(SaveImageLayout::kStateRecordSize))) {
      EngineLog().warn(LOGLINE_SAVE_REFUSED "player record {} is in use but its state record fails its check",
                       i);
      return kSaveImageDamaged;
    }
  }
  return kSaveImageApplied;
}

// A validate of 0 skips everything but the null and size tests, so the caller then answers for the
// content.
uint32_t ApplySaveImageBytes(const uint8_t* image, size_t size, uint32_t validate) {
  if (image == nullptr || size < SaveImageLayout::kSize) return kSaveImageDamaged;
  if (validate != 0) {
    const uint32_t answer = CheckSaveImage(image, size);
    if (answer != kSaveImageApplied) return answer;
  }
  LoadRecordStoreImage(image + SaveImageLayout::kStoreBlock);
  if (uint8_t* statics = GetRecordStoreStatics())
    std::memcpy(statics, image + SaveImageLayout::kStatics, SaveImageLayout::kStaticsSize);
  if (uint8_t* side = gRecordStoreSideBlock)
    std::memcpy(side, image + SaveImageLayout::kSideBlock, SaveImageLayout::kSideBlockSize);
  // Comes after all three sections are copied, so that the refresh works on the loaded data and
  // not on a mix of old and new.
  if (gSystemServiceHub != nullptr) SystemServiceHubRefreshAfterLoad(gSystemServiceHub);
  // The records a loaded save brings back are the road the front end takes.
  for (size_t i = 0; i < 7; ++i) {
    const uint8_t* record = image + SaveImageLayout::kStoreBlock + SaveImageLayout::kPlayerRecords +
                            i * SaveImageLayout::kPlayerRecordSize;
    // The length is bounded because a name that fills its whole field need not end in a zero byte.
    const char* name = reinterpret_cast<const char*>(record + SaveImageLayout::kPlayerInUseByte);
    if (name[0] != 0)
      EngineLog().info(LOGLINE_SAVED_RECORD_IN_USE({}, {}), i,
                       std::string_view(name, strnlen(name, IdRecordLayout::kNameSize)));
  }
  return kSaveImageApplied;
}

// The size passed on is what the controller reports as loaded, so a short read is refused as
// damaged even though the buffer exists.
uint32_t ApplySaveImage(SystemFlowController* controller, uint32_t validate) {
  if (controller == nullptr || controller->buffer == nullptr) return kSaveImageDamaged;
  return ApplySaveImageBytes(controller->buffer, controller->LoadSize(), validate);
}

// The display level is applied before the sound host is looked for, so it takes effect even when
// there is no host and the sound part is left out.
void ApplyOptionsRecord(const uint8_t* record) {
  if (record == nullptr) return;
  // Bytes are read unsigned; a display level outside the table is ignored.
  const uint8_t level = record[md::kOptionByteDisplayLevel];
  if (level < std::size(md::kDisplayLevels)) {
    DisplayFloatRoutineA(&gDisplayLevelObject, md::kDisplayLevels[level]);
    SetDisplayFlagA(&gDisplayLevelObject);
  }
  SoundSystem* host = gRecordHost;
  if (host == nullptr) return;
  // Scales the byte in two steps and drops the fraction, so a result of 49.9 becomes 49.
  auto percent = [record](size_t byte) {
    const float scaled = float(record[byte]) * md::kOptionScaleA;
    return uint32_t(int32_t(scaled * md::kOptionScaleB));
  };
  SetPercentSlot(host, 0, percent(md::kOptionByteFirstLevel));
  SetPercentSlot(host, 1, percent(md::kOptionByteSecondLevel));
  // One option byte drives both slot 2 and slot 3, so these two cannot be set apart from here.
  const uint32_t shared = percent(md::kOptionByteLaterLevels);
  SetPercentSlot(host, 2, shared);
  SetPercentSlot(host, 3, shared);
}

// Reads the live statics, so after a save has been applied this brings the loaded options into
// effect. Without statics, the current display and sound levels stay.
void ApplyStoredOptions(SystemFlowController*) {
  const uint8_t* statics = GetRecordStoreStatics();
  if (statics == nullptr) return;
  uint8_t record[MatchSettingsLayout::kSize];
  std::memcpy(record, statics + RecordStaticsLayout::kDefaultSettings, sizeof record);
  ApplyOptionsRecord(record);
}
