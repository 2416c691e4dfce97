/*
 * Checks the 8-byte channel header and the reliable channel built on it, from the byte layout up
 * to stored messages. Numbers advance in steps of two and bit 0 is left out of comparisons, so the
 * order tests work with even numbers and set bit 0 on purpose. The first tests use bare channels
 * with just their numbers initialized; the fixture tests construct the buffers as well, which
 * needs the online heap. Messages are built with WriteChannelHeader, so the layout test underpins
 * the rest.
 */
#include "online/transport/channel_header.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "online/online_data.h"
#include "online/root/online_alloc.h"
#include "online/tests/online_test_support.h"

namespace {

// A message of `header` followed by `extra` bytes of value `fill`.
std::vector<uint8_t> HeaderedMessage(const TransportMessageHeader& header, uint32_t extra, uint8_t fill) {
  // The fill covers the whole vector first and the header then overwrites its first 8 bytes,
  // leaving the fill in the payload.
  std::vector<uint8_t> m(kChannelHeaderBytes + extra, fill);
  WriteChannelHeader(m.data(), header);
  return m;
}

TEST(ChannelHeader, WireLayoutIsBigEndianWithPackedWord) {
  TransportMessageHeader h;
  h.lengthField = 0x0106;
  h.sequence = 0xBEEF;
  h.ackSequence = 0x1234;
  h.payloadLength = 2047;
  h.type = kChannelReliableData;
  std::array<uint8_t, kChannelHeaderBytes> bytes{};
  WriteChannelHeader(bytes.data(), h);
  // The last two bytes pack the payload length above a 5-bit type: 2047 << 5 is 0xFFE0, and the
  // type 0x11 makes it 0xFFF1. 2047 is the largest length the remaining 11 bits hold, so an
  // overlap of the two would show.
  const std::array<uint8_t, 8> expected{0x01, 0x06, 0xBE, 0xEF, 0x12, 0x34, 0xFF, 0xF1};
  EXPECT_EQ(bytes, expected);
  const TransportMessageHeader back = ReadChannelHeader(bytes.data());
  EXPECT_EQ(back.lengthField, 0x0106);
  EXPECT_EQ(back.sequence, 0xBEEF);
  EXPECT_EQ(back.ackSequence, 0x1234);
  EXPECT_EQ(back.payloadLength, 2047);
  EXPECT_EQ(back.type, kChannelReliableData);
}

struct SeqCase {
  uint16_t sequence;
  uint16_t ack;
  int acknowledged;
};

TEST(ChannelHeader, AcknowledgementFollowsTheWrappingOrder) {
  // The distance from the message to the acknowledgement is taken modulo 65536: from 0xFFFE to 2
  // it is 4, so the message is covered. At exactly 0x8000 neither side is ahead, and both
  // directions answer 0.
  const SeqCase cases[] = {
      {2, 2, 1},            // the same message
      {3, 2, 1},            // bit 0 ignored
      {2, 4, 1},            // older
      {6, 4, 0},            // newer
      {0xFFFE, 2, 1},       // before the wrap, acknowledged after it
      {2, 0xFFFE, 0},       // after the wrap, not yet
      {0x0010, 0x8010, 0},  // half the space away: nothing
      {0x8010, 0x0010, 0},
  };
  for (const SeqCase& c : cases) {
    EXPECT_EQ(SeqIsAcknowledged(c.sequence, c.ack), c.acknowledged) << c.sequence << " / " << c.ack;
  }
  EXPECT_TRUE(SeqNewer(2, 0xFFFE));
  EXPECT_FALSE(SeqNewer(0xFFFE, 2));
}

TEST(ChannelHeader, StampNumbersReliableEvenAndOthersOdd) {
  ReliableChannel channel;
  ChannelSequenceInit(&channel);
  // A nonzero start value shows that stamping a message clears the counter.
  channel.reliableBytesSinceSend = 55;
  std::array<uint8_t, 8> h{};
  EXPECT_EQ(ChannelStampHeader(&channel, h.data(), kChannelReliableData, 10, 16), kChannelHeaderBytes);
  TransportMessageHeader r = ReadChannelHeader(h.data());
  // The send number starts at 0 and is raised by 2 before use, so the first reliable message
  // carries 2.
  EXPECT_EQ(r.sequence, 2);
  EXPECT_EQ(r.ackSequence, 0);  // expected 2 - 2
  EXPECT_EQ(r.payloadLength, 10);
  EXPECT_EQ(r.lengthField, 16);
  EXPECT_EQ(r.type, kChannelReliableData);
  EXPECT_EQ(channel.reliableBytesSinceSend, 0u);
  EXPECT_EQ(channel.lastSendTimer.running, 1u);

  h = {};
  // An ack-only message takes the current number with bit 0 set, 2 | 1 = 3, and does not advance
  // the counter. Advancing it would leave a hole in the reliable numbers.
  ChannelStampHeader(&channel, h.data(), kChannelAckOnly, 0, 0);
  r = ReadChannelHeader(h.data());
  EXPECT_EQ(r.sequence, 3);
  EXPECT_EQ(channel.sendSequence, 2);

  channel.sendSequence = 0xFFFE;
  // Both sums wrap in 16 bits: 0xFFFE + 2 gives the sequence 0, and 0 - 2 gives the
  // acknowledgement 0xFFFE.
  channel.expectedSequence = 0;  // the peer's numbers wrapped too
  h = {};
  ChannelStampHeader(&channel, h.data(), kChannelReliableData, 0, 0);
  r = ReadChannelHeader(h.data());
  EXPECT_EQ(r.sequence, 0);
  EXPECT_EQ(r.ackSequence, 0xFFFE);
}

TransportMessageHeader Received(uint16_t sequence, uint8_t type, uint16_t payload) {
  TransportMessageHeader h;
  h.sequence = sequence;
  h.type = type;
  h.payloadLength = payload;
  return h;
}

TEST(ChannelHeader, ReceivedNumbersBeyondExpectedStartTheGapTimer) {
  ReliableChannel channel;
  ChannelSequenceInit(&channel);
  // Number 2 is exactly the expected one, so the mark rises to it without a gap, and the 5 payload
  // bytes are counted.
  ChannelProcessHeader(&channel, Received(2, kChannelReliableData, 5));
  EXPECT_EQ(channel.receiveMark, 2);
  EXPECT_EQ(channel.gapTimer.running, 0u);
  EXPECT_EQ(channel.reliableBytesSinceSend, 5u);

  // Moved by hand, so that the next header lies beyond the expected number and leaves a gap.
  channel.expectedSequence = 4;
  channel.gapDelayMs = 500;
  // With bit 0 cleared, 7 stands for 6, past the expected 4. That starts the gap timer and brings
  // the delay from 500 down to 200.
  ChannelProcessHeader(&channel, Received(7, kChannelUnreliableData, 9));
  EXPECT_EQ(channel.receiveMark, 6);
  EXPECT_EQ(channel.gapTimer.running, 1u);
  EXPECT_EQ(channel.gapDelayMs, 200);
  EXPECT_EQ(channel.reliableBytesSinceSend, 5u);  // not reliable: not counted

  ChannelProcessHeader(&channel, Received(4, kChannelReliableData, 1));
  EXPECT_EQ(channel.gapTimer.running, 0u);  // the expected one came
  EXPECT_EQ(channel.receiveMark, 6);        // not lowered

  ChannelProcessHeader(&channel, Received(2, kChannelReliableData, 0));  // old: no change
  EXPECT_EQ(channel.receiveMark, 6);
  EXPECT_EQ(channel.gapTimer.running, 0u);
}

// One input for ChannelCheckMessage; size is the expected return value, header and payload
// together.
struct CheckCase {
  const char* what;
  std::vector<uint8_t> bytes;
  uint32_t size;  // 0: refused
};

TEST(ChannelHeader, CheckMessageRefusesWhatCannotBeTaken) {
  // Word at offset 4: ack 0, payload length p << 5, type t.
  auto msg = [](uint16_t lengthField, uint16_t payload, uint8_t type, uint32_t extra) {
    return HeaderedMessage({.lengthField = lengthField, .payloadLength = payload, .type = type}, extra, 0);
  };
  // The accepted cases give 8 plus the payload. The length field must be at least 6 for a data
  // message, while ack-only passes with 0 and a resend request with 4. A resend request also needs
  // its numbers: 4 payload bytes pass and 3 do not. The cases with a payload past the end stop one
  // byte short, such as 2046 of 2047.
  const CheckCase cases[] = {
      {"ack only", msg(0, 0, kChannelAckOnly, 0), 8},
      {"reliable data", msg(10, 4, kChannelReliableData, 4), 12},
      {"unreliable data", msg(6, 0, kChannelUnreliableData, 0), 8},
      {"resend request", msg(4, 4, kChannelResendRequest, 4), 12},
      {"short header", std::vector<uint8_t>(7, 0), 0},
      {"payload past the bytes", msg(10, 5, kChannelReliableData, 4), 0},
      {"largest payload short by one", msg(6, 2047, kChannelUnreliableData, 2046), 0},
      {"resend request without numbers", msg(4, 3, kChannelResendRequest, 3), 0},
      {"length field below 6", msg(5, 0, kChannelReliableData, 0), 0},
      {"type 0", msg(0, 0, 0, 0), 0},
      {"type 8", msg(0, 0, 8, 0), 0},
      {"type 31", msg(0, 0, 31, 0), 0},
  };
  for (const CheckCase& c : cases) {
    TransportMessageHeader h;
    EXPECT_EQ(ChannelCheckMessage(c.bytes.data(), uint32_t(c.bytes.size()), &h), c.size) << c.what;
  }
  const std::vector<uint8_t> two = msg(10, 4, kChannelReliableData, 4);
  // The message is 12 bytes long, 8 + 4, and whole in memory, so the refusal must come from the
  // size passed in.
  EXPECT_EQ(ChannelCheckMessage(two.data(), 11, nullptr), 0u);  // the datagram ends early
  EXPECT_EQ(ChannelCheckMessage(nullptr, 8, nullptr), 0u);
}

class ReliableChannelTest : public ::testing::Test {
 protected:
  // EXPECT is used because a fatal assertion cannot be used in a constructor.
  ReliableChannelTest() { EXPECT_TRUE(ReliableChannelCtor(&channel_)); }
  ~ReliableChannelTest() override { ChannelDtor(&channel_); }
  // A reliable message numbered `sequence` with `payload` bytes of value `fill`.
  std::vector<uint8_t> Message(uint16_t sequence, uint16_t payload, uint8_t fill) {
    return HeaderedMessage({.sequence = sequence, .payloadLength = payload, .type = kChannelReliableData},
                           payload, fill);
  }
  std::vector<uint16_t> StoredNumbers() {
    std::vector<uint16_t> numbers;
    // Stored messages lie back to back, so each header gives the way to the next. Payloads of 4
    // and 0 put the headers at 0 and 12, and the walk ends at 20. The bound makes sure a whole
    // header is there before it is read.
    for (uint32_t at = 0; at + kChannelHeaderBytes <= channel_.resendBuffer.used;) {
      const TransportMessageHeader h = ReadChannelHeader(channel_.resendBuffer.data + at);
      numbers.push_back(h.sequence);
      at += kChannelHeaderBytes + h.payloadLength;
    }
    return numbers;
  }
  // Declared before the channel so that the heap exists when the buffers are allocated, and still
  // exists when ChannelDtor frees them.
  online_test::OnlineHeapFixture fixture_{1u << 20};
  ReliableChannel channel_;
};

TEST_F(ReliableChannelTest, ConstructionGivesTheWorkingSizesAndResetKeepsTheBlocks) {
  EXPECT_EQ(channel_.resendBuffer.capacity, kChannelResendBytes);
  EXPECT_EQ(channel_.incomingBuffer.capacity, kChannelIncomingBytes);
  EXPECT_EQ(channel_.holdBuffer.capacity, kChannelHoldBytes);
  EXPECT_EQ(channel_.auxBuffer.capacity, kChannelAuxBytes);
  EXPECT_EQ(channel_.expectedSequence, 2);
  EXPECT_EQ(channel_.channelFlag, 1u);

  const std::vector<uint8_t> m = Message(2, 3, 9);
  ASSERT_TRUE(ChannelStoreForResend(&channel_, m.data(), uint32_t(m.size())));
  uint8_t* block = channel_.resendBuffer.data;
  std::array<uint8_t, 8> h{};
  // Stamping raises the send number to 2 and starts the send timer, which gives the reset
  // something to undo in both.
  ChannelStampHeader(&channel_, h.data(), kChannelReliableData, 0, 0);
  channel_.expectedSequence = 10;
  TimerStart(&channel_.gapTimer);
  ReliableChannelReset(&channel_);
  EXPECT_EQ(channel_.resendBuffer.used, 0u);
  // The same pointer, not just the same capacity: the reset empties the buffer without allocating
  // it again.
  EXPECT_EQ(channel_.resendBuffer.data, block);
  EXPECT_EQ(channel_.resendBuffer.capacity, kChannelResendBytes);
  EXPECT_EQ(channel_.sendSequence, 0);
  EXPECT_EQ(channel_.expectedSequence, 2);
  EXPECT_EQ(channel_.gapTimer.running, 0u);
  EXPECT_EQ(channel_.lastSendTimer.running, 0u);
}

TEST_F(ReliableChannelTest, StoreRefusesANumberAlreadyKeptAndPartialMessages) {
  const std::vector<uint8_t> a = Message(2, 4, 1);
  const std::vector<uint8_t> b = Message(4, 0, 2);
  const std::vector<uint8_t> again = Message(3, 1, 3);  // 2 with bit 0 set
  EXPECT_TRUE(ChannelStoreForResend(&channel_, a.data(), uint32_t(a.size())));
  EXPECT_TRUE(ChannelStoreForResend(&channel_, b.data(), uint32_t(b.size())));
  const uint32_t used = channel_.resendBuffer.used;
  EXPECT_FALSE(ChannelStoreForResend(&channel_, again.data(), uint32_t(again.size())));
  EXPECT_FALSE(ChannelStoreForResend(&channel_, a.data(), 7));  // shorter than its header says
  EXPECT_EQ(channel_.resendBuffer.used, used);
  EXPECT_EQ(StoredNumbers(), (std::vector<uint16_t>{2, 4}));
}

TEST_F(ReliableChannelTest, ReceivedAcknowledgementsDropTheMessagesTheyCover) {
  // The payload lengths come from the low three bits, 4, 6, 0 and 2, so dropping messages must
  // follow each header's own length.
  for (uint16_t n : {0xFFFCu, 0xFFFEu, 0u, 2u}) {
    const std::vector<uint8_t> m = Message(n, uint16_t(n & 7), 5);
    ASSERT_TRUE(ChannelStoreForResend(&channel_, m.data(), uint32_t(m.size())));
  }
  TransportMessageHeader ack;
  ack.type = kChannelAckOnly;
  // By distance alone the later numbers would be covered, 0xFFFE being 0x7FFE behind. That they
  // stay shows that dropping works from the oldest message and stops at the first one not covered.
  ack.ackSequence = 0x7FFC;  // half the space away from the oldest: nothing
  ChannelProcessHeader(&channel_, ack);
  EXPECT_EQ(StoredNumbers(), (std::vector<uint16_t>{0xFFFC, 0xFFFE, 0, 2}));
  ack.ackSequence = 0xFFFF;  // the second one, bit 0 ignored
  ChannelProcessHeader(&channel_, ack);
  EXPECT_EQ(StoredNumbers(), (std::vector<uint16_t>{0, 2}));
  TransportMessageHeader data;
  data.type = kChannelUnreliableData;
  data.sequence = 1;
  // An unreliable data message carries an acknowledgement too. The number 0 covers message 0 but
  // not 2, which is newer.
  data.ackSequence = 0;  // across the wrap
  ChannelProcessHeader(&channel_, data);
  EXPECT_EQ(StoredNumbers(), (std::vector<uint16_t>{2}));
}

TEST_F(ReliableChannelTest, AssignCopiesBuffersAndNumbersButNotTheCounterOrFlag) {
  const std::vector<uint8_t> m = Message(6, 2, 4);
  ASSERT_TRUE(ChannelStoreForResend(&channel_, m.data(), uint32_t(m.size())));
  channel_.expectedSequence = 8;
  channel_.receiveMark = 10;
  channel_.reliableBytesSinceSend = 77;
  ReliableChannel copy;
  // Made different from the source's 1, so that a copied flag would show.
  copy.channelFlag = 0;
  ChannelAssign(&copy, channel_);
  // The copy has its own block with equal bytes; sharing the pointer would have both channels free
  // it.
  EXPECT_NE(copy.resendBuffer.data, channel_.resendBuffer.data);
  EXPECT_EQ(std::vector<uint8_t>(copy.resendBuffer.data, copy.resendBuffer.data + copy.resendBuffer.used), m);
  EXPECT_EQ(copy.incomingBuffer.capacity, kChannelIncomingBytes);
  EXPECT_EQ(copy.expectedSequence, 8);
  EXPECT_EQ(copy.receiveMark, 10);
  EXPECT_EQ(copy.reliableBytesSinceSend, 0u);
  EXPECT_EQ(copy.channelFlag, 0u);
  // Assigning a channel to itself must leave its buffers alone; the stored message is still 10
  // bytes, 8 of header and 2 of payload.
  EXPECT_EQ(ChannelAssign(&channel_, channel_), &channel_);
  EXPECT_EQ(channel_.resendBuffer.used, m.size());
  // The copy is a local that the fixture does not know of, so its buffers are released here, while
  // the heap still exists.
  ChannelDtor(&copy);
}

}  // namespace
