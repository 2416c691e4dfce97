// Peer protocol messages: the wire image of every constructor, the wire-image
// peeks and the flag, the kind-16 extra bytes and loading a received image.
#include "online/peer/peer_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Image(PeerMessage* m, uint32_t n) {
  return std::vector<uint8_t>(m->Wire(), m->Wire() + n);
}

TEST(PeerMessageTest, ControlImagesByCode) {
  // Bytes 2..3 (the field) are the sender's: the table builds in zeroed
  // messages, so they read 0 here.
  struct Row {
    uint32_t code;
    std::vector<uint8_t> image;
  };
  const Row rows[] = {
      {0, {10, 8, 0, 0, 0, 0, 0, 0}},
      {1, {10, 12, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {3, {10, 8, 0, 0, 0, 0, 0, 3}},
      {10, {10, 12, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0}},
      {11, {10, 12, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0}},
      {13, {10, 20, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {15, {10, 16, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0}},
      {16, {10, 16, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    uint8_t wire[32];
    std::memset(wire, 0xAA, sizeof(wire));
    ASSERT_EQ(WritePeerControl(r.code, wire), r.image.size()) << r.code;
    EXPECT_EQ(std::vector<uint8_t>(wire, wire + r.image.size()), r.image) << r.code;
    EXPECT_EQ(wire[r.image.size()], 0xAA) << r.code;  // nothing past the image
    EXPECT_EQ(PeekPeerMessageCode(wire), r.code);
  }
  const uint32_t sizes[17] = {8, 12, 12, 8, 8, 8, 12, 8, 12, 8, 12, 12, 0, 20, 20, 16, 16};
  for (uint32_t code = 0; code < 17; ++code) EXPECT_EQ(PeerControlSize(code), sizes[code]) << code;
  uint8_t wire[4] = {1, 2, 3, 4};
  EXPECT_EQ(WritePeerControl(12, wire), 0u);
  EXPECT_EQ(WritePeerControl(17, wire), 0u);
  EXPECT_EQ(wire[0], 1);
}

TEST(PeerMessageTest, ConstructorsLeaveTheFieldToTheSender) {
  PeerControlWord m;
  std::memset(m.wire, 0x77, sizeof(m.wire));
  MakeKeepAliveControl(&m);
  EXPECT_EQ(Image(&m, 12), (std::vector<uint8_t>{10, 12, 0x77, 0x77, 0, 0, 0, 10, 0, 0, 0, 0}));
  InputDataMessage five;
  std::memset(five.wire, 0x77, sizeof(five.wire));
  MakeInputDataMessage(&five);
  EXPECT_EQ(Image(&five, 5), (std::vector<uint8_t>{5, 5, 0, 0, 0}));
  InputNoneMessage two;
  MakeInputNoneMessage(&two);
  EXPECT_EQ(Image(&two, 4), (std::vector<uint8_t>{2, 4, 0, 0}));
  RelayMessage eight;
  MakeRelayMessage(&eight);
  EXPECT_EQ(eight.Size(), 6u);
  EXPECT_EQ(eight.wire[0], 8);
  PeerControlWide fourteen;
  std::memset(fourteen.wire, 0x77, sizeof(fourteen.wire));
  MakeJoinRequestControl(&fourteen);
  EXPECT_EQ(Image(&fourteen, 20), (std::vector<uint8_t>{10, 20, 0x77, 0x77, 0, 0, 0, 14,   0,    0,
                                                        0,  0,  0,    0,    0, 0, 0, 0x77, 0x77, 0x77}));
  SetPeerControlWord(&fourteen, 0x1234);
  EXPECT_EQ(fourteen.wire[8], 0x12);
  EXPECT_EQ(fourteen.wire[9], 0x34);
}

TEST(PeerMessageTest, WirePeeksAndTheFlag) {
  EXPECT_EQ(PeerMessageClassOf(11), 11);
  EXPECT_EQ(PeerMessageClassOf(12), kPeerMessageUnknownClass);
  EXPECT_EQ(PeerMessageClassOf(200), kPeerMessageUnknownClass);
  // An unaligned image inside a larger buffer.
  uint8_t bytes[12] = {0, 10, 12, 0x80, 0x05, 0, 0, 0, 7, 0, 0, 0};
  uint8_t* wire = bytes + 1;
  EXPECT_EQ(PeekPeerMessageClass(wire), 10);
  EXPECT_EQ(PeekPeerMessageField(wire), 0x8005);
  EXPECT_EQ(PeekPeerMessageCode(wire), 7u);
  EXPECT_EQ(TakePeerMessageFlag(wire), 0x8000);
  EXPECT_EQ(PeerMessageField(wire), 0x0005);
  EXPECT_EQ(TakePeerMessageFlag(wire), 0);
  EXPECT_EQ(PeerMessageField(wire), 0x0005);
  SetPeerMessageClass(wire, 7);
  EXPECT_EQ(PeekPeerMessageClass(wire), 7);
  wire[0] = 99;
  EXPECT_EQ(PeekPeerMessageClass(wire), kPeerMessageUnknownClass);
}

// The field of the shortest messages is read from their own 4 bytes: an
// image at the very end of its buffer is peeked without reading past it.
TEST(PeerMessageTest, TheFieldOfAShortImageIsReadWithinIt) {
  for (const uint32_t size : {4u, 5u}) {
    std::vector<uint8_t> buffer = {2, uint8_t(size), 0x12, 0x34, 0x56};
    buffer.resize(size);
    std::vector<uint8_t> exact(buffer);  // its own allocation: no byte after it
    EXPECT_EQ(PeekPeerMessageField(exact.data()), 0x1234) << size;
  }
}

TEST(PeerMessageTest, ExtraBytesAndLoading) {
  PeerControlWithData m{};
  MakeGameDataControl(&m);
  SetPeerControlExtra(&m, 9);
  EXPECT_EQ(m.Size(), 25u);
  EXPECT_EQ(m.wire[8], 9);
  SetPeerControlExtra(&m, 250);  // more than the message holds: held to its room
  EXPECT_EQ(m.Size(), 255u);
  const uint8_t received[20] = {10, 20, 0, 3, 0, 0, 0, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  PeerControlWide loaded;
  LoadPeerMessage(&loaded, received);
  EXPECT_EQ(Image(&loaded, 20), std::vector<uint8_t>(received, received + 20));
  PeerControlBare small;
  LoadPeerMessage(&small, received);
  EXPECT_EQ(Image(&small, 8), std::vector<uint8_t>(received, received + 8));
}

}  // namespace
