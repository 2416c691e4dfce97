/*
 * Checks how a reliable channel takes in received bytes: what it delivers, holds back, answers or
 * drops. Most tests put datagrams into the channel's incoming buffer and run one processing pass,
 * then compare the connection's ring, sent datagrams and control messages with the channel's own
 * buffers and numbers. Reliable numbers are even and go up by 2, and a newly made channel expects
 * 2. State carries over from one pass to the next within a test, so the order of arrivals is what
 * is being tested. The screening tests near the end instead ask for a verdict on a datagram,
 * without processing it.
 */
#include "online/transport/channel_incoming.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blob.h"
#include "online/tests/channel_test_support.h"
#include "online/tests/online_test_support.h"
#include "tools/fixtures/channel_datagram_writer.h"

namespace {

using fixtures::Bytes;

// The connection side: beside the delivery ring, the datagrams sent and
// the control messages handed over.
class RecordingConnection : public online_test::RingConnection {
 public:
  // The bytes are copied because the pointer belongs to the caller. Returning the full size
  // reports a complete send, which keeps a resend pass going.
  int32_t TransportSend(const uint8_t* message, uint32_t size) override {
    sent.emplace_back(message, message + size);
    return int32_t(size);
  }
  // The comparison is strict: with room for 9, a message of 9 bytes is refused and one of 8
  // passes.
  bool OutgoingHasRoom(uint32_t count) override { return count < outgoingRoom; }
  int32_t OnControlMessage(ReliableChannel*, const TransportMessageHeader& header) override {
    controls.push_back(header.type);
    return 0;
  }
  // Large enough that room does not matter unless a test lowers it.
  uint32_t outgoingRoom = 1u << 20;
  std::vector<Bytes> sent;
  std::vector<uint8_t> controls;
};

class ChannelIncomingTest : public ::testing::Test {
 protected:
  // EXPECT is used because the ASSERT macros return from the function and so do not compile in a
  // constructor.
  ChannelIncomingTest() { EXPECT_TRUE(ReliableChannelCtor(&channel_)); }
  ~ChannelIncomingTest() override { ChannelDtor(&channel_); }
  // Runs one processing pass over the datagram, behind whatever an earlier pass left in the
  // incoming buffer. A failed ASSERT leaves this helper alone, not the calling test, so the pass
  // is skipped and the test's own checks still run.
  void Receive(const Bytes& datagram) {
    ASSERT_EQ(TransportBufferAppend(&channel_.incomingBuffer, datagram.data(), uint32_t(datagram.size())), 1);
    ChannelProcessIncoming(&channel_, &connection_);
  }
  // Declared before the channel so that it is built first and destroyed last; the channel is set
  // up and torn down while the heap fixture exists.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  ReliableChannel channel_;
  RecordingConnection connection_;
};

TEST_F(ChannelIncomingTest, SeveralMessagesInOneDatagramAreTakenInTurn) {
  Receive(fixtures::WriteChannelDatagram(
      {fixtures::ChannelReliable(2, 0, {1, 2, 3}), fixtures::ChannelHeaderOnly(kChannelAckOnly, 3, 0),
       fixtures::ChannelUnreliable(3, 0, {7}), fixtures::ChannelHeaderOnly(kChannelConnectRequest, 3, 0)}));
  EXPECT_EQ(channel_.incomingBuffer.used, 0u);
  // Of the four messages, the reliable one alone moves the expected number, from 2 to 4; the
  // unreliable data and the header-only messages leave it as it is.
  EXPECT_EQ(channel_.expectedSequence, 4);
  // Four messages taken in a single pass restart the silence timer once.
  EXPECT_EQ(connection_.silenceRestarts, 1);
  const auto delivered = connection_.Delivered();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].first, 2);
  EXPECT_EQ(delivered[0].second, (Bytes{1, 2, 3}));
  EXPECT_EQ(delivered[1].second, (Bytes{7}));
  // The ring carries the game-data length without the transport's 6.
  EXPECT_EQ(LoadBE16(connection_.ring.data()), 3);
  // The acknowledgement-only message is dealt with inside the channel, so the connect request is
  // the one control message the connection sees.
  EXPECT_EQ(connection_.controls, (std::vector<uint8_t>{kChannelConnectRequest}));
}

TEST_F(ChannelIncomingTest, AMessageAheadOfAGapIsHeldAndDeliveredInOrder) {
  Receive(fixtures::ChannelReliable(2, 0, {0x22}));
  Receive(fixtures::ChannelReliable(6, 0, {0x66}));
  // A held message keeps its header: 8 bytes and 1 of payload.
  EXPECT_EQ(channel_.holdBuffer.used, kChannelHeaderBytes + 1);
  EXPECT_NE(channel_.gapTimer.running, 0u);
  // Number 4 closes the gap, and the held 6 follows in the same pass, so the expected number goes
  // from 4 to 6 to 8.
  Receive(fixtures::ChannelReliable(4, 0, {0x44}));
  const auto delivered = connection_.Delivered();
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].first, 2);
  EXPECT_EQ(delivered[1].first, 4);
  EXPECT_EQ(delivered[2].first, 6);
  EXPECT_EQ(delivered[2].second, (Bytes{0x66}));
  EXPECT_EQ(channel_.expectedSequence, 8);
  EXPECT_EQ(channel_.holdBuffer.used, 0u);
}

// Held messages wait while the connection's outgoing queue has no room for
// one of them, and go in order once it has.
TEST_F(ChannelIncomingTest, HeldMessagesWaitWhileTheOutgoingQueueIsFull) {
  // Both arrive while 2 is still expected, so both are held.
  Receive(fixtures::ChannelReliable(4, 0, {0x44}));
  Receive(fixtures::ChannelReliable(6, 0, {0x66}));
  connection_.outgoingRoom = kChannelHeaderBytes + 1;  // not more than a message
  // Number 2 is delivered straight from the incoming buffer in spite of the small outgoing room;
  // the limit stops the held ones, since 9 bytes are not less than 9.
  Receive(fixtures::ChannelReliable(2, 0, {0x22}));
  ASSERT_EQ(connection_.Delivered().size(), 1u);
  EXPECT_EQ(channel_.holdBuffer.used, 2 * (kChannelHeaderBytes + 1));
  EXPECT_EQ(channel_.expectedSequence, 4);
  connection_.outgoingRoom = 1u << 20;
  // Called directly because no further datagram is needed to release held messages once there is
  // room.
  ChannelDeliverHeld(&channel_, &connection_);
  std::vector<uint16_t> numbers;
  for (const auto& d : connection_.Delivered()) numbers.push_back(d.first);
  EXPECT_EQ(numbers, (std::vector<uint16_t>{2, 4, 6}));
  EXPECT_EQ(channel_.holdBuffer.used, 0u);
}

TEST_F(ChannelIncomingTest, DuplicatesAreDeliveredOnce) {
  Receive(fixtures::ChannelReliable(2, 0, {1}));
  // This copy is behind the expected number, which is already 4.
  Receive(fixtures::ChannelReliable(2, 0, {1}));
  Receive(fixtures::WriteChannelDatagram(
      {fixtures::ChannelReliable(8, 0, {8}), fixtures::ChannelReliable(8, 0, {8})}));
  // The other kind of duplicate is a copy of a message still being held: 8 arrives twice and is
  // stored once.
  EXPECT_EQ(channel_.holdBuffer.used, kChannelHeaderBytes + 1);
  Receive(fixtures::WriteChannelDatagram(
      {fixtures::ChannelReliable(4, 0, {4}), fixtures::ChannelReliable(6, 0, {6})}));
  std::vector<uint16_t> numbers;
  for (const auto& d : connection_.Delivered()) numbers.push_back(d.first);
  EXPECT_EQ(numbers, (std::vector<uint16_t>{2, 4, 6, 8}));
}

TEST_F(ChannelIncomingTest, WithTheRingFullAMessageWaitsForALaterPass) {
  // Less than the 8-byte header, so neither message fits in the ring.
  connection_.room = 4;
  Receive(fixtures::WriteChannelDatagram(
      {fixtures::ChannelReliable(2, 0, {1, 2}), fixtures::ChannelReliable(4, 0, {3})}));
  EXPECT_TRUE(connection_.ring.empty());
  // 2 waits in the incoming buffer; 4, ahead of it, is held.
  EXPECT_EQ(channel_.incomingBuffer.used, kChannelHeaderBytes + 2);
  EXPECT_EQ(channel_.holdBuffer.used, kChannelHeaderBytes + 1);
  connection_.room = 1u << 20;
  // A pass without new bytes tries the waiting message again. Number 2 goes out, which makes the
  // held 4 next in line, and the expected number ends at 6.
  ChannelProcessIncoming(&channel_, &connection_);
  EXPECT_EQ(channel_.incomingBuffer.used, 0u);
  ASSERT_EQ(connection_.Delivered().size(), 2u);
  EXPECT_EQ(channel_.expectedSequence, 6);
}

TEST_F(ChannelIncomingTest, AResendRequestSendsFromFirstToLast) {
  for (uint16_t n : {2, 4, 6, 8}) {
    const Bytes m = fixtures::ChannelReliable(n, 0, {uint8_t(n)});
    // Filling the store directly sends nothing, so the sent list later holds the resent copies
    // alone.
    ASSERT_TRUE(ChannelStoreForResend(&channel_, m.data(), uint32_t(m.size())));
  }
  // Both ends of the range are included. The request's acknowledgement of 0 covers none of the
  // stored messages, so all four stay in the store.
  Receive(fixtures::ChannelResendRequest(1, 0, 4, 6));
  ASSERT_EQ(connection_.sent.size(), 2u);
  EXPECT_EQ(connection_.sent[0], fixtures::ChannelReliable(4, 0, {4}));
  EXPECT_EQ(connection_.sent[1], fixtures::ChannelReliable(6, 0, {6}));
  EXPECT_EQ(channel_.resendBuffer.used, 4 * (kChannelHeaderBytes + 1));  // kept until acknowledged
  // An acknowledgement-only message drops what it covers.
  Receive(fixtures::ChannelHeaderOnly(kChannelAckOnly, 1, 6));
  // Acknowledging 6 covers 2, 4 and 6 and leaves 8, which is 9 bytes.
  EXPECT_EQ(channel_.resendBuffer.used, kChannelHeaderBytes + 1);
}

// A refused message drops itself and everything behind it; what came before stays taken.
TEST_F(ChannelIncomingTest, AMalformedMessageDropsTheRestOfTheDatagram) {
  // Announces 40 payload bytes, but its single byte and the 9-byte message behind it make only 10.
  fixtures::ChannelMessagePlan longer;
  longer.type = kChannelReliableData;
  longer.sequence = 4;
  longer.payload = {1};
  longer.payloadLength = 40;
  // Its length field is written without the 6 that the transport adds on the wire.
  fixtures::ChannelMessagePlan unbiased;
  unbiased.type = kChannelUnreliableData;
  unbiased.payload = {1};
  unbiased.rawLengthField = true;
  fixtures::ChannelMessagePlan unknown;
  unknown.type = 9;
  // A resend request carries two 16-bit numbers, first and last; two bytes hold just one of them.
  fixtures::ChannelMessagePlan shortResend;
  shortResend.type = kChannelResendRequest;
  shortResend.payload = {0, 2};
  // The last entry is half a header, so the start of the message behind it is read as the other
  // half.
  const Bytes bad[] = {fixtures::WriteChannelMessage(longer), fixtures::WriteChannelMessage(unbiased),
                       fixtures::WriteChannelMessage(unknown), fixtures::WriteChannelMessage(shortResend),
                       Bytes{0, 6, 0, 4}};
  for (const Bytes& b : bad) {
    connection_.ring.clear();
    // Puts the expected number back to 2; otherwise the leading message would count as a duplicate
    // from the second case on.
    ReliableChannelReset(&channel_);
    Receive(fixtures::WriteChannelDatagram(
        {fixtures::ChannelReliable(2, 0, {5}), b, fixtures::ChannelReliable(4, 0, {6})}));
    EXPECT_EQ(channel_.incomingBuffer.used, 0u);
    ASSERT_EQ(connection_.Delivered().size(), 1u);
    // Number 2 was taken before the fault was met, while the sound 4 behind it was thrown away and
    // is still expected.
    EXPECT_EQ(channel_.expectedSequence, 4);
  }
}

// A header-only type that comes with a payload is taken whole: its payload is
// never read as further messages.
// Unreliable data the ring has no room for, header and payload together, is
// dropped whole: the ring never takes a header without its payload, and
// the message still leaves the incoming buffer.
TEST_F(ChannelIncomingTest, UnreliableDataWithoutRoomForAllOfItIsDropped) {
  // Room for 10 bytes: the first message needs 8 + 3 = 11 and is dropped, the second needs exactly
  // 10 and fits.
  connection_.room = kChannelHeaderBytes + 2;
  Receive(fixtures::ChannelUnreliable(3, 0, {1, 2, 3}));
  EXPECT_TRUE(connection_.ring.empty());
  EXPECT_EQ(channel_.incomingBuffer.used, 0u);
  Receive(fixtures::ChannelUnreliable(5, 0, {4, 5}));
  const auto delivered = connection_.Delivered();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].second, (Bytes{4, 5}));
}

TEST_F(ChannelIncomingTest, APayloadOnAHeaderOnlyTypeIsNotParsed) {
  fixtures::ChannelMessagePlan plan;
  plan.type = kChannelDisconnectAck;
  // The payload is itself a sound reliable message with the expected number. Parsing it would
  // deliver a 9 and move the expected number to 4.
  plan.payload = fixtures::ChannelReliable(2, 0, {9});
  Receive(fixtures::WriteChannelMessage(plan));
  EXPECT_TRUE(connection_.ring.empty());
  EXPECT_EQ(channel_.expectedSequence, 2);
  EXPECT_EQ(connection_.controls, (std::vector<uint8_t>{kChannelDisconnectAck}));
}

TEST_F(ChannelIncomingTest, NumbersAcrossTheWrapStayInOrder) {
  // Numbers are 16 bits wide, so 65534 + 2 is 0. Numbers 2 and 0 are therefore 4 and 2 ahead here,
  // although they are smaller as plain integers.
  channel_.expectedSequence = 65534;
  Receive(fixtures::ChannelReliable(2, 0, {2}));
  // Arrives after 2 but has to go out before it, so the hold buffer is ordered by distance from
  // the expected number, not by arrival or by value.
  Receive(fixtures::ChannelReliable(0, 0, {0}));
  Receive(fixtures::ChannelReliable(65534, 0, {1}));
  std::vector<uint16_t> numbers;
  for (const auto& d : connection_.Delivered()) numbers.push_back(d.first);
  EXPECT_EQ(numbers, (std::vector<uint16_t>{65534, 0, 2}));
  EXPECT_EQ(channel_.expectedSequence, 4);
}

// Fifty reliable messages arriving shuffled, a fifth of them twice: each is
// delivered once and in order.
TEST_F(ChannelIncomingTest, ShuffledAndRepeatedMessagesAreDeliveredOnceInOrder) {
  std::vector<uint16_t> order;
  for (uint16_t i = 0; i < 50; ++i) order.push_back(uint16_t(2 + 2 * i));
  // A fixed seed gives the same shuffle on every run, so a failure can be repeated.
  uint32_t seed = 7;
  for (size_t i = order.size() - 1; i > 0; --i) {
    seed = seed * 1103515245u + 12345u;
    // The seed is shifted because the low bits of this kind of generator repeat after very few
    // steps.
    std::swap(order[i], order[(seed >> 8) % (i + 1)]);
  }
  for (size_t i = 0; i < order.size(); ++i) {
    // The payload is half the number, 1 for 2 up to 50 for 100, so a payload delivered under the
    // wrong number shows up below.
    const Bytes m = fixtures::ChannelReliable(order[i], 0, {uint8_t(order[i] / 2)});
    Receive(m);
    // The copy follows at once, so it meets its original either already delivered or still held.
    if (i % 5 == 0) Receive(m);
  }
  std::vector<uint16_t> numbers;
  for (const auto& d : connection_.Delivered()) {
    EXPECT_EQ(d.second, (Bytes{uint8_t(d.first / 2)}));
    numbers.push_back(d.first);
  }
  std::vector<uint16_t> expected;
  for (uint16_t i = 0; i < 50; ++i) expected.push_back(uint16_t(2 + 2 * i));
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(channel_.holdBuffer.used, 0u);
}

// A resend pass ends at the first send that puts nothing out.
TEST_F(ChannelIncomingTest, AResendPassStopsWhenASendPutsNothingOut) {
  class RefusingConnection : public RecordingConnection {
   public:
    int32_t TransportSend(const uint8_t* message, uint32_t size) override {
      RecordingConnection::TransportSend(message, size);
      // The message is recorded before this test, so the first call sees a size of 1 and reports
      // success, and later calls report 0. Refused messages are counted in the list too.
      return sent.size() == 1 ? int32_t(size) : 0;
    }
  } refusing;
  for (uint16_t n : {2, 4, 6}) {
    const Bytes m = fixtures::ChannelReliable(n, 0, {uint8_t(n)});
    ASSERT_TRUE(ChannelStoreForResend(&channel_, m.data(), uint32_t(m.size())));
  }
  const Bytes request = fixtures::ChannelResendRequest(1, 0, 2, 6);
  // Receive would process with the fixture's own connection, so the request is appended and
  // processed by hand with the refusing one.
  ASSERT_EQ(TransportBufferAppend(&channel_.incomingBuffer, request.data(), uint32_t(request.size())), 1);
  ChannelProcessIncoming(&channel_, &refusing);
  // Number 2 went out and 4 was refused; 6 was not tried.
  EXPECT_EQ(refusing.sent.size(), 2u);
  // The request is used up even though its pass was cut short.
  EXPECT_EQ(channel_.incomingBuffer.used, 0u);
}

}  // namespace

namespace {

// What the screen of a received datagram finds, against a channel that
// expects number 100 and has sent up to number 10.
TEST(ChannelScreenTest, OnlyDatagramsThePeersChannelCouldSendPass) {
  // Set up without ReliableChannelCtor: every field starts at zero and the two numbers below are
  // filled in. With nothing kept for resending, acknowledgements are measured from the number last
  // sent, 10.
  ReliableChannel channel{};
  channel.expectedSequence = 100;
  channel.sendSequence = 10;
  const Bytes sound = fixtures::WriteChannelDatagram(
      {fixtures::ChannelReliable(100, 10, {1, 2, 3}), fixtures::ChannelUnreliable(101, 10, {7})});
  const Bytes cutPayload(sound.begin(), sound.end() - 1);
  // The first message takes 8 + 3 = 11 bytes, so this keeps 4 of the second header's 8.
  const Bytes cutHeader(sound.begin(), sound.begin() + 11 + 4);
  const uint16_t window = kChannelSequenceWindow;
  // Number and acknowledgement are sound, so the type alone can cause the verdict; the next plan
  // likewise is wrong in its length field alone.
  fixtures::ChannelMessagePlan unknownType;
  unknownType.type = 9;
  unknownType.sequence = 100;
  unknownType.ack = 10;
  fixtures::ChannelMessagePlan unbiased;
  unbiased.type = kChannelReliableData;
  unbiased.sequence = 100;
  unbiased.ack = 10;
  unbiased.payload = {1};
  unbiased.rawLengthField = true;
  struct Case {
    const char* what;
    Bytes datagram;
    ChannelDatagramFault fault;
  };
  // Several rows come in pairs on either side of a limit, 2 apart because that is the step between
  // reliable numbers. Reliable data may carry a very old acknowledgement, since a resent copy
  // keeps the one it was first sent with, while an acknowledgement-only message may not. One bad
  // message condemns the whole datagram, even behind a sound one.
  const Case cases[] = {
      {"sound, two messages", sound, ChannelDatagramFault::kNone},
      {"a repeat of a delivered message", fixtures::ChannelReliable(90, 10, {1}),
       ChannelDatagramFault::kNone},
      {"a disconnect", fixtures::ChannelHeaderOnly(kChannelDisconnect, 99, 8), ChannelDatagramFault::kNone},
      {"the farthest number ahead", fixtures::ChannelReliable(uint16_t(100 + window), 10, {1}),
       ChannelDatagramFault::kNone},
      {"the last payload byte cut", cutPayload, ChannelDatagramFault::kTruncated},
      {"the second header cut", cutHeader, ChannelDatagramFault::kTruncated},
      {"fewer bytes than a header", Bytes{0, 6, 0}, ChannelDatagramFault::kTruncated},
      {"a type no channel sends", fixtures::WriteChannelMessage(unknownType), ChannelDatagramFault::kForged},
      {"a data length field without the 6", fixtures::WriteChannelMessage(unbiased),
       ChannelDatagramFault::kForged},
      {"an ack of a number never sent", fixtures::ChannelReliable(100, 12, {1}),
       ChannelDatagramFault::kForged},
      {"an ack as far behind as datagrams may overtake",
       fixtures::ChannelHeaderOnly(kChannelAckOnly, 101, uint16_t(10 - kChannelAckReorderSlack)),
       ChannelDatagramFault::kNone},
      {"an ack farther behind",
       fixtures::ChannelHeaderOnly(kChannelAckOnly, 101, uint16_t(10 - kChannelAckReorderSlack - 2)),
       ChannelDatagramFault::kForged},
      {"a reliable copy with the ack it was first sent with, long ago",
       fixtures::ChannelReliable(100, uint16_t(10 - 4 * kChannelAckReorderSlack), {1}),
       ChannelDatagramFault::kNone},
      {"a delivered message's copy with its first ack, then the new message",
       fixtures::WriteChannelDatagram(
           {fixtures::ChannelReliable(90, uint16_t(10 - 4 * kChannelAckReorderSlack), {1}),
            fixtures::ChannelReliable(100, 10, {2})}),
       ChannelDatagramFault::kNone},
      {"a sound message behind one never sent",
       fixtures::WriteChannelDatagram(
           {fixtures::ChannelReliable(100, 10, {1}), fixtures::ChannelHeaderOnly(kChannelAckOnly, 101, 40)}),
       ChannelDatagramFault::kForged},
      {"a number beyond the window", fixtures::ChannelReliable(uint16_t(100 + window + 2), 10, {1}),
       ChannelDatagramFault::kOutOfOrder},
      {"a number far behind", fixtures::ChannelReliable(uint16_t(100 - window - 2), 10, {1}),
       ChannelDatagramFault::kOutOfOrder},
      {"a disconnect far ahead", fixtures::ChannelHeaderOnly(kChannelDisconnect, 30001, 8),
       ChannelDatagramFault::kOutOfOrder},
  };
  // EXPECT lets the remaining rows run after a failure, and the row's text names the one that
  // failed. The rows share one channel, so the screen must leave its numbers alone.
  for (const Case& c : cases) {
    EXPECT_EQ(int(ChannelScreenDatagram(&channel, c.datagram.data(), uint32_t(c.datagram.size()))),
              int(c.fault))
        << c.what;
  }
  EXPECT_STREQ(ChannelDatagramFaultName(ChannelDatagramFault::kOutOfOrder), "out-of-order");
}

}  // namespace

namespace {

// With messages kept for resending, the newest acknowledgement taken is
// the one before the oldest kept; acks may lag it by the slack alone.
TEST_F(ChannelIncomingTest, TheScreenMeasuresAcksFromTheOldestKeptMessage) {
  channel_.expectedSequence = 100;
  channel_.sendSequence = 10;
  const Bytes kept = fixtures::ChannelReliable(4, 0, {1});
  // Keeping 4 means that 2 is the newest number acknowledged, so lag is now counted from 2 instead
  // of from the sent number 10.
  ASSERT_TRUE(ChannelStoreForResend(&channel_, kept.data(), uint32_t(kept.size())));
  // Counted from 10 this acknowledgement would lag by the slack plus 8 and be refused; counted
  // from 2 it lags by exactly the slack. The cast wraps a result below zero into the 16-bit range.
  const Bytes lagging =
      fixtures::ChannelHeaderOnly(kChannelAckOnly, 101, uint16_t(2 - kChannelAckReorderSlack));
  const Bytes behind =
      fixtures::ChannelHeaderOnly(kChannelAckOnly, 101, uint16_t(2 - kChannelAckReorderSlack - 2));
  EXPECT_EQ(int(ChannelScreenDatagram(&channel_, lagging.data(), uint32_t(lagging.size()))),
            int(ChannelDatagramFault::kNone));
  EXPECT_EQ(int(ChannelScreenDatagram(&channel_, behind.data(), uint32_t(behind.size()))),
            int(ChannelDatagramFault::kForged));
}

}  // namespace
