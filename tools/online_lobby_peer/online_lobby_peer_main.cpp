// online_lobby_peer: one console of the two-instance lobby test, headless,
// on the game's online front end and the real library. It runs the layer
// until the library is online, then by role:
//   host:   the lobby, the session create from settings (kind 13);
//   client: the lobby, the session search (kind 16), the join of the first
//           listed session (kind 18);
// then both wait for two members and send Hello (and, with the exchange,
// Join, Choice, PlayerData, Ready, Lock and Commit for their own record:
// the host record 0, the client record 1).
// Each step prints one JSON line: {"step":"<name>","result":R,...}; the end
// prints each record's state word and the records' image hash. Flags: the
// runtime's (--net_ip, --net_port_base, --broker, --online_xuid,
// --online_name), --role=host|client and --lobby_exchange=1 (after Hello
// the records' steps Join, Choice, PlayerData, Ready, Lock and Commit; else
// only Hello and the wait for both peers) and --match=1 (with the exchange:
// after the commit the match set-up as the screens and the match scene run
// it: the roster copied from the committed lobby, the lobby's service
// request, then the set-up machine with ready A and B from every
// participant up to the match start; once started, the match's own frames
// with the scene's answers for two standing fighters: value 16 exchanged
// every frame, then the end through value 136 to state 13, and the
// session left).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/lobby_wire.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_frame.h"
#include "online/frontend/online_match_link.h"
#include "online/frontend/online_match_machines.h"
#include "online/frontend/online_match_query.h"
#include "online/frontend/online_match_session.h"
#include "online/frontend/user_record_table.h"
#include "online/online_session.h"
#include "online/online_user_records.h"
#include "online/transport_bridge.h"
#include "tools/online_peer/peer_flags.h"

namespace {

constexpr size_t kLobbyPeerArenaBytes = 48u << 20;
// A step that has not ended by then is reported as it stands.
constexpr auto kLobbyPeerStepLimit = std::chrono::seconds(20);
// How long a console keeps running after its own records are committed, so
// the other's last syncs and answers still reach it.
constexpr auto kLobbyPeerLinger = std::chrono::seconds(2);
// Frames of the value exchange once the match has started.
constexpr int kLobbyPeerValueFrames = 120;

void Frame() {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr) return;
  FrontEndStateFrame(state);
  OnlineLayerUpdate(gOnlineLayer);
  OnlineServicesTick(state);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Frames until the test answers true or the limit passes; true when it did.
bool RunUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kLobbyPeerStepLimit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void Print(const char* step, int64_t result, const std::string& more = "") {
  std::printf("{\"step\":\"%s\",\"result\":%lld%s}\n", step, static_cast<long long>(result), more.c_str());
  std::fflush(stdout);
}

// Begins a request with `begin`, then frames until user 0's slot settles;
// the settle's answer (1 succeeded, -1 failed, 0 still running).
int32_t RunRequest(const char* step, const std::function<uint32_t()>& begin) {
  const uint32_t begun = begin();
  const uint32_t atBegin = GetUserRequestHandle(0).resultCode;
  int32_t outcome = 0;
  if (begun != 0) {
    RunUntil([&] {
      outcome = CallRootEntryForUser(gFrontEndState, 0);
      return outcome != 0;
    });
  }
  char more[128];
  std::snprintf(more, sizeof more, ",\"begun\":%u,\"refused\":%u,\"code\":%u", begun, atBegin,
                GetUserSlotResultWord(0));
  Print(step, outcome, more);
  return outcome;
}

// Sends one lobby request (again each frame while the library refuses it)
// and frames until its request slot is answered; true when accepted.
bool RunLobbyStep(OnlineLobby* lobby, const char* step, uint32_t slot,
                  const std::function<uint32_t()>& send) {
  uint32_t sent = 0;
  RunUntil([&] { return (sent = send()) != 0; });
  const bool answered = sent != 0 && RunUntil([&] { return lobby->IsRequestSlotAnswered(slot) != 0; });
  const uint32_t answer = answered ? lobby->GetRequestSlotValue(slot) : 0;
  char more[160];
  std::snprintf(more, sizeof more, ",\"sent\":%u,\"stage\":%u,\"states\":[%u,%u],\"keys\":[%u,%u]", sent,
                lobby->stage, lobby->GetUserState(0), lobby->GetUserState(1), lobby->GetUserKey(0),
                lobby->GetUserKey(1));
  Print(step, answer, more);
  return answer == lobby_wire::kAccepted;
}

// Each record's state word and the FNV-1a hash of both records' images.
void PrintRecords(OnlineLobby* lobby, bool committed) {
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t n = 0; n < lobby_wire::kRecordCount; ++n) {
    const UserSlotRecord* record = lobby->GetUserSlotRecord(n);
    if (record == nullptr) continue;
    for (uint8_t b : record->bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  char more[128];
  std::snprintf(more, sizeof more, ",\"states\":[%u,%u],\"bytes\":%u,\"hash\":\"%016llx\"",
                lobby->GetUserState(0), lobby->GetUserState(1), lobby_wire::kRecordBytes,
                static_cast<unsigned long long>(hash));
  Print("records", committed ? 1 : 0, more);
}

// As the screens do at the commit: the match session takes the committed
// lobby's records as its participants.
OnlineMatchSession* CopyMatchRoster(OnlineLobby* lobby) {
  OnlineMatchSession* session = CreateOnlineSessionObject();
  if (session != nullptr) SetUpMatchParticipants(session, lobby);
  char more[64];
  std::snprintf(more, sizeof more, ",\"participants\":%u,\"local\":%d",
                session != nullptr ? session->participantCount : 0u,
                session != nullptr ? session->localRecord : -1);
  Print("roster", session != nullptr ? 1 : 0, more);
  return session;
}

// The lobby's service request for user 0 (the screens' list place 33): true
// when it ended in the request-done stage.
bool RunLobbyServiceRequest(OnlineLobby* lobby) {
  uint32_t begun = 0;
  RunUntil([&] { return (begun = lobby->BeginLobbyRequest()) != 0; });
  if (begun != 0) RunUntil([&] { return lobby->PollLobbyRequest() != 0; });
  char more[96];
  std::snprintf(more, sizeof more, ",\"begun\":%u,\"stage\":%u,\"code\":%u", begun, lobby->stage,
                GetUserSlotResultWord(0));
  Print("lobbyrequest", lobby->stage == lobby_wire::kStageRequestDone ? 1 : 0, more);
  return lobby->stage == lobby_wire::kStageRequestDone;
}

// The set-up machine, one step a frame, until it answers the match start;
// each new state is printed with both participants' ready A and B words and
// user 0's result word. The match has started when state 6 follows the
// session start (5); reached through the leave states it has not.
bool RunMatchSetUp(OnlineMatchSession* session) {
  uint32_t last = session->state;
  bool left = false;
  const bool ended = RunUntil([&] {
    const uint32_t done = OnlineSessionReadyStep(session);
    if (session->state != last) {
      left = left || session->state == kMatchBeginLeave;
      last = session->state;
      char more[128];
      std::snprintf(more, sizeof more, ",\"readyA\":[%u,%u],\"readyB\":[%u,%u],\"code\":%u",
                    session->participants[0].readyA, session->participants[1].readyA,
                    session->participants[0].readyB, session->participants[1].readyB,
                    GetUserSlotResultWord(0));
      Print("setup", int64_t(last), more);
    }
    return done != 0;
  });
  const bool started = ended && !left && IsOnlineUserStateB(gFrontEndState) != 0;
  Print("matchstart", started ? 1 : 0);
  return started;
}

// The match scene's answers the match frame asks for, as the scene gives
// them while both fighters stand: the online mode, 60 frames a second, each
// participant's fighter present and driven by its own controller.
uint32_t PeerGameMode() { return 1; }
uint32_t PeerRefreshRate() { return 60; }
uint32_t PeerHasActor(int32_t c) { return c >= 0 && c < 2 ? 1 : 0; }
uint32_t PeerActorExcluded(int32_t) { return 0; }
uint32_t PeerHasCopeObject(int32_t c) { return PeerHasActor(c); }
int32_t PeerActorController(int32_t c) { return c; }
// The local fighter's input word of the frame (what its pad gives).
uint32_t gPeerInputWord = 0;
uint32_t PeerSampleInput(int32_t) { return gPeerInputWord; }

void InstallPeerScene() {
  static GameRoot root{};
  gGameRoot = &root;
  root.lastPart.onlineSessionWord = 1;  // the online match is on
  OnlineMatchScenePort port;
  port.gameModeWord = PeerGameMode;
  port.refreshRate = PeerRefreshRate;
  port.hasActor = PeerHasActor;
  port.isActorExcluded = PeerActorExcluded;
  port.hasCopeObject = PeerHasCopeObject;
  port.actorControllerIndex = PeerActorController;
  port.sampleActorInput = PeerSampleInput;
  InstallOnlineMatchScenePort(port);
}

// Once started, the match's own frame as the match scene runs it: each
// frame this console's fighter word (its slot in the high half, the frame in
// the low) is published as value 16 and the other's applied. Prints the
// frames run, the frames that applied a fresh word of the other's slot, the
// frames whose applied word went backwards and the last word applied.
bool RunValueExchange(OnlineMatchSession* session) {
  const uint32_t own = uint32_t(session->localRecord) & 1u;
  const uint32_t other = 1u - own;
  InstallPeerScene();
  session->useSampledInput = 1;
  session->sceneStarted = 1;
  uint32_t fresh = 0, backwards = 0, missed = 0, last = 0;
  bool any = false;
  for (int f = 0; f < kLobbyPeerValueFrames; ++f) {
    gPeerInputWord = (own << 16) | uint32_t(f);
    OnlineFrontEndFrame(session);
    // The match's frame work: the input word sampled and published.
    OnlineMatchQuery(session, match_data::kQueryFrameWork, 0, nullptr);
    OnlineMatchRunStep(session);
    const MatchParticipant& them = session->participants[other];
    if (them.inputState == 1 && (them.receivedInput >> 16) == other) {
      if (!any || them.receivedInput > last) ++fresh;
      if (any && them.receivedInput <= last) ++(them.receivedInput < last ? backwards : missed);
      last = them.receivedInput;
      any = true;
    } else if (any) {
      ++missed;  // once the exchange runs, a frame without the other's word
    }
    Frame();
  }
  char more[96];
  std::snprintf(more, sizeof more, ",\"frames\":%d,\"missed\":%u,\"backwards\":%u,\"last\":%u",
                kLobbyPeerValueFrames, missed, backwards, last);
  Print("values", fresh, more);
  return fresh != 0 && backwards == 0;
}

// The end as both consoles decide it: value 136 goes round, then the
// session's end; the run machine answers once it is over. Prints the
// machine's state, whether every participant's end arrived and the
// departure flag.
bool RunMatchEnd(OnlineMatchSession* session) {
  session->matchEnded = 1;
  uint32_t done = 0;
  RunUntil([&] {
    OnlineFrontEndFrame(session);
    done = OnlineMatchRunStep(session);
    return done != 0;
  });
  char more[96];
  std::snprintf(more, sizeof more, ",\"state\":%u,\"allEnded\":%u,\"departure\":%u", session->state,
                session->allEnded, session->wonByDeparture);
  Print("end", done, more);
  return done != 0 && session->state == kMatchFinished;
}

// After the match the console leaves the session as the notification pump
// does (through user 0's slot: the host with the host's leave, kind 14, the
// other with kind 19). Prints whether it ended, the leave's request kind and
// the user slot's state.
bool RunLeave() {
  const bool ended = RunUntil([] { return OnlineLeaveCheck() == 0; });
  char more[64];
  std::snprintf(more, sizeof more, ",\"kind\":%u,\"slot\":%u", GetUserRequestHandle(0).kind,
                GetUserSlotState(0));
  Print("leave", ended ? 1 : 0, more);
  return ended && GetUserSlotState(0) == kUserSlotSucceeded;
}

}  // namespace

int main(int argc, char** argv) {
  std::string role = "host";
  bool exchange = false;  // --lobby_exchange=1: Join to Commit after Hello
  bool match = false;     // --match=1: the match set-up after the commit
  const auto ownFlag = [&](const std::string& name, const std::string& value) {
    if (name == "role")
      role = value;
    else if (name == "lobby_exchange")
      exchange = value == "1";
    else if (name == "match")
      match = value == "1";
    else
      return false;
    return true;
  };
  if (!peer_tools::ReadPeerFlags(argc, argv, "online_lobby_peer", ownFlag)) return 2;
  if (role != "host" && role != "client") {
    std::fprintf(stderr, "online_lobby_peer: --role=host|client\n");
    return 2;
  }
  static std::vector<uint8_t> arena(kLobbyPeerArenaBytes);
  // Heaps 0..7 of 4 MiB (heap 7 is the online front end's), the rest last.
  std::vector<uint32_t> sizes(frontend_data::kOnlineHeapCategory + 1, 4096);
  sizes.push_back(kHeapSizeListEnd);
  const auto start = reinterpret_cast<uintptr_t>(arena.data());
  HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
  CreateHeaps(regions, uint32_t(sizes.size()));
  SetThreadHeap(0);
  // As the game's boot does: sessions run on the membership manager's UDP
  // links between the processes, not on the in-process loopback.
  SetSessionRoad(SessionRoad::kLinks);

  OnlineLayerCreate();
  const bool online =
      RunUntil([] { return gFrontEndState != nullptr && gFrontEndState->stateWord == kOnlineRunning; });
  Print("online", online ? 1 : 0);
  int failures = online ? 0 : 1;
  if (online) {
    // As the online menu does: the library's active user is pad 0's.
    ForwardByteToRootEntry(0, 0);
    // As the screens do: their table (the lobby) exists before the session,
    // so it sees every member the session reports.
    CreateOnlineLobby();
    if (role == "host") {
      OnlineUserRecord settings;
      ResetRecordFromDefaults(&settings);
      settings.entries[0] = 1;
      settings.entries[3] = 2;
      failures +=
          RunRequest("create", [&] { return BeginRequestFromSettings(gFrontEndState, &settings); }) != 1;
    } else {
      OnlineEntryRecord values;
      InitOnlineEntryRecord(&values);
      values.entries[0] = 1;
      failures += RunRequest("search", [&] { return BeginPropertyListRequest(&values); }) != 1;
      Print("listed", GetDescriptorListCount());
      failures += RunRequest("join", [] { return BeginRequestForListedDescriptor(gFrontEndState, 0); }) != 1;
    }
    OnlineLobby* lobby = GetGlobalContextEntry();
    Print("lobby", lobby != nullptr ? 1 : 0);
    if (lobby != nullptr && !exchange) {
      RunUntil([&] { return lobby->connectedPeers >= 2; });
      Print("peers", lobby->connectedPeers);
      failures += !RunLobbyStep(lobby, "Hello", 0, [&] { return lobby->SendHello(); });
      // The other console's Hello still travels: a short while more.
      const auto linger = std::chrono::steady_clock::now() + kLobbyPeerLinger;
      while (std::chrono::steady_clock::now() < linger) Frame();
    } else if (lobby != nullptr) {
      RunUntil([&] { return lobby->connectedPeers >= 2; });
      Print("peers", lobby->connectedPeers);
      // The host takes record 0, the client record 1; each its own id.
      const uint32_t own = role == "host" ? 0 : 1;
      uint8_t pair[lobby_wire::kIdPairBytes] = {};
      StoreBE32(pair, own + 1);
      std::vector<uint8_t> playerData(lobby_wire::kPlayerDataBytes, 0);
      for (size_t i = 0; i < playerData.size(); ++i) playerData[i] = uint8_t(40 + (i + own) % 50);
      failures += !RunLobbyStep(lobby, "Hello", 0, [&] { return lobby->SendHello(); });
      failures += !RunLobbyStep(lobby, "Join", 2, [&] { return lobby->SendJoin(own); });
      failures += !RunLobbyStep(lobby, "Choice", 4, [&] { return lobby->SendChoice(pair); });
      failures +=
          !RunLobbyStep(lobby, "PlayerData", 6, [&] { return lobby->SendPlayerData(playerData.data()); });
      // Ready, Lock and Commit are taken once both records are at the level
      // before.
      RunUntil([&] { return lobby->CheckAllAtDataLevel() != 0; });
      failures += !RunLobbyStep(lobby, "Ready", 7, [&] { return lobby->SendReady(); });
      RunUntil([&] { return lobby->CheckAllAtReadyLevel() != 0; });
      failures += !RunLobbyStep(lobby, "Lock", 9, [&] { return lobby->SendLock(); });
      RunUntil([&] { return lobby->CheckAllAtLockLevel() != 0; });
      failures += !RunLobbyStep(lobby, "Commit", 11, [&] { return lobby->SendCommit(); });
      const bool committed = RunUntil([&] { return lobby->AllRecordsCommitted() != 0; });
      // The roster is copied at the commit, before either console's set-up
      // sends its ready messages: a match message that arrives before the
      // session exists is not kept.
      OnlineMatchSession* session = committed && match ? CopyMatchRoster(lobby) : nullptr;
      // The other console's last syncs still travel: a short while more.
      const auto linger = std::chrono::steady_clock::now() + kLobbyPeerLinger;
      while (std::chrono::steady_clock::now() < linger) Frame();
      failures += !committed;
      PrintRecords(lobby, committed);
      if (match) {
        failures += session == nullptr || !RunLobbyServiceRequest(lobby);
        const bool started = session != nullptr && RunMatchSetUp(session);
        failures += !started || !RunValueExchange(session) || !RunMatchEnd(session) || !RunLeave();
        FreeOnlineSessionObject();
      }
    }
  }
  RequestOnlineStop();
  RunUntil([] { return OnlineStatePump() == 0; });
  OnlineLayerDestroy(1);
  Print("stopped", failures);
  return failures == 0 ? 0 : 1;
}
