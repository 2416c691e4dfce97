// The controller vibration service: plays short motor patterns on the
// controller slots, one step per frame, and sends the motor speeds of
// controllers 0..3 every frame (XamInputSetState). The patterns come from
// entry 0 of the vibration pack; game code starts a pattern on a slot, and
// a per-slot enable word switches a slot off and on. The service object is
// a frame-phase handler made once at boot; all its state is one static
// block, so there is exactly one service.
//
// Pattern data (one byte order, flagged by the byte at 12: non-zero big-,
// 0 little-endian): a 16-byte header {word, pattern count N, word, flag},
// N 16-byte pattern headers {word16, pass count int16, word16, step count
// int16, two words}, then the steps of the patterns in order, two bytes
// each {left motor code, right motor level}. The data is checked against
// its unpacked size before use; its patterns' first steps are kept in a side
// table, never written into the data.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/handlers.h"

inline constexpr uint32_t kVibrationSlots = 8;
inline constexpr uint32_t kVibrationControllers = kVibrationSlots;
inline constexpr uint32_t kVibrationSentControllers = 4;
// A started pattern drives the motors for at most this many frames.
inline constexpr int32_t kVibrationFrameCap = 3600;

struct VibrationPlayRecord {
  int32_t active;
  int32_t stepIndex;  // the pattern step sent next
  int32_t pass;
  int32_t ticks;
  const uint8_t* pattern;  // header of the playing pattern; null: none assigned
  const uint8_t* steps;    // its first step
};

// One parsed pattern: its counts and the offset of its first step.
struct VibrationPattern {
  int16_t passCount;
  int16_t stepCount;
  uint32_t stepOffset;
};

// Loaded pattern data: the copy and its side table (heap blocks).
struct VibrationData {
  uint8_t* copy;
  uint32_t size;
  uint32_t patternCount;
  VibrationPattern* patterns;
};

struct VibrationState {
  const uint8_t* patternTable;  // first pattern header in the copy (copy + 16)
  const uint8_t* dataHeader;    // start of the copy
  VibrationData* data;          // the installed data; null while unloaded
  VibrationPlayRecord play[kVibrationSlots];
  int32_t enabled[kVibrationSlots];
  int32_t loaded;
};

extern VibrationState gVibrationState;

class VibrationService final : public FramePhaseHandler {
 public:
  // ConstructVibrationService: clears the static block.
  VibrationService();
  // DestroyVibrationService: frees the data, unloaded.
  ~VibrationService() override;
  // The frame's step and send.
  void OnAfterFrameGroups() override;
};

// Null while absent; the dispatcher's teardown deletes the service.
extern VibrationService* gVibrationService;
inline constexpr VibrationService*& gVibrationModule = gVibrationService;

VibrationService* ConstructVibrationService(void* memory);
// Boot step: allocate and construct (the pointer stays null on failure).
void CreateVibrationModule();

// The slot's enable word (0: the slot never vibrates); a slot outside 0..7
// is ignored.
void SetControllerWordA(uint32_t slot, uint32_t enable);
// Ends every pattern at once (the steps pointers stay).
void StopAllVibration();
// Starts pattern `pattern` on the slot: the pattern's header, or null when
// nothing started (no data, the slot outside 0..7 or disabled, a pattern
// outside the data). A slot playing already takes the new pattern at once.
const void* StartVibrationPattern(int32_t slot, int32_t pattern);
// Once per frame: steps the patterns of slots 0..3 and sends their speeds.
void SendVibration();
// The vibration pack's data-load handler: reads entry 0 and parses it. May
// run on the completion thread: the data is built aside and taken over by
// the game thread's next send or start (which frees the old data there).
void LoadVibrationPack(const uint8_t* blob, uint32_t size);
// Parses pattern data (entry 0's unpacked bytes) the same way; malformed
// data leaves the service unloaded.
void LoadVibrationPatternData(const uint8_t* data, uint32_t size);
// The boot's load: the game data's vibration pack
// (input_data::kVibrationPackFile) read and handed to
// LoadVibrationPack on the game thread. A missing or unusable pack is named
// once and leaves the service unloaded, so pads never shake. 1 when the
// patterns are loaded.
uint32_t LoadVibrationData();
// The game thread's take-over of data loaded meanwhile (sends and starts do
// it first; tests call it).
void InstallPendingVibrationData();
// The pattern a slot plays, -1 for none or a slot outside 0..7.
int32_t VibrationPatternOf(int32_t slot);
