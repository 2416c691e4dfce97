// VoiceEngineHost: the library's one holder of the platform's voice chat
// engine, its worker thread and the hardware thread the worker runs on. The
// voice chat manager reaches the engine only through these operations, each
// of which checks that an engine exists and that its argument is in range.
#pragma once

#include <cstdint>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xvoice.h"

inline constexpr uint32_t kVoiceLocalUsers = 4;
// The scratch a read without a buffer drains into.
inline constexpr uint32_t kVoiceDrainBytes = 42;
// The processing mode every talker runs (the voice library's plain mode).
inline constexpr DWORD kVoiceProcessingMode = 1;
// The highest hardware thread the worker can be placed on.
inline constexpr uint32_t kVoiceLastHardwareThread = 5;

struct VoiceEngineHost {
  XVoiceEngine* engine = nullptr;
  HANDLE engineState = INVALID_HANDLE_VALUE;  // the worker thread
  uint32_t engineWordA = 0;                   // the hardware thread
  uint32_t engineWordB = 1;                   // the engine option last accepted
  uint32_t userWords[kVoiceLocalUsers] = {};
};

// The batch argument: four flags, then four ids; entry k is also user k.
struct VoiceUserTable {
  uint32_t flags[kVoiceLocalUsers] = {};
  uint64_t ids[kVoiceLocalUsers] = {};
};

// The talker request: four request words (rewritten with each entry's
// outcome, 1 done), then four values (user indexes of local talkers).
struct VoiceTalkerRequest {
  uint32_t requested[kVoiceLocalUsers] = {};
  uint32_t users[kVoiceLocalUsers] = {};
};

VoiceEngineHost* GetVoiceEngineHost();
// The host, made first when there is none (null when no memory).
VoiceEngineHost* CreateVoiceEngineHost();
// Frees the host (the engine must be released first).
void DestroyVoiceEngineHost();

// Creates the engine (talker limits, a last word), places its worker and
// sets the option; 1 when all of it succeeded. A failure after the engine
// exists leaves it in the host for ReleaseVoiceEngine.
uint32_t VoiceEngineStart(VoiceEngineHost* host, uint32_t localLimit, uint32_t remoteLimit,
                          uint32_t hardwareThread, uint32_t lastWord, uint32_t option);
uint32_t VoiceEngineSetProcessor(VoiceEngineHost* host, uint32_t hardwareThread);
uint32_t VoiceEngineSetOption(VoiceEngineHost* host, uint32_t value);
void ReleaseVoiceEngine(VoiceEngineHost* host);
uint32_t VoiceLocalAvailable(VoiceEngineHost* host, uint32_t user);
uint32_t VoiceLocalQuery(VoiceEngineHost* host, uint32_t user);
uint32_t VoiceRemoteQuery(VoiceEngineHost* host, uint64_t id);
// Reads user u's captured data into b (at most *size bytes; *size becomes
// what was read, 0 when nothing is ready); without a buffer it drains.
uint32_t ReadLocalVoice(VoiceEngineHost* host, uint32_t user, uint8_t* buffer, uint32_t* size);
uint32_t SubmitVoice(VoiceEngineHost* host, uint64_t id, const uint8_t* data, uint32_t size);
// Unregisters the ids of the flagged entries (flag 1 again when it worked).
uint32_t ApplyVoiceUserTable(VoiceEngineHost* host, VoiceUserTable* table);
// Registers the ids of the flagged entries with their modes and playback.
uint32_t RegisterVoiceUserTable(VoiceEngineHost* host, const VoiceUserTable* table);
uint32_t VoiceEngineRegisterLocal(VoiceEngineHost* host, VoiceTalkerRequest* request);
uint32_t VoiceEngineUnregisterLocal(VoiceEngineHost* host, VoiceTalkerRequest* request);
// The mute list of local user u: 1 and *answer when the query ran.
uint32_t VoiceMuteListQuery(VoiceEngineHost* host, uint32_t user, uint64_t remoteId, uint32_t* answer);
