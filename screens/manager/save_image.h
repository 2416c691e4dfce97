// The game's saved data: one image of 34,016 bytes, a 32-byte header (the
// three section lengths, the format version 33, two words 1 and a byte
// checksum), then the record store's block, its statics and its side block.
// The flows build it in the controller's buffer before writing and check and
// apply it after reading.
#pragma once

#include <cstddef>
#include <cstdint>

class SystemFlowController;

struct SaveImageLayout {
  static constexpr size_t kStoreBlockLength = 0;
  static constexpr size_t kStaticsLength = 4;
  static constexpr size_t kSideBlockLength = 8;
  static constexpr size_t kVersion = 12;
  static constexpr size_t kWordOne = 16;
  static constexpr size_t kWordTwo = 20;
  static constexpr size_t kChecksum = 24;
  static constexpr size_t kHeaderSize = 32;
  static constexpr size_t kStoreBlock = 32;
  static constexpr size_t kStoreBlockSize = 26416;
  static constexpr size_t kStatics = kStoreBlock + kStoreBlockSize;
  static constexpr size_t kStaticsSize = 7540;
  static constexpr size_t kSideBlock = kStatics + kStaticsSize;
  static constexpr size_t kSideBlockSize = 28;
  static constexpr size_t kSize = kSideBlock + kSideBlockSize;
  // Within section 1: the player records' in-use byte and state records.
  static constexpr size_t kPlayerRecords = 8592;
  static constexpr size_t kPlayerInUseByte = 30;
  static constexpr size_t kStateRecords = 14176;
  static constexpr size_t kStateRecordSize = 1748;
  static constexpr size_t kPlayerRecordSize = 752;
};
static_assert(SaveImageLayout::kSize == 34016);

// The answers of ApplySaveImage and CheckSaveImage.
inline constexpr uint32_t kSaveImageApplied = 0;
inline constexpr uint32_t kSaveImageDamaged = 1;
inline constexpr uint32_t kSaveImageInconsistent = 3;

uint32_t SaveImageLength();
uint32_t RecordImageLength();
// The checksum: the sum of the bytes from offset 32 to the end, each unsigned.
uint32_t SaveImageChecksum(const uint8_t* image, size_t size);
// Builds the image into the controller's buffer (nothing without one), and
// writes the state records' counts of each player record it saves
// (ZORN_TEST_STATE, runtime/xapi/xtest_state.h).
void BuildSaveImage(SystemFlowController* controller);
void BuildSaveImageInto(uint8_t* image);
// Checks an image of `size` bytes: 1 for a short image, a wrong header or
// checksum, or an in-use player record whose state record fails its check;
// 3 when the system services' consistency check fails; else 0.
uint32_t CheckSaveImage(const uint8_t* image, size_t size);
// Whether `size` bytes are a whole image as a save writes it: its size, its
// header and its checksum (what a cut or overwritten file fails), said
// nowhere; the storage manager asks it of a save's new file before it puts
// it in place of a missing data file.
bool IsWholeSaveImage(const uint8_t* image, size_t size);
// validate 1: CheckSaveImage, then the apply when it answered 0; validate 0:
// the apply alone. The apply: the three sections into the store, then the
// system services' refresh. Answers the check (0 applied). No buffer: 1.
uint32_t ApplySaveImage(SystemFlowController* controller, uint32_t validate);
uint32_t ApplySaveImageBytes(const uint8_t* image, size_t size, uint32_t validate);
// The stored options of the statics applied to the running game.
void ApplyStoredOptions(SystemFlowController* controller);
// The one options routine of the game: the display level from byte 72 and
// the three percentages (bytes read unsigned).
void ApplyOptionsRecord(const uint8_t* record);
