// The membership control bodies: each writer's bytes, each reader taking
// back what was written, and the malformed bodies every reader refuses
// without touching its output.
#include "online/session/control_bodies.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/blob.h"
#include "tools/fixtures/membership_datagram_writer.h"

namespace {

using BodyBytes = std::vector<uint8_t>;

// Copies the bytes out of the buffer, so a captured body stays as it was when the same buffer is
// written again.
BodyBytes FirstBlock(const MessageBuffer& buffer) {
  return BodyBytes(buffer.first, buffer.first + buffer.firstLength);
}

// The body goes in as the first block alone, with no check of its form, which lets a test hand a
// reader bytes that no writer would produce.
MessageBuffer WithBody(const BodyBytes& body) {
  MessageBuffer buffer;
  MessageBufferSetFirst(&buffer, body.data(), uint32_t(body.size()));
  return buffer;
}

// Block bytes 4, 7 and 35 get different values, so a shifted copy shows. Byte 35 is the last one
// before the port in the address image, and the two bytes of port 0x1234 differ, so a swapped byte
// order shows as well.
PeerAddress SampleAddress() {
  PeerAddress address;
  address.block[4] = 10;
  address.block[7] = 7;
  address.block[35] = 0xEE;
  address.port = 0x1234;
  return address;
}

TEST(ControlBodies, MemberInformationCarriesKeyAddressAndBlob) {
  MemberInfo info;
  info.key = 3;
  info.address = SampleAddress();
  info.blobLength = 3;
  info.blob[0] = 'a';
  info.blob[2] = 'c';
  MessageBuffer buffer;
  ASSERT_EQ(WriteMemberInfoBody(info, &buffer), 1u);
  const BodyBytes body = FirstBlock(buffer);
  ASSERT_EQ(body.size(), kMemberInfoHeadBytes + 3);
  // The count word leaves out its own four bytes: the body is 56 + 3 = 59 bytes long and the count
  // says 55.
  EXPECT_EQ(LoadBE32(body.data()), 52u + 3);
  EXPECT_EQ(LoadBE32(body.data() + 4), 3u);
  EXPECT_EQ(LoadBE32(body.data() + 8), 0u);  // the address image's type slot
  // The address image starts at 8, after the count and the key. Its type slot takes 4 bytes, so
  // block[4] lies at 8 + 4 + 4 = 16, and the port follows the 36 block bytes at 8 + 40 = 48.
  EXPECT_EQ(body[8 + 4 + 4], 10);
  EXPECT_EQ(LoadBE16(body.data() + 8 + 40), 0x1234);
  EXPECT_EQ(LoadBE32(body.data() + 52), 3u);
  EXPECT_EQ(body[56], 'a');
  EXPECT_EQ(buffer.sendOption, 1u);
  MemberInfo back;
  ASSERT_EQ(ReadMemberInfoBody(buffer, &back), 1u);
  EXPECT_EQ(back.key, 3);
  EXPECT_EQ(back.address.port, 0x1234);
  EXPECT_EQ(back.address.block[35], 0xEE);
  EXPECT_EQ(back.blobLength, 3u);
  EXPECT_EQ(back.blob[2], 'c');
  // A blob that would not fit the block is not written.
  info.blobLength = kMessageBlockBytes - kMemberInfoHeadBytes + 1;
  // The length is one more than the room left after the head, the smallest value that must be
  // refused.
  EXPECT_EQ(WriteMemberInfoBody(info, &buffer), 0u);
}

TEST(ControlBodies, EveryBodyReadsBackWhatWasWritten) {
  MessageBuffer buffer;
  uint32_t word = 0;
  ASSERT_EQ(WriteWordBody(0x01020304u, &buffer), 1u);
  // Comparing with the fixture's bytes as well as reading back catches a mistake that writer and
  // reader share, which a round trip alone would hide.
  EXPECT_EQ(FirstBlock(buffer), fixtures::MembershipWordBody(0x01020304u));
  ASSERT_EQ(ReadWordBody(buffer, &word), 1u);
  EXPECT_EQ(word, 0x01020304u);

  MemberChunk chunk;
  // The last-chunk flag shares one word with a low value, here 2, and both must come back from the
  // reader.
  chunk.chunkWord = kLastChunkBit | 2;
  chunk.count = 2;
  chunk.entries[0].key = 1;
  chunk.entries[0].hostFlag = 1;
  chunk.entries[1].key = 2;
  chunk.entries[1].address = SampleAddress();
  ASSERT_EQ(WriteMemberChunkBody(chunk, &buffer), 1u);
  EXPECT_EQ(buffer.firstLength, kMemberChunkHeadBytes + 2 * kMemberEntryBytes);
  // The count covers the chunk word and the entries, 4 + 2 * kMemberEntryBytes, but not itself.
  EXPECT_EQ(LoadBE32(buffer.first), 4u + 2 * kMemberEntryBytes);
  MemberChunk back;
  ASSERT_EQ(ReadMemberChunkBody(buffer, &back), 1u);
  EXPECT_EQ(back.chunkWord, kLastChunkBit | 2);
  ASSERT_EQ(back.count, 2u);
  EXPECT_EQ(back.entries[0].hostFlag, 1u);
  EXPECT_EQ(back.entries[1].key, 2u);
  EXPECT_EQ(back.entries[1].address.port, 0x1234);
  // A full chunk is written and one entry more is refused, which pins the limit from both sides.
  chunk.count = kMaxMemberChunkEntries;
  EXPECT_EQ(WriteMemberChunkBody(chunk, &buffer), 1u);
  chunk.count = kMaxMemberChunkEntries + 1;
  EXPECT_EQ(WriteMemberChunkBody(chunk, &buffer), 0u);

  const uint8_t blob[3] = {7, 8, 9};
  ASSERT_EQ(WriteHostBlobBody(blob, 3, &buffer), 1u);
  // The first word is 7: four bytes of blob length and three of blob.
  EXPECT_EQ(FirstBlock(buffer), (BodyBytes{0, 0, 0, 7, 0, 0, 0, 3, 7, 8, 9}));
  const uint8_t* read = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ReadHostBlobBody(buffer, &read, &length), 1u);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(read[2], 9);
  // The array holds three bytes, so the writer has to refuse the length before it copies from the
  // source.
  EXPECT_EQ(WriteHostBlobBody(blob, kMaxHostBlobBytes + 1, &buffer), 0u);

  ASSERT_EQ(WriteAddressBody(SampleAddress(), &buffer), 1u);
  EXPECT_EQ(buffer.firstLength, kAddressBodyBytes);
  EXPECT_EQ(LoadBE32(buffer.first), 52u);
  // Both words between the count and the address must be zero; OR-ing them checks the two at once.
  // Together with the 44-byte image they make up the count of 52.
  EXPECT_EQ(LoadBE32(buffer.first + 4) | LoadBE32(buffer.first + 8), 0u);
  PeerAddress address;
  ASSERT_EQ(ReadAddressBody(buffer, &address), 1u);
  EXPECT_EQ(address.block[7], 7);
  EXPECT_EQ(address.port, 0x1234);

  ASSERT_EQ(WriteSequenceAckBody(9, &buffer), 1u);
  // This body has no leading count: the sequence number is the first byte and four zero bytes
  // follow.
  EXPECT_EQ(FirstBlock(buffer), (BodyBytes{9, 0, 0, 0, 0}));
  uint8_t sequence = 0;
  ASSERT_EQ(ReadSequenceAckBody(buffer, &sequence), 1u);
  EXPECT_EQ(sequence, 9);
  ASSERT_EQ(WriteEmptyBody(&buffer), 1u);
  // An empty body still takes four bytes, a count word of 0.
  EXPECT_EQ(FirstBlock(buffer), (BodyBytes{0, 0, 0, 0}));
  EXPECT_EQ(ReadEmptyBody(buffer), 1u);
}

TEST(ControlBodies, BodiesWrittenFromTheFormatAreRead) {
  // The address word lands in block bytes 4 to 7 with its high byte first, so 0x0A000007 gives
  // block[4] = 10 and block[7] = 7.
  const BodyBytes image = fixtures::MembershipAddressImage(0x0A000007u, 2000);
  MemberInfo info;
  ASSERT_EQ(ReadMemberInfoBody(WithBody(fixtures::MembershipInfoBody(4, image, {9, 8})), &info), 1u);
  EXPECT_EQ(info.key, 4);
  EXPECT_EQ(info.address.block[4], 10);
  EXPECT_EQ(info.address.block[7], 7);
  EXPECT_EQ(info.address.port, 2000);
  EXPECT_EQ(info.blobLength, 2u);
  EXPECT_EQ(info.blob[1], 8);
  MemberChunk chunk;
  ASSERT_EQ(ReadMemberChunkBody(
                WithBody(fixtures::MembershipChunkBody(0x80000000u, {{0, 1, image}, {2, 0, image}})), &chunk),
            1u);
  EXPECT_EQ(chunk.chunkWord & kLastChunkBit, kLastChunkBit);
  ASSERT_EQ(chunk.count, 2u);
  EXPECT_EQ(chunk.entries[0].hostFlag, 1u);
  EXPECT_EQ(chunk.entries[1].key, 2u);
  EXPECT_EQ(chunk.entries[1].address.port, 2000);
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  // A blob of exactly the largest size is still read. Just its length is checked, because the body
  // and the buffer are temporaries that end with this statement.
  ASSERT_EQ(ReadHostBlobBody(WithBody(fixtures::MembershipHostBlobBody(BodyBytes(kMaxHostBlobBytes, 3))),
                             &blob, &length),
            1u);
  EXPECT_EQ(length, kMaxHostBlobBytes);
  PeerAddress address;
  ASSERT_EQ(ReadAddressBody(WithBody(fixtures::MembershipAddressBody(image)), &address), 1u);
  EXPECT_EQ(address.port, 2000);
  // The console's writers give the format's bytes.
  MessageBuffer mine;
  PeerAddress same;
  // Image to address and back to bytes: equality with the fixture shows that no byte of the image
  // is lost in the address type.
  ReadAddressImage(image.data(), &same);
  WriteAddressBody(same, &mine);
  EXPECT_EQ(FirstBlock(mine), fixtures::MembershipAddressBody(image));
  // The key 4 and the blob {9, 8} are still in info from the read at the top; the address is
  // replaced by the one parsed from the image.
  info.address = same;
  WriteMemberInfoBody(info, &mine);
  EXPECT_EQ(FirstBlock(mine), fixtures::MembershipInfoBody(4, image, {9, 8}));
}

TEST(ControlBodies, MalformedBodiesAreRefusedAndNothingIsRead) {
  // {count, key, address, n} with a blob of 2.
  BodyBytes info(kMemberInfoHeadBytes + 2, 0);
  // A well-formed base of 58 bytes, so its count is 54. Each copy below changes one field, which
  // leaves one reason for the refusal.
  StoreBE32(info.data(), 54);
  StoreBE32(info.data() + 52, 2);
  BodyBytes infoLongBlob = info;
  StoreBE32(infoLongBlob.data() + 52, 3);
  // Added to the 56-byte head in 32 bits, this length wraps round to 55 and would seem to fit the
  // body, so a reader that compares the plain sum would accept it.
  BodyBytes infoHugeBlob = info;
  StoreBE32(infoHugeBlob.data() + 52, 0xFFFFFFFFu);
  BodyBytes infoCountOff = info;
  StoreBE32(infoCountOff.data(), 55);
  // One byte short of a whole entry, with a count that matches the real size, so the partial entry
  // is what has to be noticed.
  BodyBytes chunkPartial(kMemberChunkHeadBytes + kMemberEntryBytes - 1, 0);
  StoreBE32(chunkPartial.data(), uint32_t(chunkPartial.size() - 4));
  BodyBytes blobLong = {0, 0, 0, 7, 0, 0, 0, 4, 7, 8, 9};
  BodyBytes blobHuge = {0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 7, 8, 9};

  struct Case {
    const char* name;
    BodyBytes body;
    std::function<uint32_t(const MessageBuffer&)> read;
  };
  // The outputs start at known values, 77 or their type's defaults, and the readers below capture
  // them by reference. The cases share them, so a write by one refused body shows in the checks
  // after the loop.
  MemberInfo infoOut;
  uint32_t word = 77;
  MemberChunk chunk;
  const uint8_t* blob = nullptr;
  uint32_t length = 77;
  PeerAddress address;
  uint8_t sequence = 77;
  auto readInfo = [&](const MessageBuffer& b) { return ReadMemberInfoBody(b, &infoOut); };
  auto readWord = [&](const MessageBuffer& b) { return ReadWordBody(b, &word); };
  auto readChunk = [&](const MessageBuffer& b) { return ReadMemberChunkBody(b, &chunk); };
  auto readBlob = [&](const MessageBuffer& b) { return ReadHostBlobBody(b, &blob, &length); };
  auto readAddress = [&](const MessageBuffer& b) { return ReadAddressBody(b, &address); };
  auto readAck = [&](const MessageBuffer& b) { return ReadSequenceAckBody(b, &sequence); };
  auto readEmpty = [&](const MessageBuffer& b) { return ReadEmptyBody(b); };
  const std::vector<Case> cases = {
      {"member info, empty", {}, readInfo},
      {"member info, blob past the block", infoLongBlob, readInfo},
      {"member info, blob length beyond all", infoHugeBlob, readInfo},
      {"member info, count off by one", infoCountOff, readInfo},
      {"member info, shorter than its head", BodyBytes{0, 0, 0, 4, 0, 0, 0, 1}, readInfo},
      {"word, 7 bytes", BodyBytes{0, 0, 0, 3, 0, 0, 0}, readWord},
      {"word, 9 bytes", BodyBytes{0, 0, 0, 5, 0, 0, 0, 1, 0}, readWord},
      {"word, count 0xFFFFFFFF", BodyBytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1}, readWord},
      {"chunk, a partial entry", chunkPartial, readChunk},
      {"chunk, no chunk word", BodyBytes{0, 0, 0, 0}, readChunk},
      {"host blob, longer than the body", blobLong, readBlob},
      {"host blob, length beyond all", blobHuge, readBlob},
      {"address, short", BodyBytes{0, 0, 0, 4, 0, 0, 0, 0}, readAddress},
      {"acknowledgement, 4 bytes", BodyBytes{1, 0, 0, 0}, readAck},
      {"empty body with bytes", BodyBytes{0, 0, 0, 1, 5}, readEmpty},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(WithBody(c.body)), 0u) << c.name;
  // These are the starting values. A failure here does not tell which case wrote; the loop's
  // messages name the case for a wrong answer alone.
  EXPECT_EQ(infoOut.key, -1);
  EXPECT_EQ(word, 77u);
  EXPECT_EQ(chunk.count, 0u);
  EXPECT_EQ(blob, nullptr);
  EXPECT_EQ(length, 77u);
  EXPECT_EQ(address.port, kPeerAddressDefaultPort);
  EXPECT_EQ(sequence, 77);
}

}  // namespace
