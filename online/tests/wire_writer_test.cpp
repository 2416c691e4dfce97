// The fixture writer of the online wire forms (built from the format alone)
// against the library's own readers and writers: what one writes, the other
// reads, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "online/peer_address.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_test_support.h"
#include "online/values/id_values.h"
#include "online/values/session_descriptor.h"
#include "online/variant.h"
#include "tools/fixtures/online_message_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::TaggedWriter;
using online_test::Content;

// The library's buffers need the online heap, so each test gets one of its own.
class WireWriter : public ::testing::Test {
 protected:
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

TEST_F(WireWriter, NumbersMatchTheLibrarysWriters) {
  // The values sit on both sides of the 8-bit and 16-bit limits, signed and unsigned, where a
  // writer may change its form. The smallest value is spelled as a subtraction because 2147483648
  // does not fit an int.
  for (int32_t v :
       {0, 5, -1, -128, -129, 255, 256, 65535, 65536, -32768, -32769, -2147483647 - 1, 2147483647}) {
    TaggedBuffer b(1);
    ASSERT_EQ(TaggedBufferWriteInt32(&b, v), 1u);
    EXPECT_EQ(Content(b), TaggedWriter().Int32(v).Take()) << v;
  }
  // The same idea around the 32-bit limits: 4294967295 is the last value that fits 32 unsigned
  // bits, and -2147483649 is the first below the signed range.
  for (int64_t v : {0LL, -1LL, 4294967295LL, 4294967296LL, -2147483648LL, -2147483649LL, 255LL, -129LL}) {
    TaggedBuffer b(1);
    ASSERT_EQ(TaggedBufferWriteInt64(&b, v), 1u);
    EXPECT_EQ(Content(b), TaggedWriter().Int64(v).Take()) << v;
  }
  for (uint32_t v : {0u, 255u, 256u, 65535u, 65536u, 0xFFFFFFFFu}) {
    TaggedBuffer b(1);
    ASSERT_EQ(TaggedBufferWriteUInt(&b, v), 1u);
    EXPECT_EQ(Content(b), TaggedWriter().UInt(v).Take()) << v;
  }
  for (uint64_t v : {0ull, 0x100ull, 0x10000ull, 0xFFFFFFFFull, 0x100000000ull}) {
    TaggedBuffer b(1);
    ASSERT_EQ(TaggedBufferWriteUInt64(&b, v), 1u);
    EXPECT_EQ(Content(b), TaggedWriter().UInt64(v).Take()) << v;
  }
  for (uint16_t v : {uint16_t(0), uint16_t(255), uint16_t(256), uint16_t(40000)}) {
    TaggedBuffer b(1);
    ASSERT_EQ(TaggedBufferWriteUInt16(&b, v), 1u);
    EXPECT_EQ(Content(b), TaggedWriter().UInt16(v).Take()) << v;
  }
  TaggedBuffer b(1);
  // The lengths are chosen by size: 300 does not fit in one byte and 70000 does not fit in two.
  TaggedBufferWriteText(&b, std::string(300, 'q').c_str());
  TaggedBufferWriteBool(&b, 1);
  // The names cross between the two sides: the library's Char is the fixture's Byte, and its Byte
  // is the fixture's UnsignedByte.
  TaggedBufferWriteChar(&b, 9);
  TaggedBufferWriteByte(&b, 7);
  const Bytes block(70000, 1);
  TaggedBufferWriteBlob(&b, block.data(), uint32_t(block.size()));
  EXPECT_EQ(
      Content(b),
      TaggedWriter().Text(std::string(300, 'q')).Bool(true).Byte(9).UnsignedByte(7).Block(block).Take());
}

TEST_F(WireWriter, TheIdentityIsNameAndIdsForm) {
  NameAndId v;
  NameAndIdSetName(&v, "Bob");
  v.id.value = 0x0009000000000B0Bull;
  v.flag = 1;
  TaggedBuffer b(1);
  ASSERT_EQ(v.Write(&b), 1u);
  EXPECT_EQ(Content(b), fixtures::WriteIdentity("Bob", 0x0009000000000B0Bull, true));
}

TEST_F(WireWriter, ThePeerAddressReads) {
  const Bytes bytes = fixtures::WritePeerAddress(0x7F000003, 1000, 40001);
  TaggedBuffer b(1);
  ASSERT_EQ(TaggedBufferAssign(&b, bytes.data(), uint32_t(bytes.size())), 1u);
  PeerAddress a;
  ASSERT_EQ(PeerAddressRead(&a, &b), 1u);
  EXPECT_EQ(a.port, 40001);
  // The low byte of 0x7F000003 is 3 and must land in the last of the eight bytes indexed here.
  EXPECT_EQ(a.block[7], 3);
  // Nothing unread means the reader consumed the form exactly, with no trailing field skipped.
  EXPECT_EQ(TaggedBufferUnread(&b), 0u);
}

TEST_F(WireWriter, TheSessionDescriptionReadsAndWritesBackTheSameBytes) {
  // Only two fields are set, so the other values checked below come from the defaults of the
  // fixture's plan.
  fixtures::SessionDescriptionSpec plan;
  plan.poolASlots = 6;
  plan.linkValue = 9;
  const Bytes bytes = fixtures::WriteSessionDescription(plan);
  TaggedBuffer b(1);
  ASSERT_EQ(TaggedBufferAssign(&b, bytes.data(), uint32_t(bytes.size())), 1u);
  SessionDescriptor d;
  ASSERT_EQ(SessionDescriptorRead(&d, &b), 1u);
  EXPECT_EQ(TaggedBufferUnread(&b), 0u);
  EXPECT_EQ(d.poolASlots, 6u);
  EXPECT_EQ(d.allowedStateBits, 7u);
  EXPECT_EQ(d.linkValue, 9u);
  EXPECT_EQ(d.descriptionFlag, 1u);
  EXPECT_EQ(d.sessionId.bytes[7], 0x17);
  EXPECT_EQ(d.sessionKey.bytes[15], 0xAF);
  EXPECT_EQ(d.address.address.port, 40000);
  VariantValue name;
  ASSERT_EQ(PropertyRecordGet(&d, 0x40000003, &name, 12), 1u);
  // The value is compared as a C string, so the stored name must carry its terminator.
  EXPECT_EQ(std::strcmp(static_cast<const char*>(name.pointer), "Host"), 0);
  TaggedBuffer out(1);
  ASSERT_EQ(SessionDescriptorWrite(&d, &out), 1u);
  // Writing back covers fields without a check of their own: one that was read wrongly can show up
  // as a differing byte.
  EXPECT_EQ(Content(out), bytes);
}

TEST_F(WireWriter, TheChunkHeaderIsBigEndian) {
  // 2500 is 0x09C4, so its four bytes are 0, 0, 9, 0xC4. The last two numbers take two bytes each,
  // which makes 12 bytes in all.
  EXPECT_EQ(fixtures::WriteChunkHeader(0x01020304, 2500, 2, 3),
            (Bytes{1, 2, 3, 4, 0, 0, 0x09, 0xC4, 0, 2, 0, 3}));
}

}  // namespace
