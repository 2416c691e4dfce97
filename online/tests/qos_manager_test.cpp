// The quality-of-service manager: the reply record a probing console
// receives from a listening host, a second start refused, a refused start
// and a stop without a start calling nothing; lookups of hosts reporting
// one result per host to the listener registry (reached with its game
// bytes, not reached, undecodable data), unfinished hosts and refused
// lookups ended by the time-out with each host reported once, copies that
// point into their own targets, the release of every lookup, and the hub
// creating the manager and stepping it.
#include "online/services/qos_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/byte_block.h"
#include "online/online_data.h"
#include "online/services/listener_registry.h"
#include "online/services/notification_hub.h"
#include "online/tests/online_test_support.h"
#include "runtime/xapi/xnet.h"
#include "tools/fixtures/platform_result_writer.h"

namespace {

// Everything a result event carries is copied out by value here, so a test can look at it after
// the update that delivered it has returned, whatever becomes of the event's own pointers.
struct HeardResult {
  uint32_t code, resultWord, disabled, downRate, upRate;
  float roundTrip;
  std::vector<uint8_t> address, keyId, bytes;
};

// Keeps the results in the order they arrive, which lets tests check both the number of reports
// and their order. Events with another code are dropped before the cast, since the cast to the
// result type holds only for that one code.
class ResultListener : public HubListener {
 public:
  void OnHubEvent(const HubEvent* event) override {
    if (event->code != kHubEventQosResult) return;
    const auto* r = static_cast<const QosProbeResult*>(event);
    HeardResult h{r->code, r->resultWord, r->disabled, r->downRate, r->upRate, r->roundTrip, {}, {}, {}};
    h.address.assign(r->address.block, r->address.block + kPeerAddressBlockBytes);
    h.keyId.assign(r->keyId.bytes, r->keyId.bytes + kQosKeyIdBytes);
    // A host without reply data comes with a null pointer, and the vector then stays empty, which
    // is what the tests for unreached hosts compare against.
    if (r->replyBytes != nullptr) h.bytes.assign(r->replyBytes, r->replyBytes + r->replyLength);
    heard.push_back(h);
  }
  std::vector<HeardResult> heard;
};

// Builds a host whose fields can all be told apart by n. MakeTarget(2) ends its address in 2,
// fills the session id with 2 and the key with 0xA2. The session id equals KeyIdOf(n), so a target
// is reached when something listens under the id made of the same byte.
QosTarget MakeTarget(uint8_t n) {
  QosTarget t;
  t.pending = 0;  // the manager marks its own copies pending
  t.address[4] = 127;
  t.address[7] = n;
  std::memset(t.sessionId, n, sizeof(t.sessionId));
  std::memset(t.key, 0xA0 + n, sizeof(t.key));
  return t;
}

XNKID KeyIdOf(uint8_t n) {
  XNKID k;
  std::memset(k.ab, n, sizeof(k.ab));
  return k;
}

// Counts exact name matches in the log since it was last cleared, so tests clear the log just
// before the calls they want to count.
int Calls(const char* name) {
  int n = 0;
  for (const auto& call : zorn::xapi::NetworkCallLog()) n += call == name ? 1 : 0;
  return n;
}

// Decodes a reply record as a probing console does.
bool DecodeReply(const std::vector<BYTE>& data, uint32_t* a, uint32_t* b, std::vector<uint8_t>* bytes) {
  // The fields are read in the order they were written: two unsigned numbers, then the byte block.
  // It stops at the first one that fails, so on false the outputs may be partly filled and must
  // not be used.
  TaggedBuffer reply(2);
  ByteBlock block(2);
  if (data.empty() || !TaggedBufferAssign(&reply, data.data(), uint32_t(data.size()))) return false;
  if (!TaggedBufferReadUInt(&reply, a) || !TaggedBufferReadUInt(&reply, b)) return false;
  if (!TaggedReadTriple(&block, &reply)) return false;
  // Assigning replaces the old content, so a block of size 0 leaves an empty vector even if the
  // caller passed a filled one.
  bytes->assign(block.data, block.data + block.size);
  return true;
}

// Gives each test a fresh network state, one manager and one listener in the registry. The members
// are built before the constructor body runs and destroyed after the destructor body, so the heap
// and the listener outlive the manager and the registry that use them.
class QosManagerTest : public ::testing::Test {
 protected:
  QosManagerTest() {
    zorn::xapi::ResetNetForTests();
    zorn::xapi::ResetQosListeners();
    manager_ = CreateQosManager();
    registry_ = CreateListenerRegistry();
    registry_->Add(&listener_);
  }
  ~QosManagerTest() override {
    DestroyListenerRegistry();
    DestroyQosManager();
    // Read after the manager is gone and before the reset, so a lookup still queued at the end of
    // a test must have had its block released by the destruction of the manager.
    EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
    zorn::xapi::ResetQosListeners();
    zorn::xapi::ResetNetForTests();
  }
  // A target list of the given hosts (the caller's, destroyed by it).
  void Targets(QosTargetList* list, std::initializer_list<uint8_t> hosts) {
    // A failed assertion leaves only this helper, not the calling test, which then goes on with a
    // shorter list.
    for (uint8_t h : hosts) ASSERT_EQ(QosTargetListAppend(list, MakeTarget(h)), 1u);
  }

  online_test::OnlineHeapFixture fixture_{1u << 20};
  QosManager* manager_ = nullptr;
  ListenerRegistry* registry_ = nullptr;
  ResultListener listener_;
};

TEST_F(QosManagerTest, AListeningHostPublishesItsReplyRecordOnce) {
  ASSERT_NE(manager_, nullptr);
  const uint8_t id[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const uint8_t game[] = {9, 8, 7};
  ASSERT_EQ(QosListenStart(manager_, id, 0x11, 0x2222, game, sizeof(game), 0), 1u);
  std::vector<BYTE> data;
  // Starts at 99 so that the 0 checked below is proven to have been written by the call.
  DWORD rate = 99;
  ASSERT_TRUE(zorn::xapi::QosListenData(KeyIdOf(1), &data, &rate));
  EXPECT_EQ(rate, 0u);
  uint32_t a = 0, b = 0;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(DecodeReply(data, &a, &b, &bytes));
  EXPECT_EQ(a, 0x11u);
  EXPECT_EQ(b, 0x2222u);
  EXPECT_EQ(bytes, std::vector<uint8_t>(game, game + sizeof(game)));
  // A second start while listening changes nothing.
  const uint8_t other[8] = {2, 2, 2, 2, 2, 2, 2, 2};
  // The refusal must also leave the first id published and the second unknown, which is why the
  // second id is looked up next.
  EXPECT_EQ(QosListenStart(manager_, other, 1, 2, nullptr, 0, 0), 0u);
  EXPECT_FALSE(zorn::xapi::QosListenData(KeyIdOf(2), nullptr, nullptr));

  // New game bytes keep the words.
  const uint8_t next[] = {5};
  // Only bytes are passed here, so the record has to be rebuilt with the two words the manager
  // kept from the start. Were they not kept, the decoded words below would differ from 0x11 and
  // 0x2222.
  EXPECT_EQ(QosSetListenData(manager_, next, sizeof(next)), 1u);
  ASSERT_TRUE(zorn::xapi::QosListenData(KeyIdOf(1), &data, nullptr));
  ASSERT_TRUE(DecodeReply(data, &a, &b, &bytes));
  EXPECT_EQ(a, 0x11u);
  EXPECT_EQ(b, 0x2222u);
  EXPECT_EQ(bytes, std::vector<uint8_t>(next, next + 1));

  QosListenStop(manager_);
  EXPECT_FALSE(zorn::xapi::QosListenData(KeyIdOf(1), nullptr, nullptr));
  EXPECT_EQ(manager_->listenEnabled, 0u);
  EXPECT_EQ(manager_->listenWordA, 0u);
  // Not listening: new data and a stop call nothing.
  zorn::xapi::ClearNetworkCallLog();
  EXPECT_EQ(QosSetListenData(manager_, next, sizeof(next)), 0u);
  QosListenStop(manager_);
  EXPECT_EQ(Calls("XNetQosListen"), 0);
}

TEST_F(QosManagerTest, ARateIsPassedAndARefusedStartKeepsTheWordsButDoesNotListen) {
  const uint8_t id[8] = {3, 3, 3, 3, 3, 3, 3, 3};
  // Injected without a count, the error is used up by the first start. The second start of this
  // test relies on that to succeed.
  zorn::xapi::InjectError("XNetQosListen", 0x80070057);
  EXPECT_EQ(QosListenStart(manager_, id, 4, 5, nullptr, 0, 0), 0u);
  EXPECT_EQ(manager_->listenEnabled, 0u);
  // The words and the id are stored even though the start failed, so non-zero words do not mean
  // that the host listens. listenEnabled is what tells, and the stop below goes by it and makes no
  // network call.
  EXPECT_EQ(manager_->listenWordA, 4u);
  EXPECT_EQ(manager_->listenWordB, 5u);
  EXPECT_EQ(std::memcmp(manager_->listenSessionId, id, 8), 0);
  zorn::xapi::ClearNetworkCallLog();
  QosListenStop(manager_);
  EXPECT_EQ(Calls("XNetQosListen"), 0);

  ASSERT_EQ(QosListenStart(manager_, id, 4, 5, nullptr, 0, 64000), 1u);
  DWORD rate = 0;
  std::vector<BYTE> data;
  ASSERT_TRUE(zorn::xapi::QosListenData(KeyIdOf(3), &data, &rate));
  EXPECT_EQ(rate, 64000u);
  uint32_t a = 0, b = 0;
  // Starts with one element, so the empty result below shows that decoding a record without game
  // bytes clears what was there.
  std::vector<uint8_t> bytes{1};
  ASSERT_TRUE(DecodeReply(data, &a, &b, &bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(QosManagerTest, EachHostIsReportedOnceWithWhatItsProbeGave) {
  const uint8_t id[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const uint8_t game[] = {0x42, 0x43};
  // The host listens in the same process under the id of target 1, while nothing listens for
  // target 2. One lookup therefore yields a reached and an unreached host.
  ASSERT_EQ(QosListenStart(manager_, id, 7, 8, game, sizeof(game), 0), 1u);
  QosTargetList targets;
  Targets(&targets, {1, 2});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);  // the manager keeps its own copy
  EXPECT_EQ(manager_->lookups.count, 1u);
  QosLookupsUpdate(manager_);  // the lookup starts
  EXPECT_TRUE(listener_.heard.empty());
  QosLookupsUpdate(manager_);  // both entries are complete
  ASSERT_EQ(listener_.heard.size(), 2u);
  const HeardResult& reached = listener_.heard[0];
  EXPECT_EQ(reached.code, kHubEventQosResult);
  EXPECT_EQ(reached.resultWord, 1u);
  EXPECT_EQ(reached.disabled, 0u);
  EXPECT_EQ(reached.bytes, std::vector<uint8_t>(game, game + sizeof(game)));
  EXPECT_GT(reached.downRate, 0u);
  // A raw round trip of 1 is multiplied by the scale. The unreached host below gets the default
  // round trip instead of a measured one.
  EXPECT_FLOAT_EQ(reached.roundTrip, 1 * kQosRoundTripScale);
  EXPECT_EQ(reached.address[7], 1u);
  EXPECT_EQ(reached.keyId, std::vector<uint8_t>(8, 1));
  const HeardResult& unreached = listener_.heard[1];
  EXPECT_EQ(unreached.resultWord, 0u);
  EXPECT_TRUE(unreached.bytes.empty());
  EXPECT_EQ(unreached.downRate, 0u);
  EXPECT_FLOAT_EQ(unreached.roundTrip, kQosDefaultRoundTrip);
  EXPECT_EQ(unreached.address[7], 2u);
  // Reported, released, dropped: never reported again.
  for (int i = 0; i < 4; ++i) QosLookupsUpdate(manager_);
  // The four further updates may release and drop the lookup, but must not send its two results
  // again.
  EXPECT_EQ(listener_.heard.size(), 2u);
  EXPECT_EQ(manager_->lookups.count, 0u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
}

TEST_F(QosManagerTest, ReplyDataThatDoesNotDecodeGivesResultWordZero) {
  // A host whose record holds the two numbers but no byte block.
  TaggedBuffer record(2);
  // The record is built by hand and published through the network call directly, because
  // QosListenStart would write the byte block as well.
  ASSERT_TRUE(TaggedBufferWriteUInt(&record, 1));
  ASSERT_TRUE(TaggedBufferWriteUInt(&record, 2));
  const XNKID key = KeyIdOf(5);
  ASSERT_EQ(
      XNetQosListen(&key, record.data, record.size, 0, XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA), 0);
  QosTargetList targets;
  Targets(&targets, {5});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);
  QosLookupsUpdate(manager_);
  QosLookupsUpdate(manager_);
  ASSERT_EQ(listener_.heard.size(), 1u);
  // A reached host whose record cannot be decoded gets the same result word as one never reached.
  // Only the measured rates tell the two apart.
  EXPECT_EQ(listener_.heard[0].resultWord, 0u);
  EXPECT_TRUE(listener_.heard[0].bytes.empty());
  EXPECT_GT(listener_.heard[0].downRate, 0u);  // what was measured stays
}

TEST_F(QosManagerTest, AWrittenReplyRecordIsReadBackWithItsGameBytes) {
  const fixtures::Bytes game = {1, 2, 3, 4, 5};
  // 300 does not fit in one byte and 70000 does not fit in two, so the numbers of the record are
  // tried beyond the smallest sizes.
  const fixtures::Bytes record = fixtures::WriteQosReplyRecord(300, 70000, game);
  const XNKID key = KeyIdOf(6);
  ASSERT_EQ(XNetQosListen(&key, record.data(), DWORD(record.size()), 0,
                          XNET_QOS_LISTEN_ENABLE | XNET_QOS_LISTEN_SET_DATA),
            0);
  QosTargetList targets;
  Targets(&targets, {6});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);
  QosLookupsUpdate(manager_);
  QosLookupsUpdate(manager_);
  ASSERT_EQ(listener_.heard.size(), 1u);
  EXPECT_EQ(listener_.heard[0].resultWord, 1u);
  EXPECT_EQ(listener_.heard[0].bytes, game);
  // The manager's own record is the writer's.
  const uint8_t id[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  ASSERT_EQ(QosListenStart(manager_, id, 300, 70000, game.data(), uint32_t(game.size()), 0), 1u);
  std::vector<BYTE> published;
  ASSERT_TRUE(zorn::xapi::QosListenData(KeyIdOf(7), &published, nullptr));
  // Byte equality ties the fixture writer to the manager's own encoder: a change to the record
  // layout has to be made in both.
  EXPECT_EQ(published, record);
}

TEST_F(QosManagerTest, HostsThatNeverAnswerAreReportedOnceAtTheTimeOut) {
  zorn::xapi::SetQosLookupsPending(true);
  QosTargetList targets;
  Targets(&targets, {1, 2, 3});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);
  // The first update starts the lookup and the other four find it pending, so none of them may
  // report a host.
  for (int i = 0; i < 5; ++i) QosLookupsUpdate(manager_);
  EXPECT_TRUE(listener_.heard.empty());
  EXPECT_EQ(manager_->lookups.count, 1u);
  // One millisecond past the limit, so the check does not depend on whether the time-out is met at
  // the limit or only beyond it.
  fixture_.Advance(uint32_t(kQosLookupTimeoutSeconds * 1000) + 1);
  QosLookupsUpdate(manager_);
  ASSERT_EQ(listener_.heard.size(), 3u);
  for (const HeardResult& h : listener_.heard) EXPECT_EQ(h.resultWord, 0u);
  // The time-out reports the hosts in the order of the target list.
  EXPECT_EQ(listener_.heard[2].address[7], 3u);
  for (int i = 0; i < 3; ++i) QosLookupsUpdate(manager_);
  EXPECT_EQ(listener_.heard.size(), 3u);
  EXPECT_EQ(manager_->lookups.count, 0u);
}

TEST_F(QosManagerTest, ARefusedLookupIsTriedEachUpdateAndReportsEachHostOnce) {
  QosTargetList targets;
  Targets(&targets, {1, 2});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);
  // The count of 1000 is far above the eight updates of this test, so the lookup never gets
  // through and only the time-out can end it.
  zorn::xapi::InjectError("XNetQosLookup", 0x80070057, 1000);
  zorn::xapi::ClearNetworkCallLog();
  for (int i = 0; i < 4; ++i) QosLookupsUpdate(manager_);
  EXPECT_EQ(Calls("XNetQosLookup"), 4);
  EXPECT_TRUE(listener_.heard.empty());
  fixture_.Advance(uint32_t(kQosLookupTimeoutSeconds * 1000) + 1);
  for (int i = 0; i < 4; ++i) QosLookupsUpdate(manager_);
  // Four updates after the time-out still give two reports, one for each host, and not one for
  // each refused attempt.
  EXPECT_EQ(listener_.heard.size(), 2u);
  EXPECT_EQ(manager_->lookups.count, 0u);
  // Most of the 1000 injected errors are left over and would otherwise still be waiting for later
  // lookups.
  zorn::xapi::ClearInjectedErrors();
}

TEST_F(QosManagerTest, ALookupFinishedLaterIsReportedThenAndOthersKeepTheirOrder) {
  zorn::xapi::SetQosLookupsPending(true);
  QosTargetList first, second;
  Targets(&first, {1});
  Targets(&second, {2});
  ASSERT_EQ(QosStartLookups(manager_, &first), 1u);
  ASSERT_EQ(QosStartLookups(manager_, &second), 1u);
  ListClear(&first);
  ListClear(&second);
  QosLookupsUpdate(manager_);
  // Both lookups were started by the one update before and are completed together here, so the
  // next update has to report both, in the order they were queued.
  zorn::xapi::SettleQosLookups();
  QosLookupsUpdate(manager_);
  ASSERT_EQ(listener_.heard.size(), 2u);
  EXPECT_EQ(listener_.heard[0].address[7], 1u);
  EXPECT_EQ(listener_.heard[1].address[7], 2u);
}

TEST_F(QosManagerTest, NoHostsQueueNothingAndReleaseEndsEveryLookup) {
  QosTargetList empty;
  EXPECT_EQ(QosStartLookups(manager_, &empty), 0u);
  EXPECT_EQ(manager_->lookups.count, 0u);
  QosReleaseLookups(manager_);  // nothing to end
  zorn::xapi::SetQosLookupsPending(true);
  QosTargetList targets;
  Targets(&targets, {1, 2});
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  // The same list is queued twice. Each lookup takes its own copy of the targets, so the list can
  // be used again and then cleared.
  ASSERT_EQ(QosStartLookups(manager_, &targets), 1u);
  ListClear(&targets);
  QosLookupsUpdate(manager_);
  // There is one block for each lookup, not for each host: two lookups of two hosts hold two
  // blocks.
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 2u);
  QosReleaseLookups(manager_);
  EXPECT_EQ(manager_->lookups.count, 0u);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
  // Releasing ends the lookups silently, so no host is reported as unreached.
  EXPECT_TRUE(listener_.heard.empty());
}

TEST_F(QosManagerTest, ACopyPointsIntoItsOwnTargetsAndAReleaseHappensOnce) {
  QosTargetList targets;
  Targets(&targets, {1, 2, 3});
  QosLookup lookup;
  ASSERT_EQ(QosLookupFill(&lookup, &targets), 1u);
  ListClear(&targets);
  // The pointer tables must be rebuilt for the copy. Copied as they are, they would still point
  // into the targets of the original and dangle once it is destroyed.
  QosLookup copy(lookup);
  ASSERT_EQ(copy.targets.count, 3u);
  ASSERT_EQ(copy.addressPtrs.count, 3u);
  uint32_t i = 0;
  // The list is walked in step with the tables, so entry i must belong to the i-th target. A
  // result can be matched to its host only while that order holds.
  for (auto* node = copy.targets.head; node != nullptr; node = node->next, ++i) {
    EXPECT_EQ(copy.addressPtrs.data[i], node->value.address);
    EXPECT_EQ(copy.idPtrs.data[i], node->value.sessionId);
    EXPECT_EQ(copy.keyPtrs.data[i], node->value.key);
    EXPECT_NE(copy.addressPtrs.data[i], lookup.addressPtrs.data[i]);
    EXPECT_EQ(node->value.pending, 1u);
  }
  QosLookupStep(&copy);
  ASSERT_NE(copy.qosResult, nullptr);
  // Only the copy was stepped, so it alone holds a block. The original was never started and has
  // nothing to release.
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 1u);
  QosLookupRelease(&copy);
  QosLookupRelease(&copy);  // state 0: nothing
  EXPECT_EQ(copy.state, kQosLookupReleased);
  EXPECT_EQ(zorn::xapi::OutstandingQosBlocks(), 0u);
}

TEST_F(QosManagerTest, TheHubCreatesTheManagerStepsItAndDestroysIt) {
  // The fixture's manager goes first so that the one fetched below is the hub's own. From here on
  // manager_ points to a destroyed object and must not be used.
  DestroyQosManager();
  NotificationHub* hub = CreateNotificationHub();
  ASSERT_NE(hub, nullptr);
  QosManager* made = GetQosManager();
  ASSERT_NE(made, nullptr);
  QosTargetList targets;
  Targets(&targets, {4});
  ASSERT_EQ(QosStartLookups(made, &targets), 1u);
  ListClear(&targets);
  // One update starts the lookup and the second reports it, so the hub has to step the manager in
  // each of them. The result still arrives through the listener the fixture added.
  hub->Update();
  hub->Update();
  EXPECT_EQ(listener_.heard.size(), 1u);
  const uint8_t id[8] = {6, 6, 6, 6, 6, 6, 6, 6};
  ASSERT_EQ(QosListenStart(made, id, 1, 2, nullptr, 0, 0), 1u);
  // The manager is still listening here, so its destruction has to withdraw the published id too.
  DestroyNotificationHub();
  EXPECT_EQ(GetQosManager(), nullptr);
  // Its listener went with it.
  EXPECT_FALSE(zorn::xapi::QosListenData(KeyIdOf(6), nullptr, nullptr));
}

}  // namespace
