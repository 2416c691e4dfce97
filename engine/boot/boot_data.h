// Values of the boot-created subsystems that the game data supplies: the
// sound levels and rates, the interpolation bounds, the sound pack's and the
// streaming wave bank's names, and the limits this port adds where the data
// could hang or overrun a loader. Each value with the reason it was chosen.
#pragma once

#include <cstdint>

#include "sdk/audio/xact3.h"

namespace boot_data {

// --- Sound levels (single precision; the cue player, the fader, the crowd).
// Full level: the cue engine's full scale of its volume variable, so a cue
// at full level with every percentage at 100 plays at the engine's full.
inline constexpr float kLevelFull = xaudio::kCueVolumeFullScale;
// The floor of a fade: silence.
inline constexpr float kLevelFloor = 0.0f;
// The level a dimmed cue settles at: clearly softer, still heard.
inline constexpr float kLevelDim = 40.0f;
// A cue fading to its stop is cut once its level falls below this (1% of
// full: inaudible).
inline constexpr float kLevelCut = 1.0f;
// Percent and level into fractions: 1 / 100.
inline constexpr float kPercentScale = 0.01f;
// Milliseconds per second: the timed stop then takes exactly the record's
// fade time.
inline constexpr float kFadeTimeScale = 1000.0f;
// The quick fades go from full to floor in a quarter of a second.
inline constexpr float kFadeRate = 4.0f;
// The music fade under the in-game flow: one second from full to floor.
inline constexpr float kFlowFadeRate = 1.0f;
// The dim fade: from full to dim in well under a second.
inline constexpr float kDimFadeRate = 2.0f;
// The dim ramps run at half the rate of a plain fade.
inline constexpr double kDimRampFactor = 0.5;
// A crowd loop's full weight (its volume is the weight times full level).
inline constexpr float kWeightFull = 1.0f;
// The event cue thresholds: the same value as the fade time scale; the low
// one halfway below it.
inline constexpr float kEventScoreHigh = kFadeTimeScale;
inline constexpr float kEventScoreLow = 500.0f;

// --- The unit interval of the blend functions, and the smooth ease
// 3u^2 - 2u^3 (the coefficients of u^2 and u^3).
inline constexpr float kUnitLow = 0.0f;
inline constexpr float kUnitHigh = 1.0f;
inline constexpr float kSmoothSquareB = 3.0f;
inline constexpr float kSmoothCubicA = 2.0f;

// --- The view update job: the start values of its searches (the actors'
// spread across the scene and their nearest camera distance).
inline constexpr float kSpreadStartMin = 100000.0f;
inline constexpr float kSpreadStartMax = -100000.0f;
inline constexpr float kDistanceStartMin = 100000.0f;

// --- Sound data.
// The sound pack the system services load at start (a file of the disc
// index, which finds only "<directory>/<file>" names), and the streaming
// wave bank file in the game data.
inline constexpr const char* kSoundPackName = "SND/SOUND.PAK";
inline constexpr const char* kStreamingWaveBankPath = "game:\\sound\\stream.xwb";
// The engine's look-ahead time (milliseconds) of the loader's parameters.
inline constexpr uint32_t kSoundLookAheadMs = 250;
// The streaming wave bank must be prepared within this many DoWork calls
// of the loader's wait; a bank that never is (a damaged file) counts as a
// file that could not be opened. One call reads the header here; the limit
// leaves room for a slower device.
inline constexpr uint32_t kStreamingPrepareDoWorkLimit = 10000;
// The streaming parameters' packet size.
inline constexpr uint16_t kStreamingPacketSize = 32;
// The XAudio2 processor mask: hardware threads 4 and 5.
inline constexpr uint32_t kAudioProcessorMask = 48;
// The cue engine's runtime parameters' notification type of a cue stop.
inline constexpr uint8_t kCueStopNotification = xaudio::kNotifyCueStop;

// --- The event cue table: 49 rows sorted by key, each {key, base cue,
// middle cue, low cue}. Keys 1 to 40 are the byte codes of the tasks' sound
// events (actor cues of the 30000 block, three alternatives each); the
// fixed keys are the key-300 pair, loop D's start and loop (403, 401), the
// actor-kind keys (600, 700 to 702) and the crowd call 1800 (crowd cues of
// the 40000 block, one alternative).
struct EventCueRow {
  uint32_t key;
  int32_t baseCue;
  int32_t middleCue;
  int32_t lowCue;
};
inline constexpr uint32_t kEventCueRows = 49;
inline constexpr uint32_t kEventCueByteKeys = 40;
constexpr EventCueRow MakeEventCueRow(uint32_t row) {
  if (row < kEventCueByteKeys) {
    const int32_t k = int32_t(row) + 1;
    return EventCueRow{uint32_t(k), 30100 + k, 30140 + k, 30180 + k};
  }
  constexpr uint32_t kFixedKeys[9] = {300, 301, 401, 403, 600, 700, 701, 702, 1800};
  const uint32_t i = row - kEventCueByteKeys;
  const int32_t cue = 40107 + int32_t(i);
  return EventCueRow{kFixedKeys[i], cue, cue, cue};
}
constexpr auto MakeEventCueTable() {
  struct Table {
    EventCueRow rows[kEventCueRows];
  } table{};
  for (uint32_t i = 0; i < kEventCueRows; ++i) table.rows[i] = MakeEventCueRow(i);
  return table;
}
inline constexpr auto kEventCueTable = MakeEventCueTable();

}  // namespace boot_data
