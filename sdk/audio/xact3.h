// XACT3 stand-in: the cue engine, its sound banks, wave banks and cues, as
// far as the game uses them. Data comes in the formats of bank_formats.h.
//
// Time: the engine's clock counts frames at kMixRate. With a sink installed
// (audio_sink.h) it is the frames the sink has played, and DoWork mixes the
// playing cues ahead of it into the sink; without one nothing is mixed and
// the clock follows the console clock (QueryPerformanceCounter, which tests
// replace with their own). A cue plays its wave once and ends after it,
// unless its cue loops; Stop(0) fades it out over its release time,
// Stop(kStopImmediate) ends it at once; Pause(1) freezes it where it is.
//
// Notifications: a cue's end is noticed, and reported, only inside DoWork,
// on the thread that calls it (the callback named by Initialize's
// parameters). A registration for type kNotifyCueStop names a cue, or no cue
// and a cue index (0xffff: any) of a sound bank (null: any); it gets each
// matching end once per cue (a persistent one stays registered, another is
// removed after its delivery). Destroying a cue drops its pending reports
// and the registrations naming it, so unregistering afterwards is harmless.
//
// Every call holds the engine's lock; the mixing too. DoWork must be called
// from one thread at a time (the callback runs without the lock).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/xapi/xapi_types.h"
#include "sdk/audio/xaudio2.h"

namespace xaudio {

class IXACT3Engine;
class IXACT3SoundBank;
class IXACT3WaveBank;
class IXACT3Cue;
struct XactEngineState;

inline constexpr uint8_t kNotifyCueStop = 3;
inline constexpr uint8_t kNotifyFlagPersist = 1;
inline constexpr uint32_t kWaveBankPrepared = 0x4;
inline constexpr uint32_t kStopRelease = 0;
inline constexpr uint32_t kStopImmediate = 1;
inline constexpr uint32_t kCueVolumeVariable = 7;
// The value of the volume variable that plays a cue at full level; values
// are clamped to 0 .. this.
inline constexpr float kCueVolumeFullScale = 100.0f;
// Frames DoWork keeps mixed ahead of the played frames when the sink leaves
// the choice to the engine: three video frames at 60 Hz.
inline constexpr uint32_t kDefaultMixAheadFrames = 2400;

#pragma pack(push, 1)
// The engine's report: the packed platform layout (type, time stamp, then
// the registration's context) followed by what it concerns.
struct XACT_NOTIFICATION {
  uint8_t type;
  int32_t timeStamp;  // milliseconds of engine time
  void* pvContext;
  IXACT3Cue* pCue;
  uint16_t cueIndex;
  IXACT3SoundBank* pSoundBank;
};

struct XACT_NOTIFICATION_DESCRIPTION {
  uint8_t type;
  uint8_t flags;
  IXACT3SoundBank* pSoundBank;
  IXACT3WaveBank* pWaveBank;
  IXACT3Cue* pCue;
  void* pWave;
  uint16_t cueIndex;
  uint16_t waveIndex;
  void* pvContext;
};
#pragma pack(pop)

using XACT_NOTIFICATION_CALLBACK = void (*)(const XACT_NOTIFICATION* notification);

struct XACT_RUNTIME_PARAMETERS {
  uint32_t lookAheadTime = 0;
  void* pGlobalSettingsBuffer = nullptr;
  uint32_t globalSettingsBufferSize = 0;
  uint32_t globalSettingsFlags = 0;
  uint32_t globalSettingsAllocAttributes = 0;
  XACT_NOTIFICATION_CALLBACK fnNotificationCallback = nullptr;
  IXAudio2* pXAudio2 = nullptr;
  IXAudio2MasteringVoice* pMasteringVoice = nullptr;
};

struct XACT_STREAMING_PARAMETERS {
  HANDLE file = nullptr;
  uint32_t offset = 0;
  uint32_t flags = 0;
  uint16_t packetSize = 0;
};

class IXACT3Cue {
 public:
  // kStopRelease fades out over the cue's release time; kStopImmediate ends
  // the cue now. Its end is reported at the next DoWork.
  HRESULT Stop(uint32_t flags);
  // 1 freezes the cue, 0 lets it go on.
  HRESULT Pause(int32_t pause);
  // Variable kCueVolumeVariable sets the cue's level (value / full scale);
  // other variables are accepted and kept.
  HRESULT SetVariable(uint32_t index, float value);
  float GetVariable(uint32_t index) const;
  // Ends and frees the cue without a report.
  HRESULT Destroy();

  IXACT3Engine* engine = nullptr;
  IXACT3SoundBank* soundBank = nullptr;
  uint16_t cueIndex = 0;
};

class IXACT3SoundBank {
 public:
  // Starts cue `cueIndex` (flags and offset 0); kInvalidArg for an index
  // the bank lacks, kFail when the cue's wave bank or wave is missing or
  // not prepared.
  HRESULT Play(uint16_t cueIndex, uint32_t flags, int32_t timeOffset, IXACT3Cue** cue);
  // Frees the bank and its cues (without reports).
  HRESULT Destroy();

  IXACT3Engine* engine = nullptr;
};

class IXACT3WaveBank {
 public:
  // kWaveBankPrepared once the bank's waves can play (at once for an
  // in-memory bank; a streaming one after its header was read in DoWork).
  HRESULT GetState(uint32_t* state);
  // Frees the bank; cues playing its waves end at once (reported).
  HRESULT Destroy();

  IXACT3Engine* engine = nullptr;
  uint32_t streaming = 0;
};

class IXACT3Engine {
 public:
  // Null parameters or no settings buffer: the default settings; a buffer
  // that is not a well-formed settings block fails (kFail). A second call
  // fails with kInvalidCall.
  HRESULT Initialize(const XACT_RUNTIME_PARAMETERS* parameters);
  // Ends the engine's work: nothing is mixed or reported afterwards; its
  // banks stay valid until they are destroyed (the engine is freed with
  // the last of them).
  HRESULT ShutDown();
  // Advances the clock, ends the cues whose time is up, mixes into the
  // sink, prepares streaming banks and delivers the reports.
  HRESULT DoWork();
  HRESULT CreateSoundBank(const void* buffer, uint32_t size, uint32_t flags, uint32_t allocationAttributes,
                          IXACT3SoundBank** bank);
  HRESULT CreateInMemoryWaveBank(const void* buffer, uint32_t size, uint32_t flags,
                                 uint32_t allocationAttributes, IXACT3WaveBank** bank);
  HRESULT CreateStreamingWaveBank(const XACT_STREAMING_PARAMETERS* parameters, IXACT3WaveBank** bank);
  HRESULT RegisterNotification(const XACT_NOTIFICATION_DESCRIPTION* description);
  // Removes the registrations equal to the description; kOk also when there
  // is none.
  HRESULT UnRegisterNotification(const XACT_NOTIFICATION_DESCRIPTION* description);

  // Engine time in frames, and the cues alive (for tests and the trace).
  uint64_t ClockFrames();
  uint32_t LiveCueCount();

  XactEngineState* state = nullptr;
};

// Creates an engine into *out (flags 0); kInvalidArg for a null out.
HRESULT XACT3CreateEngine(uint32_t flags, IXACT3Engine** out);

}  // namespace xaudio
