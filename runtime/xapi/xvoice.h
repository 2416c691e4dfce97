// The console's voice chat engine and the in-process system calls (the
// mute-list query, the accepted record). The stand-in engine is silent: no headset, no
// captured data, every call succeeds (0) unless a test scripts it; it
// records which talkers are registered and what was submitted for playback.
// With the voice_headset flag, user 0 wears a headset whose capture is
// silence: while user 0 is a registered local talker, every read hands out
// one silent packet. The first data played back from each remote talker is
// logged ("voice: played N bytes from remote talker X").
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/xapi/xapi_types.h"

// The engine's creation block: talker limits, the processing mode lists of
// local and remote talkers, and a last word.
struct XVoiceEngineParams {
  DWORD remoteTalkerLimit = 0;
  DWORD localTalkerLimit = 0;
  const DWORD* localModes = nullptr;
  DWORD localModeCount = 0;
  const DWORD* remoteModes = nullptr;
  DWORD remoteModeCount = 0;
  DWORD lastWord = 0;
};

// The engine's operations. The HRESULT-like answers are 0 on success; the
// queries answer their value.
class XVoiceEngine {
 public:
  XVoiceEngine() = default;
  XVoiceEngine(const XVoiceEngine&) = delete;
  XVoiceEngine& operator=(const XVoiceEngine&) = delete;
  virtual ~XVoiceEngine() = default;
  // The engine ends (the object is gone after it).
  virtual DWORD Release() = 0;
  virtual DWORD StartRemoteModes(uint64_t id, const DWORD* modes, DWORD count) = 0;
  virtual DWORD StartLocalModes(DWORD user, const DWORD* modes, DWORD count) = 0;
  virtual DWORD SetOption(DWORD value) = 0;
  virtual DWORD RegisterLocal(DWORD user) = 0;
  virtual DWORD UnregisterLocal(DWORD user) = 0;
  virtual DWORD RegisterRemote(uint64_t id, DWORD a, DWORD b) = 0;
  virtual DWORD UnregisterRemote(uint64_t id) = 0;
  // Queries: a local user's voice available / talking, a remote talking.
  virtual DWORD LocalHasVoice(DWORD user) = 0;
  virtual DWORD LocalIsTalking(DWORD user) = 0;
  virtual DWORD RemoteIsTalking(uint64_t id) = 0;
  // Bit u set: local user u has captured data to read.
  virtual DWORD LocalDataMask() = 0;
  // Up to *size bytes of user u's captured data; *size becomes what was
  // read, *packets the packet count.
  virtual DWORD ReadLocalData(DWORD user, uint8_t* buffer, DWORD* size, DWORD* packets) = 0;
  virtual DWORD SetPlaybackPriority(uint64_t id, DWORD user, DWORD priority) = 0;
  // Hands received data of a remote talker to playback; *size is taken.
  virtual DWORD SubmitRemoteData(uint64_t id, const uint8_t* data, DWORD* size) = 0;
};

// The size of one captured packet of silence.
inline constexpr DWORD kSilentVoicePacketBytes = 42;

// Creates an engine and its worker thread; 0, or the injected error
// (nothing created).
DWORD XVoiceCreateEngine(const XVoiceEngineParams* params, HANDLE* worker, XVoiceEngine** engine);

// The in-process call of system application 0xFC. Message 0x5800E, the
// mute-list query: first parameter {user u32, 4 padding bytes, remote id
// u64, status u32}, second the address of the answer (non-zero: the remote
// user is on that local user's mute list); the status is left 0. Other
// messages are refused (ERROR_INVALID_PARAMETER).
inline constexpr DWORD kXmsgMuteListApp = 0xFC;
inline constexpr DWORD kXmsgMuteListQuery = 0x5800E;
struct XMuteListQuery {
  DWORD user = 0;
  DWORD padding = 0;
  uint64_t remoteId = 0;
  DWORD status = 0;
};
// Message 0x58023: the 84-byte record the platform accepted for a user
// (first: the user index, a DWORD; second: the 84 bytes); ERROR_NOT_FOUND
// when there is none (a record is handed out once).
inline constexpr DWORD kXmsgAcceptedRecordApp = 0xFC;
inline constexpr DWORD kXmsgAcceptedRecord = 0x58023;
inline constexpr DWORD kAcceptedRecordBytes = 84;
// Where an accepted record names its session (its first 8 bytes: the user's id).
inline constexpr DWORD kAcceptedRecordSessionAt = 20;
DWORD XMsgInProcessCall(DWORD app, DWORD message, void* first, void* second);

namespace zorn::xapi {

// The record the platform accepted for a user (84 bytes), until taken.
void SetAcceptedRecord(DWORD user, const std::vector<uint8_t>& record);
// A local user's headset (LocalHasVoice answers 1 while on).
void SetVoiceHeadset(DWORD user, bool on);
void SetVoiceTalking(DWORD user, bool on);
// Captured data the engine will hand out for a user.
void QueueLocalVoice(DWORD user, const std::vector<uint8_t>& bytes);
// While set, the engine refuses submitted data.
void SetVoiceSubmitRefused(bool refused);
// A remote user on a local user's mute list.
void SetMuteListed(DWORD user, uint64_t remoteId, bool listed);
// What playback received, in order: (remote id, bytes).
std::vector<std::pair<uint64_t, std::vector<uint8_t>>> SubmittedVoice();
std::vector<uint64_t> RegisteredRemoteTalkers();
std::vector<DWORD> RegisteredLocalTalkers();
// Engines created and not released.
int LiveVoiceEngines();
void ResetVoiceForTests();

}  // namespace zorn::xapi
