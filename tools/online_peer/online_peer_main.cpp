// online_peer: one console of the two-instance test, headless, on the real
// online library. It runs the session tasks of its role through the task
// table (the library's update stepping them) and prints one JSON line per
// finished task and event:
//   {"task":K,"code":C,"detail":D}   {"event":"session","id":"<16 hex>"}
//   {"event":"found","count":N,"id":"<16 hex>","slots":[P,F,Q,G],"context":[A,B]}
//   (public slots and filled, private slots and filled; the two contexts)
//   {"event":"qos","result":R,"bytes":"<hex>"}
//   {"event":"stats","user":"<16 hex>","rank":R,"column":V}
//   {"event":"link","joined":J}  {"event":"peer","from":"<16 hex>","bytes":"<hex>"}
//   {"event":"datagram","type":T,"lengthField":L,"payload":P}
//   {"event":"hub","kind":K,"from":"<16 hex>","bytes":"<hex>"}
// (a peer's message the hub delivered: its kind, its sender's user id).
// host: online start (1), create as host (3; contexts 0x800A = 1, 0x800B =
// 0; its probes answer the game bytes "GVN1"), join itself (9), prints the
// session id; then for each line on its input: "member <16 hex>" joins that
// user (9), "start" starts the session (34) and writes its statistics (37),
// "end" ends the session (35), leaves it (8) and deletes it (4); then
// "read <16 hex>" lines read statistics (36) until "stop" (or the input's
// end) stops (2).
// client: online start, a filter search by the host's contexts (5), a QoS
// lookup of the found session (31), create as a client of it (3), join
// itself (9); then "start" as the host, "read <16 hex>" reads the
// statistics of that user and itself (36), "end" and "stop" as the host
// (a session's statistics show once every console of it deleted it). On
// both,
// "link" starts the session as the game does: the session peer manager
// joins it on the membership manager's UDP links (the host its own; the
// client the found host's and, once joined, sends the game bytes to it as
// the notification manager's data and prints the first reliable datagram
// it sent); the host prints what a peer sent it. "handshake <16 hex>" runs
// the peer handshake (12) with that user over the links. "lockstep" runs the
// network session on the links (every member taking part) until it has
// advanced its frames, "unlock" ends it and gives the links back:
//   {"event":"lockstep","state":7,"frames":F,"delay":D}  {"event":"lockstep","state":15}
// Flags: --net_ip, --net_port_base, --broker, --online_xuid, --online_name,
// --log_level (the library's log, on stderr), --role=host|client.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "online/lockstep/lockstep_manager.h"
#include "online/managers/network_core.h"
#include "online/managers/user_manager.h"
#include "online/message_buffer.h"
#include "online/net/network_platform.h"
#include "online/online_data.h"
#include "online/requests/qos_voice_records.h"
#include "online/requests/search_task_records.h"
#include "online/requests/session_start_record.h"
#include "online/requests/session_task_records.h"
#include "online/requests/task_records.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_root.h"
#include "online/service/notification_manager.h"
#include "online/services/hub_events.h"
#include "online/services/listener_registry.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/qos_manager.h"
#include "online/services/task_table.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_manager.h"
#include "online/session/session_peer_manager.h"
#include "online/session_params.h"
#include "online/session_services.h"
#include "online/tasks/online_start_task.h"
#include "online/tasks/peer_handshake_task.h"
#include "online/tasks/qos_manager_tasks.h"
#include "online/tasks/session_create_task.h"
#include "online/tasks/session_delete_task.h"
#include "online/tasks/session_end_task.h"
#include "online/tasks/session_leave_task.h"
#include "online/tasks/session_membership_task.h"
#include "online/tasks/session_search_task.h"
#include "online/tasks/session_start_task.h"
#include "online/tasks/stats_read_task.h"
#include "online/tasks/stats_write_task.h"
#include "online/transport/channel_header.h"
#include "online/transport_bridge.h"
#include "online/values/session_descriptor.h"
#include "runtime/cvar.h"
#include "runtime/logging.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xoverlapped.h"
#include "runtime/xapi/xsocket.h"
#include "tools/online_peer/peer_flags.h"

namespace {

// The library's memory: engine heaps over one arena and the online heap.
constexpr size_t kPeerArenaBytes = 32u << 20;
constexpr uint32_t kPeerOnlineHeapBytes = 8u << 20;
// A task that has not finished by then is reported as it stands.
constexpr auto kPeerTaskLimit = std::chrono::seconds(20);
// The session peer manager on the links: its slots (the session's public
// slots), each slot's buffer and its transport time limit, as the game's.
constexpr uint32_t kPeerLinkSlots = 4;
constexpr uint32_t kPeerLinkSlotBytes = 4096;
constexpr float kPeerLinkTimeLimit = 30.0f;
// The data word of the game bytes the client sends the host.
constexpr uint32_t kPeerGameDataWord = 0x47564E31;
// The lockstep frames the network session runs on the links before the
// console reports it running.
constexpr uint32_t kPeerLockstepFrames = 60;

// A record of a kind and nothing else (the stop and delete tasks read no
// fields).
class PeerKindRecord : public TaskMessage {
 public:
  explicit PeerKindRecord(uint32_t kind) : TaskMessage(kind) {}
  TaskMessage* Clone() const override { return OnlineNew<PeerKindRecord>(2, typeCode); }
};

// One pass of the library as the game's frame runs it: the network core,
// the session peer manager with its links, the notification manager with
// the task table and hub; then the platform's completions.
void StepLibrary() {
  OnlineServicesUpdate(RootServiceGet());
  zorn::xapi::PollPendingOperations();  // the platform's completions, as the game's frame runs them
}

std::string Hex(const uint8_t* bytes, uint32_t n) {
  std::string hex;
  char two[3];
  for (uint32_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    hex += two;
  }
  return hex;
}

// The next line of the input, the library stepped while none is there;
// false at its end.
bool NextLine(std::string* line) {
  line->clear();
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 2) > 0) {
      char ch = 0;
      if (::read(STDIN_FILENO, &ch, 1) != 1) return !line->empty();
      if (ch == '\n') return true;
      line->push_back(ch);
      continue;
    }
    StepLibrary();
  }
}

// The game's data the peers send this console (the notification manager's
// data other than the hub's game handler's own).
class LinkHeard : public DataListener {
 public:
  uint32_t OnPeerData(uint32_t a, const Id64* sender, uint32_t, const uint8_t* block,
                      uint32_t length) override {
    if (a != kPeerGameDataWord || sender == nullptr) return 0;
    std::printf("{\"event\":\"peer\",\"from\":\"%016llx\",\"bytes\":\"%s\"}\n",
                static_cast<unsigned long long>(sender->value),
                Hex(block, block != nullptr ? length : 0).c_str());
    std::fflush(stdout);
    return 1;
  }
};

// The first reliable data message this console sends on the links.
struct CapturedHeader {
  bool taken = false;
  TransportMessageHeader header;
};

void CaptureReliable(const uint8_t* bytes, int length, const XSOCKADDR_IN*, void* context) {
  auto* captured = static_cast<CapturedHeader*>(context);
  if (captured->taken || length < int(kChannelHeaderBytes)) return;
  const TransportMessageHeader h = ReadChannelHeader(bytes);
  if (h.type != kChannelReliableData) return;
  captured->header = h;
  captured->taken = true;
}

// Runs one task to its end with the library's update; prints its line;
// its result code.
uint32_t RunTask(uint32_t kind, const TaskMessage& record, void* results) {
  SessionServices* sessionServices = GetSessionServices();
  TaskTable* table = GetTaskTable();
  TaskHandle t = sessionServices->StartTask(kind, &record, 15.0f);
  const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (!table->IsTaskComplete(t) && std::chrono::steady_clock::now() < end) {
    StepLibrary();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  table->TakeResults(&t, results);
  std::printf("{\"task\":%u,\"code\":%u,\"detail\":%u}\n", kind, t.words[kTicketValue], t.words[3]);
  std::fflush(stdout);
  return t.words[kTicketValue];
}

// The game bytes a host's probes answer.
constexpr uint8_t kPeerQosBytes[] = {'G', 'V', 'N', '1'};
// The statistics both consoles write and read: a view, its one number
// column and each role's value in it.
constexpr uint32_t kPeerStatsView = 3;
constexpr uint32_t kPeerStatsColumn = 0x10000002;
constexpr uint64_t kPeerHostScore = 11;
constexpr uint64_t kPeerClientScore = 7;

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

void PutContext(SessionCreateMessage* r, uint32_t id, uint64_t value) {
  VariantValue v;
  v.type = kContextValueType;
  v.bits = value;
  KeyedValueSetSet(r, id, kContextValueType, &v);
}

// Prints the peers' messages the hub delivers: {"event":"hub","kind":K,
// "from":"<16 hex>","bytes":"<hex>"}.
class HubHeard : public HubListener {
 public:
  void OnHubEvent(const HubEvent* event) override {
    const auto* m = dynamic_cast<const PeerMessageEvent*>(event);
    if (m == nullptr) return;
    std::printf("{\"event\":\"hub\",\"kind\":%u,\"from\":\"%016llx\",\"bytes\":\"%s\"}\n", m->code,
                static_cast<unsigned long long>(m->sender.value),
                Hex(m->data, m->data != nullptr ? m->length : 0).c_str());
    std::fflush(stdout);
  }
};

// Starts the session on the membership manager's links as the game does:
// the session peer manager joins the session at the given host address
// (this console's own on the host) on the links road. The host returns
// once it is active; the client once it has joined, then sends the game
// bytes to the host as the notification manager's data and prints the
// first reliable datagram it sent. False when it could not.
bool StartLinks(bool host, const PeerAddress& hostAddress, const SessionCreateReply& created,
                CapturedHeader* captured) {
  SessionPeerManager* sessionPeers =
      CreateSessionPeerManager(kPeerLinkSlots, kPeerLinkSlotBytes, kPeerLinkTimeLimit);
  if (sessionPeers == nullptr) return false;
  XNADDR own;
  XNetGetTitleXnAddr(&own);
  PeerAddressValue target;
  PeerAddress local(own.bytes);
  PeerAddressCopy(&target.address, &local);
  SessionDescriptor session;
  PeerAddressCopy(&session.address.address, host ? &local : &hostAddress);
  std::memcpy(session.sessionId.bytes, created.sessionId.bytes, sizeof session.sessionId.bytes);
  std::memcpy(session.sessionKey.bytes, created.key.bytes, sizeof session.sessionKey.bytes);
  session.poolASlots = kPeerLinkSlots;
  session.poolBSlots = 0;
  if (SessionInfoReplace(GetUserManager(), &session) != 1) return false;
  if (!host) zorn::xapi::SetDatagramCapture(CaptureReliable, captured);
  SessionJoinParams params;
  params.targetAddress = &target;
  params.session = &session;
  params.joinWord = 0;
  if (SessionPeersBeginJoin(sessionPeers, &params, nullptr, 0) != 1) return false;
  const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (sessionPeers->state != kSessionActive && std::chrono::steady_clock::now() < end) {
    StepLibrary();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const uint32_t joined = sessionPeers->state == kSessionActive ? 1 : 0;
  std::printf("{\"event\":\"link\",\"joined\":%u}\n", joined);
  std::fflush(stdout);
  if (joined == 0) return false;
  if (host) return true;
  if (SendPeerDataHost(GetNotificationManager(), kPeerGameDataWord, 0, kPeerQosBytes, sizeof kPeerQosBytes, 1,
                       1, 0) != 1)
    return false;
  const auto sent = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (!captured->taken && std::chrono::steady_clock::now() < sent) {
    StepLibrary();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (captured->taken)
    std::printf("{\"event\":\"datagram\",\"type\":%u,\"lengthField\":%u,\"payload\":%u}\n",
                captured->header.type, captured->header.lengthField, captured->header.payloadLength);
  std::fflush(stdout);
  return captured->taken;
}

// Steps the library until `done` holds or the task limit passes.
template <typename Done>
bool StepUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    StepLibrary();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

uint32_t NetworkSessionState() { return GetNetworkPlatform()->status.sessionState; }

// The network session (the lockstep layer) on the membership manager's
// links: the network core started, every member of the session taking part,
// the links handed to it, the session started and joined; once it has run
// kPeerLockstepFrames frames the console prints
// {"event":"lockstep","state":S,"frames":F,"delay":D}. False when a step did
// not come in time: the line is printed then too (frames 0, the state it
// stopped in), so the driver hears of it at once.
bool RunLockstepSteps() {
  NetworkCoreManager* core = GetNetworkCoreManager();
  TransportBridge* bridge = GetTransportBridge();
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (core == nullptr || bridge == nullptr || peerKeys == nullptr) return false;
  const uint32_t settings[12] = {};
  if (NetworkCoreIsRunning(core) == 0 && NetworkCoreStartNetwork(core, settings) != 0) return false;
  if (!StepUntil([&] { return NetworkCoreIsRunning(core) != 0; })) return false;
  // The members in key order on every console: the order of the pairs is
  // the order of the network session's ids.
  std::vector<uint32_t> keys;
  for (uint32_t i = 0; i < peerKeys->table.count; ++i) keys.push_back(peerKeys->table.data[i].key);
  std::sort(keys.begin(), keys.end());
  TransportBridgeClearPairs(bridge);
  for (const uint32_t key : keys)
    if (TransportBridgeAddPair(bridge, key, 1) != 1) return false;
  if (TransportBridgeStartSessionNetwork(bridge) != 1) return false;
  if (NetworkCoreForwardNetSessionD(core) != 0 || !StepUntil([] { return NetworkSessionState() == 3; }))
    return false;
  if (NetworkCoreForwardNetSessionE(core) != 0 || !StepUntil([] { return NetworkSessionState() == 7; }))
    return false;
  const LockstepManager* lockstep = GetLockstepManager();
  const uint32_t first = LockstepFrameCount(lockstep);
  if (!StepUntil([&] { return LockstepFrameCount(lockstep) >= first + kPeerLockstepFrames; })) return false;
  std::printf("{\"event\":\"lockstep\",\"state\":%u,\"frames\":%u,\"delay\":%u}\n", NetworkSessionState(),
              kPeerLockstepFrames, uint32_t(lockstep->inputDelay));
  std::fflush(stdout);
  return true;
}

bool RunLockstep() {
  if (RunLockstepSteps()) return true;
  const LockstepManager* lockstep = GetLockstepManager();
  std::printf("{\"event\":\"lockstep\",\"state\":%u,\"frames\":0,\"delay\":%u}\n", NetworkSessionState(),
              lockstep ? uint32_t(lockstep->inputDelay) : 0u);
  std::fflush(stdout);
  return false;
}

// Ends the network session and gives the links back to the membership
// manager's own receive; prints {"event":"lockstep","state":S}.
bool EndLockstep() {
  NetworkCoreManager* core = GetNetworkCoreManager();
  if (core == nullptr || IsNetworkAndNetSessionReady(core) != 0) return false;
  const bool ended = StepUntil([] { return NetworkSessionState() == 15; });
  if (MembershipManager* membership = GetMembershipManager()) ResetAddressTable(membership);
  std::printf("{\"event\":\"lockstep\",\"state\":%u}\n", NetworkSessionState());
  std::fflush(stdout);
  return ended;
}

// The client's find of the host's session: its search by the contexts, the
// found session's id and host, then its probe; false when none was found.
bool FindHostSession(uint32_t* failures, uint64_t* sessionId, PeerAddress* hostAddress) {
  // The host's session found by its contexts, then probed.
  SessionSearchMessage search;
  search.byte = 0;
  search.words[0] = 1;  // the query number
  search.words[1] = 4;  // most results
  for (const auto& [id, value] : {std::pair{kContextGameType, 1u}, std::pair{kContextGameMode, 0u}}) {
    VariantValue v;
    v.type = kContextValueType;
    v.bits = value;
    KeyedValueSetSet(&search, id, kContextValueType, &v);
  }
  SessionSearchReply found;
  *failures += RunTask(kSessionSearchTaskKind, search, &found) != 0;
  if (found.results.count != 0) {
    const SessionSearchEntry& e = found.results.data[0];
    *sessionId = LoadBE64(e.sessionId.bytes);
    PeerAddressCopy(hostAddress, &e.address.address);
    uint64_t context[2] = {~0ull, ~0ull};
    for (uint32_t i = 0; i < e.values.count; ++i) {
      if (e.values.data[i].key == kContextGameType) context[0] = e.values.data[i].value.value.bits;
      if (e.values.data[i].key == kContextGameMode) context[1] = e.values.data[i].value.value.bits;
    }
    std::printf(
        "{\"event\":\"found\",\"count\":%u,\"id\":\"%016llx\",\"slots\":[%u,%u,%u,%u],\"context\":[%lld,%"
        "lld]}\n",
        found.results.count, static_cast<unsigned long long>(*sessionId), e.counts[0], e.counts[1],
        e.counts[2], e.counts[3], static_cast<long long>(context[0]), static_cast<long long>(context[1]));
    std::fflush(stdout);
  }
  if (*sessionId == 0) return false;
  QosHeard heard;
  GetListenerRegistry()->Add(&heard);
  // The found host, probed where its address block says it is.
  PeerIdRecord target;
  StoreBE64(target.value8.bytes, *sessionId);
  PeerAddressCopy(&target.address.address, hostAddress);
  QosLookupStartMessage lookup;
  lookup.entries = &target;
  lookup.entryCount = 1;
  *failures += RunTask(kQosLookupStartTaskKind, lookup, nullptr) != 0;
  const auto end = std::chrono::steady_clock::now() + kPeerTaskLimit;
  while (!heard.heard && std::chrono::steady_clock::now() < end) {
    StepLibrary();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  *failures += heard.heard ? 0 : 1;
  GetListenerRegistry()->Remove(&heard);
  return true;
}

// The "start" line: the session started with the members that count as
// ready, then this console's row of the statistics view written; answers
// the failed tasks.
uint32_t StartAndWriteStats(bool host, uint64_t xuid) {
  uint32_t failures = 0;
  // The members that count as ready now are all there are (no peer
  // links here tell of others).
  SessionStartMessage go;
  const MemberRegistry* registry = GetMemberRegistry();
  for (uint32_t i = 0; i < registry->MemberCount(); ++i)
    go.expectedMembers += registry->GetMemberKind(i) != 0 && registry->GetMemberFlags(i) == go.memberFlags;
  PeerKindRecord begun(kSessionStartTaskKind);
  failures += RunTask(kSessionStartTaskKind, go, &begun) != 0;
  // This console's row of the view: its number column.
  StatsWriteMessage stats;
  stats.flagByte = 0;
  IdPropertyEntry row;
  row.word = kPeerStatsView;
  row.row.ownerId.value = xuid;
  row.row.flagByte = 6;
  row.row.keyWord = 0xFFFFFFFFu;  // no rating value
  VariantValue column;
  column.type = 6;
  column.bits = host ? kPeerHostScore : kPeerClientScore;
  KeyedValueSetSet(&row.row, kPeerStatsColumn, 6, &column);
  RowEntryVectorAppend(&stats.rows, &row);
  PeerKindRecord written(kStatsWriteTaskKind);
  failures += RunTask(kStatsWriteTaskKind, stats, &written) != 0;
  return failures;
}

// A "read <user>" line: that user's and this console's rows of the
// statistics view, printed; answers the failed tasks.
uint32_t ReadStats(const std::string& line, uint64_t xuid) {
  uint32_t failures = 0;
  StatsReadMessage read;
  read.wordA = 1;  // by users
  read.wordB = kPeerStatsView;
  KeyedValue wanted;
  wanted.key = kPeerStatsColumn;
  KeyedValueVectorAppend(&read.values, &wanted);
  for (uint64_t user : {uint64_t(std::strtoull(line.c_str() + 5, nullptr, 16)), xuid}) {
    Id64 id(user);
    RefVectorPushBack(&read.ids, &id);
  }
  StatsReadReply rows;
  failures += RunTask(kStatsReadTaskKind, read, &rows) != 0;
  for (uint32_t i = 0; i < rows.rows.count; ++i) {
    const IdPropertyItem& r = rows.rows.data[i];
    long long value = -1;
    for (uint32_t c = 0; c < r.values.count; ++c)
      if (r.values.data[c].key == (kPeerStatsColumn & 0xFFFF))  // rows name a column by its 16-bit id
        value = static_cast<long long>(r.values.data[c].value.value.bits);
    std::printf("{\"event\":\"stats\",\"user\":\"%016llx\",\"rank\":%lld,\"column\":%lld}\n",
                static_cast<unsigned long long>(r.ownerId.value), static_cast<long long>(r.secondValue),
                value);
  }
  std::fflush(stdout);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::string role = "host";
  const auto ownFlag = [&](const std::string& name, const std::string& value) {
    if (name != "role") return false;
    role = value;
    return true;
  };
  if (!peer_tools::ReadPeerFlags(argc, argv, "online_peer", ownFlag)) return 2;
  if (role != "host" && role != "client") {
    std::fprintf(stderr, "online_peer: --role=host or --role=client\n");
    return 2;
  }
  // The library's log on stderr at the level of --log_level, for the
  // driver to keep.
  zorn::InitLogging(
      zorn::BuildLogConfig(nullptr, zorn::cvar::GetFlagValue("log_level").value_or("info"), {}));
  static std::vector<uint8_t> arena(kPeerArenaBytes);
  std::vector<uint32_t> sizes{kHeapSizeListEnd};
  const auto start = reinterpret_cast<uintptr_t>(arena.data());
  HeapRegion regions[] = {{start, start + arena.size(), sizes.data()}, kHeapRegionEnd};
  CreateHeaps(regions, 1);
  SetThreadHeap(0);
  static std::vector<uint8_t> region(kPeerOnlineHeapBytes);
  static FrameworkHeap heap;
  if (!HeapCreate(&heap, region.data(), uint32_t(region.size())) || !RegisterOnlineHeap(0, &heap)) return 1;
  // The library as the game starts it: the notification manager (and with
  // it the facade and the hub's game handler) for the active user 0; the
  // session on the links road, as the game's boot installs it.
  OnlineRoot* root = FrameworkStartup();
  if (root == nullptr) return 1;
  root->ApiSetActiveUserIndex(0);
  GetUserManager()->gateWord = 1;
  SetSessionRoad(SessionRoad::kLinks);
  HubHeard hubHeard;
  GetNotificationHub()->AddListener(&hubHeard);

  uint64_t xuid = 0;
  XUserGetXUID(0, &xuid);
  const bool host = role == "host";
  uint32_t failures = 0;
  OnlineStartMessage startMessage;
  startMessage.userByte = 0;
  OnlineStartReply started;
  failures += RunTask(kOnlineStartTaskKind, startMessage, &started) != 0;

  uint64_t sessionId = 0;
  PeerAddress hostAddress;  // the found session's host (client)
  if (!host && !FindHostSession(&failures, &sessionId, &hostAddress)) return 1;

  SessionCreateMessage create;
  create.byte = 0;
  SessionCreateMessageSetBlob(&create, kPeerQosBytes, sizeof kPeerQosBytes);
  create.words[0] = 4;  // public slots
  create.words[4] = host ? 1 : 0;
  PutContext(&create, kContextGameType, 1);
  PutContext(&create, kContextGameMode, 0);
  if (!host) StoreBE64(create.sessionId.bytes, sessionId);
  SessionCreateReply created;
  failures += RunTask(kSessionCreateTaskKind, create, &created) != 0;
  if (host) {
    std::printf("{\"event\":\"session\",\"id\":\"%016llx\"}\n",
                static_cast<unsigned long long>(LoadBE64(created.sessionId.bytes)));
    std::fflush(stdout);
  }

  // Joins a user: this console's own, or another's by its id.
  auto join = [&](uint64_t user) {
    SessionMembershipMessage members;
    members.wordsA[0] = host ? 1 : 0;
    members.wordsA[1] = 4;
    UserAddressEntry entry;
    entry.user = Id64(user);
    UserAddressEntryVectorAppend(&members.listA, &entry);
    PeerKindRecord joined(kSessionMembershipTaskKind);
    return RunTask(kSessionMembershipTaskKind, members, &joined);
  };
  failures += join(xuid) != 0;

  LinkHeard heard;
  AddDataListener(GetNotificationManager(), &heard);
  CapturedHeader captured;
  std::string line;
  while (NextLine(&line) && line != "end") {
    if (line == "link") {
      failures += StartLinks(host, hostAddress, created, &captured) ? 0 : 1;
    } else if (line.rfind("handshake ", 0) == 0) {
      // The peer handshake with that user, over the links.
      PeerHandshakeMessage shake;
      shake.user.value = std::strtoull(line.c_str() + 10, nullptr, 16);
      PeerKindRecord shaken(kPeerHandshakeTaskKind);
      failures += RunTask(kPeerHandshakeTaskKind, shake, &shaken) != 0;
    } else if (line == "lockstep") {
      failures += RunLockstep() ? 0 : 1;
    } else if (line == "unlock") {
      failures += EndLockstep() ? 0 : 1;
    } else if (line.rfind("member ", 0) == 0) {
      failures += join(std::strtoull(line.c_str() + 7, nullptr, 16)) != 0;
    } else if (line == "start") {
      failures += StartAndWriteStats(host, xuid);
    } else if (line.rfind("read ", 0) == 0) {
      failures += ReadStats(line, xuid);
    }
  }
  if (TransportBridge* bridge = GetTransportBridge()) TransportBridgeCloseSession(bridge);
  DestroySessionPeerManager();
  zorn::xapi::SetDatagramCapture(nullptr, nullptr);
  PeerKindRecord ended(kSessionEndTaskKind);
  failures += RunTask(kSessionEndTaskKind, ended, &ended) != 0;
  PeerKindRecord left(kSessionLeaveTaskKind);
  failures += RunTask(kSessionLeaveTaskKind, left, &left) != 0;
  PeerKindRecord remove(kSessionDeleteTaskKind);
  PeerKindRecord removed(kSessionDeleteTaskKind);
  failures += RunTask(kSessionDeleteTaskKind, remove, &removed) != 0;
  while (NextLine(&line) && line != "stop")
    if (line.rfind("read ", 0) == 0) failures += ReadStats(line, xuid);
  PeerKindRecord stop(kOnlineStopTaskKind);
  failures += RunTask(kOnlineStopTaskKind, stop, nullptr) != 0;
  RemoveDataListener(GetNotificationManager(), &heard);
  GetNotificationHub()->RemoveListener(&hubHeard);
  FrameworkShutdown();
  return failures == 0 ? 0 : 1;
}
