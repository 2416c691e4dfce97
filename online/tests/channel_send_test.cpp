// The reliable channel's sending side between two channels joined by a
// pipe (each side's datagrams, with the transport's +6 on the wire, land in
// the other side's incoming buffer unless the pipe drops them): header-only
// messages, the connect and disconnect handshakes, data kept until it is
// acknowledged, acknowledgement-only messages, resend requests at 200 and
// 500 ms, repeats sent packed, a full resend store, and fifty reliable
// messages over a pipe that loses a fifth of the datagrams both ways.
#include "online/transport/channel_send.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/blob.h"
#include "online/online_data.h"
#include "online/tests/channel_test_support.h"
#include "online/tests/online_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PipeConnection : public online_test::RingConnection {
 public:
  PipeConnection() {
    EXPECT_TRUE(ReliableChannelCtor(&channel));
    EXPECT_EQ(TransportBufferResize(&queue, kTransportOutgoingBytes), 1);
  }
  ~PipeConnection() override {
    ChannelDtor(&channel);
    TransportBufferRelease(&queue);
  }
  int32_t TransportSend(const uint8_t* message, uint32_t size) override {
    Bytes wire(message, message + size);
    StoreBE16(wire.data(), uint16_t(LoadBE16(wire.data()) + kChannelLengthFieldBias));
    sent.push_back(wire);
    if (peer == nullptr || (drop && drop())) return int32_t(size);
    if (hold && hold()) {
      held.push_back(wire);  // overtaken by the next datagram that goes
      return int32_t(size);
    }
    Arrive(wire);
    for (const Bytes& late : held) Arrive(late);
    held.clear();
    return int32_t(size);
  }
  uint32_t QueueSend(const uint8_t* bytes, uint32_t count, uint32_t flush) override {
    if (refuseQueue) return 0;
    if (TransportBufferAppend(&queue, bytes, count) == 0) {
      state = kChannelStateFailed;
      return 0;
    }
    return flush ? ConnectionFlushQueue(&channel, this, &queue) : 1;
  }
  uint32_t PackAndFlush() override { return ConnectionPackAndFlush(&channel, this, &queue); }
  uint32_t GetState() override { return state; }
  void SetState(uint32_t s) override { state = s; }
  uint32_t GetSilenceTimeout() override { return silenceTimeout; }
  void SetSilenceTimeout(uint32_t ms) override { silenceTimeout = ms; }
  bool SilenceTimerRunning() override { return silenceRunning; }
  void StopSilenceTimer() override { silenceRunning = false; }
  void StartSilenceTimer() override { silenceRunning = true; }
  bool SilenceExpired() override { return silenceExpired; }
  void OnSilence() override { ++silences; }
  void DetachFromPort() override { ++detaches; }
  void OnAckSendFailed() override { ++ackFailures; }

  void Process() { ChannelProcessIncoming(&channel, this); }
  void Arrive(const Bytes& wire) {
    ChannelAppendDatagram(&peer->channel, wire.data(), uint32_t(wire.size()));
  }
  // The type and payload of every message of every datagram sent.
  std::vector<std::pair<uint8_t, Bytes>> SentMessages() const {
    std::vector<std::pair<uint8_t, Bytes>> out;
    for (const Bytes& d : sent) {
      for (size_t at = 0; at + kChannelHeaderBytes <= d.size();) {
        const TransportMessageHeader h = ReadChannelHeader(d.data() + at);
        const uint8_t* p = d.data() + at + kChannelHeaderBytes;
        out.push_back({h.type, Bytes(p, p + h.payloadLength)});
        at += kChannelHeaderBytes + h.payloadLength;
      }
    }
    return out;
  }
  size_t CountSent(uint8_t type) const {
    size_t n = 0;
    for (const auto& m : SentMessages()) n += m.first == type;
    return n;
  }

  ReliableChannel channel;
  TransportBuffer queue;
  PipeConnection* peer = nullptr;
  std::function<bool()> drop;
  std::function<bool()> hold;
  std::vector<Bytes> held;
  std::vector<Bytes> sent;
  uint32_t state = 2;
  uint32_t silenceTimeout = 0;
  bool silenceRunning = false;
  bool silenceExpired = false;
  int silences = 0, detaches = 0, ackFailures = 0;
  bool refuseQueue = false;
};

// Application data as the layer above hands it: big-endian game-data length,
// then the payload.
Bytes AppData(std::initializer_list<uint8_t> payload) {
  Bytes out(2);
  StoreBE16(out.data(), uint16_t(payload.size()));
  out.insert(out.end(), payload);
  return out;
}

uint32_t SendData(PipeConnection* c, const Bytes& data, uint32_t reliable, uint32_t repeat = 0) {
  return ChannelSendData(&c->channel, c, data.data(), uint32_t(data.size()), reliable, repeat);
}

class ChannelSendTest : public ::testing::Test {
 protected:
  ChannelSendTest() {
    a_.peer = &b_;
    b_.peer = &a_;
  }
  void Connect() { ConnectPipes(&a_, &b_); }
  // Connected; A's number 2 is lost and its number 4 held at B behind the
  // gap. B's own datagrams do not arrive (until a test says so).
  void HoldBehindAGap() {
    ASSERT_NO_FATAL_FAILURE(Connect());
    a_.drop = [] { return true; };
    SendData(&a_, AppData({1}), 1);  // number 2, lost
    a_.drop = [] { return false; };
    SendData(&a_, AppData({2}), 1);  // number 4, held
    b_.drop = [] { return true; };
    b_.Process();
  }
  // The pipe between a and b and its handshake: a asks, b (listening)
  // accepts; both connected.
  static void ConnectPipes(PipeConnection* a, PipeConnection* b) {
    a->peer = b;
    b->peer = a;
    a->state = 3;
    b->state = 2;
    ChannelSendConnectRequest(&a->channel, a);
    b->Process();
    a->Process();
    ASSERT_EQ(a->state, kChannelStateConnected);
    ASSERT_EQ(b->state, kChannelStateConnected);
  }
  // Both sides take what arrived, then run their periodic step.
  void Exchange() {
    a_.Process();
    b_.Process();
    ChannelPeriodicStep(&a_.channel, &a_);
    ChannelPeriodicStep(&b_.channel, &b_);
  }
  // B's gap timer: 1 ms before `ms` it has asked for nothing more than
  // `before` times; at `ms` it asks once more.
  void ExpectGapRequestAfter(uint32_t ms, size_t before) {
    fixture_.Advance(ms - 1);
    ChannelCheckGap(&b_.channel, &b_);
    EXPECT_EQ(b_.CountSent(kChannelResendRequest), before);
    fixture_.Advance(1);
    ChannelCheckGap(&b_.channel, &b_);
    ASSERT_EQ(b_.CountSent(kChannelResendRequest), before + 1);
  }
  online_test::OnlineHeapFixture fixture_{2u << 20};
  PipeConnection a_, b_;
};

TEST_F(ChannelSendTest, HeaderOnlyMessagesOnTheWire) {
  struct Row {
    uint32_t (*send)(ReliableChannel*, ChannelConnection*);
    uint8_t type;
  };
  const Row rows[] = {{ChannelSendConnectRequest, 1},
                      {ChannelSendAccept, 2},
                      {ChannelSendDisconnect, 5},
                      {ChannelSendDisconnectAck, 6},
                      {ChannelSendAck, 7}};
  a_.peer = nullptr;
  a_.channel.sendSequence = 40;
  a_.channel.expectedSequence = 12;
  for (const Row& row : rows) {
    a_.sent.clear();
    EXPECT_EQ(row.send(&a_.channel, &a_), 1u) << int(row.type);
    ASSERT_EQ(a_.sent.size(), 1u);
    const Bytes& d = a_.sent[0];
    ASSERT_EQ(d.size(), kChannelHeaderBytes);
    EXPECT_EQ(LoadBE16(d.data()), kChannelLengthFieldBias);  // game-data length 0, +6 on the wire
    EXPECT_EQ(LoadBE16(d.data() + 2), 41);                   // not reliable: send number + 1
    EXPECT_EQ(LoadBE32(d.data() + 4), (10u << 16) | row.type);
  }
  EXPECT_EQ(a_.channel.sendSequence, 40);
  EXPECT_EQ(a_.channel.resendBuffer.used, 0u);  // nothing kept
}

TEST_F(ChannelSendTest, ConnectAndDisconnectHandshakes) {
  a_.state = 3;  // connecting
  b_.state = 2;  // listening
  ASSERT_EQ(ChannelSendConnectRequest(&a_.channel, &a_), 1u);
  b_.Process();
  EXPECT_EQ(b_.state, kChannelStateConnected);
  EXPECT_EQ(b_.silenceTimeout, kTransportDefaultTimeoutMs);
  EXPECT_TRUE(b_.silenceRunning);
  EXPECT_EQ(b_.channel.lastSendTimer.running, 1u);
  ASSERT_EQ(b_.CountSent(kChannelConnectAccept), 1u);
  a_.silenceTimeout = 5000;  // an own time-out is kept
  a_.Process();
  EXPECT_EQ(a_.state, kChannelStateConnected);
  EXPECT_EQ(a_.silenceTimeout, 5000u);
  EXPECT_TRUE(a_.silenceRunning);
  EXPECT_EQ(a_.CountSent(kChannelConnectAccept), 0u);  // an accept is not answered

  // A disconnect while connected is acknowledged; the acknowledge ends the
  // other side and leaves its port.
  ASSERT_EQ(ChannelSendDisconnect(&a_.channel, &a_), 1u);
  b_.silenceRunning = false;
  b_.Process();
  EXPECT_EQ(b_.state, kChannelStateDisconnecting);
  EXPECT_TRUE(b_.silenceRunning);
  EXPECT_EQ(b_.CountSent(kChannelDisconnectAck), 1u);
  a_.Process();
  EXPECT_EQ(a_.state, kChannelStateDisconnected);
  EXPECT_FALSE(a_.silenceRunning);
  EXPECT_EQ(a_.detaches, 1);
  // Not connected: a disconnect is not answered and changes nothing.
  b_.state = 2;
  ChannelSendDisconnect(&a_.channel, &a_);
  b_.Process();
  EXPECT_EQ(b_.state, 2u);
  EXPECT_EQ(b_.CountSent(kChannelDisconnectAck), 1u);
}

TEST_F(ChannelSendTest, ReliableDataIsKeptUntilAcknowledgedAndAnIdleReceiverAcknowledges) {
  Connect();
  a_.sent.clear();
  ASSERT_EQ(SendData(&a_, AppData({1, 2, 3}), 1), 1u);
  ASSERT_EQ(SendData(&a_, AppData({4}), 1), 1u);
  ASSERT_EQ(SendData(&a_, AppData({9, 9}), 0), 1u);
  ASSERT_EQ(a_.sent.size(), 3u);
  EXPECT_EQ(LoadBE16(a_.sent[0].data() + 2), 2);
  EXPECT_EQ(LoadBE16(a_.sent[1].data() + 2), 4);
  EXPECT_EQ(LoadBE16(a_.sent[2].data() + 2), 5);                        // unreliable: send + 1
  EXPECT_EQ(LoadBE16(a_.sent[0].data()), 3 + kChannelLengthFieldBias);  // its game-data length
  // Only the two reliable messages are kept.
  EXPECT_EQ(a_.channel.resendBuffer.used, 2 * kChannelHeaderBytes + 4);
  b_.Process();
  const auto delivered = b_.Delivered();
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].second, (Bytes{1, 2, 3}));
  EXPECT_EQ(delivered[2].second, (Bytes{9, 9}));
  // B has sent nothing since: a quarter of its time-out after its last
  // header its timers send an acknowledgement-only message, which empties
  // A's store.
  const uint32_t quarter = b_.silenceTimeout / 4;
  ASSERT_GT(quarter, 1u);
  ChannelTimersStep(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelAckOnly), 0u);
  fixture_.Advance(quarter - 1);
  ChannelTimersStep(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelAckOnly), 0u);
  fixture_.Advance(1);
  ChannelTimersStep(&b_.channel, &b_);
  ASSERT_EQ(b_.CountSent(kChannelAckOnly), 1u);
  a_.Process();
  EXPECT_EQ(a_.channel.resendBuffer.used, 0u);
  // Then one every quarter of the time-out while B sends nothing else; no
  // gap, so no resend request goes with them.
  fixture_.Advance(quarter - 1);
  ChannelTimersStep(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelAckOnly), 1u);
  fixture_.Advance(1);
  ChannelTimersStep(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelAckOnly), 2u);
  EXPECT_EQ(b_.CountSent(kChannelResendRequest), 0u);
  // Silence is the connection's to handle.
  b_.silenceExpired = true;
  ChannelTimersStep(&b_.channel, &b_);
  EXPECT_EQ(b_.silences, 1);
}

// A's last reliable message before a pause is lost: nothing behind it shows
// B a gap, so A sends it again once nothing has been stamped for a while,
// and again at that interval while the copies are lost too; once B has it
// and acknowledges it, nothing goes again.
TEST_F(ChannelSendTest, ALostLastMessageGoesAgainUntilItIsAcknowledged) {
  Connect();
  a_.drop = [] { return true; };
  ASSERT_EQ(SendData(&a_, AppData({7}), 1), 1u);
  ASSERT_EQ(SendData(&a_, AppData({8, 8}), 1), 1u);  // the last one before the pause
  const size_t sent = a_.sent.size();
  const auto step = [&](uint32_t ms) {
    fixture_.Advance(ms);
    ChannelPeriodicStep(&a_.channel, &a_);
  };
  step(kChannelTailResendMs - 1);
  EXPECT_EQ(a_.sent.size(), sent);
  step(1);  // the first copy, lost as well
  ASSERT_EQ(a_.sent.size(), sent + 1);
  EXPECT_EQ(LoadBE16(a_.sent.back().data() + 2), 4);  // the newest kept message
  step(kChannelTailResendMs - 1);
  EXPECT_EQ(a_.sent.size(), sent + 1);
  a_.drop = [] { return false; };
  step(1);  // the second copy arrives: B sees the gap before it and asks
  ASSERT_EQ(a_.sent.size(), sent + 2);
  for (int i = 0; i < 4; ++i) {
    fixture_.Advance(kChannelGapFirstDelayMs);
    Exchange();
  }
  const auto delivered = b_.Delivered();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].second, (Bytes{7}));
  EXPECT_EQ(delivered[1].second, (Bytes{8, 8}));
  // B acknowledges once a quarter of its time-out has passed without a
  // header of its own.
  fixture_.Advance(b_.silenceTimeout / 4);
  Exchange();
  a_.Process();
  EXPECT_EQ(a_.channel.resendBuffer.used, 0u);
  const size_t settled = a_.sent.size();
  step(4 * kChannelTailResendMs);
  EXPECT_EQ(a_.sent.size(), settled);
}

// 512 reliable payload bytes since B's last header owe an acknowledgement at
// once; 511 do not.
TEST_F(ChannelSendTest, FiveHundredTwelveReliableBytesAreAcknowledgedAtOnce) {
  for (const uint32_t bytes : {kChannelAckPayloadBytes - 1, kChannelAckPayloadBytes}) {
    PipeConnection a, b;
    ASSERT_NO_FATAL_FAILURE(ConnectPipes(&a, &b));
    b.sent.clear();
    uint32_t left = bytes;
    while (left != 0) {
      const uint32_t n = left < 200 ? left : 200;
      Bytes data(2 + n, 0x33);
      StoreBE16(data.data(), uint16_t(n));
      ASSERT_EQ(SendData(&a, data, 1), 1u);
      left -= n;
    }
    b.Process();
    ChannelTimersStep(&b.channel, &b);
    EXPECT_EQ(b.CountSent(kChannelAckOnly), bytes >= kChannelAckPayloadBytes ? 1u : 0u) << bytes;
    EXPECT_EQ(b.ackFailures, 0) << bytes;
  }
}

// An acknowledgement that cannot be queued ends the connection; one sent
// while a message behind the highest number seen is missing asks for it.
TEST_F(ChannelSendTest, AFailedAcknowledgementEndsTheConnectionAndAGapIsAskedForWithIt) {
  ASSERT_NO_FATAL_FAILURE(HoldBehindAGap());
  b_.sent.clear();
  fixture_.Advance(b_.silenceTimeout / 4);
  ChannelAckStep(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelAckOnly), 1u);
  EXPECT_EQ(b_.CountSent(kChannelResendRequest), 1u);
  EXPECT_EQ(b_.ackFailures, 0);
  // The queue refuses the next acknowledgement.
  b_.refuseQueue = true;
  fixture_.Advance(b_.silenceTimeout / 4);
  ChannelAckStep(&b_.channel, &b_);
  EXPECT_EQ(b_.ackFailures, 1);
}

TEST_F(ChannelSendTest, AGapIsAskedForAfter200msThenEvery500ms) {
  ASSERT_NO_FATAL_FAILURE(HoldBehindAGap());
  EXPECT_TRUE(b_.Delivered().empty());
  EXPECT_EQ(b_.channel.gapTimer.running, 1u);
  ASSERT_NO_FATAL_FAILURE(ExpectGapRequestAfter(200, 0));
  // first = the expected number, last = the one before the oldest held.
  EXPECT_EQ(b_.SentMessages().back().second, (Bytes{0, 2, 0, 2}));
  b_.drop = nullptr;  // nothing is sent before the next request
  ASSERT_NO_FATAL_FAILURE(ExpectGapRequestAfter(500, 1));
  // A answers from its store; B delivers 2, then the held 4; the gap ends.
  a_.sent.clear();
  a_.Process();
  ASSERT_EQ(a_.sent.size(), 1u);  // only the missing number
  b_.Process();
  const auto delivered = b_.Delivered();
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].first, 2);
  EXPECT_EQ(delivered[1].first, 4);
  EXPECT_EQ(b_.channel.gapTimer.running, 0u);
  fixture_.Advance(1000);
  ChannelCheckGap(&b_.channel, &b_);
  EXPECT_EQ(b_.CountSent(kChannelResendRequest), 2u);
}

// Held messages behind a second gap: once the first gap closes, the second
// one is asked for too, although nothing newer arrives.
TEST_F(ChannelSendTest, ASecondGapBehindHeldMessagesIsAskedForAsWell) {
  Connect();
  int n = 0;
  a_.drop = [&n] { return ++n == 1 || n == 3; };  // 2 and 6 lost
  for (uint8_t v : {1, 2, 3, 4}) SendData(&a_, AppData({v}), 1);
  b_.Process();
  EXPECT_TRUE(b_.Delivered().empty());
  fixture_.Advance(200);
  ChannelCheckGap(&b_.channel, &b_);
  a_.Process();  // resends 2 only: the request ends before the held 4
  b_.Process();
  ASSERT_EQ(b_.Delivered().size(), 2u);  // 2, then the held 4
  EXPECT_EQ(b_.channel.gapTimer.running, 1u);
  ASSERT_NO_FATAL_FAILURE(ExpectGapRequestAfter(200, 1));
  EXPECT_EQ(b_.SentMessages().back().second, (Bytes{0, 6, 0, 6}));
  a_.Process();
  b_.Process();
  ASSERT_EQ(b_.Delivered().size(), 4u);
  EXPECT_EQ(b_.Delivered()[3].first, 8);
  EXPECT_EQ(b_.channel.gapTimer.running, 0u);
}

TEST_F(ChannelSendTest, RepeatsOfKeptMessagesGoPackedAheadOfTheNewOne) {
  Connect();
  bool lose = true;
  a_.drop = [&lose] { return lose; };
  SendData(&a_, AppData({1}), 1);     // 2
  SendData(&a_, AppData({2, 2}), 1);  // 4
  lose = false;
  a_.sent.clear();
  // The new message 6 with the two before it repeated.
  ASSERT_EQ(SendData(&a_, AppData({3, 3, 3}), 1, 2), 1u);
  ASSERT_EQ(a_.sent.size(), 2u);
  // One datagram with both repeats; its first length field counts every
  // byte after the first header, +6 on the wire.
  const Bytes& packed = a_.sent[0];
  EXPECT_EQ(packed.size(), 2 * kChannelHeaderBytes + 3);
  EXPECT_EQ(LoadBE16(packed.data()), packed.size() - kChannelHeaderBytes + kChannelLengthFieldBias);
  // The store keeps each message with its own length field.
  EXPECT_EQ(LoadBE16(a_.channel.resendBuffer.data), 1);
  EXPECT_EQ(a_.channel.resendBuffer.used, 3 * kChannelHeaderBytes + 6);
  b_.Process();
  const auto delivered = b_.Delivered();
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].second, (Bytes{1}));
  EXPECT_EQ(delivered[1].second, (Bytes{2, 2}));
  EXPECT_EQ(delivered[2].second, (Bytes{3, 3, 3}));
  // Each reaches the layer above with its own game-data length, the copy
  // that led the packed datagram too (its first copy was lost): what the
  // layer above frames the message by.
  for (size_t at = 0, i = 0; at < b_.ring.size(); ++i) {
    const TransportMessageHeader h = ReadChannelHeader(b_.ring.data() + at);
    EXPECT_EQ(h.lengthField, delivered[i].second.size()) << i;
    at += kChannelHeaderBytes + h.payloadLength;
  }
}

TEST_F(ChannelSendTest, AReliableMessageWaitsInTheQueueWhileTheStoreIsFullAndLaterOnesGo) {
  a_.state = kChannelStateConnected;
  a_.peer = nullptr;
  const Bytes big(2 + 1000, 0);
  uint32_t sent = 0;
  while (a_.queue.used == 0 && sent < 20) sent += SendData(&a_, big, 1);
  // The store filled (8 messages of 1008 bytes), the ninth waits queued.
  EXPECT_EQ(a_.channel.resendBuffer.used, 8u * (kChannelHeaderBytes + 1000));
  EXPECT_EQ(a_.sent.size(), 8u);
  EXPECT_EQ(a_.queue.used, kChannelHeaderBytes + 1000);
  // An unreliable message behind it goes, the reliable one stays in place;
  // refused sizes queue nothing.
  EXPECT_EQ(SendData(&a_, AppData({1}), 0), 1u);
  ASSERT_EQ(a_.sent.size(), 9u);
  EXPECT_EQ(a_.sent.back().size(), kChannelHeaderBytes + 1u);
  EXPECT_EQ(a_.queue.used, kChannelHeaderBytes + 1000);
  EXPECT_EQ(SendData(&a_, Bytes{7}, 1), 0u);
  EXPECT_EQ(SendData(&a_, Bytes(2 + 2048, 0), 0), 0u);
  // Acknowledged, the store has room and the queue goes.
  ChannelProcessHeader(&a_.channel, TransportMessageHeader{6, 1, 16, 0, kChannelAckOnly});
  EXPECT_EQ(a_.channel.resendBuffer.used, 0u);
  EXPECT_EQ(ConnectionFlushQueue(&a_.channel, &a_, &a_.queue), 1u);
  EXPECT_EQ(a_.sent.size(), 10u);
  EXPECT_EQ(a_.queue.used, 0u);
}

// Fifty reliable messages over a pipe that drops a fifth of the datagrams
// in both directions (seeded), also with every seventh datagram overtaken by
// the next one, and with the numbers running across the wrap at 65535: each
// arrives once, in order, through the gap requests and the acknowledgements
// alone.
TEST_F(ChannelSendTest, FiftyReliableMessagesOverALossyPipeArriveOnceInOrder) {
  struct Row {
    uint16_t firstNumber;  // of the first message
    bool reorder;
  };
  for (const Row row : {Row{2, false}, Row{2, true}, Row{65500, true}}) {
    PipeConnection a, b;
    ASSERT_NO_FATAL_FAILURE(ConnectPipes(&a, &b));
    a.channel.sendSequence = uint16_t(row.firstNumber - 2);
    b.channel.expectedSequence = row.firstNumber;
    b.channel.receiveMark = uint16_t(row.firstNumber - 2);
    uint32_t seed = 12345;
    auto lossy = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % 5 == 0;
    };
    a.drop = lossy;
    b.drop = lossy;
    int count = 0;
    if (row.reorder) a.hold = b.hold = [&count] { return ++count % 7 == 0; };
    // A loss at the very end shows no gap; the sender keeps a few more
    // messages coming until fifty are in.
    int nextToSend = 0;
    for (int tick = 0; tick < 4000 && b.Delivered().size() < 50; ++tick) {
      if (nextToSend < 60 && tick % 3 == 0) {
        const uint8_t v = uint8_t(nextToSend);
        if (SendData(&a, AppData({v, uint8_t(v ^ 0x5A)}), 1, 1) == 1) ++nextToSend;
      }
      fixture_.Advance(10);
      a.Process();
      b.Process();
      ChannelPeriodicStep(&a.channel, &a);
      ChannelPeriodicStep(&b.channel, &b);
    }
    const auto delivered = b.Delivered();
    ASSERT_GE(delivered.size(), 50u) << row.firstNumber << row.reorder;
    for (size_t i = 0; i < delivered.size(); ++i) {
      EXPECT_EQ(delivered[i].first, uint16_t(row.firstNumber + 2 * i)) << i;
      EXPECT_EQ(delivered[i].second, (Bytes{uint8_t(i), uint8_t(i ^ 0x5A)})) << i;
    }
    EXPECT_GT(b.CountSent(kChannelResendRequest), 0u);
    EXPECT_NE(a.state, kChannelStateFailed);
  }
}

}  // namespace
