/*
 * Plays interleaved float samples through SDL's queueing interface, with no callback of its own.
 * Creation tries to open the device once, and a failure leaves a usable object whose device id
 * stays 0. Submitting, counting, pausing and resuming all test that id first, so without a device
 * they do nothing or return 0.
 */
#include "runtime/host/apu/audio_system.h"

#include <SDL.h>

#include "runtime/logging.h"

namespace zorn {
namespace {

LogCategoryId AudioLog() {
  static LogCategoryId id = RegisterLogCategory("apu");
  return id;
}

}  // namespace

AudioSystem::~AudioSystem() = default;

// SDL pulls the queued frames on its own thread: nothing is dispatched.
SDLAudioSystem::SDLAudioSystem(FunctionDispatcher*) {}

SDLAudioSystem::~SDLAudioSystem() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  // Set even when the device failed to open, so a successful subsystem start is still matched by
  // one quit.
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::unique_ptr<AudioSystem> SDLAudioSystem::Create(FunctionDispatcher* dispatcher) {
  std::unique_ptr<SDLAudioSystem> system(new SDLAudioSystem(dispatcher));
  if (!system->OpenDevice()) {
    ZORN_LOG(AudioLog(), spdlog::level::warn, "No audio device ({}); audio is silent", SDL_GetError());
  }
  return system;
}

bool SDLAudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kSampleRate);
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(kChannelCount);
  want.samples = 1024;
  want.callback = nullptr;  // samples are queued by SubmitFrames
  SDL_AudioSpec have{};
  // With 0 for allowed changes SDL converts to the hardware's format itself, so the stream stays
  // stereo float and the byte arithmetic below holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    return false;
  }
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SDLAudioSystem::SubmitFrames(const float* interleaved, size_t frameCount) {
  if (device_ == 0 || !interleaved || frameCount == 0) {
    return;
  }
  size_t bytes = frameCount * kChannelCount * sizeof(float);
  if (bytes > 0x7FFFFFFFu) {
    return;  // SDL queues at most 2 GiB per call
  }
  SDL_QueueAudio(device_, interleaved, static_cast<Uint32>(bytes));
}

size_t SDLAudioSystem::QueuedFrames() const {
  if (device_ == 0) {
    return 0;
  }
  // A frame is 2 channels of 4 bytes, so 8192 queued bytes are 1024 frames.
  return SDL_GetQueuedAudioSize(device_) / (kChannelCount * sizeof(float));
}

void SDLAudioSystem::Pause() {
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 1);
  }
}

void SDLAudioSystem::Resume() {
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
  }
}

}  // namespace zorn
