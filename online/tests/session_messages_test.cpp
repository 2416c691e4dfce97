// The session peer manager's receiving side with hand-written MessageBuffers
// of the kinds 1 to 9 (and a table of malformed ones), the link probes, the
// typed senders' limits, the join record's wire form, the transfer retry
// limit, the leave sequence and the creation's undo path.
#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "online/managers/user_manager.h"
#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/service/notification_manager.h"
#include "online/tests/online_session_support.h"
#include "online/transport_bridge.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
using online_test::LibraryInstance;

// EXPECT_EQ is used because the ASSERT macros cannot return from a function that has a return
// value. An empty vector may give a null pointer with length 0, and both setters must accept that
// as an empty block.
MessageBuffer Message(uint8_t kind, const Bytes& first, const Bytes& second = {}) {
  MessageBuffer m;
  m.classByte = kind;
  EXPECT_EQ(MessageBufferSetFirst(&m, first.data(), uint32_t(first.size())), 1u);
  EXPECT_EQ(MessageBufferSetSecond(&m, second.data(), uint32_t(second.size())), 1u);
  return m;
}

// A chunk header: type, total, index, count, most significant byte first.
Bytes ChunkHeader(uint32_t type, uint32_t total, uint16_t index, uint16_t count) {
  // The fields sit at offsets 0, 4, 8 and 10. ChunkHeader(4, 2500, 1, 3) gives 00 00 00 04, 00 00
  // 09 C4, 00 01, 00 03.
  Bytes h(12);
  StoreBE32(h.data(), type);
  StoreBE32(h.data() + 4, total);
  StoreBE16(h.data() + 8, index);
  StoreBE16(h.data() + 10, count);
  return h;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A message listener that records the service messages reaching list A.
class ServiceRecorder : public PeerMessageListener {
 public:
  // The bytes are copied so that a test can compare them after the delivery has returned. A null
  // pointer with length 0 gives an empty record.
  uint32_t OnServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length) override {
    messages.push_back({sender, type, Bytes(data, data + length)});
    return 0;
  }
  std::vector<online_test::GameMessage> messages;
};

class SessionMessages : public ::testing::Test {
 protected:
  SessionMessages() : lib_("Alice", 0x0009000000000A11ull, 2) {
    lib_.Start();
    users_ = GetUserManager();
    online_test::DescribeHostSession(&session_, lib_.address, 4);
  }
  // The library is stopped while its instance and the heap still exist. Entering the default
  // instance afterwards leaves no later code working on the instance that is about to be
  // destroyed.
  ~SessionMessages() override {
    lib_.Stop();
    OnlineInstance::Default().Enter();
  }

  // A hosted session of 4 peer indexes, active.
  void Hosting() {
    sessionPeers_ = lib_.CreateSession(4, 4096);
    ASSERT_NE(sessionPeers_, nullptr);
    ASSERT_NO_FATAL_FAILURE(online_test::JoinOwnSession(lib_, users_, &session_));
    // Joining its own session already produces messages and may report errors. They are cleared
    // here, and service_ is added only after the join, so the tests see just what they deliver
    // themselves.
    lib_.game.messages.clear();
    lib_.errors.errors.clear();
    AddEventListenerA(GetOnlineEventDispatcher(), &service_);
  }

  // The buffer is taken by value because OnPeerMessage wants a pointer it may write through. That
  // copy would not keep a length above 1152, which is why the table of malformed messages calls
  // OnPeerMessage directly.
  void Deliver(uint32_t sender, MessageBuffer m) { sessionPeers_->OnPeerMessage(sender, &m); }

  // Members are built in this order and destroyed in reverse, so the heap is there before lib_ and
  // outlives it.
  online_test::OnlineHeapFixture fixture_{8u << 20};
  LibraryInstance lib_;
  UserManager* users_ = nullptr;
  SessionPeerManager* sessionPeers_ = nullptr;
  SessionDescriptor session_;
  ServiceRecorder service_;
};

// ---------------------------------------------------------------------------
// Well-formed messages of every kind

TEST_F(SessionMessages, Kind1LatencyReport) {
  Hosting();
  // The report holds two values, 1 and 0x32 = 50. The second goes into the aggregate, which keeps
  // the maximum: the next report brings 0x10 = 16 and leaves it at 50.
  Deliver(1, Message(kKindLatencyReport, {0x72, 0x01, 0x72, 0x32}));
  EXPECT_EQ(sessionPeers_->readyFlags[1], 1u);
  EXPECT_EQ(sessionPeers_->latencyAggregate, 50u);
  Deliver(2, Message(kKindLatencyReport, {0x72, 0x00, 0x72, 0x10}));
  EXPECT_EQ(sessionPeers_->latencyAggregate, 50u);  // the largest stays
  EXPECT_TRUE(lib_.errors.errors.empty());
}

TEST_F(SessionMessages, Kinds2To4SignalRequestAndAnnounce) {
  Hosting();
  Deliver(3, Message(kKindSignal, {}));
  EXPECT_EQ(sessionPeers_->statusWords[3], 1u);
  Deliver(2, Message(kKindDescriptionRequest, {}));
  ASSERT_EQ(sessionPeers_->hostWorkList.count, 1u);
  EXPECT_EQ(sessionPeers_->hostWorkList.data[0], 2u);
  // Both fields get values other than 0 by hand, so the zeros checked after the announce prove
  // that it reset them.
  sessionPeers_->probeRecords[1].sequence = 9;
  sessionPeers_->latencyAggregate = 4;
  Deliver(1, Message(kKindAnnounce, {}));
  EXPECT_EQ(sessionPeers_->probeRecords[1].sequence, 0u);
  EXPECT_EQ(sessionPeers_->latencyAggregate, 0u);
  EXPECT_EQ(sessionPeers_->readyFlags[1], 1u);
  EXPECT_EQ(lib_.game.ready.back(), 1u);
}

TEST_F(SessionMessages, Kind5HostSettings) {
  Hosting();
  // 0x07D0 is the interval 2000, then come the flag and a block of 3 bytes. The second message has
  // the flag at 0 and no block, and it must empty the block kept from the first.
  Deliver(0, Message(kKindHostSettings, {0x74, 0x07, 0xD0, 0x12, 0x01, 0xD2, 0x03, 1, 2, 3}));
  EXPECT_EQ(users_->intervalWord, 2000u);
  EXPECT_EQ(users_->blockBLength, 3u);
  EXPECT_EQ(users_->blockB[2], 3u);
  EXPECT_EQ(sessionPeers_->resultPending, 1u);
  Deliver(0, Message(kKindHostSettings, {0x72, 0x05, 0x12, 0x00}));
  EXPECT_EQ(users_->intervalWord, 5u);
  EXPECT_EQ(users_->blockBLength, 0u);
}

TEST_F(SessionMessages, SessionAddressSingleChunksInEitherBlock) {
  Hosting();
  // The payload in the second block (the usual form) and inline after the
  // header; an empty message is one chunk of 0 bytes.
  Deliver(1, Message(kKindGameChunk, ChunkHeader(9, 3, 0, 1), {0xA, 0xB, 0xC}));
  Deliver(2, Message(kKindGameChunk, Concat(ChunkHeader(10, 2, 0, 1), {0x5, 0x6})));
  Deliver(3, Message(kKindGameChunk, ChunkHeader(11, 0, 0, 1)));
  // All three are delivered inside the Deliver calls, with no frame run in between.
  ASSERT_EQ(lib_.game.messages.size(), 3u);
  EXPECT_EQ(lib_.game.messages[0].sender, 1u);
  EXPECT_EQ(lib_.game.messages[0].type, 9u);
  EXPECT_EQ(lib_.game.messages[0].data, (Bytes{0xA, 0xB, 0xC}));
  EXPECT_EQ(lib_.game.messages[1].data, (Bytes{0x5, 0x6}));
  EXPECT_EQ(lib_.game.messages[2].type, 11u);
  EXPECT_TRUE(lib_.game.messages[2].data.empty());
  EXPECT_TRUE(lib_.errors.errors.empty());
}

TEST_F(SessionMessages, SessionAddressThreeChunksOfALongMessage) {
  Hosting();
  Bytes whole(2500);
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint8_t(i * 7);
  // The 2500 bytes travel as chunks of 1024, 1024 and 452. Each chunk but the last is full, and
  // the game gets the message only once the last one is in.
  Deliver(1, Message(kKindGameChunk, ChunkHeader(4, 2500, 0, 3), Bytes(whole.begin(), whole.begin() + 1024)));
  Deliver(1, Message(kKindGameChunk, ChunkHeader(4, 2500, 1, 3),
                     Bytes(whole.begin() + 1024, whole.begin() + 2048)));
  EXPECT_TRUE(lib_.game.messages.empty());
  Deliver(1, Message(kKindGameChunk, ChunkHeader(4, 2500, 2, 3), Bytes(whole.begin() + 2048, whole.end())));
  ASSERT_EQ(lib_.game.messages.size(), 1u);
  EXPECT_EQ(lib_.game.messages[0].data, whole);
}

TEST_F(SessionMessages, SessionAddressJoinedInTheMiddleIsSkipped) {
  Hosting();
  // Chunk 0 was never seen, so the rest of this message is dropped without an error report. The
  // next message starts at index 0 and is delivered as usual, so the skipping does not outlast the
  // broken message.
  Deliver(1, Message(kKindGameChunk, ChunkHeader(4, 2500, 1, 3), Bytes(1024, 1)));
  Deliver(1, Message(kKindGameChunk, ChunkHeader(4, 2500, 2, 3), Bytes(452, 1)));
  EXPECT_TRUE(lib_.game.messages.empty());
  EXPECT_TRUE(lib_.errors.errors.empty());
  Deliver(1, Message(kKindGameChunk, ChunkHeader(5, 1, 0, 1), {0x42}));
  ASSERT_EQ(lib_.game.messages.size(), 1u);
  EXPECT_EQ(lib_.game.messages[0].type, 5u);
}

TEST_F(SessionMessages, SessionResetTypedGameMessages) {
  Hosting();
  // The first four bytes are the type, 0x0B = 11 here and {0, 0, 1, 0} = 256 in the next message.
  // The payload is what follows them in the first block, or else the second block.
  Deliver(2, Message(kKindGameMessage, {0, 0, 0, 0x0B, 'h', 'i'}));
  Deliver(2, Message(kKindGameMessage, {0, 0, 1, 0}, {7, 8, 9}));
  Deliver(2, Message(kKindGameMessage, {0, 0, 0, 0x0C}));
  ASSERT_EQ(lib_.game.messages.size(), 3u);
  EXPECT_EQ(lib_.game.messages[0].type, 11u);
  EXPECT_EQ(lib_.game.messages[0].data, (Bytes{'h', 'i'}));
  EXPECT_EQ(lib_.game.messages[1].type, 256u);
  EXPECT_EQ(lib_.game.messages[1].data, (Bytes{7, 8, 9}));
  EXPECT_EQ(lib_.game.messages[2].type, 12u);
  EXPECT_TRUE(lib_.game.messages[2].data.empty());
}

TEST_F(SessionMessages, Kinds8And9ReachTheServiceListeners) {
  Hosting();
  // A chunked service message of type 7 (empty) reaches the notification
  // manager; a typed one of type 17 too.
  Deliver(3, Message(kKindServiceChunk, ChunkHeader(7, 0, 0, 1)));
  EXPECT_EQ(users_->messagePeers.count, 1u);
  Deliver(3, Message(kKindServiceMessage, {0, 0, 0, 17}));
  EXPECT_EQ(users_->statusCount, 1u);
  // A two-chunk service message of type 40 reaches the recorder whole.
  Deliver(2, Message(kKindServiceChunk, ChunkHeader(40, 1030, 0, 2), Bytes(1024, 0x11)));
  // Service chunks collect in a receive buffer that exists only while a message is incomplete:
  // 1024 of 1030 bytes have arrived here, and the 6 bytes of the second chunk complete the message
  // and release the buffer. Game chunks use the fixed slot buffer of their sender instead.
  EXPECT_EQ(sessionPeers_->receiveBuffers.count, 1u);
  Deliver(2, Message(kKindServiceChunk, ChunkHeader(40, 1030, 1, 2), Bytes(6, 0x22)));
  EXPECT_EQ(sessionPeers_->receiveBuffers.count, 0u);
  ASSERT_FALSE(service_.messages.empty());
  const online_test::GameMessage& last = service_.messages.back();
  EXPECT_EQ(last.type, 40u);
  ASSERT_EQ(last.data.size(), 1030u);
  EXPECT_EQ(last.data[1023], 0x11);
  EXPECT_EQ(last.data[1024], 0x22);
  EXPECT_TRUE(lib_.errors.errors.empty());
}

// The values 0, 10 and 255 lie outside the kinds 1 to 9. They are passed over without an error
// report, whereas a malformed message of a known kind ends the transfer.
TEST_F(SessionMessages, UnknownKindsAreIgnored) {
  Hosting();
  Deliver(1, Message(0, {1, 2, 3}));
  Deliver(1, Message(10, {1, 2, 3}));
  Deliver(1, Message(0xFF, {}));
  EXPECT_TRUE(lib_.errors.errors.empty());
  EXPECT_TRUE(lib_.game.messages.empty());
  EXPECT_EQ(sessionPeers_->state, kSessionActive);
}

// ---------------------------------------------------------------------------
// Malformed messages: each ends the transfer with one error report (the
// session goes on while active) and delivers nothing.

struct Malformed {
  const char* what;
  uint32_t sender;
  // Delivered in this order from the one sender. Where there are two, the first is well formed and
  // opens a transfer, and the second breaks it.
  std::vector<MessageBuffer> buffers;
  // Lengths a transport wrote into the last buffer's fields itself (a copy
  // of a buffer never carries a length above 1152).
  int firstLength = -1;
  // A value of -1 leaves the length as the setter wrote it. The cases fill these two fields by
  // position, so a case that changes only the second length has to give -1 for the first.
  int secondLength = -1;
};

std::vector<Malformed> MalformedCases() {
  std::vector<Malformed> cases;
  cases.push_back({"typed game message of 3 bytes", 1, {Message(kKindGameMessage, {0, 0, 1})}});
  cases.push_back({"typed service message of 0 bytes", 1, {Message(kKindServiceMessage, {})}});
  cases.push_back({"chunk header cut short", 1, {Message(kKindGameChunk, Bytes(11, 0))}});
  cases.push_back({"service chunk header cut short", 1, {Message(kKindServiceChunk, Bytes(4, 0))}});
  // A total of 2000 needs 2 chunks, 1024 and 976 bytes, so a count of 1 is too small and the count
  // of 3 in the next case is too large.
  cases.push_back({"count 1 for a total of 2000",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 1), Bytes(1024, 9))}});
  cases.push_back({"count 3 for a total of 2000",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 3), Bytes(1024, 9))}});
  cases.push_back(
      {"a chunk shorter than announced", 1, {Message(kKindGameChunk, ChunkHeader(5, 100, 0, 1), Bytes(50))}});
  cases.push_back(
      {"a chunk longer than announced", 1, {Message(kKindGameChunk, ChunkHeader(5, 10, 0, 1), Bytes(11))}});
  // The second chunk has the 976 bytes that index 1 would carry but names index 0 again, so the
  // index is the only thing wrong with it.
  cases.push_back({"a repeated chunk index",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 2), Bytes(1024)),
                    Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 2), Bytes(976))}});
  cases.push_back({"the type changes between chunks",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 2), Bytes(1024)),
                    Message(kKindGameChunk, ChunkHeader(6, 2000, 1, 2), Bytes(976))}});
  // The second chunk agrees with itself, since 1999 - 1024 = 975. Only a comparison with the total
  // kept from the first chunk can reject it.
  cases.push_back({"the total changes between chunks",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 2000, 0, 2), Bytes(1024)),
                    Message(kKindGameChunk, ChunkHeader(5, 1999, 1, 2), Bytes(975))}});
  // The header is consistent, as 5000 bytes do need 5 chunks, but the session was created with
  // slot buffers of 4096 bytes. The total must be refused at the first chunk, before any of it is
  // stored.
  cases.push_back({"a total beyond the slot buffer",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 5000, 0, 5), Bytes(1024))}});
  cases.push_back(
      {"a service total beyond any service message",
       1,
       {Message(kKindServiceChunk, ChunkHeader(5, kServiceMessageMaxBytes + 1, 0, 65), Bytes(1024))}});
  // Such a total would need 4194304 chunks, more than the 16-bit count can hold. Rounding up by
  // adding 1023 in 32 bits would wrap to 1022 and give 0 chunks, so the total has to be checked
  // before any such sum.
  cases.push_back({"a service total near 2^32",
                   1,
                   {Message(kKindServiceChunk, ChunkHeader(5, 0xFFFFFFFFu, 0, 0xFFFF), Bytes(1024))}});
  cases.push_back({"a latency report with one value", 1, {Message(kKindLatencyReport, {0x72, 0x01})}});
  cases.push_back(
      {"a latency report that is no tagged value", 1, {Message(kKindLatencyReport, {0xFF, 0xFF})}});
  cases.push_back({"host settings with a 1025-byte block", 0, {Message(kKindHostSettings, [] {
                     // The block's length bytes 0x04 0x01 say 1025, and the resize adds exactly
                     // that many bytes. The message is therefore complete, and only the size of
                     // the block is at fault.
                     Bytes b = {0x72, 0x01, 0x12, 0x01, 0xD4, 0x04, 0x01};
                     b.resize(b.size() + 1025, 0);
                     return b;
                   }())}});
  cases.push_back({"host settings without the flag", 0, {Message(kKindHostSettings, {0x72, 0x01})}});
  // The session has the peer indexes 0 to 3, so 4 is the first one outside. The next case, 2^32 -
  // 1, would be -1 as a signed number and pass a signed comparison with the peer count.
  cases.push_back({"a sender beyond the peer count", 4, {Message(kKindSignal, {})}});
  cases.push_back({"a sender of 2^32 - 1", 0xFFFFFFFFu, {Message(kKindGameMessage, {0, 0, 0, 1})}});
  cases.push_back({"a chunk's first block length above 1152",
                   1,
                   {Message(kKindGameChunk, Concat(ChunkHeader(5, 1, 0, 1), {1}))},
                   2000});
  cases.push_back({"a chunk's second block length above 1152",
                   1,
                   {Message(kKindGameChunk, ChunkHeader(5, 1, 0, 1), {1})},
                   -1,
                   5000});
  // 1153 is just one byte above the 1152 a block can hold, so this case checks the exact edge.
  cases.push_back({"a typed message's first block length above 1152",
                   1,
                   {Message(kKindGameMessage, {0, 0, 0, 1})},
                   1153});
  cases.push_back({"a typed message's second block length above 1152",
                   1,
                   {Message(kKindServiceMessage, {0, 0, 0, 1})},
                   -1,
                   5000});
  return cases;
}

TEST_F(SessionMessages, MalformedMessagesAreReportedAndDeliverNothing) {
  Hosting();
  for (Malformed& c : MalformedCases()) {
    SCOPED_TRACE(c.what);
    lib_.errors.errors.clear();
    lib_.game.messages.clear();
    service_.messages.clear();
    // The lengths are written into the case's own buffers and delivered by pointer, because
    // passing them through a copy would lose them.
    if (c.firstLength >= 0) c.buffers.back().firstLength = uint16_t(c.firstLength);
    if (c.secondLength >= 0) c.buffers.back().secondLength = uint16_t(c.secondLength);
    for (MessageBuffer& b : c.buffers) sessionPeers_->OnPeerMessage(c.sender, &b);
    // The whole case gives exactly one report, also when two buffers were delivered. The first
    // chunk of such a pair must not raise one.
    EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
    EXPECT_TRUE(lib_.game.messages.empty());
    EXPECT_TRUE(service_.messages.empty());
    EXPECT_EQ(sessionPeers_->state, kSessionActive);
    // Chunks accepted before the error are dropped as well: no receive buffer stays behind and
    // each slot buffer is idle. The next case depends on this, since it uses the same session.
    EXPECT_EQ(sessionPeers_->receiveBuffers.count, 0u);
    for (uint32_t i = 0; i < sessionPeers_->peerCount; ++i)
      EXPECT_TRUE(FragmentBufferIdle(&sessionPeers_->slotBuffers[i]));
  }
}

TEST_F(SessionMessages, AMalformedMessageWhileJoiningEndsTheJoin) {
  sessionPeers_ = lib_.CreateSession(4, 4096);
  ASSERT_NE(sessionPeers_, nullptr);
  // The state is set by hand to a join in progress. A message too short for its type only causes
  // an error report in an active session, but here it ends the session with the result 0x20000006.
  sessionPeers_->state = kSessionAwaitDescription;
  MessageBuffer m = Message(kKindGameMessage, {0, 0});
  sessionPeers_->OnPeerMessage(0, &m);
  EXPECT_EQ(sessionPeers_->state, kSessionEnded);
  EXPECT_EQ(sessionPeers_->resultCode, 0x20000006u);
}

TEST_F(SessionMessages, AMalformedSessionDescriptionEndsTheJoin) {
  sessionPeers_ = lib_.CreateSession(4, 4096);
  ASSERT_NE(sessionPeers_, nullptr);
  sessionPeers_->state = kSessionAwaitDescription;
  // The join record further down writes a name as 0xC2, its length and its characters. Here the
  // length byte 0x7F announces 127 characters and only one follows, so reading the description
  // must stop at the end of the data.
  const Bytes bad = {0x72, 0x01, 0xC2, 0x7F, 0x41};
  OnSessionListenerMessage(sessionPeers_, 0, kTypeSessionDescription, bad.data(), uint32_t(bad.size()));
  EXPECT_EQ(sessionPeers_->state, kSessionEnded);
  EXPECT_EQ(sessionPeers_->resultCode, 0x20000006u);
}

// ---------------------------------------------------------------------------
// Link probes

TEST_F(SessionMessages, ProbeNumbersOfAnyOtherLengthAreNotAnswered) {
  Hosting();
  const uint8_t number[5] = {0, 0, 0, 0, 0};
  // A counted reply stores the current frameCount as its sample, so the one valid reply below must
  // leave samples[0] at 3. The lengths 0, 1, 3 and 5 surround the only accepted one, 4, and must
  // leave sampleCount at 0.
  sessionPeers_->probeRecords[0].frameCount = 3;
  for (uint32_t length : {0u, 1u, 3u, 5u}) {
    EXPECT_EQ(OnSessionListenerMessage(sessionPeers_, 0, kTypeProbe, length != 0 ? number : nullptr, length),
              0u);
    EXPECT_EQ(
        OnSessionListenerMessage(sessionPeers_, 0, kTypeProbeReply, length != 0 ? number : nullptr, length),
        0u);
  }
  EXPECT_EQ(sessionPeers_->probeRecords[0].sampleCount, 0u);
  EXPECT_EQ(OnSessionListenerMessage(sessionPeers_, 0, kTypeProbeReply, number, 4), 0u);
  EXPECT_EQ(sessionPeers_->probeRecords[0].sampleCount, 1u);
  EXPECT_EQ(sessionPeers_->probeRecords[0].samples[0], 3u);
  // A sender beyond the peer count ends the transfer.
  EXPECT_EQ(OnSessionListenerMessage(sessionPeers_, 9, kTypeProbeReply, number, 4), 1u);
  EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
  EXPECT_TRUE(lib_.game.messages.empty());
}

TEST_F(SessionMessages, ProbeRepliesFillARingOfThirty) {
  Hosting();
  ProbeRecord& r = sessionPeers_->probeRecords[0];
  uint8_t number[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < 31; ++i) {
    // Each reply stores a different sample, 1 to 31. The 31st wraps round to samples[0] and
    // replaces the 1, so the position moves on to 1 and the smallest sample left is 2. The number
    // stays 0 throughout because it has to match the record's sequence.
    r.frameCount = i + 1;
    SessionPeersRecordProbeReply(sessionPeers_, 0, number);
  }
  EXPECT_EQ(r.sampleCount, 30u);
  EXPECT_EQ(r.ringPosition, 1u);
  EXPECT_EQ(r.samples[0], 31u);  // the oldest was replaced
  EXPECT_EQ(SessionPeersProbeMin(sessionPeers_, 0), 2u);
  EXPECT_EQ(SessionPeersProbeMax(sessionPeers_, 0), 31u);
  // A reply with another number is not counted.
  number[3] = 1;
  // If this reply were counted, 99 would become the new maximum, so the unchanged 31 shows that it
  // was dropped.
  r.frameCount = 99;
  SessionPeersRecordProbeReply(sessionPeers_, 0, number);
  EXPECT_EQ(SessionPeersProbeMax(sessionPeers_, 0), 31u);
}

TEST_F(SessionMessages, ProbeMeanRoundsHalfUp) {
  Hosting();
  ProbeRecord& r = sessionPeers_->probeRecords[0];
  struct Case {
    std::vector<uint32_t> samples;
    uint32_t mean;
  } cases[] = {{{1, 2}, 2}, {{1, 1, 2}, 1}, {{2, 3, 3}, 3}, {{0, 0}, 0}, {{5}, 5}, {{}, 0}};
  for (const Case& c : cases) {
    // The samples are written straight into the record. The sums give 3/2 = 1.5, rounded to 2,
    // then 4/3 = 1.33 to 1 and 8/3 = 2.67 to 3. With no samples the mean is 0, so the count must
    // be tested before dividing.
    r.sampleCount = uint32_t(c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i) r.samples[i] = c.samples[i];
    EXPECT_EQ(SessionPeersProbeMean(sessionPeers_, 0), c.mean);
  }
  // No member at the index: 0.
  EXPECT_EQ(SessionPeersProbeMean(sessionPeers_, 3), 0u);
  // Index 400 lies far beyond the peer count, so the index must be checked before the record is
  // read.
  EXPECT_EQ(SessionPeersProbeMean(sessionPeers_, 400), 0u);
}

// ---------------------------------------------------------------------------
// Transfers

TEST_F(SessionMessages, TheRetryLimitEndsAnUnsendableTransfer) {
  Hosting();
  const Bytes data(10, 1);
  for (uint32_t delay : {0u, 16000u}) {
    SCOPED_TRACE(delay);
    lib_.errors.errors.clear();
    GetMembershipManager()->delayFigure = delay;
    // The message is queued while the link still works, and only then does cutOff stop it from
    // going out. The result 1 therefore means accepted for sending, not delivered.
    ASSERT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, data.data(), 10, 0), 1u);
    GetMembershipManager()->cutOff = 1;
    uint32_t frames = 0;
    // The cap of 200 frames makes the test fail instead of running forever if the transfer never
    // gives up.
    while (lib_.errors.errors.empty() && frames < 200) {
      lib_.Frame();
      fixture_.Advance(300);
      ++frames;
    }
    GetMembershipManager()->cutOff = 0;
    // The retry limit grows with the delay figure: a delay of 16000 allows twice as many frames as
    // a delay of 0. Afterwards the chunk list is empty, so the next round starts with nothing
    // queued.
    EXPECT_EQ(frames, delay == 0 ? 30u : 60u);
    EXPECT_EQ(lib_.errors.errors, (Pairs{{0, 0x20000002}}));
    EXPECT_EQ(sessionPeers_->gameChunkList.count, 0u);
  }
}

TEST_F(SessionMessages, GameMessageQueueLimits) {
  Hosting();
  const Bytes big(4097, 1);
  EXPECT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, big.data(), 4097, 0), 0u);  // above the slot buffer
  EXPECT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, big.data(), 4096, 0), 1u);
  EXPECT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, nullptr, 3, 0), 0u);
  EXPECT_EQ(SessionPeersSendDataTo(sessionPeers_, 3, 5, big.data(), 4, 0), 0u);  // no member at 3
  // The loop starts at 1 because the 4096-byte message above already holds one place in the queue.
  // The refused sends took none, so the queue is full after this loop.
  for (uint32_t i = 1; i < kGameQueueLimit; ++i)
    ASSERT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, big.data(), 4, 0), 1u);
  EXPECT_EQ(SessionPeersSendDataAll(sessionPeers_, 5, big.data(), 4, 0), 0u);  // the 129th
}

// ---------------------------------------------------------------------------
// The leave sequence and the creation's undo path

TEST_F(SessionMessages, LeavingWalksEndedClosingClosed) {
  Hosting();
  // Leaving sets the ended state at once, and each frame then moves the state by a single step,
  // first to closing and then to closed.
  SessionPeersLeave(sessionPeers_);
  EXPECT_EQ(sessionPeers_->state, kSessionEnded);
  EXPECT_EQ(sessionPeers_->resultCode, 0u);
  std::vector<uint32_t> states;
  for (int i = 0; i < 2; ++i) {
    lib_.Frame();
    states.push_back(lib_.State());
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{kSessionClosing, kSessionClosed}));
  // An ended session ignores what still arrives, malformed or not.
  MessageBuffer m = Message(kKindGameMessage, {0, 0});
  EXPECT_EQ(sessionPeers_->OnPeerMessage(0, &m), 1u);
  // Sender 99 would be an error in an active session. It is ignored here, so the state has to be
  // tested before the sender and the contents.
  EXPECT_EQ(sessionPeers_->OnPeerMessage(99, &m), 1u);
  EXPECT_TRUE(lib_.errors.errors.empty());
  EXPECT_EQ(sessionPeers_->resultCode, 0u);
  // The transport's closing notice brings the manager back to idle.
  lib_.Frame();
  EXPECT_EQ(lib_.State(), kSessionIdle);
}

// The hook is a plain function with no context argument, so its counters are globals. Counting
// before comparing makes gMessageFailAt start at 1, and only that one allocation fails while later
// ones succeed.
uint32_t gMessageAllocs = 0;
uint32_t gMessageFailAt = 0;
void* FailNthMessageAlloc(uint32_t tag, uint32_t size, uint32_t alignment) {
  if (++gMessageAllocs == gMessageFailAt) return nullptr;
  return OnlineHeapAllocHook(tag, size, alignment);
}

TEST_F(SessionMessages, AFailedCreationLeavesNothing) {
  const uint32_t used = fixture_.heap.usedBytes;
  uint32_t n = 1;
  // Round n fails the nth allocation of the creation. The loop ends with the first round in which
  // the creation succeeds, because it made fewer than n allocations.
  for (; n < 100; ++n) {
    SCOPED_TRACE(n);
    gMessageAllocs = 0;
    gMessageFailAt = n;
    SetOnlineAllocHook(FailNthMessageAlloc);
    SessionPeerManager* m = CreateSessionPeerManager(4, 4096, 30.0f);
    // The normal hook is put back before anything is checked, so a failing check cannot leave the
    // failing hook in place.
    SetOnlineAllocHook(OnlineHeapAllocHook);
    if (m != nullptr) break;
    EXPECT_EQ(GetSessionPeerManager(), nullptr);
    EXPECT_EQ(GetTransportBridge(), nullptr);
    EXPECT_EQ(GetMembershipManager(), nullptr);
    // The heap must be back at the figure taken before the first attempt, so whatever was
    // allocated before the failure has been released again.
    EXPECT_EQ(fixture_.heap.usedBytes, used);
  }
  // Every allocation of the creation was failed once, the listener nodes
  // included.
  EXPECT_EQ(n, gMessageAllocs + 1);
  // This rules out a creation that never reached the hook: n would be 1 and gMessageAllocs 0, and
  // the equality above would hold without anything having been tested.
  EXPECT_GT(n, 10u);
  ASSERT_NE(GetSessionPeerManager(), nullptr);
  OnlineEventDispatcher* d = GetOnlineEventDispatcher();
  EXPECT_EQ(HasEventListenerA(d, GetSessionPeerManager()), 1u);
  EXPECT_EQ(HasEventListenerB(d, GetSessionPeerManager()), 1u);
  DestroySessionPeerManager();
  EXPECT_EQ(fixture_.heap.usedBytes, used);
}

// ---------------------------------------------------------------------------
// Two consoles: typed sends and the join record

class SessionWire : public online_test::TwoConsoleSuite {
 protected:
  void Connect() {
    ASSERT_NE(a_.Start(), nullptr);
    ASSERT_NE(a_.CreateSession(), nullptr);
    online_test::DescribeHostSession(&hostSession_, a_.address, 4);
    ASSERT_EQ(SessionInfoReplace(GetUserManager(), &hostSession_), 1u);
    ASSERT_EQ(a_.Join(a_.address, &hostSession_, {}), 1u);
    // The host runs frames until its own session is active, and only then does the second console
    // send its join. No frame runs after that, so when Connect returns the request is still
    // waiting in the host's inbox.
    for (int i = 0; i < 10 && a_.State() != kSessionActive; ++i) a_.Frame();
    ASSERT_NE(b_.Start(), nullptr);
    ASSERT_NE(b_.CreateSession(), nullptr);
    ASSERT_EQ(b_.Join(a_.address, &hostSession_, joinData_), 1u);
  }

  Bytes joinData_ = {0xB0, 0x0B, 0x01};
};

TEST_F(SessionWire, TheJoinRecordCarriesTheIdentityAndTheJoinData) {
  Connect();
  // The Get functions return the objects of the instance entered last. Connect ended on b_, so a_
  // has to be entered before the host's inbox can be read.
  a_.Enter();
  MembershipManager* host = GetMembershipManager();
  ASSERT_FALSE(host->inbox.empty());
  const LoopbackEvent& request = host->inbox.back();
  ASSERT_EQ(request.kind, LoopbackEventKind::kJoinRequest);
  // The identity: the name "Bob" as the string writes it, the id's block,
  // the pool flag (pool A has room: 0).
  const Bytes identity = {0x72, 0x03, 0xC2, 0x03, 'B',  'o',  'b',  0xD2, 0x08, 0x00,
                          0x09, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x0B, 0x12, 0x00};
  EXPECT_EQ(request.first, identity);
  // The join data: the pool flag, then the byte block as mode, size, bytes.
  const Bytes join = {0x12, 0x00, 0x32, 0x00, 0x72, 0x03, 0xD2, 0x03, 0xB0, 0x0B, 0x01};
  EXPECT_EQ(request.second, join);
}

TEST_F(SessionWire, TypedSendsTakeUpTo1024Bytes) {
  Connect();
  // Connect only sends the join. These frames let both consoles work through it, for ten rounds at
  // most.
  for (int i = 0; i < 10 && b_.State() != kSessionActive; ++i) Frames(1);
  ASSERT_EQ(b_.State(), kSessionActive);
  ServiceRecorder recorder;
  // The dispatcher belongs to the entered instance, so b_ is entered to add the recorder and a_
  // again to send. The recorder is a local object and is removed below, on b_ once more, before it
  // goes out of scope.
  b_.Enter();
  AddEventListenerA(GetOnlineEventDispatcher(), &recorder);
  a_.Enter();
  SessionPeerManager* sessionPeers = GetSessionPeerManager();
  const Bytes body(1025, 0x6D);
  EXPECT_EQ(SessionPeersSendA(sessionPeers, 30, body.data(), 1025, 1, 1, 0), 0u);
  EXPECT_EQ(SessionPeersSendA(sessionPeers, 30, body.data(), 1025, 0, 1, 0), 0u);
  // A null pointer is refused when the length is not 0, but the last send below, null with length
  // 0, is a valid empty message.
  EXPECT_EQ(SessionPeersSendA(sessionPeers, 30, nullptr, 2, 1, 1, 0), 0u);
  EXPECT_EQ(SessionPeersSendA(sessionPeers, 30, body.data(), 1024, 1, 1, 0), 1u);
  EXPECT_EQ(SessionPeersSendTo(sessionPeers, 1, 31, body.data(), 1024, 0, 1, 0), 1u);
  EXPECT_EQ(SessionPeersSendTo(sessionPeers, 1, 32, nullptr, 0, 1, 1, 0), 1u);
  Frames(2);
  b_.Enter();
  RemoveEventListenerA(GetOnlineEventDispatcher(), &recorder);
  // Only the three accepted sends arrive, in the order they were sent. The refused ones of type 30
  // must leave nothing behind in the queue.
  ASSERT_EQ(recorder.messages.size(), 3u);
  EXPECT_EQ(recorder.messages[0].type, 30u);
  EXPECT_EQ(recorder.messages[0].data, Bytes(1024, 0x6D));
  EXPECT_EQ(recorder.messages[1].type, 31u);
  EXPECT_EQ(recorder.messages[1].data, Bytes(1024, 0x6D));
  // An empty body keeps its type.
  EXPECT_EQ(recorder.messages[2].type, 32u);
  EXPECT_TRUE(recorder.messages[2].data.empty());
}

}  // namespace
