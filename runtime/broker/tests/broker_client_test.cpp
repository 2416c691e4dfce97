// The platform's session service over a broker in the same process: a
// host's create through the user service comes back with the broker's
// identity in the registered blocks, the client's create of that session
// with the same identity, joins and leaves by user index and by id, a join
// that does not fit refused, start, end, modify and delete; a cancelled
// request is never written; a broker that goes away ends what waits with
// the no-service code, and one that is not there refuses at once; the
// console is known by the address the broker reaches it at; the filter search finds
// another console's session by its host's contexts and properties and this
// console's own reach the broker; statistics written within a session are
// read back; presence comes from the broker; only consoles the broker knows
// translate their address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"
#include "runtime/broker/tests/broker_test_client.h"
#include "runtime/log_capture_sink.h"
#include "runtime/logging.h"
#include "runtime/runtime_flags.h"
#include "runtime/tests/console_port_base.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/net_conditions.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xonline.h"
#include "runtime/xapi/xsecure.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xsession_search.h"
#include "runtime/xapi/xsocket.h"
#include "runtime/xapi/xstats.h"
#include "runtime/xapi/xstring_verify.h"
#include "runtime/xapi/xtest_frames.h"
#include "runtime/xapi/xtime.h"
#include "runtime/xapi/xui.h"
#include "runtime/xapi/xvoice.h"

namespace {

constexpr DWORD kCreate = 0xB0010, kDelete = 0xB0011, kJoin = 0xB0012, kLeave = 0xB0013, kStart = 0xB0014,
                kEnd = 0xB0015, kModify = 0xB0018;

// Waits (bounded) until the record is no longer pending; its status.
DWORD Wait(const OVERLAPPED& o) {
  for (int i = 0; i < 500; ++i) {
    const DWORD s = __atomic_load_n(&o.Internal, __ATOMIC_ACQUIRE);
    if (s != ERROR_IO_PENDING) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ERROR_IO_PENDING;
}

class BrokerClientTest : public ::testing::Test {
 protected:
  // A broker for tests takes the scripts; an ordinary one does not.
  virtual bool BrokerTakesScripts() const { return true; }
  void SetUp() override {
    ASSERT_TRUE(server_.Start(0, BrokerTakesScripts()));
    FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(server_.Port());
    zorn::xapi::ResetBrokerClientForTests();
    zorn::xapi::ResetMiscForTests();
  }
  void TearDown() override {
    zorn::xapi::ResetBrokerClientForTests();
    FLAGS_broker_storage_() = "";
    zorn::xapi::ResetMiscForTests();
  }
  // A create of the handle; the identity the service wrote.
  DWORD Create(int32_t handle, uint32_t flags, uint8_t identity[60], uint32_t slots = 2, uint32_t user = 0) {
    const uint32_t info = zorn::xapi::RegisterMessageBlock(identity, 60);
    uint8_t nonce[8] = {};
    const uint32_t nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, 8);
    uint8_t block[28 + 60];
    StoreBE32(block, uint32_t(handle));
    StoreBE32(block + 4, flags);
    StoreBE32(block + 8, user);
    StoreBE32(block + 12, slots);
    StoreBE32(block + 16, 1);
    StoreBE32(block + 20, info);
    StoreBE32(block + 24, nonceBlock);
    std::memcpy(block + 28, identity, 60);
    OVERLAPPED o{};
    EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kCreate, &o, block, sizeof block), DWORD(ERROR_IO_PENDING));
    const DWORD status = Wait(o);
    zorn::xapi::ReleaseMessageBlock(info);
    zorn::xapi::ReleaseMessageBlock(nonceBlock);
    return status;
  }
  DWORD Simple(DWORD message, int32_t handle, std::initializer_list<uint32_t> words = {}) {
    std::vector<uint8_t> block(4 + words.size() * 4);
    StoreBE32(block.data(), uint32_t(handle));
    size_t at = 4;
    for (uint32_t w : words) StoreBE32(block.data() + (at += 4) - 4, w);
    OVERLAPPED o{};
    const DWORD at0 = XMsgStartIORequest(kXmsgUserApp, message, &o, block.data(), DWORD(block.size()));
    return at0 == ERROR_IO_PENDING ? Wait(o) : at0;
  }
  DWORD JoinIds(DWORD message, int32_t handle, std::initializer_list<std::pair<uint64_t, uint32_t>> users) {
    std::vector<uint8_t> block(9);
    StoreBE32(block.data(), uint32_t(handle));
    block[4] = 0;  // by ids
    StoreBE32(block.data() + 5, uint32_t(users.size()));
    for (const auto& u : users) {
      uint8_t b[8];
      StoreBE64(b, u.first);
      block.insert(block.end(), b, b + 8);
    }
    if (message == kJoin) {
      for (const auto& u : users) {
        uint8_t b[4];
        StoreBE32(b, u.second);
        block.insert(block.end(), b, b + 4);
      }
    }
    OVERLAPPED o{};
    const DWORD at0 = XMsgStartIORequest(kXmsgUserApp, message, &o, block.data(), DWORD(block.size()));
    return at0 == ERROR_IO_PENDING ? Wait(o) : at0;
  }

  broker::BrokerServer server_;
};

TEST_F(BrokerClientTest, AHostsSessionIsCreatedJoinedRunAndDeleted) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_NE(LoadBE64(identity), 0u);  // the broker's session id
  // The same process as a client of that session (another handle).
  uint8_t known[60];
  std::memcpy(known, identity, 60);
  ASSERT_EQ(Create(8, 0x400, known), 0u);
  EXPECT_EQ(std::memcmp(known, identity, 60), 0);
  EXPECT_EQ(JoinIds(kJoin, 7, {{0x11, 0}, {0x22, 0}}), 0u);
  EXPECT_EQ(JoinIds(kJoin, 7, {{0x33, 0}}), broker::kBrokerSessionFull);
  EXPECT_EQ(JoinIds(kJoin, 7, {{0x33, 1}}), 0u);
  EXPECT_EQ(Simple(kStart, 7, {0}), 0u);
  EXPECT_NE(server_.Dump().find("started"), std::string::npos);
  EXPECT_EQ(Simple(kEnd, 7), 0u);
  EXPECT_EQ(Simple(kModify, 7, {0x200 | 0x800, 2, 1}), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(JoinIds(kLeave, 7, {{0x11, 0}}), 0u);
  EXPECT_NE(server_.Dump().find("slots 1/2"), std::string::npos);
  // The host's delete ends only its own handle: the session stays for the
  // other handle, whose delete ends it.
  EXPECT_EQ(Simple(kDelete, 7), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
  EXPECT_EQ(Simple(kStart, 7), 0x80155206u);  // no session behind the handle any more
  EXPECT_EQ(Simple(kStart, 8, {0}), 0u);
  EXPECT_EQ(Simple(kDelete, 8), 0u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(Simple(kDelete, 8), 0x80155206u);
}

TEST_F(BrokerClientTest, ASearchByIdWritesTheBrokersSessionIntoTheCallersBuffer) {
  uint8_t identity[60] = {};
  const int32_t handle = XSessionOpenHandle();
  ASSERT_EQ(Create(handle, 1, identity), 0u);
  std::vector<uint8_t> results(SessionSearchBytes(2), 0xEE);
  const uint32_t buffer = zorn::xapi::RegisterMessageBlock(results.data(), results.size());
  DWORD size = DWORD(results.size());
  OVERLAPPED o{};
  ASSERT_EQ(XSessionSearchById(identity, 0, &size, buffer, &o), DWORD(ERROR_IO_PENDING));
  ASSERT_EQ(Wait(o), 0u);
  ASSERT_EQ(LoadBE32(results.data()), 1u);
  const uint8_t* record = results.data() + LoadBE32(results.data() + 4);
  EXPECT_EQ(std::memcmp(record, identity, 60), 0);  // id, host block, key as the create wrote them
  EXPECT_EQ(LoadBE32(record + 60), 2u);             // open public slots
  EXPECT_EQ(LoadBE32(record + 68), 0u);             // none filled yet
  // A list of ids: the unknown one is left out.
  uint8_t ids[16] = {};
  std::memcpy(ids, identity, 8);
  std::memset(ids + 8, 9, 8);
  std::fill(results.begin(), results.end(), 0);
  o = OVERLAPPED{};
  ASSERT_EQ(XSessionSearchByIds(2, ids, 0, &size, buffer, &o), DWORD(ERROR_IO_PENDING));
  ASSERT_EQ(Wait(o), 0u);
  EXPECT_EQ(LoadBE32(results.data()), 1u);
  zorn::xapi::ReleaseMessageBlock(buffer);
  XSessionCloseHandle(handle);
}

TEST_F(BrokerClientTest, APreStartAsksItsSizeFirstAndThenReachesTheBroker) {
  uint8_t identity[60] = {};
  const int32_t handle = XSessionOpenHandle();
  ASSERT_EQ(Create(handle, 1, identity), 0u);
  uint8_t block[kXmsgSessionPreStartBlockBytes] = {};
  StoreBE32(block, uint32_t(handle));
  // No room yet: the size it needs comes back at once, nothing is sent.
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, nullptr, block, sizeof block),
            DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(LoadBE32(block + 16), kScriptedPreStartBytes);
  EXPECT_EQ(zorn::xapi::PendingBrokerRequests(), 0u);
  std::vector<uint8_t> data(LoadBE32(block + 16));
  const uint32_t buffer = zorn::xapi::RegisterMessageBlock(data.data(), data.size());
  StoreBE32(block + 20, buffer);
  OVERLAPPED o{};
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, &o, block, sizeof block),
            DWORD(ERROR_IO_PENDING));
  EXPECT_EQ(Wait(o), 0u);
  // A handle without a session at the broker is refused before sending.
  StoreBE32(block, uint32_t(XSessionOpenHandle()));
  o = OVERLAPPED{};
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgSessionPreStart, &o, block, sizeof block), 0x80155206u);
  zorn::xapi::ReleaseMessageBlock(buffer);
}

TEST_F(BrokerClientTest, AHostChangeToThisConsoleAnswersTheSessionsIdentity) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  uint8_t learned[60] = {};
  const uint32_t info = zorn::xapi::RegisterMessageBlock(learned, sizeof learned);
  for (uint32_t user : {0u, 254u}) {
    uint8_t block[12 + 60] = {};
    StoreBE32(block, 7);
    StoreBE32(block + 4, user);
    StoreBE32(block + 8, info);
    OVERLAPPED o{};
    const DWORD at = XMsgStartIORequest(kXmsgUserApp, kXmsgSessionHostChange, &o, block, sizeof block);
    EXPECT_EQ(at == ERROR_IO_PENDING ? Wait(o) : at, 0u) << user;
  }
  zorn::xapi::ReleaseMessageBlock(info);
  EXPECT_EQ(std::memcmp(learned, identity, 60), 0);
}

TEST_F(BrokerClientTest, MalformedBlocksAreRefusedBeforeAnythingIsSent) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  std::vector<uint8_t> block(9);
  StoreBE32(block.data(), 7);
  StoreBE32(block.data() + 5, 1000);  // a count past the block
  OVERLAPPED o{};
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kJoin, &o, block.data(), DWORD(block.size())),
            DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(zorn::xapi::PendingBrokerRequests(), 0u);
}

TEST_F(BrokerClientTest, ABrokerThatGoesAwayEndsWhatWaitsAndOneThatIsNotThereRefusesAtOnce) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  HANDLE listener = XNotifyCreateListener(2);
  const uint16_t gone = server_.Port();
  server_.Stop();
  EXPECT_EQ(Simple(kStart, 7), kXmsgNoSessionService);
  // The console hears the service go.
  DWORD id = 0;
  uintptr_t param = 0;
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(id, 0x02000001u);
  EXPECT_EQ(param, uintptr_t(kXmsgNoSessionService));
  CloseHandle(listener);
  // Named by a host name, the broker's port where nothing listens any more:
  // each request is refused at once, and the log names it once.
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_broker_storage_() = "localhost:" + std::to_string(gone);
  auto sink = std::make_shared<zorn::LogCaptureSink>();
  zorn::AddSink(sink);
  for (int i = 0; i < 3; ++i) {
    OVERLAPPED o{};
    uint8_t block[28 + 60] = {};
    EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kCreate, &o, block, sizeof block), kXmsgNoSessionService);
  }
  zorn::RemoveSink(sink);
  size_t named = 0;
  for (const zorn::CapturedLogLine& line : sink->Snapshot())
    named += line.message.rfind(LOGLINE_BROKER_UNREACHABLE "localhost:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(named, 1u);
}

// A broker that went away and is started again (on its port and data
// file, so with its identity): a request made while it is still away waits
// for it and is answered, and the console hears the service go and come
// back; the sessions of the broker before are gone with it.
TEST_F(BrokerClientTest, ARequestWhileTheBrokerIsAwayWaitsForItToComeBack) {
  const std::string data =
      std::string(std::getenv("TEST_TMPDIR") != nullptr ? std::getenv("TEST_TMPDIR") : "/tmp/") +
      "broker_back_" + std::to_string(::getpid()) + ".sqlite";
  std::string error;
  auto first = std::make_unique<broker::BrokerServer>(broker::OpenSqliteStore(data, &error));
  ASSERT_TRUE(first->Start(0, true)) << error;
  const uint16_t port = first->Port();
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(port);
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  HANDLE listener = XNotifyCreateListener(2);
  first.reset();  // the broker goes
  EXPECT_EQ(Simple(kStart, 7), kXmsgNoSessionService);
  // It comes back a moment after the next request was made.
  std::unique_ptr<broker::BrokerServer> second;
  std::thread back([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    second = std::make_unique<broker::BrokerServer>(broker::OpenSqliteStore(data, &error));
    EXPECT_TRUE(second->Start(port, true)) << error;
  });
  uint8_t again[60] = {};
  EXPECT_EQ(Create(8, 0x401, again), 0u);
  back.join();
  EXPECT_EQ(Simple(kStart, 7), 0x80155206u);  // a session of the broker before
  EXPECT_EQ(Simple(kStart, 8), 0u);
  std::vector<uintptr_t> heard;
  DWORD id = 0;
  uintptr_t param = 0;
  while (XNotifyGetNext(listener, 0, &id, &param))
    if (id == 0x02000001u) heard.push_back(param);
  EXPECT_EQ(heard, (std::vector<uintptr_t>{kXmsgNoSessionService, 0x001510F0u}));
  CloseHandle(listener);
  zorn::xapi::ResetBrokerClientForTests();
  second.reset();
  for (const char* end : {"", "-wal", "-shm"}) std::remove((data + end).c_str());
}

// A console without an address of its own is known by the one the broker
// reaches it at: its own address is pending until the broker answers, then
// that address; with net_ip given (on the loopback, where it holds) it is
// net_ip, and the broker's answer agrees. Its sockets bound to "any" listen
// on the machine's end of the connection to the broker.
TEST_F(BrokerClientTest, TheConsolesOwnAddressIsWhereTheBrokerReachesIt) {
  XNADDR block;
  ASSERT_EQ(XNetGetTitleXnAddr(&block), kXnAddrKnown);
  EXPECT_EQ(LoadBE32(block.bytes + 4), 0x7F000001u);
  EXPECT_EQ(zorn::xapi::ConsoleBindAddress(), 0x7F000001u);
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_net_ip_storage_() = "127.0.0.2";
  ASSERT_EQ(XNetGetTitleXnAddr(&block), kXnAddrKnown);
  EXPECT_EQ(LoadBE32(block.bytes + 4), 0x7F000002u);
  uint32_t seen = 0;
  ASSERT_TRUE(zorn::xapi::BrokerSeenAddress(&seen, true));
  EXPECT_EQ(seen, 0x7F000002u);
  EXPECT_EQ(zorn::xapi::ConsoleBindAddress(), 0x7F000002u);
  FLAGS_net_ip_storage_() = "";
  // No broker answers: the address stays pending.
  zorn::xapi::ResetBrokerClientForTests();
  const uint16_t gone = server_.Port();
  server_.Stop();
  FLAGS_broker_storage_() = "127.0.0.1:" + std::to_string(gone);
  EXPECT_EQ(XNetGetTitleXnAddr(&block), kXnAddrPending);
}

// The host listening for a key id answers the probes of it directly, with
// its reply data and the round trip in console time (under the fixed clock,
// frames); one no console listens for ends without contact once its time is
// up. Under the tests' network the round trip is the two ways' delays.
TEST_F(BrokerClientTest, QosProbesReachTheListeningHostDirectlyAndMeasureTheWayThere) {
  const zorn::testing::ConsolePortBase held;
  if (!held.held()) GTEST_SKIP() << "no loopback port base is free here";
  zorn::xapi::SetClockSource(zorn::xapi::MakeFixedClock());
  uint64_t frame = 60;
  struct Back {
    ~Back() {
      zorn::xapi::SetNetConditions({});
      zorn::xapi::ResetQosListeners();
      zorn::xapi::SetClockSource(nullptr);
    }
  } back;
  XNKID key;
  std::memset(key.ab, 0x42, sizeof key.ab);
  const uint8_t reply[] = {1, 2, 3, 4};
  ASSERT_EQ(XNetQosListen(&key, reply, sizeof reply, 0, XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA),
            0);
  XNKID unknown;
  std::memset(unknown.ab, 0x43, sizeof unknown.ab);
  XNADDR address;
  ASSERT_EQ(XNetGetTitleXnAddr(&address), kXnAddrKnown);  // this console's own, where it listens
  XNKEY sessionKey;
  const XNADDR* addresses[2] = {&address, &address};
  const XNKID* ids[2] = {&key, &unknown};
  const XNKEY* keys[2] = {&sessionKey, &sessionKey};
  // Frames go by (each a refresh of console time) until every entry is in.
  const auto lookUp = [&](DWORD targets) {
    XNQOS* qos = nullptr;
    EXPECT_EQ(XNetQosLookup(targets, addresses, ids, keys, 0, nullptr, nullptr, 1, 0, 0, nullptr, &qos), 0);
    for (int i = 0; i < 2000 && qos != nullptr && __atomic_load_n(&qos->cxnqosPending, __ATOMIC_ACQUIRE) != 0;
         ++i) {
      zorn::xapi::SetFixedClockFrame(++frame);
      zorn::xapi::ReleaseDueDatagrams();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return qos;
  };
  XNQOS* qos = lookUp(2);
  ASSERT_NE(qos, nullptr);
  ASSERT_EQ(__atomic_load_n(&qos->cxnqosPending, __ATOMIC_ACQUIRE), 0u);
  EXPECT_EQ(qos->axnqosinfo[0].bFlags, 0x0B);
  ASSERT_EQ(qos->axnqosinfo[0].cbData, sizeof reply);
  EXPECT_EQ(std::memcmp(qos->axnqosinfo[0].pbData, reply, sizeof reply), 0);
  EXPECT_GE(qos->axnqosinfo[0].wRttMedInMsecs, 1);
  EXPECT_LT(qos->axnqosinfo[0].wRttMedInMsecs, 100);
  EXPECT_EQ(qos->axnqosinfo[1].bFlags, XNET_XNQOSINFO_COMPLETE);
  XNetQosRelease(qos);

  zorn::xapi::NetConditions slow;
  slow.delayMs = 50;
  zorn::xapi::SetNetConditions(slow);
  qos = lookUp(1);
  ASSERT_NE(qos, nullptr);
  EXPECT_EQ(qos->axnqosinfo[0].bFlags, 0x0B);
  EXPECT_GE(qos->axnqosinfo[0].wRttMedInMsecs, 100);
  EXPECT_LE(qos->axnqosinfo[0].wRttMedInMsecs, 134);
  XNetQosRelease(qos);
  ASSERT_EQ(XNetQosListen(&key, nullptr, 0, 0, XNET_QOS_LISTEN_RELEASE), 0);
}

// Another console at the broker (a raw client): Alice at 127.0.0.2 with
// user 0's contexts and properties, hosting a session of two public slots
// with herself in one.
constexpr uint64_t kAlice = 0x0009000000000101ull;

using broker_test::Words;

broker::Bytes AliceHosts(broker_test::Client* alice) {
  EXPECT_EQ(alice->Hello(kAlice, "Alice", 2), 0u);
  EXPECT_EQ(alice->Status(broker::kOpUserContext, Words({0, 0x800A, 1})), 0u);
  EXPECT_EQ(alice->Status(broker::kOpUserContext, Words({0, 0x800B, 0})), 0u);
  EXPECT_EQ(alice->Status(broker::kOpUserProperty, Words({0, 0x10000005, 4, 3})), 0u);
  broker::Bytes created;
  EXPECT_EQ(alice->Status(broker::kOpCreate, Words({broker::kSessionFlagHost, 2, 0, 0}), &created), 0u);
  created.resize(8);
  broker::Bytes join = created;
  broker::PutU32(&join, 1);
  broker::PutU64(&join, kAlice);
  broker::PutU8(&join, 0);
  EXPECT_EQ(alice->Status(broker::kOpJoin, join), 0u);
  return created;
}

// A filter search of two contexts (0x800A = mode, 0x800B = 0) and the
// number property 0x10000005 = 3; its status, the results in *results.
DWORD FilterSearch(uint32_t mode, std::vector<uint8_t>* results) {
  uint8_t contexts[16] = {};
  StoreBE32(contexts, 0x800A);
  StoreBE32(contexts + 4, mode);
  StoreBE32(contexts + 8, 0x800B);
  uint8_t property[24] = {};
  StoreBE32(property, 0x10000005);
  property[8] = kPlatformTypeInt32;
  StoreBE32(property + 16, 3);
  const uint32_t c = zorn::xapi::RegisterMessageBlock(contexts, sizeof contexts);
  const uint32_t p = zorn::xapi::RegisterMessageBlock(property, sizeof property);
  results->assign(SessionSearchBytes(4), 0xEE);
  const uint32_t buffer = zorn::xapi::RegisterMessageBlock(results->data(), results->size());
  DWORD size = DWORD(results->size());
  OVERLAPPED o{};
  DWORD status = XSessionSearch(0, 0, 4, 1, 1, 2, p, c, &size, buffer, &o);
  if (status == ERROR_IO_PENDING) status = Wait(o);
  for (uint32_t h : {c, p, buffer}) zorn::xapi::ReleaseMessageBlock(h);
  return status;
}

TEST_F(BrokerClientTest, AFilterSearchFindsAnotherConsolesSessionByItsHostsValues) {
  broker_test::Client alice(server_.Port());
  const broker::Bytes session = AliceHosts(&alice);
  std::vector<uint8_t> results;
  ASSERT_EQ(FilterSearch(1, &results), 0u);
  ASSERT_EQ(LoadBE32(results.data()), 1u);
  const uint8_t* record = results.data() + LoadBE32(results.data() + 4);
  EXPECT_EQ(std::memcmp(record, session.data(), 8), 0);
  EXPECT_EQ(record[8 + 7], 2u);          // Alice's address block
  EXPECT_EQ(LoadBE32(record + 60), 1u);  // one public slot open
  EXPECT_EQ(LoadBE32(record + 68), 1u);  // one filled
  ASSERT_EQ(LoadBE32(record + 76), 2u);  // her property and her name as the host's
  ASSERT_EQ(LoadBE32(record + 80), 2u);  // and her two contexts
  const uint8_t* property = results.data() + LoadBE32(record + 84);
  EXPECT_EQ(LoadBE32(property), 0x10000005u);
  EXPECT_EQ(property[8], kPlatformTypeInt32);  // the type its id names
  EXPECT_EQ(LoadBE32(property + 16), 3u);
  const uint8_t* name = property + kPlatformPropertyBytes;
  EXPECT_EQ(LoadBE32(name), broker::kHostNameProperty);
  EXPECT_EQ(name[8], kPlatformTypeText);
  const uint8_t* contexts = results.data() + LoadBE32(record + 88);
  EXPECT_EQ(LoadBE32(contexts), 0x800Au);
  EXPECT_EQ(LoadBE32(contexts + 4), 1u);
  // Another mode finds nothing, and the count says so.
  ASSERT_EQ(FilterSearch(2, &results), 0u);
  EXPECT_EQ(LoadBE32(results.data()), 0u);
  // A filter whose data cannot be read is refused before sending.
  uint8_t text[24] = {};
  StoreBE32(text, 0x40000001);
  text[8] = kPlatformTypeText;
  StoreBE32(text + 16, 8);
  StoreBE32(text + 20, 0x7777);  // no such block
  const uint32_t p = zorn::xapi::RegisterMessageBlock(text, sizeof text);
  std::vector<uint8_t> buffer(SessionSearchBytes(1));
  const uint32_t b = zorn::xapi::RegisterMessageBlock(buffer.data(), buffer.size());
  DWORD size = DWORD(buffer.size());
  OVERLAPPED o{};
  EXPECT_EQ(XSessionSearch(0, 0, 1, 1, 1, 0, p, 0, &size, b, &o), DWORD(ERROR_INVALID_PARAMETER));
  zorn::xapi::ReleaseMessageBlock(p);
  zorn::xapi::ReleaseMessageBlock(b);
}

TEST_F(BrokerClientTest, ThisConsolesContextsReachTheBrokerAndItsSessionIsFound) {
  // The context's answer is the local one; the broker hears of it too.
  uint8_t context[24] = {};
  StoreBE32(context + 16, 0x800A);
  StoreBE32(context + 20, 5);
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgUserContext, nullptr, context, sizeof context), 0u);
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 1, identity), 0u);
  ASSERT_EQ(JoinIds(kJoin, 7, {{0x11, 0}}), 0u);
  broker_test::Client bob(server_.Port());
  ASSERT_EQ(bob.Hello(0x0009000000000202ull, "Bob", 3), 0u);
  broker::Bytes search = Words({8, 1, 0x800A, 5, 0});
  broker::Bytes found;
  ASSERT_EQ(bob.Status(broker::kOpSearch, search, &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(std::memcmp(found.data() + 4, identity, 8), 0);
  search = Words({8, 1, 0x800A, 6, 0});
  ASSERT_EQ(bob.Status(broker::kOpSearch, search, &found), 0u);
  EXPECT_EQ(LoadBE32(found.data()), 0u);
  // A session user 1 creates is described by user 1's values.
  StoreBE32(context, 1);
  StoreBE32(context + 20, 6);
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kXmsgUserContext, nullptr, context, sizeof context), 0u);
  uint8_t second[60] = {};
  ASSERT_EQ(Create(8, 1, second, 2, 1), 0u);
  ASSERT_EQ(JoinIds(kJoin, 8, {{0x12, 0}}), 0u);
  ASSERT_EQ(bob.Status(broker::kOpSearch, search, &found), 0u);
  ASSERT_EQ(LoadBE32(found.data()), 1u);
  EXPECT_EQ(std::memcmp(found.data() + 4, second, 8), 0);
}

TEST_F(BrokerClientTest, StatisticsWrittenInASessionAreReadBackOnceItEnds) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 1, identity), 0u);
  uint64_t me = 0;
  XUserGetXUID(0, &me);
  char name[16] = {};
  XUserGetName(0, name, sizeof name);
  // Two columns: a number and a text named by its block.
  uint8_t hi[4] = {0, 'h', 0, 'i'};
  const uint32_t text = zorn::xapi::RegisterMessageBlock(hi, sizeof hi);
  uint8_t properties[48] = {};
  StoreBE32(properties, 0x10000001);
  properties[8] = kPlatformTypeInt32;
  StoreBE32(properties + 16, 5);
  StoreBE32(properties + 24, 0x40000002);
  properties[24 + 8] = kPlatformTypeText;
  StoreBE32(properties + 24 + 16, sizeof hi);
  StoreBE32(properties + 24 + 20, text);
  const uint32_t columns = zorn::xapi::RegisterMessageBlock(properties, sizeof properties);
  uint8_t block[28];
  StoreBE32(block, 7);
  StoreBE64(block + 4, me);
  StoreBE32(block + 12, 1);
  StoreBE32(block + 16, 9);  // the view
  StoreBE32(block + 20, 2);
  StoreBE32(block + 24, columns);
  constexpr DWORD kWriteStats = 0xB0025;
  OVERLAPPED o{};
  ASSERT_EQ(XMsgStartIORequest(kXmsgUserApp, kWriteStats, &o, block, sizeof block), DWORD(ERROR_IO_PENDING));
  ASSERT_EQ(Wait(o), 0u);
  // A handle without a session is refused before sending.
  StoreBE32(block, 8);
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kWriteStats, &o, block, sizeof block), 0x80155206u);
  zorn::xapi::ReleaseMessageBlock(text);
  zorn::xapi::ReleaseMessageBlock(columns);
  // The session's writes are kept as it goes.
  EXPECT_EQ(Simple(kDelete, 7), 0u);

  uint8_t query[kStatsViewQueryBytes] = {};
  StoreBE32(query, 9);
  StoreBE32(query + 4, 2);
  StoreBE16(query + 8, 1);
  StoreBE16(query + 10, 2);
  DWORD size = 0;
  ASSERT_EQ(ReadStatsRequest(0, 1, &me, 1, query, &size, nullptr, nullptr), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::vector<uint8_t> results(size);
  ASSERT_EQ(ReadStatsRequest(0, 1, &me, 1, query, &size, results.data(), nullptr), 0u);
  const uint8_t* view = results.data() + LoadBE32(results.data() + 4);
  EXPECT_EQ(LoadBE32(view), 9u);
  EXPECT_EQ(LoadBE32(view + 4), 1u);  // the view's rows
  ASSERT_EQ(LoadBE32(view + 8), 1u);  // returned
  const uint8_t* row = results.data() + LoadBE32(view + 12);
  EXPECT_EQ(LoadBE64(row), me);
  EXPECT_EQ(LoadBE32(row + 8), 1u);  // ranked
  EXPECT_STREQ(reinterpret_cast<const char*>(row + 24), name);
  ASSERT_EQ(LoadBE32(row + 40), 2u);
  const uint8_t* column = results.data() + LoadBE32(row + 44);
  EXPECT_EQ(LoadBE16(column), 1u);
  EXPECT_EQ(column[8], kPlatformTypeInt32);
  EXPECT_EQ(LoadBE32(column + 16), 5u);
  EXPECT_EQ(LoadBE16(column + 24), 2u);
  EXPECT_EQ(column[24 + 8], kPlatformTypeText);
  EXPECT_EQ(LoadBE32(column + 24 + 16), 2u);  // UTF-16 units
  EXPECT_EQ(std::memcmp(results.data() + LoadBE32(column + 24 + 20), hi, sizeof hi), 0);
  // The enumerators read the broker's rows too: from rank 1, and around
  // this console's user.
  for (int around = 0; around < 2; ++around) {
    HANDLE e = nullptr;
    size = 0;
    ASSERT_EQ(around != 0 ? CreateStatsEnumeratorByUser(0, me, 5, 1, query, &size, &e)
                          : CreateStatsEnumeratorByValue(0, 1, 5, 1, query, &size, &e),
              0u);
    std::vector<uint8_t> block(size);
    DWORD items = 0;
    ASSERT_EQ(XEnumerate(e, block.data(), size, &items, nullptr), 0u);
    const uint8_t* v = block.data() + LoadBE32(block.data() + 4);
    ASSERT_EQ(LoadBE32(v + 8), 1u);
    EXPECT_EQ(LoadBE64(block.data() + LoadBE32(v + 12)), me) << around;
    CloseHandle(e);
  }
}

TEST_F(BrokerClientTest, PresenceIsTheBrokersAndLocalWithoutIt) {
  broker_test::Client alice(server_.Port());
  const broker::Bytes session = AliceHosts(&alice);
  const uint64_t ids[2] = {kAlice, 0x99};
  DWORD size = 0;
  HANDLE e = nullptr;
  ASSERT_EQ(XPresenceCreateEnumerator(0, 2, ids, 0, &size, &e), 0u);
  std::vector<uint8_t> records(size);
  DWORD items = 0;
  ASSERT_EQ(XEnumerate(e, records.data(), size, &items, nullptr), 0u);
  ASSERT_EQ(items, 2u);
  EXPECT_EQ(LoadBE64(records.data()), kAlice);
  EXPECT_EQ(LoadBE32(records.data() + 8), 1u);  // online
  EXPECT_EQ(std::memcmp(records.data() + kXPresenceSessionIdOffset, session.data(), 8), 0);
  EXPECT_EQ(LoadBE64(records.data() + kXPresenceRecordBytes), 0x99u);
  EXPECT_EQ(LoadBE64(records.data() + kXPresenceRecordBytes + kXPresenceSessionIdOffset), 0u);
  CloseHandle(e);
  // The broker gone: the local records, as an offline game has them.
  const uint8_t local[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  zorn::xapi::SetPresenceSession(kAlice, local);
  server_.Stop();
  ASSERT_EQ(XPresenceCreateEnumerator(0, 1, ids, 0, &size, &e), 0u);
  ASSERT_EQ(XEnumerate(e, records.data(), size, &items, nullptr), 0u);
  EXPECT_EQ(std::memcmp(records.data() + kXPresenceSessionIdOffset, local, 8), 0);
  CloseHandle(e);
  zorn::xapi::ResetPresenceForTests();
}

// A console the broker lists translates by its block, under a handle of its
// own (never by its IPv4 address, which another console may share), and
// back to that block with the current session's id as the key id; a block
// the broker does not list does not, and a console that left stops
// translating once the list is renewed.
TEST_F(BrokerClientTest, OnlyConsolesTheBrokerListsTranslateByTheirBlocksWithTheCurrentSessionsKey) {
  broker_test::Client bob(server_.Port());
  ASSERT_EQ(bob.Hello(0x0009000000000202ull, "Bob", 3), 0u);
  // Bob's block as the broker lists it.
  broker::Bytes list;
  ASSERT_EQ(bob.Status(broker::kOpInstances, {}, &list), 0u);
  XNADDR bobBlock;
  bool found = false;
  broker::BrokerReader r(list);
  uint32_t n = 0;
  r.U32(&n);
  for (uint32_t i = 0; i < n && !found; ++i) {
    uint32_t ip = 0, shared = 0;
    uint64_t player = 0;
    uint8_t identity[32];
    ASSERT_TRUE(r.U32(&ip) && r.Raw(bobBlock.bytes, 36) && r.U64(&player) && r.Raw(identity, 32) &&
                r.U32(&shared));
    for (uint32_t k = 0; k < shared; ++k) r.Raw(identity, 9);
    found = player == 0x0009000000000202ull;
  }
  ASSERT_TRUE(found);
  auto toHandle = [](const XNADDR& block, IN_ADDR* handle) {
    for (int i = 0; i < 200; ++i) {
      if (XNetXnAddrToInAddr(&block, nullptr, handle) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  IN_ADDR handle{};
  ASSERT_TRUE(toHandle(bobBlock, &handle));
  EXPECT_TRUE(zorn::xapi::IsPeerHandle(handle.s_addr));
  XNADDR block;
  XNKID key;
  ASSERT_EQ(XNetInAddrToXnAddr(handle, &block, &key), 0);
  EXPECT_EQ(std::memcmp(block.bytes, bobBlock.bytes, 36), 0);
  EXPECT_EQ(LoadBE64(key.ab), 0u);  // no session yet
  // Not by his address, nor by a block naming another identity.
  EXPECT_NE(XNetInAddrToXnAddr(IN_ADDR{0x7F000003u}, &block, &key), 0);
  XNADDR other = bobBlock;
  other.bytes[16] ^= 1;
  IN_ADDR none{};
  EXPECT_FALSE(toHandle(other, &none));
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 1, identity), 0u);
  ASSERT_EQ(XNetInAddrToXnAddr(handle, &block, &key), 0);
  EXPECT_EQ(std::memcmp(key.ab, identity, 8), 0);  // the current session's id
  // Bob goes: once the list is renewed he no longer translates.
  bob.Close();
  bool gone = false;
  for (int i = 0; i < 400 && !gone; ++i) {
    gone = XNetInAddrToXnAddr(handle, &block, &key) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

}  // namespace

namespace {

// The broker's statistics rows as the console reads them: a whole reply
// gives its rows, a short or bent one the read's failure, never a read
// past the reply.
TEST(BrokerStatsReplyTest, AShortOrMalformedReplyIsTheReadsFailure) {
  const auto reply = [](uint32_t rows, uint8_t nameLength, uint32_t columns, uint32_t valueLength) {
    broker::Bytes b;
    broker::PutU32(&b, 7);  // the view's rows in all
    broker::PutU32(&b, rows);
    for (uint32_t i = 0; i < rows; ++i) {
      broker::PutU64(&b, 0x0009000000000101ull + i);
      broker::PutU32(&b, i + 1);
      broker::PutU8(&b, nameLength);
      broker::PutRaw(&b, reinterpret_cast<const uint8_t*>("Alice"), std::min<uint8_t>(nameLength, 5));
      broker::PutU32(&b, columns);
      for (uint32_t c = 0; c < std::min<uint32_t>(columns, 1); ++c) {
        broker::PutU8(&b, 0x82);
        broker::PutU8(&b, 0x00);
        broker::PutU8(&b, kPlatformTypeInt32);
        broker::PutU32(&b, valueLength);
        const uint8_t value[4] = {0, 0, 1, 44};
        broker::PutRaw(&b, value, std::min<uint32_t>(valueLength, 4));
      }
    }
    return b;
  };
  uint32_t total = 0;
  std::vector<zorn::xapi::ScriptedStatsRow> rows;
  ASSERT_EQ(zorn::xapi::DecodeBrokerStatsRows(reply(2, 5, 1, 4), 2, &total, &rows), 0u);
  EXPECT_EQ(total, 7u);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].userId, 0x0009000000000102ull);
  EXPECT_EQ(rows[1].rank, 2u);
  EXPECT_EQ(rows[1].name, "Alice");
  ASSERT_EQ(rows[1].columns.size(), 1u);
  EXPECT_EQ(rows[1].columns[0].first, 0x8200);
  EXPECT_EQ(rows[1].columns[0].second.bits, 300u);
  // An enumeration may answer fewer rows than it asked for, never more.
  rows.clear();
  EXPECT_EQ(zorn::xapi::DecodeBrokerStatsRows(reply(2, 5, 1, 4), 45, &total, &rows, true), 0u);
  EXPECT_EQ(rows.size(), 2u);
  struct Case {
    const char* what;
    broker::Bytes bytes;
    DWORD asked;
    bool upTo;
  };
  broker::Bytes cut = reply(2, 5, 1, 4);
  cut.resize(cut.size() - 3);
  broker::Bytes trailing = reply(1, 5, 1, 4);
  trailing.push_back(0);
  const Case cases[] = {
      {"nothing", {}, 1, false},
      {"half a header", {0, 0, 0}, 1, false},
      {"another number of rows", reply(2, 5, 1, 4), 1, false},
      {"more rows than asked", reply(3, 5, 1, 4), 2, true},
      {"a cut row", cut, 2, false},
      {"a name past the reply", reply(1, 200, 1, 4), 1, false},
      {"too many columns", reply(1, 5, 65, 4), 1, false},
      {"a value past the reply", reply(1, 5, 1, 0xFFFFFFF0u), 1, false},
      {"bytes after the rows", trailing, 1, false},
  };
  for (const Case& c : cases) {
    rows.clear();
    EXPECT_EQ(zorn::xapi::DecodeBrokerStatsRows(c.bytes, c.asked, &total, &rows, c.upTo),
              ERROR_FUNCTION_FAILED)
        << c.what;
  }
}

}  // namespace

// The tests' script flag: its broker script goes out just before this
// console's first request of the kind it names, so the other consoles'
// requests before that are answered as usual.
class BrokerScriptFlagTest : public BrokerClientTest {
 protected:
  void TearDown() override {
    FLAGS_broker_script_fail_storage_() = "";
    BrokerClientTest::TearDown();
  }
  // Another console's create of a session of its own: its status.
  static uint32_t OtherCreate(broker_test::Client* other) {
    broker::Bytes create;
    for (uint32_t word : {broker::kSessionFlagHost, 2u, 0u, 0u}) broker::PutU32(&create, word);
    return other->Status(broker::kOpCreate, create);
  }
};

TEST_F(BrokerScriptFlagTest, ThisConsolesFirstRequestOfTheKindIsRefusedAndOnlyAsManyAsScripted) {
  FLAGS_broker_script_fail_storage_() = "1,0x80155100,2";
  broker_test::Client other(server_.Port());
  ASSERT_TRUE(other.Ok());
  ASSERT_EQ(other.Hello(0x99, "Other", 9), 0u);
  EXPECT_EQ(OtherCreate(&other), 0u);
  uint8_t identity[60] = {};
  EXPECT_EQ(Create(7, 0x401, identity), 0x80155100u);
  EXPECT_EQ(server_.SessionCount(), 1u);  // the other console's only
  EXPECT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(OtherCreate(&other), 0u);
  EXPECT_EQ(server_.SessionCount(), 3u);
}

TEST_F(BrokerScriptFlagTest, AScriptAtAnotherKindFailsAnyConsolesRequestsOfItsKind) {
  FLAGS_broker_script_fail_storage_() = "2,0x80150007,18,2";
  broker_test::Client other(server_.Port());
  ASSERT_TRUE(other.Ok());
  ASSERT_EQ(other.Hello(0x99, "Other", 9), 0u);
  // Before this console's create nothing is scripted: the other's (empty,
  // malformed) write is answered as such.
  EXPECT_EQ(other.Status(broker::kOpStatsWrite, {}), broker::kBrokerBadRequest);
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(other.Status(broker::kOpStatsWrite, {}), 0x80150007u);
  EXPECT_EQ(other.Status(broker::kOpStatsWrite, {}), 0x80150007u);
  EXPECT_EQ(other.Status(broker::kOpStatsWrite, {}), broker::kBrokerBadRequest);
}

// With "own" the broker fails this console's requests of the kind only:
// the other console's, before and between them, are answered as usual and
// use up none of the count.
TEST_F(BrokerScriptFlagTest, AScriptOfThisConsolesOwnLeavesTheOtherConsolesRequestsAlone) {
  FLAGS_broker_script_fail_storage_() = "2,0x80155100,2,2,2,own";
  broker_test::Client other(server_.Port());
  ASSERT_TRUE(other.Ok());
  ASSERT_EQ(other.Hello(0x99, "Other", 9), 0u);
  uint8_t identity[60] = {};
  EXPECT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(OtherCreate(&other), 0u);
  EXPECT_EQ(Create(8, 0x401, identity), 0x80155100u);
  EXPECT_EQ(OtherCreate(&other), 0u);
  EXPECT_EQ(Create(8, 0x401, identity), 0x80155100u);
  EXPECT_EQ(server_.SessionCount(), 3u);
  EXPECT_EQ(Create(8, 0x401, identity), 0u);
  EXPECT_EQ(server_.SessionCount(), 4u);
}

TEST_F(BrokerScriptFlagTest, AScriptAtTheNthRequestLeavesTheEarlierOnesAlone) {
  FLAGS_broker_script_fail_storage_() = "1,0x80155100,2,2,3";
  uint8_t identity[60] = {};
  EXPECT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(Create(8, 0x401, identity), 0u);
  EXPECT_EQ(Create(9, 0x401, identity), 0x80155100u);
  EXPECT_EQ(Create(9, 0x401, identity), 0u);
}

TEST_F(BrokerScriptFlagTest, AMalformedScriptScriptsNothing) {
  FLAGS_broker_script_fail_storage_() = "1,0x80155100";
  uint8_t identity[60] = {};
  EXPECT_EQ(Create(7, 0x401, identity), 0u);
}

// A broker that takes no scripts: the console refuses its own requests of
// the script's kind itself, as many as scripted, with the script's code.
class OwnRefusalTest : public BrokerScriptFlagTest {
 protected:
  bool BrokerTakesScripts() const override { return false; }
};

TEST_F(OwnRefusalTest, ThisConsoleRefusesItsOwnRequestsOfTheKindWithoutReachingTheBroker) {
  FLAGS_broker_script_fail_storage_() = "1,0x80155100,2";
  uint8_t identity[60] = {};
  EXPECT_EQ(Create(7, 0x401, identity), 0x80155100u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
}

TEST_F(OwnRefusalTest, AScriptAtAnotherKindRefusesOnlyThisConsolesRequestsOfItsKind) {
  FLAGS_broker_script_fail_storage_() = "2,0x80155100,3,2";
  broker_test::Client other(server_.Port());
  ASSERT_TRUE(other.Ok());
  ASSERT_EQ(other.Hello(0x99, "Other", 9), 0u);
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  EXPECT_EQ(OtherCreate(&other), 0u);
  ASSERT_EQ(server_.SessionCount(), 2u);
  EXPECT_EQ(Simple(kDelete, 7), 0x80155100u);
  EXPECT_EQ(Simple(kDelete, 7), 0x80155100u);
  EXPECT_EQ(server_.SessionCount(), 2u);
  EXPECT_EQ(Simple(kDelete, 7), 0u);
  EXPECT_EQ(server_.SessionCount(), 1u);
}

TEST(BrokerScriptFailTest, OnlyCountCodeKindAnOptionalAtAndOwnAreTaken) {
  struct Case {
    const char* text;
    bool taken;
    zorn::xapi::BrokerScriptFail script;
  };
  const Case cases[] = {
      {"1,0x80155100,2", true, {1, 0x80155100, 2, 2, 1}},
      {"2,2148859911,18,2", true, {2, 0x80150007, 18, 2, 1}},
      {"1,0,4,4,2", true, {1, 0, 4, 4, 2}},
      {"1,5,4,4,0", false, {}},
      {"1,5,4,4,65536", false, {}},
      {"1,5,4,4,2,1", false, {}},
      {"", false, {}},
      {"1,5", false, {}},
      {"1,5,2,3,4", true, {1, 5, 2, 3, 4}},
      {"1,5,2,", false, {}},
      {"1,,2", false, {}},
      {"0,5,2", false, {}},
      {"1,5,0", false, {}},
      {"1,5,2,0", false, {}},
      {"1,5,65536", false, {}},
      {"1,0x100000000,2", false, {}},
      {"-1,5,2", false, {}},
      {" 1,5,2", false, {}},
      {"1,5,2x", false, {}},
      {"one,5,2", false, {}},
      {"1,5,2,own", true, {1, 5, 2, 2, 1, true}},
      {"1,0x80155100,8,8,3,own", true, {1, 0x80155100, 8, 8, 3, true}},
      {"1,5,own", false, {}},
      {"own", false, {}},
      {",own", false, {}},
      {"1,5,2,own,own", false, {}},
      {"1,5,own,2", false, {}},
      {"1,5,2,OWN", false, {}},
      {"1,5,2, own", false, {}},
      {"1,5,2,own,", false, {}},
      {"1,5,2,3,4,1,own", false, {}},
  };
  for (const Case& c : cases) {
    zorn::xapi::BrokerScriptFail script{7, 7, 7, 7, 7, true};
    EXPECT_EQ(zorn::xapi::ParseBrokerScriptFail(c.text, &script), c.taken) << c.text;
    const zorn::xapi::BrokerScriptFail want =
        c.taken ? c.script : zorn::xapi::BrokerScriptFail{7, 7, 7, 7, 7, true};
    EXPECT_EQ(script.count, want.count) << c.text;
    EXPECT_EQ(script.code, want.code) << c.text;
    EXPECT_EQ(script.kind, want.kind) << c.text;
    EXPECT_EQ(script.at, want.at) << c.text;
    EXPECT_EQ(script.nth, want.nth) << c.text;
    EXPECT_EQ(script.own, want.own) << c.text;
  }
}
