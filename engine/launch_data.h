// Launch data: the 116-byte record a relaunching instance hands to the next
// through the console loader, read back at start-up. Exchanged big-endian.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr uint32_t kLaunchRecordBytes = 116;
inline constexpr uint32_t kOnlineEntryDataBytes = 84;
// The loader's data is first taken into a buffer of this size.
inline constexpr uint32_t kLaunchReadBufferBytes = 128;

enum LaunchKind : uint32_t {
  kLaunchKindNone = 0,
  kLaunchKindUser = 1,
  kLaunchKindOnline = 2,
  kLaunchKindAlert = 3,
  kLaunchKindNotice = 4,
};

struct LaunchRecord {
  uint32_t kind;
  uint32_t user;
  uint32_t onlineUser;
  uint32_t onlineMatchFlag;
  uint32_t storageDevice;
  std::array<uint8_t, kOnlineEntryDataBytes> onlineEntryData;
  uint32_t wordA;
  uint32_t wordB;
  uint32_t wordC;
};

using LaunchRecordBytes = std::array<uint8_t, kLaunchRecordBytes>;
LaunchRecordBytes EncodeLaunchRecord(const LaunchRecord& record);
LaunchRecord DecodeLaunchRecord(const LaunchRecordBytes& bytes);

extern LaunchRecord CurrentLaunchRecord;
// 1 when this instance was started by a relaunch of kind 1, 3 or 4, or a
// kind-2 record was turned into kind 1.
extern std::atomic<uint32_t> LaunchFlag;
// The message-request word: non-zero while a system message is pending
// (the relaunch kinds that bring a message set it); the title's message box
// clears it once the message is shown. The current launch record is the
// message-request block (its kind and user).
inline constexpr std::atomic<uint32_t>& ServiceMessagePending = LaunchFlag;
// The boot step table's outcome word: non-zero selects outcome 3 of the
// steps that read it; the title screen clears it on its reset.
extern std::atomic<uint32_t> BootOutcomeWord;

// Two words kept beside the launch data: stage loads are enabled once the
// boot has read the launch data (1), and a forced reload makes the next
// scene request count as new (0 after the boot). The scene load director
// reads and writes both.
extern uint32_t StageLoadsEnabled;
extern uint32_t ForcedReload;

void ResetLaunchRecord(LaunchRecord* record);
// Reads the loader's launch data into the current record. Data larger than
// the record is refused (logged) and leaves the record reset.
void ReadLaunchData();
uint32_t ApplyLaunchData();
LaunchRecord* GetLaunchRecord();

// The engine's start-up object: its current value is its own word when that
// is non-zero, else the answer of its value operation. Nothing makes one
// yet (null), which counts as a value outside 2..6.
struct StartupValueObject {
  virtual ~StartupValueObject() = default;
  virtual int32_t DefaultValue() { return 0; }
  int32_t value = 0;
};
extern StartupValueObject* gStartupValueObject;
// 1 when there is no start-up object or its current value is outside 2..6.
uint32_t IsStartupValueOutsideLogoLightRange();
