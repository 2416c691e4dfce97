// XAudio2 stand-in: the audio engine object and its mastering voice, as far
// as the game uses them (create, mastering voice, release). The voice only
// names the output; the mixing is the cue engine's (xact3.h), which sends
// its frames to the installed sink (audio_sink.h).
#pragma once

#include <cstdint>

namespace xaudio {

using HRESULT = int32_t;
inline constexpr HRESULT kOk = 0;
inline constexpr HRESULT kFail = int32_t(0x80004005u);
inline constexpr HRESULT kInvalidCall = int32_t(0x88960001u);
inline constexpr HRESULT kInvalidArg = int32_t(0x80070057u);
inline constexpr HRESULT kOutOfMemory = int32_t(0x8007000Eu);

// The mixer's output format: the console mixes at 48 kHz; the game's voice
// asks for the defaults, which are these.
inline constexpr uint32_t kMixRate = 48000;
inline constexpr uint32_t kMixChannels = 2;

class IXAudio2MasteringVoice {
 public:
  // Frees the voice; the pointer is dangling afterwards.
  void DestroyVoice();

  uint32_t channels = kMixChannels;
  uint32_t sampleRate = kMixRate;
};

class IXAudio2 {
 public:
  // Channels and rate 0 take the defaults above; other values are kept on
  // the voice (the mixer still mixes the defaults). Null out: kInvalidArg.
  HRESULT CreateMasteringVoice(IXAudio2MasteringVoice** voice, uint32_t channels = 0, uint32_t sampleRate = 0,
                               uint32_t flags = 0, uint32_t deviceIndex = 0,
                               const void* effectChain = nullptr);
  // Drops one reference; the last frees the object. Answers the count left.
  uint32_t Release();

  uint32_t references = 1;
  uint32_t processor = 0;
};

// Creates the engine (one reference) into *out; kInvalidArg for a null out.
// A failure armed with InjectAudioFailure(AudioCall::XAudio2Create) answers
// kFail and leaves *out null.
HRESULT XAudio2Create(IXAudio2** out, uint32_t flags, uint32_t processor);

}  // namespace xaudio
