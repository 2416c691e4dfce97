/*
 * Keeps a loopback voice engine whose whole state sits in one process-wide record under a single
 * mutex, so the engine object itself holds little more than its worker handle. Data from local
 * talkers is queued from outside and handed out by ReadLocalData, while data submitted for remote
 * talkers is stored for SubmittedVoice to return. The setters in zorn::xapi script what the engine
 * answers and the getters return copies of what it recorded. The same record also answers the
 * in-process messages for the mute list and the accepted record.
 */
#include "runtime/xapi/xvoice.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>

#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xthread.h"

namespace {

struct VoiceState {
  bool headset[4] = {};
  bool talking[4] = {};
  std::deque<std::vector<uint8_t>> captured[4];
  bool submitRefused = false;
  std::set<std::pair<DWORD, uint64_t>> muteListed;
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> submitted;
  // Talker registrations belong to the process, not to one engine object; releasing an engine
  // empties them along with playedFrom.
  std::set<uint64_t> remotes;
  std::set<DWORD> locals;
  std::set<uint64_t> playedFrom;  // remote talkers whose first data was logged
  std::vector<uint8_t> accepted[4];
  int live = 0;
};

// Not recursive: a helper that reads gVoice, such as CapturesSilence, expects its caller to hold
// it already and must not lock it again.
std::mutex gVoiceMutex;
VoiceState gVoice;

// The answer of a refused submit (the engine is busy).
constexpr DWORD kVoiceEngineBusy = 170;

// User 0's flag headset: on, and capturing while user 0 talks through the engine.
bool FlagHeadset(DWORD user) { return user == 0 && FLAGS_voice_headset_storage_(); }
zorn::LogCategoryId VoiceLog() {
  static const zorn::LogCategoryId log = zorn::RegisterLogCategory("voice");
  return log;
}
// Needs the flag and a registered user 0, so the silence starts with RegisterLocal and ends with
// UnregisterLocal.
bool CapturesSilence(DWORD user) { return FlagHeadset(user) && gVoice.locals.count(user) != 0; }
// The engine's worker: a thread that ends at once (its handle stays a
// thread object the placement accepts until the engine closes it).
DWORD VoiceWorkerProc(void*) { return 0; }

// Created by XVoiceCreateEngine and destroyed by its own Release; it owns the worker handle, which
// the creator also receives.
class LoopbackVoiceEngine : public XVoiceEngine {
 public:
  explicit LoopbackVoiceEngine(HANDLE w) : worker(w) {}
  HANDLE worker;
  DWORD Release() override {
    if (worker != nullptr) CloseHandle(worker);
    {
      std::lock_guard lock(gVoiceMutex);
      --gVoice.live;
      gVoice.remotes.clear();
      gVoice.locals.clear();
      gVoice.playedFrom.clear();
    }
    // The object is gone after this, so the caller's pointer must not be used again.
    delete this;
    return 0;
  }
  DWORD StartRemoteModes(uint64_t, const DWORD*, DWORD) override { return 0; }
  DWORD StartLocalModes(DWORD user, const DWORD*, DWORD) override {
    return user < 4 ? 0 : ERROR_INVALID_PARAMETER;
  }
  DWORD SetOption(DWORD) override { return 0; }
  DWORD RegisterLocal(DWORD user) override {
    if (user >= 4) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(gVoiceMutex);
    // Registering a user twice is accepted and leaves one entry, so a single UnregisterLocal
    // removes it.
    gVoice.locals.insert(user);
    ZORN_LOG(VoiceLog(), spdlog::level::debug, "voice: local talker {} registered{}", user,
             FlagHeadset(user) ? " (a headset capturing silence)" : "");
    return 0;
  }
  DWORD UnregisterLocal(DWORD user) override {
    std::lock_guard lock(gVoiceMutex);
    // An index of 4 or more is never in the set, so it fails here without a range check of its
    // own.
    return gVoice.locals.erase(user) != 0 ? 0 : ERROR_INVALID_PARAMETER;
  }
  DWORD RegisterRemote(uint64_t id, DWORD, DWORD) override {
    std::lock_guard lock(gVoiceMutex);
    gVoice.remotes.insert(id);
    ZORN_LOG(VoiceLog(), spdlog::level::debug, "voice: remote talker {:016X} registered", id);
    return 0;
  }
  DWORD UnregisterRemote(uint64_t id) override {
    std::lock_guard lock(gVoiceMutex);
    return gVoice.remotes.erase(id) != 0 ? 0 : ERROR_INVALID_PARAMETER;
  }
  DWORD LocalHasVoice(DWORD user) override {
    std::lock_guard lock(gVoiceMutex);
    return user < 4 && (gVoice.headset[user] || FlagHeadset(user)) ? 1 : 0;
  }
  DWORD LocalIsTalking(DWORD user) override {
    std::lock_guard lock(gVoiceMutex);
    return user < 4 && gVoice.talking[user] ? 1 : 0;
  }
  DWORD RemoteIsTalking(uint64_t) override { return 0; }
  DWORD LocalDataMask() override {
    std::lock_guard lock(gVoiceMutex);
    DWORD mask = 0;
    for (DWORD u = 0; u < 4; ++u)
      if (!gVoice.captured[u].empty() || CapturesSilence(u)) mask |= 1u << u;
    return mask;
  }
  DWORD ReadLocalData(DWORD user, uint8_t* buffer, DWORD* size, DWORD* packets) override {
    if (user >= 4 || buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(gVoiceMutex);
    if (packets != nullptr) *packets = 0;
    // Queued packets go first; silence is given only when none wait and the buffer holds a full
    // silent packet. With a smaller buffer the call succeeds with size 0.
    if (gVoice.captured[user].empty() && CapturesSilence(user) && *size >= kSilentVoicePacketBytes) {
      std::fill(buffer, buffer + kSilentVoicePacketBytes, uint8_t(0));
      *size = kSilentVoicePacketBytes;
      if (packets != nullptr) *packets = 1;
      return 0;
    }
    if (gVoice.captured[user].empty()) {
      *size = 0;
      return 0;
    }
    std::vector<uint8_t>& next = gVoice.captured[user].front();
    // A read never joins two packets, and what doesn't fit stays at the front. With 100 bytes
    // queued and room for 40, this call gives 40 and the next one starts at byte 41. A size of 0
    // takes nothing and reports 0 packets.
    const DWORD n = DWORD(std::min<size_t>(next.size(), *size));
    std::copy(next.begin(), next.begin() + n, buffer);
    next.erase(next.begin(), next.begin() + n);
    if (next.empty()) gVoice.captured[user].pop_front();
    *size = n;
    if (packets != nullptr) *packets = n != 0 ? 1 : 0;
    return 0;
  }
  DWORD SetPlaybackPriority(uint64_t, DWORD, DWORD) override { return 0; }
  DWORD SubmitRemoteData(uint64_t id, const uint8_t* data, DWORD* size) override {
    if (data == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(gVoiceMutex);
    // A refused submit leaves no trace in submitted or playedFrom, so the talker's first accepted
    // data is still logged.
    if (gVoice.submitRefused) return kVoiceEngineBusy;
    gVoice.submitted.emplace_back(id, std::vector<uint8_t>(data, data + *size));
    // insert reports true only for an id not yet in the set, which keeps the log to one line per
    // talker rather than one per packet.
    if (gVoice.playedFrom.insert(id).second) {
      ZORN_LOG(VoiceLog(), spdlog::level::info, "voice: played {} bytes from remote talker {:016X}", *size,
               id);
    }
    return 0;
  }
};

}  // namespace

DWORD XVoiceCreateEngine(const XVoiceEngineParams* params, HANDLE* worker, XVoiceEngine** engine) {
  if (params == nullptr || worker == nullptr || engine == nullptr) return ERROR_INVALID_PARAMETER;
  *engine = nullptr;
  // From here on a failure leaves *engine null and *worker untouched.
  if (DWORD error = zorn::xapi::TakeInjectedError("XVoiceCreateEngine")) return error;
  HANDLE thread = CreateThread(nullptr, 0, VoiceWorkerProc, nullptr, 0, nullptr);
  if (thread == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  *engine = new LoopbackVoiceEngine(thread);
  *worker = thread;
  ZORN_LOG(VoiceLog(), spdlog::level::debug, "voice: engine created");
  std::lock_guard lock(gVoiceMutex);
  ++gVoice.live;
  return 0;
}

DWORD XMsgInProcessCall(DWORD app, DWORD message, void* first, void* second) {
  if (app == kXmsgAcceptedRecordApp && message == kXmsgAcceptedRecord) {
    if (first == nullptr || second == nullptr) return ERROR_INVALID_PARAMETER;
    const DWORD user = *static_cast<const DWORD*>(first);
    std::lock_guard lock(gVoiceMutex);
    // A record of any other length counts as absent and stays stored.
    if (user >= 4 || gVoice.accepted[user].size() != kAcceptedRecordBytes) return ERROR_NOT_FOUND;
    std::copy(gVoice.accepted[user].begin(), gVoice.accepted[user].end(), static_cast<uint8_t*>(second));
    // The record is delivered once: a second query answers ERROR_NOT_FOUND until SetAcceptedRecord
    // stores another.
    gVoice.accepted[user].clear();
    return 0;
  }
  if (app != kXmsgMuteListApp || message != kXmsgMuteListQuery || first == nullptr || second == nullptr)
    return ERROR_INVALID_PARAMETER;
  auto* query = static_cast<XMuteListQuery*>(first);
  if (DWORD error = zorn::xapi::TakeInjectedError("XMsgInProcessCall")) {
    // The error goes both into the query record and into the return value; the answer in `second`
    // is not written.
    query->status = error;
    return error;
  }
  std::lock_guard lock(gVoiceMutex);
  *static_cast<DWORD*>(second) = gVoice.muteListed.count({query->user, query->remoteId}) != 0 ? 1 : 0;
  query->status = 0;
  return 0;
}

namespace zorn::xapi {

void SetAcceptedRecord(DWORD user, const std::vector<uint8_t>& record) {
  std::lock_guard lock(gVoiceMutex);
  // The length is not checked here but when the record is asked for; an empty vector withdraws a
  // stored one.
  if (user < 4) gVoice.accepted[user] = record;
}

void SetVoiceHeadset(DWORD user, bool on) {
  std::lock_guard lock(gVoiceMutex);
  // Turning this off for user 0 does not hide the flag's headset, since LocalHasVoice accepts
  // either.
  if (user < 4) gVoice.headset[user] = on;
}

void SetVoiceTalking(DWORD user, bool on) {
  std::lock_guard lock(gVoiceMutex);
  if (user < 4) gVoice.talking[user] = on;
}

void QueueLocalVoice(DWORD user, const std::vector<uint8_t>& bytes) {
  std::lock_guard lock(gVoiceMutex);
  // Empty packets are dropped because LocalDataMask takes any queued entry as data waiting.
  if (user < 4 && !bytes.empty()) gVoice.captured[user].push_back(bytes);
}

void SetVoiceSubmitRefused(bool refused) {
  std::lock_guard lock(gVoiceMutex);
  gVoice.submitRefused = refused;
}

void SetMuteListed(DWORD user, uint64_t remoteId, bool listed) {
  std::lock_guard lock(gVoiceMutex);
  if (listed)
    gVoice.muteListed.insert({user, remoteId});
  else
    gVoice.muteListed.erase({user, remoteId});
}

std::vector<std::pair<uint64_t, std::vector<uint8_t>>> SubmittedVoice() {
  std::lock_guard lock(gVoiceMutex);
  return gVoice.submitted;
}

std::vector<uint64_t> RegisteredRemoteTalkers() {
  std::lock_guard lock(gVoiceMutex);
  // Copied from a set, so the ids come in ascending order without duplicates, not in order of
  // registration.
  return {gVoice.remotes.begin(), gVoice.remotes.end()};
}

std::vector<DWORD> RegisteredLocalTalkers() {
  std::lock_guard lock(gVoiceMutex);
  return {gVoice.locals.begin(), gVoice.locals.end()};
}

int LiveVoiceEngines() {
  std::lock_guard lock(gVoiceMutex);
  return gVoice.live;
}

void ResetVoiceForTests() {
  std::lock_guard lock(gVoiceMutex);
  // Release still decrements the count for each engine alive now; starting again from 0 with one
  // engine out would end at -1.
  const int live = gVoice.live;
  gVoice = VoiceState{};
  gVoice.live = live;  // engines still out keep their count
}

}  // namespace zorn::xapi
