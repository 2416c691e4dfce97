/*
 * Creates and frees the audio engine and mastering voice objects, keeping each one listed in a
 * process-wide registry while it lives. Both create calls work in the same order: record the call,
 * refuse a null out pointer, null the result, ask for an armed failure, then allocate and list the
 * object. The registry also holds the sink pointer, and one mutex guards all of it.
 */
#include "sdk/audio/xaudio2.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/audio/audio_sink.h"
#include "sdk/audio/audio_trace.h"

namespace xaudio {
namespace {

// Every live engine and voice stays listed: the game keeps them for the
// whole run and never releases some of them.
struct XAudio2Objects {
  std::mutex lock;
  std::vector<IXAudio2*> engines;
  std::vector<IXAudio2MasteringVoice*> voices;
  AudioSink* sink = nullptr;
};

// Never destroyed: the objects stay listed until the process ends.
XAudio2Objects& Objects() {
  static auto* objects = new XAudio2Objects();
  return *objects;
}

}  // namespace

// SetAudioSink takes this lock, so a thread holding it keeps other threads from swapping the sink.
// GetAudioSink does not take it: hold it around both the get and the use of the pointer.
std::recursive_mutex& AudioSinkLock() {
  static auto* lock = new std::recursive_mutex();  // never destroyed
  return *lock;
}

void SetAudioSink(AudioSink* sink) {
  // The registry mutex comes second; taking the two in the opposite order elsewhere could deadlock
  // with this.
  std::lock_guard<std::recursive_mutex> use(AudioSinkLock());
  std::lock_guard<std::mutex> guard(Objects().lock);
  Objects().sink = sink;
}

AudioSink* GetAudioSink() {
  std::lock_guard<std::mutex> guard(Objects().lock);
  return Objects().sink;
}

HRESULT XAudio2Create(IXAudio2** out, uint32_t flags, uint32_t processor) {
  RecordAudioCall("XAudio2Create flags=" + std::to_string(flags) + " processor=" + std::to_string(processor));
  if (out == nullptr) return kInvalidArg;
  *out = nullptr;
  if (TakeAudioFailure(AudioCall::XAudio2Create)) return kFail;
  auto* engine = new IXAudio2();
  engine->processor = processor;
  std::lock_guard<std::mutex> guard(Objects().lock);
  Objects().engines.push_back(engine);
  *out = engine;
  return kOk;
}

HRESULT IXAudio2::CreateMasteringVoice(IXAudio2MasteringVoice** voice, uint32_t channels, uint32_t sampleRate,
                                       uint32_t flags, uint32_t deviceIndex, const void* effectChain) {
  RecordAudioCall("CreateMasteringVoice channels=" + std::to_string(channels) +
                  " rate=" + std::to_string(sampleRate) + " flags=" + std::to_string(flags) +
                  " device=" + std::to_string(deviceIndex) + (effectChain != nullptr ? " effects" : ""));
  if (voice == nullptr) return kInvalidArg;
  *voice = nullptr;
  if (TakeAudioFailure(AudioCall::CreateMasteringVoice)) return kFail;
  auto* made = new IXAudio2MasteringVoice();
  // Zero leaves the member's default: channels 0 with rate 44100 gives 2 channels at 44100.
  if (channels != 0) made->channels = channels;
  if (sampleRate != 0) made->sampleRate = sampleRate;
  std::lock_guard<std::mutex> guard(Objects().lock);
  Objects().voices.push_back(made);
  *voice = made;
  return kOk;
}

uint32_t IXAudio2::Release() {
  RecordAudioCall("IXAudio2::Release");
  // Kept in a local because the object may be gone by the return.
  const uint32_t left = --references;
  if (left == 0) {
    {
      // Unlisting comes before the delete, so the registry never holds a freed engine. Voices stay
      // listed until their own DestroyVoice.
      std::lock_guard<std::mutex> guard(Objects().lock);
      auto& list = Objects().engines;
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    delete this;
  }
  return left;
}

void IXAudio2MasteringVoice::DestroyVoice() {
  RecordAudioCall("DestroyVoice");
  {
    std::lock_guard<std::mutex> guard(Objects().lock);
    auto& list = Objects().voices;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delete this;
}

}  // namespace xaudio
