/*
 * Keeps the one voice engine host and forwards each operation to its engine, turning bad arguments
 * and engine errors into a 0 return. Control runs from CreateVoiceEngineHost through
 * VoiceEngineStart to the talker and data calls, then ReleaseVoiceEngine and finally
 * DestroyVoiceEngineHost. The talker and data calls test host->engine, so they answer 0 before a
 * start and after a release; the mute query needs no engine. The batch calls answer 1 once they
 * have run, even if single entries failed.
 */
#include "online/services/voice_engine_host.h"

#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "runtime/xapi/xthread.h"

namespace {
OnlineSingletonSlot<VoiceEngineHost> gVoiceEngineHost;
constexpr uint32_t kVoiceHostTag = 2;
// Every talker's one processing mode.
constexpr DWORD kVoiceModeList[1] = {kVoiceProcessingMode};
}  // namespace

VoiceEngineHost* GetVoiceEngineHost() { return gVoiceEngineHost.value; }

VoiceEngineHost* CreateVoiceEngineHost() {
  // A failed allocation leaves the slot null, so a later call tries again.
  if (gVoiceEngineHost.value == nullptr) gVoiceEngineHost.value = OnlineNew<VoiceEngineHost>(kVoiceHostTag);
  return gVoiceEngineHost.value;
}

void DestroyVoiceEngineHost() {
  if (gVoiceEngineHost.value == nullptr) return;
  OnlineFree(gVoiceEngineHost.value);
  gVoiceEngineHost.value = nullptr;
}

// Call it with no engine in the host, because the create call writes straight into the host's
// engine and worker handle. Placing the worker needs that handle, so creation comes first.
uint32_t VoiceEngineStart(VoiceEngineHost* host, uint32_t localLimit, uint32_t remoteLimit,
                          uint32_t hardwareThread, uint32_t lastWord, uint32_t option) {
  if (host == nullptr) return 0;
  XVoiceEngineParams params;
  params.remoteTalkerLimit = remoteLimit;
  params.localTalkerLimit = localLimit;
  params.localModes = kVoiceModeList;
  params.localModeCount = 1;
  params.remoteModes = kVoiceModeList;
  params.remoteModeCount = 1;
  params.lastWord = lastWord;
  if (XVoiceCreateEngine(&params, &host->engineState, &host->engine) != 0) return 0;
  if (!VoiceEngineSetProcessor(host, hardwareThread)) return 0;
  return VoiceEngineSetOption(host, option);
}

uint32_t VoiceEngineSetProcessor(VoiceEngineHost* host, uint32_t hardwareThread) {
  if (host == nullptr || hardwareThread > kVoiceLastHardwareThread) return 0;
  if (host->engineState == INVALID_HANDLE_VALUE || host->engineState == nullptr) return 0;
  if (SetThreadProcessor(host->engineState, hardwareThread) == 0xFFFFFFFFu) return 0;
  // Written only after the move succeeded, so a refused thread leaves the last accepted one on
  // record.
  host->engineWordA = hardwareThread;
  return 1;
}

uint32_t VoiceEngineSetOption(VoiceEngineHost* host, uint32_t value) {
  if (host == nullptr || host->engine == nullptr || host->engine->SetOption(value) != 0) return 0;
  host->engineWordB = value;
  return 1;
}

void ReleaseVoiceEngine(VoiceEngineHost* host) {
  if (host == nullptr || host->engine == nullptr) return;
  host->engine->Release();
  host->engine = nullptr;
  // With the handle invalid, VoiceEngineSetProcessor refuses until a new engine is started.
  host->engineState = INVALID_HANDLE_VALUE;
}

uint32_t VoiceLocalAvailable(VoiceEngineHost* host, uint32_t user) {
  if (host == nullptr || host->engine == nullptr || user >= kVoiceLocalUsers) return 0;
  return host->engine->LocalHasVoice(user);
}

uint32_t VoiceLocalQuery(VoiceEngineHost* host, uint32_t user) {
  if (host == nullptr || host->engine == nullptr || user >= kVoiceLocalUsers) return 0;
  return host->engine->LocalIsTalking(user);
}

uint32_t VoiceRemoteQuery(VoiceEngineHost* host, uint64_t id) {
  if (host == nullptr || host->engine == nullptr || id == 0) return 0;
  return host->engine->RemoteIsTalking(id);
}

uint32_t ReadLocalVoice(VoiceEngineHost* host, uint32_t user, uint8_t* buffer, uint32_t* size) {
  if (host == nullptr || host->engine == nullptr || user >= kVoiceLocalUsers || size == nullptr) return 0;
  // One bit per local user: user 2 has data when bit 2 (mask value 4) is set. Nothing ready still
  // answers 1, with a size of 0, so callers must look at both.
  const DWORD mask = host->engine->LocalDataMask();
  if ((mask & (1u << user)) == 0) {
    *size = 0;
    return 1;
  }
  DWORD packets = 0;
  if (buffer == nullptr) {
    uint8_t scratch[kVoiceDrainBytes];
    DWORD n = kVoiceDrainBytes;
    // The data and the call's result are dropped, and *size keeps the caller's value.
    host->engine->ReadLocalData(user, scratch, &n, &packets);
    return 1;
  }
  DWORD n = *size;
  if (host->engine->ReadLocalData(user, buffer, &n, &packets) != 0) return 0;
  // The engine's count never passes the room it was given.
  *size = n <= *size ? n : *size;
  return 1;
}

uint32_t SubmitVoice(VoiceEngineHost* host, uint64_t id, const uint8_t* data, uint32_t size) {
  if (host == nullptr || host->engine == nullptr || id == 0) return 0;
  DWORD n = size;
  return host->engine->SubmitRemoteData(id, data, &n) == 0 ? 1 : 0;
}

uint32_t ApplyVoiceUserTable(VoiceEngineHost* host, VoiceUserTable* table) {
  if (host == nullptr || host->engine == nullptr || table == nullptr) return 0;
  for (uint32_t k = 0; k < kVoiceLocalUsers; ++k) {
    // The id alone decides whether an entry is tried. Its flag is cleared first and becomes 1 only
    // when the engine accepted the removal.
    if (table->flags[k] != 0) table->flags[k] = 0;
    if (table->ids[k] != 0 && host->engine->UnregisterRemote(table->ids[k]) == 0) table->flags[k] = 1;
  }
  return 1;
}

uint32_t RegisterVoiceUserTable(VoiceEngineHost* host, const VoiceUserTable* table) {
  if (host == nullptr || host->engine == nullptr || table == nullptr) return 0;
  for (uint32_t k = 0; k < kVoiceLocalUsers; ++k) {
    const uint64_t id = table->ids[k];
    // The table is const, so a failed entry leaves no mark in it and the loop moves on to the
    // next.
    if (table->flags[k] == 0 || id == 0) continue;
    if (host->engine->RegisterRemote(id, 0, 0) != 0) continue;
    if (host->engine->StartRemoteModes(id, kVoiceModeList, 1) != 0) continue;
    uint32_t muted = 0;
    if (VoiceMuteListQuery(host, k, id, &muted)) host->engine->SetPlaybackPriority(id, k, 0);
  }
  return 1;
}

uint32_t VoiceEngineRegisterLocal(VoiceEngineHost* host, VoiceTalkerRequest* request) {
  if (host == nullptr || host->engine == nullptr || request == nullptr) return 0;
  for (uint32_t k = 0; k < kVoiceLocalUsers; ++k) {
    if (request->requested[k] == 0) continue;
    // Cleared before the attempt, so a failure at any step reads as 0. With requested {1,0,1,0}
    // and users {0,0,7,0}, entry 2 ends as 0 because user 7 is out of range, while entry 0 stays 1
    // if the engine takes user 0.
    request->requested[k] = 0;
    const uint32_t user = request->users[k];
    if (user < kVoiceLocalUsers && host->engine->RegisterLocal(user) == 0 &&
        host->engine->StartLocalModes(user, kVoiceModeList, 1) == 0)
      request->requested[k] = 1;
  }
  return 1;
}

uint32_t VoiceEngineUnregisterLocal(VoiceEngineHost* host, VoiceTalkerRequest* request) {
  if (host == nullptr || host->engine == nullptr || request == nullptr) return 0;
  for (uint32_t k = 0; k < kVoiceLocalUsers; ++k) {
    if (request->requested[k] == 0) continue;
    request->requested[k] = 0;
    const uint32_t user = request->users[k];
    if (user < kVoiceLocalUsers && host->engine->UnregisterLocal(user) == 0) request->requested[k] = 1;
  }
  return 1;
}

uint32_t VoiceMuteListQuery(VoiceEngineHost*, uint32_t user, uint64_t remoteId, uint32_t* answer) {
  if (user >= kVoiceLocalUsers || remoteId == 0 || answer == nullptr) return 0;
  XMuteListQuery query;
  query.user = user;
  query.remoteId = remoteId;
  DWORD out = 0;
  XMsgInProcessCall(kXmsgMuteListApp, kXmsgMuteListQuery, &query, &out);
  // Success is read from the query's status word, not from the call's return; on failure *answer
  // is not written.
  if (query.status != 0) return 0;
  *answer = out;
  return 1;
}
