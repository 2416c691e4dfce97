// The audio stand-in's record of the calls made on it (the newest
// kAudioTraceCapacity lines), and the failures tests arm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xaudio {

inline constexpr size_t kAudioTraceCapacity = 4096;

// One line per call: its name and arguments ("XACT3CreateEngine flags=0").
// DoWork and SetVariable are recorded too.
std::vector<std::string> AudioCallTrace();
void ClearAudioCallTrace();
void RecordAudioCall(std::string line);

// Calls that tests can make fail: the next `count` calls (after `skip`
// succeeding ones) answer kFail and create nothing.
enum class AudioCall : uint32_t {
  XAudio2Create,
  CreateMasteringVoice,
  XACT3CreateEngine,
  Initialize,
  CreateSoundBank,
  CreateInMemoryWaveBank,
  CreateStreamingWaveBank,
  Play,
  kCount,
};
void InjectAudioFailure(AudioCall call, uint32_t count = 1, uint32_t skip = 0);
void ClearAudioFailures();
// True when an armed failure takes this call (consumes it).
bool TakeAudioFailure(AudioCall call);

// DoWork calls a streaming wave bank waits after its creation before it
// reads its file's header (and, when the header is sound, is prepared).
// Default 1.
void SetStreamingPrepareWork(uint32_t doWorkCalls);
uint32_t StreamingPrepareWork();

// The title-has-playback-control answer lives in runtime/xapi (xmp.h).

}  // namespace xaudio
