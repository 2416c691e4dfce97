#include "runtime/host/apu/file_audio_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/blob.h"
#include "runtime/logging.h"
#include "runtime/xapi/xtime.h"

namespace zorn {
namespace {

LogCategoryId FileAudioLog() {
  static LogCategoryId id = RegisterLogCategory("apu");
  return id;
}

constexpr uint32_t kFrameBytes = SDLAudioSystem::kChannelCount * kAudioFileBitsPerSample / 8;
// A WAV file's sizes are 32-bit: the data stops short of them.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kAudioFileHeaderBytes;
// Silence is written in pieces of this many frames.
constexpr size_t kSilenceChunkFrames = 4096;

uint64_t ConsoleClockFrames() {
  LARGE_INTEGER counter{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  if (frequency.QuadPart <= 0 || counter.QuadPart < 0) return 0;
  // Rounded: the fixed clock's counter is itself rounded down from whole
  // refreshes, and a refresh is a whole number of frames.
  const uint64_t f = uint64_t(frequency.QuadPart);
  return uint64_t(((unsigned __int128)uint64_t(counter.QuadPart) * SDLAudioSystem::kSampleRate + f / 2) / f);
}

std::vector<uint8_t> WavHeader(uint64_t dataBytes) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  const uint32_t data = uint32_t(std::min(dataBytes, kMaxDataBytes));
  w.Bytes("RIFF", 4);
  w.LE32(data + kAudioFileHeaderBytes - 8);
  w.Bytes("WAVE", 4);
  w.Bytes("fmt ", 4);
  w.LE32(16);
  w.LE16(1);  // PCM
  w.LE16(uint16_t(SDLAudioSystem::kChannelCount));
  w.LE32(SDLAudioSystem::kSampleRate);
  w.LE32(SDLAudioSystem::kSampleRate * kFrameBytes);
  w.LE16(uint16_t(kFrameBytes));
  w.LE16(uint16_t(kAudioFileBitsPerSample));
  w.Bytes("data", 4);
  w.LE32(data);
  return out;
}

}  // namespace

std::optional<std::string> TestAudioFileFromEnvironment() {
  const char* value = std::getenv(kAudioFileVariable);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::unique_ptr<AudioSystem> FileAudioSystem::Create(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    ZORN_LOG(FileAudioLog(), spdlog::level::err, "The audio file {} cannot be written", path);
    return nullptr;
  }
  const std::vector<uint8_t> header = WavHeader(0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    std::fclose(file);
    ZORN_LOG(FileAudioLog(), spdlog::level::err, "The audio file {} cannot be written", path);
    return nullptr;
  }
  // Under the fixed clock the file starts with the clock itself, whatever
  // the start-up did before the output opened.
  const uint64_t origin = xapi::FixedClockArmed() ? 0 : ConsoleClockFrames();
  ZORN_LOG(FileAudioLog(), spdlog::level::info, "Test facilities: the mix goes to the audio file {}", path);
  return std::unique_ptr<AudioSystem>(new FileAudioSystem(file, origin));
}

FileAudioSystem::FileAudioSystem(std::FILE* file, uint64_t origin) : file_(file), origin_(origin) {}

FileAudioSystem::~FileAudioSystem() {
  std::lock_guard lock(mutex_);
  UpdateHeader();
  std::fclose(file_);
}

uint64_t FileAudioSystem::PlayedFrames() const {
  const uint64_t now = ConsoleClockFrames();
  return now > origin_ ? now - origin_ : 0;
}

void FileAudioSystem::SubmitFrames(const float* interleaved, size_t frameCount) {
  if (interleaved == nullptr || frameCount == 0) return;
  std::lock_guard lock(mutex_);
  // The clock has gone past what was written: a device would have played
  // silence meanwhile.
  const uint64_t played = PlayedFrames();
  if (played > written_) WriteSilence(played - written_);
  std::vector<int16_t> samples(frameCount * SDLAudioSystem::kChannelCount);
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
    samples[i] = int16_t(std::lround(v * 32767.0f));
  }
  WriteSamples(samples.data(), frameCount);
  UpdateHeader();
}

size_t FileAudioSystem::QueuedFrames() const {
  std::lock_guard lock(mutex_);
  const uint64_t played = PlayedFrames();
  return written_ > played ? size_t(written_ - played) : 0;
}

uint64_t FileAudioSystem::WrittenFrames() const {
  std::lock_guard lock(mutex_);
  return written_;
}

void FileAudioSystem::WriteSilence(uint64_t frames) {
  const std::vector<int16_t> zeros(kSilenceChunkFrames * SDLAudioSystem::kChannelCount, 0);
  while (frames > 0 && !full_) {
    const size_t n = size_t(std::min<uint64_t>(frames, kSilenceChunkFrames));
    WriteSamples(zeros.data(), n);
    frames -= n;
  }
}

void FileAudioSystem::WriteSamples(const int16_t* samples, size_t frameCount) {
  if (full_) return;
  if ((written_ + frameCount) * kFrameBytes > kMaxDataBytes) {
    full_ = true;
    ZORN_LOG(FileAudioLog(), spdlog::level::warn, "The audio file is full: nothing more is written to it");
    return;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(frameCount * kFrameBytes);
  ByteWriter w(bytes);
  for (size_t i = 0; i < frameCount * SDLAudioSystem::kChannelCount; ++i) w.LE16(uint16_t(samples[i]));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    full_ = true;
    ZORN_LOG(FileAudioLog(), spdlog::level::warn,
             "The audio file cannot be written: nothing more is written to it");
    return;
  }
  written_ += frameCount;
}

// The sizes are kept right after every write: a run that ends without
// closing the output still leaves a file that reads whole.
void FileAudioSystem::UpdateHeader() {
  const std::vector<uint8_t> header = WavHeader(written_ * kFrameBytes);
  const long end = std::ftell(file_);
  if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0) return;
  std::fwrite(header.data(), 1, header.size(), file_);
  std::fseek(file_, end, SEEK_SET);
}

}  // namespace zorn
