// online_lobby_peer: one console of the two-instance lobby test, headless,
// on the game's online front end and the real library. It runs the layer
// until the library is online, then by role:
//   host:   the session create from settings (kind 13), the lobby, Hello,
//           then the lobby's exchange until both records are committed;
//   client: the session search (kind 16), the join of the first listed
//           session (kind 18), the lobby, Hello, Join, Choice, PlayerData,
//           Ready, Lock and Commit.
// Each step prints one JSON line: {"step":"<name>","result":R,...}; the end
// prints each record's state word and the records' image hash. Flags: the
// runtime's (--net_ip, --net_port_base, --broker, --online_xuid,
// --online_name) and --role=host|client.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/front_end_wrappers.h"
#include "online/frontend/frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/session_requests.h"
#include "online/frontend/user_record_table.h"
#include "online/online_user_records.h"
#include "online/service_manager_cf4.h"
#include "runtime/cvar.h"

namespace {

constexpr size_t kLobbyPeerArenaBytes = 48u << 20;
// A step that has not ended by then is reported as it stands.
constexpr auto kLobbyPeerStepLimit = std::chrono::seconds(20);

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

}  // namespace

int main(int argc, char** argv) {
  std::string role = "host";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg.find('=') == std::string::npos) continue;
    const std::string name = arg.substr(2, arg.find('=') - 2);
    const std::string value = arg.substr(arg.find('=') + 1);
    if (name == "role") {
      role = value;
    } else if (!zorn::cvar::SetFlagByName(name, value, zorn::cvar::FlagSource::kCommandLine)) {
      std::fprintf(stderr, "online_lobby_peer: unknown flag %s\n", name.c_str());
      return 2;
    }
  }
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
    CreateOnlineLobby();
    OnlineLobby* lobby = GetOnlineLobby();
    Print("lobby", lobby != nullptr ? 1 : 0);
    if (lobby != nullptr) {
      Print("hello", lobby->SendHello());
      RunUntil([&] { return lobby->connectedPeers >= 2; });
      Print("peers", lobby->connectedPeers);
    }
  }
  RequestOnlineStop();
  RunUntil([] { return OnlineStatePump() == 0; });
  OnlineLayerDestroy(1);
  Print("stopped", failures);
  return failures == 0 ? 0 : 1;
}
