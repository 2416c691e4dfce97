#include "engine/launch_data.h"

#include <algorithm>

#include "base/blob.h"
#include "engine/core/log.h"
#include "runtime/xapi/xam_loader.h"
#include "runtime/xapi/xconfig.h"

uint32_t StageLoadsEnabled = 0;
uint32_t ForcedReload = 0;
LaunchRecord CurrentLaunchRecord{};
std::atomic<uint32_t> LaunchFlag{0};
std::atomic<uint32_t> BootOutcomeWord{0};

LaunchRecordBytes EncodeLaunchRecord(const LaunchRecord& record) {
  LaunchRecordBytes bytes{};
  StoreBE32(&bytes[0], record.kind);
  StoreBE32(&bytes[4], record.user);
  StoreBE32(&bytes[8], record.onlineUser);
  StoreBE32(&bytes[12], record.onlineMatchFlag);
  StoreBE32(&bytes[16], record.storageDevice);
  std::copy(record.onlineEntryData.begin(), record.onlineEntryData.end(), bytes.begin() + 20);
  StoreBE32(&bytes[104], record.wordA);
  StoreBE32(&bytes[108], record.wordB);
  StoreBE32(&bytes[112], record.wordC);
  return bytes;
}

LaunchRecord DecodeLaunchRecord(const LaunchRecordBytes& bytes) {
  ByteReader reader{ByteView(bytes)};
  LaunchRecord record{};
  record.kind = reader.BE32();
  record.user = reader.BE32();
  record.onlineUser = reader.BE32();
  record.onlineMatchFlag = reader.BE32();
  record.storageDevice = reader.BE32();
  std::copy(bytes.begin() + 20, bytes.begin() + 104, record.onlineEntryData.begin());
  reader.Seek(104);
  record.wordA = reader.BE32();
  record.wordB = reader.BE32();
  record.wordC = reader.BE32();
  return record;
}

void ResetLaunchRecord(LaunchRecord* record) {
  *record = LaunchRecord{};
  record->wordB = 1;
}

void ReadLaunchData() {
  ResetLaunchRecord(&CurrentLaunchRecord);
  // Read or not, the launch data has been looked at: stage loads may run.
  StageLoadsEnabled = 1;
  ForcedReload = 0;
  DWORD size = 0;
  if (XamLoaderGetLaunchDataSize(&size) != 0) return;
  // Outside data: a size beyond the record would overrun it; refuse it.
  if (size > kLaunchRecordBytes) {
    EngineLog().warn("launch data of {} bytes refused (the launch record holds {})", size,
                     kLaunchRecordBytes);
    return;
  }
  uint8_t buffer[kLaunchReadBufferBytes] = {};
  if (XamLoaderGetLaunchData(buffer, size) != 0) return;
  // Bytes beyond the data keep their reset values.
  LaunchRecordBytes bytes = EncodeLaunchRecord(CurrentLaunchRecord);
  std::copy(buffer, buffer + size, bytes.begin());
  const LaunchRecord read = DecodeLaunchRecord(bytes);
  // Outside data: a launch of a kind the game does not know would hold the
  // start-up at the launch kind's step for ever; start as without data.
  if (read.kind > kLaunchKindNotice) {
    EngineLog().warn("launch data of the unknown launch kind {} refused", read.kind);
    return;
  }
  CurrentLaunchRecord = read;
  ApplyLaunchData();
}

uint32_t ApplyLaunchData() {
  LaunchRecord& record = CurrentLaunchRecord;
  if (record.kind == kLaunchKindOnline && XUserGetSigninState(record.onlineUser) == 0) {
    record.kind = kLaunchKindUser;
    record.user = record.onlineUser;
    LaunchFlag = 1;
    return 1;
  }
  return 0;
}

LaunchRecord* GetLaunchRecord() { return &CurrentLaunchRecord; }

StartupValueObject* gStartupValueObject = nullptr;

uint32_t IsStartupValueOutsideLogoLightRange() {
  StartupValueObject* object = gStartupValueObject;
  if (object == nullptr) return 1;
  const int32_t current = object->value != 0 ? object->value : object->DefaultValue();
  return current < 2 || current > 6 ? 1 : 0;
}
