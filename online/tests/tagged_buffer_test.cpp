// The typed-value encoding, the text helpers, peer addresses, typed values
// and byte blocks: byte-exact wire forms written by hand, round trips of all
// fourteen types, and a table of malformed input.
#include "online/tagged_buffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "online/byte_block.h"
#include "online/peer_address.h"
#include "online/peer_id_record.h"
#include "online/tests/online_test_support.h"
#include "online/text_utils.h"
#include "online/values/online_string.h"
#include "online/variant.h"

namespace {

using Bytes = std::vector<uint8_t>;
using online_test::Content;
using online_test::Load;

// Checks the tagged wire format in both directions: writers against hand-written bytes, readers
// against such bytes, round trips and malformed messages. A TaggedBuffer appends at its end and
// reads from readPosition, so values must be read in the order they were written. Peer addresses,
// variants and byte blocks are sequences of these tagged fields, and their tests use the same
// Written and Load helpers. Writers and readers return 1 on success and 0 on refusal. The text
// helper test uses no heap and runs without this fixture.
class TaggedEncoding : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the usedBytes checks see only the
  // allocations of their own test.
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// Runs one writer on a fresh buffer and returns the bytes it left there. The check inside is
// non-fatal, so a refused write is reported and the caller still gets whatever was written.
template <typename Write>
Bytes Written(Write write) {
  TaggedBuffer buffer(1);
  EXPECT_EQ(write(&buffer), 1u);
  return Content(buffer);
}

TEST_F(TaggedEncoding, WritersProduceTheDocumentedBytes) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"true", Written([](TaggedBuffer* b) { return TaggedBufferWriteBool(b, 7); })},
      {"u32 300", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt(b, 300); })},
      {"u32 255", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt(b, 255); })},
      {"u32 256", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt(b, 256); })},
      {"u32 65535", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt(b, 65535); })},
      {"u32 65536", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt(b, 65536); })},
      {"i16 -2", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt16(b, -2); })},
      {"i16 -128", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt16(b, -128); })},
      {"i16 -129", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt16(b, -129); })},
      {"i16 255", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt16(b, 255); })},
      {"i16 256", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt16(b, 256); })},
      {"i32 -129", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt32(b, -129); })},
      {"i32 200", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt32(b, 200); })},
      {"i64 4294967295", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt64(b, 4294967295LL); })},
      {"i64 -2147483649", Written([](TaggedBuffer* b) { return TaggedBufferWriteInt64(b, -2147483649LL); })},
      {"u16 1000", Written([](TaggedBuffer* b) { return TaggedBufferWriteUInt16(b, 1000); })},
      {"float 1", Written([](TaggedBuffer* b) { return TaggedBufferWriteFloat(b, 1.0f); })},
      {"text abc", Written([](TaggedBuffer* b) { return TaggedBufferWriteText(b, "abc"); })},
      {"empty text", Written([](TaggedBuffer* b) { return TaggedBufferWriteText(b, ""); })},
      {"type14", Written([](TaggedBuffer* b) { return TaggedBufferWriteQword(b, 0x0102030405060708ull); })},
  };
  // The high four bits of a tag are the type. The low four hold twice a size code (1, 2, 3, 4 for
  // 1, 2, 4, 8 bytes), plus 1 for a negative integer. So -129 as type 6 is 0x65: code 2, negative,
  // then FF 7F. As the sign sits in the tag, 255 fits one byte, and so does -128, while -129 needs
  // two. Values are big-endian. For types 12, 13 and 14 the size code gives the width of a length
  // field that comes before the data.
  const Bytes expected[] = {
      {0x12, 0x01},
      {0x74, 0x01, 0x2C},
      {0x72, 0xFF},
      {0x74, 0x01, 0x00},
      {0x74, 0xFF, 0xFF},
      {0x76, 0x00, 0x01, 0x00, 0x00},
      {0x43, 0xFE},
      {0x43, 0x80},
      {0x45, 0xFF, 0x7F},
      {0x42, 0xFF},
      {0x44, 0x01, 0x00},
      {0x65, 0xFF, 0x7F},
      {0x62, 0xC8},
      {0x86, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x89, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF},
      {0x54, 0x03, 0xE8},
      {0xA6, 0x3F, 0x80, 0x00, 0x00},
      {0xC2, 0x03, 0x61, 0x62, 0x63},
      {0xC2, 0x00},
      {0xE2, 0x08, 1, 2, 3, 4, 5, 6, 7, 8},
  };
  // Cases and expected bytes are paired by index, so a new case needs its bytes at the same place
  // in the second array; a shorter expected array would be read past its end.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].bytes, expected[i]) << cases[i].what;
}

TEST_F(TaggedEncoding, LongTextsAndBlocksTakeWiderLengthFields) {
  const std::string text(300, 'x');
  const Bytes t = Written([&](TaggedBuffer* b) { return TaggedBufferWriteText(b, text.c_str()); });
  // One tag byte and a two-byte length, 300 = 0x012C, before the text.
  ASSERT_EQ(t.size(), 3u + 300);
  EXPECT_EQ((Bytes{t[0], t[1], t[2]}), (Bytes{0xC4, 0x01, 0x2C}));
  const Bytes block(70000, 0x5A);
  const Bytes w = Written([&](TaggedBuffer* b) { return TaggedBufferWriteBlob(b, block.data(), 70000); });
  // 70000 is 0x00011170, too large for two bytes, so the length field takes four.
  EXPECT_EQ((Bytes{w[0], w[1], w[2], w[3], w[4]}), (Bytes{0xD6, 0x00, 0x01, 0x11, 0x70}));
  TaggedBuffer refused(1);
  // A null text and a block of length 0 are refused without writing a byte, unlike the empty text,
  // which has a wire form of its own (C2 00).
  EXPECT_EQ(TaggedBufferWriteText(&refused, nullptr), 0u);
  EXPECT_EQ(TaggedBufferWriteBlob(&refused, block.data(), 0), 0u);
  EXPECT_EQ(refused.size, 0u);
}

TEST_F(TaggedEncoding, EveryIntegerReadsBackUnchanged) {
  // One buffer takes all the values, so the reads below must repeat this order and use the reader
  // of the same type.
  TaggedBuffer b(1);
  for (int16_t v : {int16_t(-128), int16_t(-129), int16_t(255), int16_t(256), int16_t(-32768)})
    TaggedBufferWriteInt16(&b, v);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int; its
  // literal would have a wider type and the list could not be deduced.
  for (int32_t v : {-129, 200, 65535, -2147483647 - 1}) TaggedBufferWriteInt32(&b, v);
  for (int64_t v : {4294967295LL, -2147483649LL, 0LL, -1LL}) TaggedBufferWriteInt64(&b, v);
  TaggedBufferWriteUInt64(&b, 0xFFFFFFFFFFFFFFFFull);
  TaggedBufferWriteDouble(&b, -2.5);
  for (int16_t v : {int16_t(-128), int16_t(-129), int16_t(255), int16_t(256), int16_t(-32768)}) {
    int16_t got = 0;
    ASSERT_EQ(TaggedBufferReadInt16(&b, &got), 1u);
    EXPECT_EQ(got, v);
  }
  for (int32_t v : {-129, 200, 65535, -2147483647 - 1}) {
    int32_t got = 0;
    ASSERT_EQ(TaggedBufferReadInt32(&b, &got), 1u);
    EXPECT_EQ(got, v);
  }
  for (int64_t v : {4294967295LL, -2147483649LL, 0LL, -1LL}) {
    // Starts at 7 because one of the values is 0: a reader that left the destination alone would
    // otherwise pass.
    int64_t got = 7;
    ASSERT_EQ(TaggedBufferReadInt64(&b, &got), 1u);
    EXPECT_EQ(got, v);
  }
  uint64_t big = 0;
  ASSERT_EQ(TaggedBufferReadUInt64(&b, &big), 1u);
  EXPECT_EQ(big, 0xFFFFFFFFFFFFFFFFull);
  double d = 0;
  ASSERT_EQ(TaggedBufferReadDouble(&b, &d), 1u);
  EXPECT_EQ(d, -2.5);
  EXPECT_EQ(TaggedBufferUnread(&b), 0u);
}

TEST_F(TaggedEncoding, AFailedReadLeavesItsDestinationUnchanged) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t takenAfter;  // read position after the failed read
  };
  // Each case is read as an unsigned 32-bit value into a word holding 0xAAAA.
  const Case cases[] = {
      {"empty", {}, 0},
      {"type 6 value", {0x62, 0x05}, 1},
      {"five-byte width", {0x78, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
      {"value cut short", {0x76, 0x00, 0x01}, 1},
      {"type 0 tag", {0x02, 0x05}, 1},
      {"type 15 tag", {0xF2, 0x05}, 1},
      {"bad size code", {0x7E, 0x05}, 1},
  };
  // The tag is taken before its type and width are checked, so a refused read leaves the position
  // at 1, not back at 0. In the case of 0x76 the tag asks for four bytes and only two follow;
  // those two stay unread. The tag 0x78 stands for eight bytes, which are all there but are too
  // wide for a 32-bit value.
  for (const Case& c : cases) {
    TaggedBuffer b(1);
    if (!c.bytes.empty()) Load(&b, c.bytes);
    uint32_t value = 0xAAAA;
    EXPECT_EQ(TaggedBufferReadUInt(&b, &value), 0u) << c.what;
    EXPECT_EQ(value, 0xAAAAu) << c.what;
    EXPECT_EQ(b.readPosition, c.takenAfter) << c.what;
  }
}

TEST_F(TaggedEncoding, TextAndBlockReadersCheckLengthAgainstCapacityAndMessage) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t capacity;
    uint32_t result;
  };
  // The length must fit both the caller's capacity and the bytes left in the message. In the
  // 8-byte case only the low 32 bits count: FF FF FF FF 00 00 00 01 gives length 1, and the single
  // z is read.
  const Case cases[] = {
      {"fits exactly", {0xC2, 0x03, 'a', 'b', 'c'}, 3, 1},
      {"longer than the capacity", {0xC2, 0x03, 'a', 'b', 'c'}, 2, 0},
      {"runs past the message", {0xC2, 0x05, 'a', 'b'}, 16, 0},
      {"length field cut", {0xC4, 0x01}, 16, 0},
      {"length field of a bad size code", {0xCE, 0x01, 'a'}, 16, 0},
      {"8-byte length field keeps its low word", {0xC8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'z'}, 16, 1},
      {"a block, not a text", {0xD2, 0x01, 'a'}, 16, 0},
  };
  for (const Case& c : cases) {
    TaggedBuffer b(1);
    Load(&b, c.bytes);
    char text[16];
    std::memset(text, '#', sizeof text);
    // 99 and the # fill are marks: a refused read must change neither the length nor the text.
    uint32_t length = 99;
    EXPECT_EQ(TaggedBufferReadText(&b, text, &length, c.capacity), c.result) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(length, 99u) << c.what;
      EXPECT_EQ(text[0], '#') << c.what;
    }
  }
  TaggedBuffer b(1);
  Load(&b, {0xC2, 0x03, 'a', 'b', 'c'});
  // Exactly three bytes, with no room for a terminator; a reader that added one would write past
  // the array.
  char text[3];
  uint32_t length = 0;
  ASSERT_EQ(TaggedBufferReadText(&b, text, &length, 3), 1u);
  EXPECT_EQ(std::string(text, 3), "abc");  // no terminator is added
  EXPECT_EQ(TaggedBufferReadText(&b, nullptr, &length, 3), 0u);
}

TEST_F(TaggedEncoding, BoolNeedsTwoBytesAndTakesNothingWithOneLeft) {
  TaggedBuffer b(1);
  // The reader asks for tag and value together before it takes anything, so the position stays at
  // 0, where the integer readers would already have taken the tag.
  Load(&b, {0x12});
  uint32_t v = 5;
  EXPECT_EQ(TaggedBufferReadBool(&b, &v), 0u);
  EXPECT_EQ(b.readPosition, 0u);
  EXPECT_EQ(v, 5u);
}

TEST_F(TaggedEncoding, GrowthIsExactAndAssignReplaces) {
  TaggedBuffer b(1);
  const uint8_t byte = 9;
  // Each append finds the buffer full and grows it by just the one byte needed, so the capacity
  // ends at 5 and not at a rounded-up size.
  for (int i = 0; i < 5; ++i) TaggedBufferWriteBytes(&b, &byte, 1);
  EXPECT_EQ(b.capacity, 5u);
  EXPECT_EQ(b.size, 5u);
  const uint8_t ten[10] = {};
  ASSERT_EQ(TaggedBufferAssign(&b, ten, 10), 1u);
  EXPECT_EQ(b.capacity, 10u);
  // Null with length 0 succeeds and changes nothing. A pointer with length 0, or null with a
  // length, is refused.
  EXPECT_EQ(TaggedBufferAssign(&b, nullptr, 0), 1u);
  EXPECT_EQ(b.size, 10u);  // kept
  EXPECT_EQ(TaggedBufferAssign(&b, ten, 0), 0u);
  EXPECT_EQ(TaggedBufferAssign(&b, nullptr, 3), 0u);
}

// ---------------------------------------------------------------------------
// Text helpers

TEST(OnlineText, MeasuresCountsComparesAndCopiesWholeCharacters) {
  EXPECT_EQ(StringByteLength("abc"), 3u);
  EXPECT_EQ(Utf8CharCount("abc"), 3u);
  // C3 A9 is one character in two bytes, so with the x the text is three bytes but two characters.
  EXPECT_EQ(StringByteLength("\xC3\xA9x"), 3u);
  EXPECT_EQ(Utf8CharCount("\xC3\xA9x"), 2u);
  // A continuation byte with no lead byte, and the bytes C0, C1 and F5, which valid UTF-8 never
  // contains. An invalid text measures 0, the same as a null one, so the result alone does not
  // tell them apart.
  for (const char* bad : {"a\x80", "\xC0x", "x\xC1", "\xF5"}) {
    EXPECT_EQ(StringByteLength(bad), 0u) << bad;
    EXPECT_EQ(Utf8CharCount(bad), 0u);
  }
  // A character cut by the terminator makes the text invalid; nothing past
  // the terminator is read.
  const char cut[] = {'a', char(0xE2), char(0x82), 0, 'X', 'X'};
  EXPECT_EQ(StringByteLength(cut), 0u);
  EXPECT_EQ(StringByteLength(nullptr), 0u);
  // When one text is the start of the other, the longer one sorts first, the reverse of strcmp, so
  // strcmp cannot stand in for this function. At a differing character the order is the usual one.
  EXPECT_EQ(OnlineStrCompare("abc", "ab"), -1);
  EXPECT_EQ(OnlineStrCompare("ab", "abc"), 1);
  EXPECT_LT(OnlineStrCompare("abc", "abd"), 0);
  EXPECT_EQ(OnlineStrCompare("", ""), 0);
  EXPECT_EQ(OnlineStrCompare(nullptr, "a"), -1);
  char out[8];
  std::memset(out, '#', sizeof out);
  // The capacity includes the terminator: 4 leaves room for three characters.
  EXPECT_EQ(OnlineStrCopy(out, "abcdef", 4), 3u);
  EXPECT_EQ(std::string(out), "abc");
  // The result counts characters, not bytes. After the terminator three bytes are left: the first
  // character takes two, and the second is dropped whole rather than cut in half.
  EXPECT_EQ(OnlineStrCopy(out, "\xC3\xA9\xC3\xA9", 4), 1u);
  EXPECT_EQ(std::string(out), "\xC3\xA9");
  // Room for the terminator alone: the text becomes empty.
  EXPECT_EQ(OnlineStrCopy(out, "abc", 1), 0u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(OnlineStrCopy(out, "abc", 0), 0u);
  // Zeroed first, so the check below finds an end after ab whether or not the copy writes one. The
  // result is 0 although ab was copied.
  std::memset(out, 0, sizeof out);
  EXPECT_EQ(OnlineStrCopy(out, "ab\x80", 8), 0u);  // stops at the invalid byte
  EXPECT_EQ(std::string(out), "ab");
}

// ---------------------------------------------------------------------------
// Peer address, typed value, byte block

TEST_F(TaggedEncoding, PeerAddressWireFormAndAllOrNothingRead) {
  PeerAddress a;
  PeerAddress cleared;
  // Clear has to bring the port back to the default, 1000; otherwise the cleared address would not
  // equal a new one.
  cleared.port = 5;
  cleared.Clear();
  EXPECT_EQ(PeerAddressEquals(&a, &cleared), 1u);
  const Bytes bytes = Written([&](TaggedBuffer* b) { return PeerAddressWrite(&a, b); });
  // A block of 0x24 = 36 bytes, then the port as a 16-bit value: 1000 = 0x03E8.
  Bytes expected = {0xD2, 0x24};
  expected.insert(expected.end(), 36, 0);
  expected.insert(expected.end(), {0x54, 0x03, 0xE8});
  EXPECT_EQ(bytes, expected);

  PeerAddress other;
  other.port = 1001;
  EXPECT_EQ(PeerAddressEquals(&a, &other), 0u);
  // This compares the 36 bytes alone, so the differing port does not matter.
  EXPECT_EQ(PeerAddressBlockEquals(&a, other.block), 1u);
  uint8_t block[36] = {};
  block[4] = 10;
  PeerAddress fromBlock(block);
  EXPECT_EQ(fromBlock.port, 1000);
  EXPECT_EQ(fromBlock.block[4], 10);

  // A 35-byte block, and a good block whose port is missing: nothing of the
  // address changes.
  Bytes short35 = {0xD2, 35};
  short35.insert(short35.end(), 35, 0x11);
  short35.insert(short35.end(), {0x52, 0x07});
  Bytes noPort = {0xD2, 36};
  noPort.insert(noPort.end(), 36, 0x22);
  // The block in the second message is valid and is read before the missing port is noticed, so
  // the reader must hold it back until both parts are in. The first message has a good port and
  // fails on its block length alone.
  for (const Bytes& m : {short35, noPort}) {
    TaggedBuffer b(1);
    Load(&b, m);
    PeerAddress target;
    EXPECT_EQ(PeerAddressRead(&target, &b), 0u);
    EXPECT_EQ(target.block[0], 0);
    EXPECT_EQ(target.port, 1000);
  }
  OnlineString text(1);
  PeerAddress ip;
  // Block bytes 4 to 7 hold the four numbers of the printed address, in the order they are shown.
  ip.block[4] = 192;
  ip.block[5] = 168;
  ip.block[6] = 0;
  ip.block[7] = 7;
  PeerAddressOnlineIpText(&ip, &text);
  EXPECT_STREQ(text.data, "192.168.0.7");
  EXPECT_EQ(text.allocationTag, 0u);
}

TEST_F(TaggedEncoding, PeerIdRecordCopiesEverything) {
  PeerIdRecord record;
  record.id.value = 0x1122334455667788ull;
  record.address.address.port = 4000;
  record.address.address.block[7] = 9;
  record.value8.bytes[0] = 1;
  record.value16.bytes[15] = 2;
  PeerIdRecord copy(record);
  EXPECT_EQ(copy.id.value, record.id.value);
  EXPECT_EQ(PeerAddressEquals(&copy.address.address, &record.address.address), 1u);
  EXPECT_EQ(copy.value8.bytes[0], 1);
  EXPECT_EQ(copy.value16.bytes[15], 2);
  PeerIdRecordClear(&copy);
  EXPECT_EQ(copy.id.value, 0u);
  // Clearing a record resets its address to the default port, not to zero.
  EXPECT_EQ(copy.address.address.port, 1000);
}

TEST_F(TaggedEncoding, VariantWireExamples) {
  struct Case {
    const char* what;
    VariantValue value;
    Bytes bytes;
  };
  VariantValue empty;
  VariantValue u7;
  u7.type = 7;
  u7.bits = 7;
  VariantValue yes;
  yes.type = 1;
  yes.bits = 1;
  VariantValue ab;
  ab.type = 12;
  ab.pointer = "ab";
  ab.length = 99;  // re-measured
  VariantValue type15;
  type15.type = 15;
  // A variant starts with its type as a tagged byte (22 07), and the value follows in its own
  // tagged form. A text has its length written twice: 72 02 as a number, then C2 02 in the text
  // field. The empty value and type 15 stop after the type.
  const Case cases[] = {
      {"empty", empty, {0x22, 0x00}},
      {"u32 7", u7, {0x22, 0x07, 0x72, 0x07}},
      {"true", yes, {0x22, 0x01, 0x12, 0x01}},
      {"text ab", ab, {0x22, 0x0C, 0x72, 0x02, 0xC2, 0x02, 0x61, 0x62}},
      {"type 15", type15, {0x22, 0x0F}},
  };
  for (const Case& c : cases) {
    Variant v(1);
    ASSERT_EQ(VariantSetValue(&v, &c.value), 1u) << c.what;
    EXPECT_EQ(Written([&](TaggedBuffer* b) { return VariantWrite(&v, b); }), c.bytes) << c.what;
  }
  // A null text keeps type 12 with length 0, and no text field follows, so the reader must not
  // expect one.
  Variant nullText(1);
  EXPECT_EQ(VariantSetText(&nullText, nullptr), 1u);
  EXPECT_EQ(nullText.value.type, 12);
  EXPECT_EQ(Written([&](TaggedBuffer* b) { return VariantWrite(&nullText, b); }),
            (Bytes{0x22, 0x0C, 0x72, 0x00}));
}

TEST_F(TaggedEncoding, AllFourteenTypesRoundTrip) {
  std::vector<VariantValue> values;
  for (uint8_t type = 1; type <= 14; ++type) {
    VariantValue v;
    v.type = type;
    // Eight different bytes, so a value cut to the wrong width or read in the wrong byte order
    // shows up.
    v.bits = 0x8877665544332211ull;
    // A true is written as 1 whatever its bits were, so only 1 can read back the same.
    if (type == 1) v.bits = 1;
    if (type == 10) v.bits = std::bit_cast<uint32_t>(-3.25f);
    if (type == 11) v.bits = std::bit_cast<uint64_t>(6.5e10);
    if (type == 12) {
      v.pointer = "gr\xC3\xBC\xC3\x9F";
      // Bytes, not characters: two of the four characters take two bytes each.
      v.length = 6;
    }
    // Static because the stored values point at it long after this pass of the loop ends.
    static const uint8_t block[5] = {9, 8, 7, 6, 5};
    if (type == 13) {
      v.pointer = block;
      v.length = 5;
    }
    values.push_back(v);
  }
  // All fourteen values share one buffer, so a reader that takes a byte too many or too few also
  // upsets the values after it.
  TaggedBuffer b(1);
  for (const VariantValue& value : values) {
    Variant v(1);
    ASSERT_EQ(VariantSetValue(&v, &value), 1u);
    ASSERT_EQ(VariantWrite(&v, &b), 1u) << int(value.type);
  }
  for (const VariantValue& value : values) {
    Variant read(1);
    // Built from the same source value, so both sides have gone through Variant's own handling of
    // bits and lengths; the raw pattern is wider than some of the types.
    Variant expected(&value, 1);
    ASSERT_EQ(VariantRead(&read, &b), 1u) << int(value.type);
    EXPECT_EQ(read.value.type, value.type);
    EXPECT_EQ(read.value.bits, expected.value.bits) << int(value.type);
    EXPECT_EQ(read.value.length, expected.value.length) << int(value.type);
    if (value.type == 12) {
      EXPECT_STREQ(static_cast<const char*>(read.value.pointer), "gr\xC3\xBC\xC3\x9F");
    }
    if (value.type == 13) {
      EXPECT_EQ(std::memcmp(read.value.pointer, value.pointer, 5), 0);
    }
  }
  EXPECT_EQ(TaggedBufferUnread(&b), 0u);
}

TEST_F(TaggedEncoding, VariantCopiesOwnTheirTexts) {
  char text[] = "hello";
  Variant source(1);
  VariantSetText(&source, text);
  // Changing the caller's array and later releasing the source would both show through in the
  // clone if either variant had kept a borrowed pointer.
  text[0] = 'j';
  Variant clone(0);
  ASSERT_EQ(VariantCloneCtor(&clone, &source), 1u);
  // The clone takes over the source's tag, 1, in place of the 0 it was made with.
  EXPECT_EQ(clone.allocationTag, 1u);
  VariantRelease(&source);
  EXPECT_STREQ(static_cast<const char*>(clone.value.pointer), "hello");
}

TEST_F(TaggedEncoding, VariantReadRefusesLengthsBeyondTheMessage) {
  // A text and a block announcing more bytes than the message holds (up to
  // 0xFFFFFFFF, which would wrap a length + 1 allocation).
  for (const Bytes& m : {Bytes{0x22, 0x0C, 0x76, 0xFF, 0xFF, 0xFF, 0xFF, 0xC2, 0x01, 'a'},
                         Bytes{0x22, 0x0D, 0x72, 0x09, 0xD2, 0x09, 1, 2},
                         Bytes{0x22, 0x0C, 0x72, 0x05, 0xC2, 0x06, 'a', 'b', 'c', 'd', 'e', 'f'}}) {
    // The third message is complete but contradicts itself: the variant announces five bytes and
    // its text field carries six.
    TaggedBuffer b(1);
    Load(&b, m);
    Variant v(1);
    EXPECT_EQ(VariantRead(&v, &b), 0u);
    EXPECT_EQ(v.value.pointer, nullptr);
    EXPECT_EQ(v.owned, 0u);
  }
  // The buffers and variants of the loop are gone by now, so any bytes still in use would be a
  // block lost on a failed read.
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
}

TEST_F(TaggedEncoding, VariantTextsMustBeWellFormedTextOfTheirLength) {
  // Each would be written back as a text of another length, a message no
  // peer could read.
  for (const Bytes& m : {Bytes{0x22, 0x0C, 0x72, 0x03, 0xC2, 0x03, 'b', 0x17, 0xD2},
                         Bytes{0x22, 0x0C, 0x72, 0x03, 0xC2, 0x03, 'a', 0x00, 'b'},
                         Bytes{0x22, 0x0C, 0x72, 0x03, 0xC2, 0x02, 'a', 'b'}}) {
    // In turn: D2 opens a two-byte character that never ends, a zero byte ends the text after one
    // of its three bytes, and three bytes are announced where the field holds two.
    TaggedBuffer b(1);
    Load(&b, m);
    Variant v(1);
    EXPECT_EQ(VariantRead(&v, &b), 0u);
    EXPECT_EQ(v.value.pointer, nullptr);
  }
  EXPECT_EQ(fixture_.heap.usedBytes, 0u);
  // Declared after the usedBytes check, as loading it takes heap memory. It holds one character of
  // two bytes, so the announced length counts bytes.
  TaggedBuffer b(1);
  Load(&b, {0x22, 0x0C, 0x72, 0x02, 0xC2, 0x02, 0xC3, 0xA9});
  Variant v(1);
  ASSERT_EQ(VariantRead(&v, &b), 1u);
  EXPECT_EQ(Written([&](TaggedBuffer* out) { return VariantWrite(&v, out); }),
            (Bytes{0x22, 0x0C, 0x72, 0x02, 0xC2, 0x02, 0xC3, 0xA9}));
}

TEST_F(TaggedEncoding, ByteBlockTaggedForm) {
  // A tagged byte, then the size as a number. With size 0 no data field follows.
  ByteBlock empty(1);
  EXPECT_EQ(Written([&](TaggedBuffer* b) { return TaggedWriteTriple(&empty, b); }),
            (Bytes{0x32, 0x00, 0x72, 0x00}));
  ByteBlock block(1);
  Bytes data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
  ASSERT_EQ(ByteBlockAssign(&block, data.data(), 300, 0), 1u);
  const Bytes bytes = Written([&](TaggedBuffer* b) { return TaggedWriteTriple(&block, b); });
  // Two bytes for the leading field, three for the size, three for the data field's tag and
  // length, then the data. The size 300 = 0x012C therefore appears twice.
  ASSERT_EQ(bytes.size(), 2u + 3 + 3 + 300);
  EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 8)),
            (Bytes{0x32, 0x00, 0x74, 0x01, 0x2C, 0xD4, 0x01, 0x2C}));
  TaggedBuffer b(1);
  Load(&b, bytes);
  ByteBlock back(1);
  ASSERT_EQ(TaggedReadTriple(&back, &b), 1u);
  EXPECT_EQ(Bytes(back.data, back.data + back.size), data);
  // Valid positions end at size - 1, so 299 is the last one with an address.
  EXPECT_EQ(ByteBlockPtrAt(&back, 300), nullptr);
  EXPECT_NE(ByteBlockPtrAt(&back, 299), nullptr);
  // A size beyond the message is refused before a block is sized from it.
  TaggedBuffer huge(1);
  Load(&huge, {0x32, 0x00, 0x76, 0xFF, 0xFF, 0xFF, 0xFF, 0xD2, 0x01, 0x00});
  ByteBlock none(1);
  EXPECT_EQ(TaggedReadTriple(&none, &huge), 0u);
  EXPECT_EQ(none.data, nullptr);
}

TEST_F(TaggedEncoding, ByteBlockReserveKeepsLargerStorage) {
  ByteBlock block(1);
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(ByteBlockAssign(&block, bytes, 8, 0), 1u);
  // Asking for 4 bytes when 8 are held succeeds and must neither shrink the block nor lose its
  // contents.
  ASSERT_EQ(ByteBlockReserve(&block, 4, 0), 1u);
  EXPECT_EQ(block.size, 8u);
  EXPECT_EQ(block.data[7], 8);
  int borrowed = 0;
  ByteBlock lender(1);
  lender.data = reinterpret_cast<uint8_t*>(&borrowed);
  lender.size = 4;
  // The data points at a local variable. With this flag set, release only drops the pointer;
  // without it, a stack address would go to the heap's free.
  lender.borrowed = 1;
  ByteBlockRelease(&lender);  // frees nothing
  EXPECT_EQ(lender.data, nullptr);
}

}  // namespace
