/*
 * Starts the audio objects, hands them out through checked getters and takes them down again.
 * StartAudioEngines comes first, then InitCueEngine with the loaded settings; until that succeeds
 * CueEngineWork does nothing. The stop callback works apart from these members and reaches its cue
 * record through the notification's context pointer.
 */
#include "engine/boot/sound/sound_engines.h"

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_bank_set.h"
#include "engine/core/log.h"
#include "runtime/xapi/xmp.h"

SoundEngineMembers* gSoundEngineMembers = nullptr;

namespace {
constexpr uint32_t kCueStateStopped = 6;
}  // namespace

uint32_t StartAudioEngines(SoundEngineMembers* m) {
  xaudio::XAudio2Create(&m->audioEngine, 0, boot_data::kAudioProcessorMask);
  if (m->audioEngine != nullptr)
    m->audioEngine->CreateMasteringVoice(&m->masteringVoice, 0, 0, 0, 0, nullptr);
  xaudio::XACT3CreateEngine(0, &m->cueEngine);
  return 1;
}

void ShutDownSoundEngines(SoundEngineMembers* m) {
  // Released also when the cue engine never started: the sound system goes
  // only at shutdown, and nothing else would release them.
  m->enginesReady = 0;
  if (m->cueEngine != nullptr) {
    m->cueEngine->ShutDown();
    m->cueEngine = nullptr;
  }
  // The voice belongs to the audio engine, so it is destroyed before the engine is released.
  if (m->masteringVoice != nullptr) {
    m->masteringVoice->DestroyVoice();
    m->masteringVoice = nullptr;
  }
  if (m->audioEngine != nullptr) {
    m->audioEngine->Release();
    m->audioEngine = nullptr;
  }
}

uint32_t GetCueEngine(const SoundEngineMembers* m, xaudio::IXACT3Engine** out) {
  if (m == nullptr || out == nullptr || m->cueEngine == nullptr) return 0;
  *out = m->cueEngine;
  return 1;
}

uint32_t GetAudioEngine(const SoundEngineMembers* m, xaudio::IXAudio2** out) {
  if (m == nullptr || out == nullptr || m->audioEngine == nullptr) return 0;
  *out = m->audioEngine;
  return 1;
}

uint32_t GetMasteringVoice(const SoundEngineMembers* m, xaudio::IXAudio2MasteringVoice** out) {
  if (m == nullptr || out == nullptr || m->masteringVoice == nullptr) return 0;
  *out = m->masteringVoice;
  return 1;
}

uint32_t InitCueEngine(SoundEngineMembers* m, const xaudio::XACT_RUNTIME_PARAMETERS* parameters) {
  if (m == nullptr || m->cueEngine == nullptr) return 0;
  const xaudio::HRESULT status = m->cueEngine->Initialize(parameters);
  // Negative HRESULT values are failures; other success codes besides zero pass.
  if (status < 0) {
    EngineLog().error("sound: the cue engine could not start with the loaded settings ({:#x})",
                      uint32_t(status));
    return 0;
  }
  // Set only after Initialize succeeds, because CueEngineWork takes this flag as leave to call
  // DoWork.
  m->enginesReady = 1;
  return 1;
}

void CueEngineWork(SoundEngineMembers* m) {
  if (m != nullptr && m->enginesReady.load() != 0 && m->cueEngine != nullptr) m->cueEngine->DoWork();
}

uint32_t HasPlaybackControl() {
  BOOL answer = TRUE;
  if (XMPTitleHasPlaybackControl(&answer) != ERROR_SUCCESS) return 0;
  return answer != 0 ? 1 : 0;
}

void SoundNotificationCallback(const xaudio::XACT_NOTIFICATION* n) {
  // The cast below is unchecked, so cue stop notifications must carry a CueRecord or null as their
  // context.
  if (n == nullptr || n->pvContext == nullptr || n->type != boot_data::kCueStopNotification) return;
  auto* record = static_cast<CueRecord*>(n->pvContext);
  // A paused record keeps its state, so a stop reported during a pause does not mark it as
  // finished.
  if (record->paused == 0) record->state = kCueStateStopped;
}
