/*
 * Checks the byte views, the sticky-failure reader, the writer and the four-character tags against
 * values worked out by hand. The view and reader cases mostly share one eight-byte constant, so an
 * expected number can be read straight off its bytes. The writer case feeds its output back
 * through the reader and also pins single bytes, because a byte-order mistake made alike on both
 * sides would survive the round trip.
 */
#include "base/blob.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// All eight bytes differ, so a read at the wrong offset or in the wrong order cannot match by
// chance.
const std::vector<uint8_t> kBytes = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

TEST(ByteView, ReadsBothByteOrders) {
  ByteView v(kBytes);
  EXPECT_EQ(*v.BE16(0), 0x1234);
  EXPECT_EQ(*v.LE16(0), 0x3412);
  EXPECT_EQ(*v.BE32(0), 0x12345678u);
  EXPECT_EQ(*v.LE32(0), 0x78563412u);
  EXPECT_EQ(*v.BE64(0), 0x123456789ABCDEF0ull);
  EXPECT_EQ(*v.LE64(0), 0xF0DEBC9A78563412ull);
  EXPECT_EQ(*v.BE32(4), 0x9ABCDEF0u);
}

TEST(ByteView, RefusesReadsOutsideItsBytes) {
  ByteView v(kBytes);
  EXPECT_FALSE(v.BE32(5).has_value());
  EXPECT_FALSE(v.BE64(1).has_value());
  EXPECT_FALSE(v.U8(8).has_value());
  // A plain sum would wrap to 1 here and pass; Has subtracts from the size instead, so nothing can
  // wrap.
  EXPECT_FALSE(v.Has(std::numeric_limits<size_t>::max(), 2));  // offset + count overflows
  EXPECT_FALSE(v.Has(2, std::numeric_limits<size_t>::max()));
  // An empty range at the very end counts as inside: 8 <= 8 and 0 <= 8 - 8.
  EXPECT_TRUE(v.Has(8, 0));
  EXPECT_FALSE(v.Sub(6, 3).has_value());
  ASSERT_TRUE(v.Sub(6, 2).has_value());
  EXPECT_EQ(*v.Sub(6, 2)->BE16(0), 0xDEF0);
  EXPECT_TRUE(v.From(9).empty());
}

TEST(ByteView, CStringStopsAtZeroOrEnd) {
  const std::vector<uint8_t> text = {'a', 'b', 0, 'c', 'd'};
  ByteView v(text);
  EXPECT_EQ(v.CString(0), "ab");
  EXPECT_EQ(v.CString(3), "cd");  // no terminator: the view's end
  EXPECT_EQ(v.CString(0, 1), "a");
  EXPECT_EQ(v.CString(10), "");
}

TEST(ByteReader, FailureIsStickyAndYieldsZero) {
  ByteReader r{ByteView(kBytes)};
  EXPECT_EQ(r.BE32(), 0x12345678u);
  EXPECT_EQ(r.BE16(), 0x9ABC);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.BE32(), 0u);  // only 2 bytes left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.U8(), 0u);  // still failed, even though a byte would fit
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, SeekPastEndFails) {
  ByteReader r{ByteView(kBytes)};
  r.Seek(8);
  EXPECT_TRUE(r.ok());
  r.Seek(9);
  EXPECT_FALSE(r.ok());
}

TEST(ByteWriter, RoundTripsThroughReader) {
  ByteWriter w;
  w.BE32(0xCAFEBABE);
  w.LE16(0x1234);
  w.BEFloat(1.5f);
  w.LEFloat(-2.25f);
  w.FixedString("name", 6);
  // The cut field holds no zero byte, so reading it back relies on the width alone to end the
  // text.
  w.FixedString("toolongname", 4);
  std::vector<uint8_t> bytes = w.Take();
  ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 4 + 6 + 4);
  EXPECT_EQ(bytes[0], 0xCA);  // big-endian really is most significant first
  EXPECT_EQ(bytes[4], 0x34);  // little-endian least significant first
  ByteReader r{ByteView(bytes)};
  EXPECT_EQ(r.BE32(), 0xCAFEBABEu);
  EXPECT_EQ(r.LE16(), 0x1234);
  EXPECT_EQ(r.BEFloat(), 1.5f);
  EXPECT_EQ(r.LEFloat(), -2.25f);
  EXPECT_EQ(r.FixedString(6), "name");
  EXPECT_EQ(r.FixedString(4), "tool");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteWriter, PatchOnlyInsideWrittenBytes) {
  ByteWriter w;
  w.Zeros(4);
  EXPECT_TRUE(w.PatchBE32(0, 0x01020304));
  // Bytes 1 to 4 would need a fifth byte, so the patch is refused before anything is stored and
  // byte 3 keeps its 0x04.
  EXPECT_FALSE(w.PatchBE32(1, 0));
  EXPECT_EQ(w.bytes()[3], 0x04);
}

TEST(FourCC, MostSignificantByteFirst) {
  static_assert(FourCC("SUBM") == 0x5355424Du);
  EXPECT_EQ(FourCCText(FourCC("PACH")), "PACH");
  EXPECT_EQ(FourCCText(FourCC("BPE ")), "BPE ");
}

}  // namespace
