// The stand-in's own formats of the cue engine's data: global settings,
// wave banks and sound banks. All integers are little-endian; every count,
// offset and size is checked against the bytes present, and a malformed
// image is refused whole (no partial bank).
//
// Global settings ("ZGS1"): magic, u32 version (1).
// Wave bank ("ZWB1"): magic, u32 wave count, then per wave 16 bytes:
//   u32 sample rate, u16 channels (1 or 2), u16 bits per sample (16),
//   u32 data offset (from the bank's start), u32 data bytes. The data is
//   signed 16-bit PCM, interleaved when stereo.
// Sound bank ("ZSB1"): magic, u32 cue count (at most kMaxSoundBankCues),
//   then per cue 12 bytes: u8 wave bank (0 in-memory, 1 streaming),
//   u8 flags (bit 0: loop), u16 wave index, u32 release in milliseconds,
//   u32 reserved (0).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/blob.h"

namespace xaudio {

inline constexpr uint32_t kSettingsMagic = 0x3153475A;   // "ZGS1"
inline constexpr uint32_t kWaveBankMagic = 0x3142575A;   // "ZWB1"
inline constexpr uint32_t kSoundBankMagic = 0x3142535A;  // "ZSB1"
inline constexpr uint32_t kSettingsVersion = 1;
inline constexpr uint32_t kSettingsBytes = 8;
inline constexpr uint32_t kWaveBankHeaderBytes = 8;
inline constexpr uint32_t kWaveEntryBytes = 16;
inline constexpr uint32_t kSoundBankHeaderBytes = 8;
inline constexpr uint32_t kCueEntryBytes = 12;
inline constexpr uint32_t kMaxSoundBankCues = 222;  // the game's cue index range
inline constexpr uint8_t kCueFlagLoop = 1;
inline constexpr uint8_t kCueBankInMemory = 0;
inline constexpr uint8_t kCueBankStreaming = 1;

struct WaveImage {
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;  // interleaved; frames = samples.size() / channels
  uint32_t FrameCount() const { return channels != 0 ? uint32_t(samples.size() / channels) : 0; }
};

struct CueImage {
  uint8_t waveBank = 0;
  uint8_t flags = 0;
  uint16_t waveIndex = 0;
  uint32_t releaseMs = 0;
};

// True for a well-formed settings block.
bool ParseGlobalSettings(ByteView bytes);
// The header's wave count and the entries' extent (header plus entries),
// or nothing when the header is malformed.
std::optional<uint32_t> WaveBankHeaderBytes(ByteView header);
std::optional<std::vector<WaveImage>> ParseWaveBank(ByteView bytes);
std::optional<std::vector<CueImage>> ParseSoundBank(ByteView bytes);

}  // namespace xaudio
