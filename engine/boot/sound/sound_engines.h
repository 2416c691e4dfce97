// The console SDK objects of the sound system: the cue engine, the audio
// engine and its mastering voice, and whether the cue engine runs with the
// loaded settings. The sound system (match/sound/) embeds them and publishes
// them here while it lives, so the loader below the match layer reaches
// them; the accessors, the engine's start, its per-frame work, the cue-stop
// callback and the playback-control query are the members' operations.
#pragma once

#include <atomic>
#include <cstdint>

#include "sdk/audio/xact3.h"
#include "sdk/audio/xaudio2.h"

struct SoundEngineMembers {
  // Written once on the game thread (StartAudioEngines) before any load.
  xaudio::IXACT3Engine* cueEngine = nullptr;
  xaudio::IXAudio2* audioEngine = nullptr;
  xaudio::IXAudio2MasteringVoice* masteringVoice = nullptr;
  // Set by the loader on the I/O thread, read by the frame on the game thread.
  std::atomic<uint32_t> enginesReady{0};
};

// The sound system's members while the sound system exists (its
// constructor stores them, its destructor clears them); null before.
extern SoundEngineMembers* gSoundEngineMembers;
inline SoundEngineMembers* GetSoundEngineMembers() { return gSoundEngineMembers; }

// Creates the audio engine (flags 0, processor mask 48), its mastering
// voice (the defaults) and the cue engine (flags 0); results are not
// checked (a failure leaves its member null). Answers 1.
uint32_t StartAudioEngines(SoundEngineMembers* members);
// The destructor's part: shuts the cue engine down, destroys the voice and
// releases the audio engine (in that order), clearing each and
// enginesReady, whether or not the cue engine was initialised.
void ShutDownSoundEngines(SoundEngineMembers* members);

// 1 and *out = the member when out is not null and the member exists;
// else 0 and *out unchanged.
uint32_t GetCueEngine(const SoundEngineMembers* members, xaudio::IXACT3Engine** out);
uint32_t GetAudioEngine(const SoundEngineMembers* members, xaudio::IXAudio2** out);
uint32_t GetMasteringVoice(const SoundEngineMembers* members, xaudio::IXAudio2MasteringVoice** out);

// Initializes the cue engine with the parameters; 1 and enginesReady = 1 on
// success, 0 on a failure (logged) or without a cue engine.
uint32_t InitCueEngine(SoundEngineMembers* members, const xaudio::XACT_RUNTIME_PARAMETERS* parameters);
// The cue engine's periodic work, once it runs with the loaded settings.
void CueEngineWork(SoundEngineMembers* members);
// 1 while the title, not the user's own soundtrack, holds music playback; a
// failed query counts as no control.
uint32_t HasPlaybackControl();
// The cue engine's callback: a cue stop whose context is a cue record that
// is not paused moves the record to state 6 (stopped).
void SoundNotificationCallback(const xaudio::XACT_NOTIFICATION* notification);
