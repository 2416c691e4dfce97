// The platform's session service over a broker in the same process: a
// host's create through the user service comes back with the broker's
// identity in the registered blocks, the client's create of that session
// with the same identity, joins and leaves by user index and by id, a join
// that does not fit refused, start, end, modify and delete; a cancelled
// request is never written; a broker that goes away ends what waits with
// the no-service code; only 127.0.0.1 is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/blob.h"
#include "runtime/broker/broker_server.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/kernel_object.h"
#include "runtime/xapi/xmisc.h"
#include "runtime/xapi/xnet.h"
#include "runtime/xapi/xnotify.h"
#include "runtime/xapi/xsession_broker.h"
#include "runtime/xapi/xsession_search.h"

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
  void SetUp() override {
    ASSERT_TRUE(server_.Start(0));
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
  DWORD Create(int32_t handle, uint32_t flags, uint8_t identity[60], uint32_t slots = 2) {
    const uint32_t info = zorn::xapi::RegisterMessageBlock(identity, 60);
    uint8_t nonce[8] = {};
    const uint32_t nonceBlock = zorn::xapi::RegisterMessageBlock(nonce, 8);
    uint8_t block[28 + 60];
    StoreBE32(block, uint32_t(handle));
    StoreBE32(block + 4, flags);
    StoreBE32(block + 8, 0);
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
  // This console hosts it: its delete ends the session for every handle.
  EXPECT_EQ(Simple(kDelete, 7), 0u);
  EXPECT_EQ(server_.SessionCount(), 0u);
  EXPECT_EQ(Simple(kStart, 7), 0x80155206u);  // no session behind the handle any more
  EXPECT_EQ(Simple(kDelete, 8), broker::kBrokerUnknownSession);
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

TEST_F(BrokerClientTest, ABrokerThatGoesAwayEndsWhatWaitsAndOnlyLoopbackIsUsed) {
  uint8_t identity[60] = {};
  ASSERT_EQ(Create(7, 0x401, identity), 0u);
  HANDLE listener = XNotifyCreateListener(2);
  server_.Stop();
  EXPECT_EQ(Simple(kStart, 7), kXmsgNoSessionService);
  // The console hears the service go.
  DWORD id = 0;
  uintptr_t param = 0;
  ASSERT_TRUE(XNotifyGetNext(listener, 0, &id, &param));
  EXPECT_EQ(id, 0x02000001u);
  EXPECT_EQ(param, uintptr_t(kXmsgNoSessionService));
  CloseHandle(listener);
  zorn::xapi::ResetBrokerClientForTests();
  FLAGS_broker_storage_() = "10.0.0.1:1";
  uint8_t other[60] = {};
  OVERLAPPED o{};
  uint8_t block[28 + 60] = {};
  EXPECT_EQ(XMsgStartIORequest(kXmsgUserApp, kCreate, &o, block, sizeof block), kXmsgNoSessionService);
  (void)other;
}

TEST_F(BrokerClientTest, QosProbesGoThroughTheBroker) {
  XNKID key;
  std::memset(key.ab, 0x42, sizeof key.ab);
  const uint8_t reply[] = {1, 2, 3, 4};
  ASSERT_EQ(XNetQosListen(&key, reply, sizeof reply, 0, XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA),
            0);
  XNKID unknown;
  std::memset(unknown.ab, 0x43, sizeof unknown.ab);
  XNADDR address;
  XNKEY sessionKey;
  const XNADDR* addresses[2] = {&address, &address};
  const XNKID* ids[2] = {&key, &unknown};
  const XNKEY* keys[2] = {&sessionKey, &sessionKey};
  XNQOS* qos = nullptr;
  // The listen travels first (one connection, in order), then the lookup.
  ASSERT_EQ(XNetQosLookup(2, addresses, ids, keys, 0, nullptr, nullptr, 1, 0, 0, nullptr, &qos), 0);
  ASSERT_NE(qos, nullptr);
  for (int i = 0; i < 500 && __atomic_load_n(&qos->cxnqosPending, __ATOMIC_ACQUIRE) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(__atomic_load_n(&qos->cxnqosPending, __ATOMIC_ACQUIRE), 0u);
  EXPECT_EQ(qos->axnqosinfo[0].bFlags, 0x0B);
  ASSERT_EQ(qos->axnqosinfo[0].cbData, sizeof reply);
  EXPECT_EQ(std::memcmp(qos->axnqosinfo[0].pbData, reply, sizeof reply), 0);
  EXPECT_GE(qos->axnqosinfo[0].wRttMedInMsecs, 1);
  EXPECT_EQ(qos->axnqosinfo[1].bFlags, XNET_XNQOSINFO_COMPLETE);
  XNetQosRelease(qos);
  ASSERT_EQ(XNetQosListen(&key, nullptr, 0, 0, XNET_QOS_LISTEN_RELEASE), 0);
  zorn::xapi::ResetQosListeners();
}

}  // namespace
