#include "online/transport/channel_header.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ChannelHeader, WireLayoutIsBigEndianWithPackedWord) {
  TransportMessageHeader h;
  h.lengthField = 0x0106;
  h.sequence = 0xBEEF;
  h.ackSequence = 0x1234;
  h.payloadLength = 2047;
  h.type = kChannelReliableData;
  std::array<uint8_t, kChannelHeaderBytes> bytes{};
  WriteChannelHeader(bytes.data(), h);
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
  channel.reliableBytesSinceSend = 55;
  std::array<uint8_t, 8> h{};
  EXPECT_EQ(ChannelStampHeader(&channel, h.data(), kChannelReliableData, 10, 16), kChannelHeaderBytes);
  TransportMessageHeader r = ReadChannelHeader(h.data());
  EXPECT_EQ(r.sequence, 2);
  EXPECT_EQ(r.ackSequence, 0);  // expected 2 - 2
  EXPECT_EQ(r.payloadLength, 10);
  EXPECT_EQ(r.lengthField, 16);
  EXPECT_EQ(r.type, kChannelReliableData);
  EXPECT_EQ(channel.reliableBytesSinceSend, 0u);
  EXPECT_EQ(channel.lastSendTimer.running, 1u);

  h = {};
  ChannelStampHeader(&channel, h.data(), kChannelAckOnly, 0, 0);
  r = ReadChannelHeader(h.data());
  EXPECT_EQ(r.sequence, 3);
  EXPECT_EQ(channel.sendSequence, 2);

  channel.sendSequence = 0xFFFE;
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
  ChannelNoteReceivedHeader(&channel, Received(2, kChannelReliableData, 5));
  EXPECT_EQ(channel.receiveMark, 2);
  EXPECT_EQ(channel.gapTimer.running, 0u);
  EXPECT_EQ(channel.reliableBytesSinceSend, 5u);

  channel.expectedSequence = 4;
  channel.gapDelayMs = 500;
  ChannelNoteReceivedHeader(&channel, Received(7, kChannelUnreliableData, 9));
  EXPECT_EQ(channel.receiveMark, 6);
  EXPECT_EQ(channel.gapTimer.running, 1u);
  EXPECT_EQ(channel.gapDelayMs, 200);
  EXPECT_EQ(channel.reliableBytesSinceSend, 5u);  // not reliable: not counted

  ChannelNoteReceivedHeader(&channel, Received(4, kChannelReliableData, 1));
  EXPECT_EQ(channel.gapTimer.running, 0u);  // the expected one came
  EXPECT_EQ(channel.receiveMark, 6);        // not lowered

  ChannelNoteReceivedHeader(&channel, Received(2, kChannelReliableData, 0));  // old: no change
  EXPECT_EQ(channel.receiveMark, 6);
  EXPECT_EQ(channel.gapTimer.running, 0u);
}

}  // namespace
