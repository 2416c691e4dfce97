/*
 * Plays vibration patterns on the pads: a load checks and copies the pattern data and leaves it
 * pending under a lock, and the next InstallPendingVibrationData makes it the current data.
 * StartVibrationPattern then points a slot's play record into that copy, and SendVibration, called
 * from the service's frame hook, moves the records on and hands two motor speeds per pad to the
 * console input. The service has to exist before data is loaded, because its constructor drops
 * what is there. The play state itself has no lock, so installing, starting and sending belong on
 * one thread.
 */
#include "ui/input/vibration_module.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/files/pach.h"
#include "engine/records/records_data.h"
#include "engine/records/records_game_data.h"
#include "runtime/xapi/xinput.h"
#include "ui/input/input_data.h"

VibrationState gVibrationState{};
VibrationService* gVibrationService = nullptr;

namespace {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kPatternHeaderBytes = 16;

// Data loaded by the completion thread, waiting for the game thread.
std::mutex gPendingLock;
VibrationData* gPendingData = nullptr;  // guarded by gPendingLock
// Lets the per-frame check skip the lock, and tells a failed load, which leaves null pending, from
// no load at all.
std::atomic<bool> gPendingSet{false};   // a load happened since the last take-over

void FreeVibrationData(VibrationData* data) {
  if (data == nullptr) return;
  if (data->copy != nullptr) HeapFree(data->copy, kAllocArray);
  if (data->patterns != nullptr) HeapFree(data->patterns, kAllocArray);
  HeapFree(data, kAllocObject);
}

// Reads in the data's byte order; a read outside the view gives 0.
uint32_t Read32(ByteView v, size_t off, bool bigEndian) {
  return (bigEndian ? v.BE32(off) : v.LE32(off)).value_or(0);
}
int16_t Read16(ByteView v, size_t off, bool bigEndian) {
  return int16_t((bigEndian ? v.BE16(off) : v.LE16(off)).value_or(0));
}

// The data checked against its size and copied with its side table; null
// for malformed data (too short for its header, its pattern headers or its
// steps, or a pattern without steps) or when the heap has no room.
VibrationData* BuildVibrationData(const uint8_t* bytes, uint32_t size) {
  const ByteView view(bytes, size);
  if (!view.Has(0, kHeaderBytes)) return nullptr;
  const bool bigEndian = view.U8(12).value_or(0) != 0;
  const uint32_t count = Read32(view, 4, bigEndian);
  // Dividing keeps a huge count from wrapping the test, and the subtraction cannot go below zero
  // after the header check.
  if (count > (size - kHeaderBytes) / kPatternHeaderBytes) return nullptr;
  // Steps lie back to back after the last pattern header. Two patterns of 1 and 3 steps start
  // theirs at 16 + 2 * 16 = 48 and at 50, and end at 56.
  uint64_t running = kHeaderBytes + uint64_t(count) * kPatternHeaderBytes;
  auto* data = static_cast<VibrationData*>(AllocHeapBlock(sizeof(VibrationData), kAllocObject));
  if (data == nullptr) return nullptr;
  *data = VibrationData{nullptr, size, count, nullptr};
  if (count > 0) {
    data->patterns = static_cast<VibrationPattern*>(
        AllocHeapBlock(uint32_t(count * sizeof(VibrationPattern)), kAllocArray));
    if (data->patterns == nullptr) {
      FreeVibrationData(data);
      return nullptr;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    const size_t h = kHeaderBytes + size_t(i) * kPatternHeaderBytes;
    const int16_t passCount = Read16(view, h + 2, bigEndian);
    const int16_t stepCount = Read16(view, h + 6, bigEndian);
    // Each step takes two bytes. The pass count is not tested: zero or less plays a single frame.
    if (stepCount <= 0 || running + 2u * uint64_t(stepCount) > size) {
      FreeVibrationData(data);
      return nullptr;
    }
    data->patterns[i] = VibrationPattern{passCount, stepCount, uint32_t(running)};
    running += 2u * uint64_t(stepCount);
  }
  data->copy = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocArray));
  if (data->copy == nullptr) {
    FreeVibrationData(data);
    return nullptr;
  }
  std::memcpy(data->copy, bytes, size);
  return data;
}

void SetPending(VibrationData* data) {
  VibrationData* unseen = nullptr;
  {
    std::lock_guard lock(gPendingLock);
    // Data the game thread never took over is nobody's: freed here.
    unseen = gPendingData;
    gPendingData = data;
    gPendingSet.store(true, std::memory_order_release);
  }
  FreeVibrationData(unseen);
}

// The enabled words stay as they are. The steps pointer keeps its old value, which SendVibration
// reads only while pattern is set.
void ClearPlayRecords() {
  for (VibrationPlayRecord& r : gVibrationState.play) {
    r.active = 0;
    r.stepIndex = 0;
    r.pass = 0;
    r.ticks = 0;
    r.pattern = nullptr;
  }
}

// Finds the parsed entry for a record's raw header by its distance from the table: 16 bytes in is
// index 1. The raw header may be in the other byte order, so its counts are not read from there.
const VibrationPattern* PatternOf(const VibrationPlayRecord& record) {
  const VibrationData* data = gVibrationState.data;
  if (data == nullptr || record.pattern == nullptr) return nullptr;
  const auto index = uint32_t((record.pattern - gVibrationState.patternTable) / kPatternHeaderBytes);
  return index < data->patternCount ? &data->patterns[index] : nullptr;
}

}  // namespace

void InstallPendingVibrationData() {
  if (!gPendingSet.load(std::memory_order_acquire)) return;
  VibrationData* fresh = nullptr;
  {
    std::lock_guard lock(gPendingLock);
    fresh = gPendingData;
    gPendingData = nullptr;
    gPendingSet.store(false, std::memory_order_relaxed);
  }
  VibrationData* old = gVibrationState.data;
  // Records point into the old copy, so they are cleared before it is freed below; after a failed
  // load the state ends here with loaded at 0.
  ClearPlayRecords();
  gVibrationState.data = fresh;
  gVibrationState.dataHeader = fresh != nullptr ? fresh->copy : nullptr;
  gVibrationState.patternTable = fresh != nullptr ? fresh->copy + kHeaderBytes : nullptr;
  gVibrationState.loaded = fresh != nullptr ? 1 : 0;
  FreeVibrationData(old);
}

// Pending data is taken over first so that it is freed here rather than installed later. The reset
// also zeroes the enabled words: no slot can start a pattern until SetControllerWordA enables it.
VibrationService::VibrationService() {
  InstallPendingVibrationData();
  FreeVibrationData(gVibrationState.data);
  gVibrationState = VibrationState{};
  gVibrationService = this;
}

VibrationService::~VibrationService() {
  InstallPendingVibrationData();
  FreeVibrationData(gVibrationState.data);
  gVibrationState.data = nullptr;
  gVibrationState.dataHeader = gVibrationState.patternTable = nullptr;
  gVibrationState.loaded = 0;
  ClearPlayRecords();
  // A service built later may have taken the pointer already.
  if (gVibrationService == this) gVibrationService = nullptr;
}

void VibrationService::OnAfterFrameGroups() { SendVibration(); }

VibrationService* ConstructVibrationService(void* memory) { return new (memory) VibrationService(); }

void CreateVibrationModule() {
  if (void* memory = AllocHeapBlock(sizeof(VibrationService), kAllocObject))
    ConstructVibrationService(memory);
}

// Disabling leaves the play record alone, so the pattern resumes at the same step once the slot is
// enabled again.
void SetControllerWordA(uint32_t slot, uint32_t enable) {
  // The slot comes from callers' loops and pads: kept inside the table.
  if (slot >= kVibrationSlots) return;
  gVibrationState.enabled[slot] = int32_t(enable);
}

void StopAllVibration() { ClearPlayRecords(); }

// Answers the pattern's header inside the copied data, or null when refused. A start on a slot
// already playing begins again at step 0.
const void* StartVibrationPattern(int32_t slot, int32_t pattern) {
  InstallPendingVibrationData();
  // The slot is tested before its word is read, the pattern against the data.
  if (slot < 0 || slot >= int32_t(kVibrationSlots)) return nullptr;
  if (gVibrationState.loaded == 0 || gVibrationState.enabled[slot] == 0) return nullptr;
  const VibrationData* data = gVibrationState.data;
  if (data == nullptr || pattern < 0 || uint32_t(pattern) >= data->patternCount) return nullptr;
  const uint8_t* h = gVibrationState.patternTable + uint32_t(pattern) * kPatternHeaderBytes;
  VibrationPlayRecord& r = gVibrationState.play[slot];
  r.active = 0;
  r.pattern = h;
  r.ticks = 0;
  r.pass = 0;
  r.stepIndex = 0;
  r.steps = data->copy + data->patterns[pattern].stepOffset;
  r.active = 1;
  return h;
}

void SendVibration() {
  InstallPendingVibrationData();
  for (uint32_t i = 0; i < kVibrationSentControllers; ++i) {
    // Zero unless a step plays, and sent either way, so a stopped or disabled pad falls silent.
    XINPUT_VIBRATION speeds{0, 0};
    VibrationPlayRecord& r = gVibrationState.play[i];
    const VibrationPattern* p = PatternOf(r);
    if (gVibrationState.enabled[i] != 0 && r.pattern != nullptr && p != nullptr) {
      if (r.active == 0) {
        r.ticks = 0;
      } else {
        // Past the cap the speeds stay zero but the steps go on, so the pattern still ends after
        // its passes.
        if (r.ticks < kVibrationFrameCap) {
          const uint8_t* s = r.steps + 2 * r.stepIndex;
          // Of the left byte two bits survive: 1, 2 and 3 give 0x4000, 0x8000 and 0xC000, and 4
          // gives 0. The right byte tops out at 0xFF << 7 = 0x7F80.
          speeds.wLeftMotorSpeed = uint16_t((uint32_t(s[0]) << 14) & 0xFFFFu);
          speeds.wRightMotorSpeed = uint16_t(uint32_t(s[1]) << 7);
        }
        r.stepIndex += 1;
        if (r.stepIndex >= p->stepCount) {
          r.stepIndex = 0;
          r.pass += 1;
        }
        if (r.pass >= p->passCount) {
          r.pass = 0;
          r.active = 0;
        }
        r.ticks += 1;
      }
    }
    XamInputSetState(i, &speeds);
  }
}

void LoadVibrationPatternData(const uint8_t* data, uint32_t size) {
  SetPending(BuildVibrationData(data, size));
}

void LoadVibrationPack(const uint8_t* blob, uint32_t size) {
  PachHandle pack;
  PachOpen(&pack, blob, size, 0);
  const int32_t index = PachFindEntry(&pack, 0);
  VibrationData* data = nullptr;
  if (index >= 0) {
    // The whole unpacked entry, so that a compressed entry is checked
    // against the bytes it really holds.
    const uint32_t unpacked = PachEntryUnpackedSize(&pack, index);
    if (uint8_t* buffer = PachExtractEntry(&pack, index)) {
      data = BuildVibrationData(buffer, unpacked);
      HeapFree(buffer, kAllocPlain);
    }
  }
  PachRelease(&pack);
  // Null after a failure is handed on too, and unloads the current data at the next take-over.
  SetPending(data);
}

uint32_t LoadVibrationData() {
  const std::string path = GameDataConsolePath(input_data::kVibrationPackFile);
  std::vector<uint8_t> bytes;
  if (!ReadGameDataFile(path.c_str(), records_data::kGameDataFileLimit, &bytes)) {
    EngineLog().warn(LOGLINE_VIBRATION_START "the pack \"{}\"" LOGLINE_FILE_NOT_READ "; no pad vibrates",
                     path);
    return 0;
  }
  LoadVibrationPack(bytes.data(), uint32_t(bytes.size()));
  InstallPendingVibrationData();
  if (gVibrationState.loaded == 0 || gVibrationState.data == nullptr) {
    EngineLog().warn(LOGLINE_VIBRATION_START
                     "the pack \"{}\" holds no pattern data the service takes; no pad vibrates",
                     path);
    return 0;
  }
  EngineLog().debug(LOGLINE_VIBRATION_START "{} patterns from \"{}\"", gVibrationState.data->patternCount,
                    path);
  return 1;
}

// The record keeps its pattern after the last pass, so this names the pattern last started even
// when it has ended; -1 follows a stop, new data or a slot out of range.
int32_t VibrationPatternOf(int32_t slot) {
  if (slot < 0 || slot >= int32_t(kVibrationSlots)) return -1;
  const VibrationPlayRecord& r = gVibrationState.play[slot];
  if (r.pattern == nullptr || gVibrationState.patternTable == nullptr) return -1;
  return int32_t((r.pattern - gVibrationState.patternTable) / kPatternHeaderBytes);
}
