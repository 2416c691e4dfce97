// online_peer: one console of the two-instance test, headless, on the real
// online library. It runs the session tasks of its role through the task
// table (the library's update stepping them) and prints one JSON line per
// finished task and event:
//   {"task":K,"code":C,"detail":D}   {"event":"session","id":"<16 hex>"}
//   {"event":"qos","result":R,"bytes":"<hex>"}
// host: online start (1), create as host (3; its probes answer the game
// bytes "GVN1"), join itself (9), prints the session id, waits for a line
// "end" on its input, then delete (4) and online stop (2). client: online
// start, a QoS lookup of the host's session (31) and its result, create as
// a client of --session, join itself, delete (its handle), online stop.
// Flags: --net_ip, --net_port_base, --broker, --online_xuid, --online_name,
// --role=host|client, --session=<16 hex> (client).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "online/online_data.h"
#include "online/requests/qos_voice_records.h"
#include "online/requests/search_task_records.h"
#include "online/requests/session_task_records.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/service_manager_d0c.h"
#include "online/services/service_manager_d20.h"
#include "online/services/service_manager_d24.h"
#include "online/services/service_manager_d28.h"
#include "online/services/service_manager_d30.h"
#include "online/tasks/online_start_task.h"
#include "online/tasks/qos_manager_tasks.h"
#include "online/tasks/session_create_task.h"
#include "online/tasks/session_delete_task.h"
#include "online/tasks/session_membership_task.h"
#include "runtime/cvar.h"
#include "runtime/xapi/xconfig.h"

namespace {

// The library's memory: engine heaps over one arena and the online heap.
constexpr size_t kPeerArenaBytes = 32u << 20;
constexpr uint32_t kPeerOnlineHeapBytes = 8u << 20;
// A task that has not finished by then is reported as it stands.
constexpr auto kPeerTaskLimit = std::chrono::seconds(20);

// A record of a kind and nothing else (the stop and delete tasks read no
// fields).
class PeerKindRecord : public TaskMessage {
 public:
  explicit PeerKindRecord(uint32_t kind) : TaskMessage(kind) {}
  TaskMessage* Clone() const override { return OnlineNew<PeerKindRecord>(2, typeCode); }
};

// Runs one task to its end with the library's update; prints its line;
// its result code.
uint32_t RunTask(uint32_t kind, const TaskMessage& record, void* results) {
  ServiceManagerD0C* d0c = GetServiceManagerD0C();
  ServiceManagerD24* table = GetServiceManagerD24();
  TaskHandle t = d0c->StartTask(kind, &record, 15.0f);
  const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (!table->IsTaskComplete(t) && std::chrono::steady_clock::now() < end) {
    d0c->D0CUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  table->TakeResults(&t, results);
  std::printf("{\"task\":%u,\"code\":%u,\"detail\":%u}\n", kind, t.words[kTicketValue], t.words[3]);
  std::fflush(stdout);
  return t.words[kTicketValue];
}

// The game bytes a host's probes answer.
constexpr uint8_t kPeerQosBytes[] = {'G', 'V', 'N', '1'};

// Hears the QoS results (the listener registry's events).
class QosHeard : public HubListener {
 public:
  void OnHubEvent(const HubEvent* event) override {
    if (event->code != kHubEventQosResult) return;
    const auto* r = static_cast<const QosProbeResult*>(event);
    std::string hex;
    char two[3];
    for (uint32_t i = 0; i < r->replyLength; ++i) {
      std::snprintf(two, sizeof two, "%02x", r->replyBytes[i]);
      hex += two;
    }
    std::printf("{\"event\":\"qos\",\"result\":%u,\"bytes\":\"%s\"}\n", r->resultWord, hex.c_str());
    std::fflush(stdout);
    heard = true;
  }
  bool heard = false;
};

void PutContext(TaskMessage3* r, uint32_t id, uint64_t value) {
  VariantValue v;
  v.type = kContextValueType;
  v.bits = value;
  KeyedValueSetSet(r, id, kContextValueType, &v);
}

}  // namespace

int main(int argc, char** argv) {
  std::string role = "host";
  std::string session;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg.find('=') == std::string::npos) continue;
    const std::string name = arg.substr(2, arg.find('=') - 2);
    const std::string value = arg.substr(arg.find('=') + 1);
    if (name == "role") {
      role = value;
    } else if (name == "session") {
      session = value;
    } else if (!zorn::cvar::SetFlagByName(name, value, zorn::cvar::FlagSource::kCommandLine)) {
      std::fprintf(stderr, "online_peer: unknown flag %s\n", name.c_str());
      return 2;
    }
  }
  if ((role != "host" && role != "client") || (role == "client" && session.size() != 16)) {
    std::fprintf(stderr, "online_peer: --role=host, or --role=client with --session=<16 hex>\n");
    return 2;
  }
  static std::vector<uint8_t> arena(kPeerArenaBytes);
  std::vector<uint32_t> sizes{kHeapSizeListEnd};
  const auto start = reinterpret_cast<uintptr_t>(arena.data());
  HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
  CreateHeaps(regions, 1);
  SetThreadHeap(0);
  static std::vector<uint8_t> region(kPeerOnlineHeapBytes);
  static FrameworkHeap heap;
  if (!HeapCreate(&heap, region.data(), uint32_t(region.size())) || !RegisterOnlineHeap(0, &heap)) return 1;
  if (CreateServiceManagerD0C() == nullptr) return 1;

  uint64_t xuid = 0;
  XUserGetXUID(0, &xuid);
  uint32_t failures = 0;
  TaskMessage1 start1;
  start1.userByte = 0;
  TaskReply1 started;
  failures += RunTask(kOnlineStartTaskKind, start1, &started) != 0;

  if (role == "client") {
    // The host's session probed first (as a search's results are).
    QosHeard heard;
    GetServiceManagerD28()->Add(&heard);
    PeerIdRecord target;
    StoreBE64(target.value8.bytes, std::strtoull(session.c_str(), nullptr, 16));
    TaskMessage31 lookup;
    lookup.entries = &target;
    lookup.entryCount = 1;
    failures += RunTask(kQosLookupStartTaskKind, lookup, nullptr) != 0;
    const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
    while (!heard.heard && std::chrono::steady_clock::now() < end) {
      GetServiceManagerD0C()->D0CUpdate();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    failures += heard.heard ? 0 : 1;
    GetServiceManagerD28()->Remove(&heard);
  }

  TaskMessage3 create;
  create.byte = 0;
  TaskParams3SetBlob(&create, kPeerQosBytes, sizeof kPeerQosBytes);
  create.words[0] = 4;  // public slots
  create.words[4] = role == "host" ? 1 : 0;
  PutContext(&create, kContextGameType, 1);
  PutContext(&create, kContextGameMode, 0);
  if (role == "client") {
    const uint64_t id = std::strtoull(session.c_str(), nullptr, 16);
    StoreBE64(create.sessionId.bytes, id);
  }
  TaskReply3 created;
  failures += RunTask(kSessionCreateTaskKind, create, &created) != 0;
  if (role == "host") {
    std::printf("{\"event\":\"session\",\"id\":\"%016llx\"}\n",
                static_cast<unsigned long long>(LoadBE64(created.sessionId.bytes)));
    std::fflush(stdout);
  }

  TaskMessage9 join;
  join.wordsA[0] = role == "host" ? 1 : 0;
  join.wordsA[1] = 4;
  UserAddressEntry me;
  me.user = Id64(xuid);
  UserAddressEntryVectorAppend(&join.listA, &me);
  PeerKindRecord joined(kSessionMembershipTaskKind);
  failures += RunTask(kSessionMembershipTaskKind, join, &joined) != 0;

  if (role == "host") {
    std::string line;
    while (std::getline(std::cin, line) && line != "end") {
    }
  }
  PeerKindRecord remove(kSessionDeleteTaskKind);
  PeerKindRecord removed(kSessionDeleteTaskKind);
  failures += RunTask(kSessionDeleteTaskKind, remove, &removed) != 0;
  PeerKindRecord stop(kOnlineStopTaskKind);
  failures += RunTask(kOnlineStopTaskKind, stop, nullptr) != 0;
  DestroyServiceManagerD0C();
  return failures == 0 ? 0 : 1;
}
