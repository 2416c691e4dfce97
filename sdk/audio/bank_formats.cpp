/*
 * Turns raw bytes into settings checks, wave images and cue images, copying what it keeps. A read
 * past the end gives an empty optional, which compares unequal to a magic number, so short input
 * is refused like wrong input. Both bank parsers check the whole entry table first and then
 * dereference its fields without further tests.
 */
#include "sdk/audio/bank_formats.h"

namespace xaudio {

bool ParseGlobalSettings(ByteView bytes) {
  return bytes.LE32(0) == kSettingsMagic && bytes.LE32(4) == kSettingsVersion;
}

std::optional<uint32_t> WaveBankHeaderBytes(ByteView header) {
  if (header.LE32(0) != kWaveBankMagic) return std::nullopt;
  const std::optional<uint32_t> count = header.LE32(4);
  if (!count) return std::nullopt;
  // Summed in 64 bits: a count of 0x10000000 would wrap to 8 in 32 bits and pass as an empty bank.
  const uint64_t bytes = kWaveBankHeaderBytes + uint64_t(*count) * kWaveEntryBytes;
  if (bytes > 0xFFFFFFFFu) return std::nullopt;
  return uint32_t(bytes);
}

std::optional<std::vector<WaveImage>> ParseWaveBank(ByteView bytes) {
  const std::optional<uint32_t> extent = WaveBankHeaderBytes(bytes);
  if (!extent || !bytes.Has(0, *extent)) return std::nullopt;
  const uint32_t count = *bytes.LE32(4);
  std::vector<WaveImage> waves;
  // The extent check above bounds count by the bytes present, so a false count cannot force a huge
  // reservation.
  waves.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kWaveBankHeaderBytes + size_t(i) * kWaveEntryBytes;
    WaveImage wave;
    wave.sampleRate = *bytes.LE32(at);
    wave.channels = *bytes.LE16(at + 4);
    const uint16_t bits = *bytes.LE16(at + 6);
    const uint32_t offset = *bytes.LE32(at + 8);
    const uint32_t size = *bytes.LE32(at + 12);
    if (wave.sampleRate == 0 || (wave.channels != 1 && wave.channels != 2) || bits != 16) return std::nullopt;
    // Refuses a partial frame: a stereo frame takes 4 bytes, so 6 bytes fail and 8 give two
    // frames.
    if (size % (2u * wave.channels) != 0) return std::nullopt;
    const std::optional<ByteView> data = bytes.Sub(offset, size);
    if (!data) return std::nullopt;
    wave.samples.resize(size / 2);
    for (size_t s = 0; s < wave.samples.size(); ++s) wave.samples[s] = int16_t(*data->LE16(s * 2));
    waves.push_back(std::move(wave));
  }
  return waves;
}

std::optional<std::vector<CueImage>> ParseSoundBank(ByteView bytes) {
  if (bytes.LE32(0) != kSoundBankMagic) return std::nullopt;
  const std::optional<uint32_t> count = bytes.LE32(4);
  if (!count || *count > kMaxSoundBankCues) return std::nullopt;
  if (!bytes.Has(kSoundBankHeaderBytes, size_t(*count) * kCueEntryBytes)) return std::nullopt;
  std::vector<CueImage> cues(*count);
  for (uint32_t i = 0; i < *count; ++i) {
    const size_t at = kSoundBankHeaderBytes + size_t(i) * kCueEntryBytes;
    cues[i].waveBank = *bytes.U8(at);
    cues[i].flags = *bytes.U8(at + 1);
    // Not checked against a wave bank, which is unknown here; Play does that.
    cues[i].waveIndex = *bytes.LE16(at + 2);
    cues[i].releaseMs = *bytes.LE32(at + 4);
    if (cues[i].waveBank > kCueBankStreaming) return std::nullopt;
  }
  return cues;
}

}  // namespace xaudio
