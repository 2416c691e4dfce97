// The library's value classes and records: hand-written wire forms, round
// trips and the edge cases of their growth and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/online_data.h"
#include "online/session_info.h"
#include "online/tagged_buffer.h"
#include "online/tests/online_test_support.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"
#include "online/values/named_property_record.h"
#include "online/values/online_string.h"
#include "online/values/property_list.h"
#include "online/values/property_record.h"
#include "online/values/session_address_record.h"
#include "online/values/session_descriptor.h"

namespace {

using Bytes = std::vector<uint8_t>;
using online_test::Content;
using online_test::Load;

// Each test runs on its own 1 MiB heap and must leave it empty. The destructor body runs after the
// test's locals are gone but before fixture_ is destroyed, so the heap can still be asked for
// usedBytes. A test holding a bare array, such as an Id64Array, has to release it by hand or this
// check fails.
class OnlineValues : public ::testing::Test {
 protected:
  ~OnlineValues() override { EXPECT_EQ(fixture_.heap.usedBytes, 0u) << "the values freed what they took"; }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

// Gives the wire form of one value by writing it to a fresh buffer and returning the bytes. The
// result is checked with EXPECT because ASSERT can only be used in functions that return void, so
// after a failed Write the caller still gets whatever was written.
template <typename V>
Bytes WriteOf(V& value) {
  TaggedBuffer b(1);
  EXPECT_EQ(value.Write(&b), 1u);
  return Content(b);
}

// Joins byte runs in the order given, which lets a test put a short hand-written header in front
// of a filled block.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---------------------------------------------------------------------------
// Ids and small values

TEST_F(OnlineValues, IdsAreBlocksOfTheirExactSize) {
  Id64 one(1);
  // The block is a tag, a one-byte length and then the value with its highest byte first, so
  // Id64(1) ends in 01 after seven zero bytes.
  EXPECT_EQ(WriteOf(one), (Bytes{0xD2, 0x08, 0, 0, 0, 0, 0, 0, 0, 1}));
  Id32 id32(0x01020304);
  EXPECT_EQ(WriteOf(id32), (Bytes{0xD2, 0x04, 1, 2, 3, 4}));
  {
    TaggedBuffer b(1);
    Load(&b, WriteOf(one));
    Id64 back;
    ASSERT_EQ(back.Read(&b), 1u);
    EXPECT_EQ(Id64Equals(&back, &one), 1u);
  }
  {
    // An id accepts only a block of exactly its own size. Starting from 7 shows that a refused
    // read leaves the old value in place, both for a block that is too short and, below, for one
    // that is too long.
    TaggedBuffer b(1);
    Load(&b, {0xD2, 0x04, 1, 2, 3, 4});
    Id64 back(7);
    EXPECT_EQ(back.Read(&b), 0u);  // a 4-byte block
    EXPECT_EQ(back.value, 7u);
  }
  {
    TaggedBuffer b(1);
    Load(&b, WriteOf(one));
    Id32 back(7);
    EXPECT_EQ(back.Read(&b), 0u);  // longer than its capacity
    EXPECT_EQ(back.value, 7u);
  }
}

TEST_F(OnlineValues, Block84ReadsAnyShorterBlockAndWipesOnDestruction) {
  OpaqueBlock block;
  // The filler shows how far the read reaches: ten bytes arrive, so index 9 is the last one
  // overwritten and index 10 keeps 0xEE. A short block therefore does not clear the rest, and old
  // content stays behind it.
  std::memset(block.bytes, 0xEE, kOpaqueBlockBytes);
  TaggedBuffer b(1);
  Load(&b, Cat({{0xD2, 0x0A}, Bytes(10, 0x11)}));
  ASSERT_EQ(block.Read(&b), 1u);
  EXPECT_EQ(block.bytes[9], 0x11);
  EXPECT_EQ(block.bytes[10], 0xEE);
  // The object is built in a local byte array so that its storage outlives it and the bytes can be
  // looked at after OpaqueBlockDtor.
  alignas(OpaqueBlock) unsigned char storage[sizeof(OpaqueBlock)];
  OpaqueBlock* placed = OpaqueBlockCtor(storage);
  std::memset(placed->bytes, 0x33, kOpaqueBlockBytes);
  uint8_t* bytes = placed->bytes;
  OpaqueBlockDtor(placed);
  for (uint32_t i = 0; i < kOpaqueBlockBytes; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(OnlineValues, NameAndIdIdentityForm) {
  NameAndId v;
  NameAndIdSetName(&v, "abc");
  // The 9 in the second-highest byte and the 2 in the lowest make the byte order visible in the
  // expected block.
  v.id.value = 0x0009000000000002ull;
  v.flag = 1;
  // The name as the string writes it (its length, then the text), the id's
  // block, the flag.
  const Bytes expected = {0x72, 0x03, 0xC2, 0x03, 0x61, 0x62, 0x63, 0xD2, 0x08, 0x00,
                          0x09, 0,    0,    0,    0,    0,    2,    0x12, 0x01};
  EXPECT_EQ(WriteOf(v), expected);
  TaggedBuffer b(1);
  Load(&b, expected);
  NameAndId back;
  ASSERT_EQ(back.Read(&b), 1u);
  EXPECT_STREQ(back.name.data, "abc");
  EXPECT_EQ(back.id.value, v.id.value);
  EXPECT_EQ(back.flag, 1u);
  // An empty name travels as the value 0 alone.
  NameAndId empty;
  // Only the first two bytes are compared: the length value 0, after which the id's block follows
  // directly with no text between.
  const Bytes e = WriteOf(empty);
  EXPECT_EQ((Bytes(e.begin(), e.begin() + 2)), (Bytes{0x72, 0x00}));
  TaggedBuffer b2(1);
  Load(&b2, e);
  // back still holds "abc" from the first read, so the null pointer afterwards shows that an empty
  // name removes the old text.
  ASSERT_EQ(back.Read(&b2), 1u);
  EXPECT_EQ(back.name.data, nullptr);
}

TEST_F(OnlineValues, IdNameEntryRoundTrips) {
  IdNameEntry entry;
  entry.id.value = 42;
  // The name holds a two-byte UTF-8 character, and 300 below does not fit in one byte, so the
  // round trip covers more than the shortest forms.
  IdNameEntrySetName(&entry, "x\xC3\xA9");
  entry.word = 300;
  entry.flag = 1;
  TaggedBuffer b(1);
  ASSERT_EQ(entry.Write(&b), 1u);
  IdNameEntry back;
  ASSERT_EQ(back.Read(&b), 1u);
  EXPECT_EQ(back.id.value, 42u);
  EXPECT_STREQ(back.name.data, "x\xC3\xA9");
  EXPECT_EQ(back.word, 300u);
  EXPECT_EQ(back.flag, 1u);
}

TEST_F(OnlineValues, OnlineConfigDefaultsAndClear) {
  OnlineConfig config;
  // Gathered in this order so that one comparison covers all six: a limit of 30 users, processor
  // 2, host value 0, thread switch 1, interval 4 and priority 0.
  const uint32_t defaults[] = {config.userLimit,    config.workerProcessor, config.recordHostValue,
                               config.threadSwitch, config.threadInterval,  config.threadPriority};
  EXPECT_EQ(std::vector<uint32_t>(defaults, defaults + 6), (std::vector<uint32_t>{30, 2, 0, 1, 4, 0}));
  config.userLimit = 2;
  SetConfigRecordHostValue(&config, 9);
  config.titleId.value = 0x584111F7;
  // Clear goes back to the defaults and not to zero: userLimit returns to 30, while the host value
  // and the title id return to 0.
  config.Clear();
  EXPECT_EQ(config.userLimit, 30u);
  EXPECT_EQ(ConfigRecordHostValue(&config), 0u);
  EXPECT_EQ(config.titleId.value, 0u);
}

// ---------------------------------------------------------------------------
// OnlineString

TEST_F(OnlineValues, StringBufferGrowsExactlyAndNeverShrinks) {
  OnlineString s(1);
  ASSERT_EQ(OnlineStringAssign(&s, "abc"), 1u);
  // Capacity counts the terminator: 3 characters need 4 bytes. The shorter "a" reuses those 4, and
  // the 6 characters of "abcdef" need a new buffer of 7.
  EXPECT_EQ(s.capacity, 4u);
  OnlineStringAssign(&s, "a");
  EXPECT_EQ(s.capacity, 4u);
  OnlineStringAssign(&s, "abcdef");
  EXPECT_EQ(s.capacity, 7u);
  // Assigning null drops the buffer, and with it the grown capacity: the "" assigned next gets 1
  // byte, not 7. Null and "" are different values, and OnlineStringEquals never takes one for the
  // other.
  OnlineStringAssign(&s, nullptr);
  EXPECT_EQ(s.data, nullptr);
  EXPECT_EQ(OnlineStringEquals(&s, nullptr), 1u);
  EXPECT_EQ(OnlineStringEquals(&s, ""), 0u);
  OnlineStringAssign(&s, "");
  EXPECT_EQ(s.capacity, 1u);
  EXPECT_EQ(OnlineStringEquals(&s, ""), 1u);
  EXPECT_EQ(OnlineStringEquals(&s, nullptr), 0u);
  OnlineString tagged(2);
  OnlineStringAssign(&tagged, "two");
  // The copy takes over the source's allocation tag along with its text, so s changes from tag 1
  // to tag 2.
  OnlineStringCopy(&s, &tagged);
  EXPECT_EQ(s.allocationTag, 2u);
  EXPECT_STREQ(s.data, "two");
}

TEST_F(OnlineValues, StringWireFormAndHostileLengths) {
  OnlineString s(1);
  EXPECT_EQ(WriteOf(s), (Bytes{0x72, 0x00}));
  OnlineStringAssign(&s, "\xC3\xA9");
  // The length is sent twice, first as a value and then in the text's own header. Both count
  // bytes, so the single character here has length 2.
  EXPECT_EQ(WriteOf(s), (Bytes{0x72, 0x02, 0xC2, 0x02, 0xC3, 0xA9}));
  // One message and the result Read must give for it. The description is printed on failure, since
  // all the cases share the same two checks.
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t result;
  };
  // The two lengths must agree, so a text longer or shorter than announced is refused. A length of
  // 0xFFFFFFFF would wrap to 0 in 32 bits once the terminator is added. In the malformed text,
  // 0xD2 opens a two-byte UTF-8 character that has no second byte.
  const Case cases[] = {
      {"length 0 only", {0x72, 0x00}, 1},
      {"length near 2^32", {0x76, 0xFF, 0xFF, 0xFF, 0xFF, 0xC2, 0x01, 'a'}, 0},
      {"text longer than its length", {0x72, 0x02, 0xC2, 0x03, 'a', 'b', 'c'}, 0},
      {"length without a text", {0x72, 0x03}, 0},
      {"a block instead of a text", {0x72, 0x01, 0xD2, 0x01, 'a'}, 0},
      {"text shorter than its length", {0x72, 0x03, 0xC2, 0x02, 'a', 'b'}, 0},
      {"malformed text", {0x72, 0x03, 0xC2, 0x03, 'b', 0x17, 0xD2}, 0},
      {"a terminator inside", {0x72, 0x03, 0xC2, 0x03, 'a', 0x00, 'b'}, 0},
      {"two-byte character", {0x72, 0x02, 0xC2, 0x02, 0xC3, 0xA9}, 1},
  };
  for (const Case& c : cases) {
    TaggedBuffer b(1);
    Load(&b, c.bytes);
    // A new target for each case, so that no buffer left by an earlier message can affect the
    // result.
    OnlineString target(1);
    EXPECT_EQ(target.Read(&b), c.result) << c.what;
    // Checked after refused reads too: if a failed read leaves a buffer behind, its last byte must
    // still be the terminator.
    if (target.data != nullptr) {
      EXPECT_EQ(target.data[target.capacity - 1], 0) << c.what;  // always terminated
    }
  }
}

// ---------------------------------------------------------------------------
// Property records

class ThreeFieldRecord : public PropertyRecord {
 public:
  // Each schema entry is a type followed by an id, and {0, 0} ends the list. The ids here are 100,
  // 200 and 300 with types 7, 12 and 9; the tests never set 300, which makes it the field that
  // stays unset.
  const PropertyFieldDescriptor* Schema() const override { return kSchema; }
  static constexpr PropertyFieldDescriptor kSchema[] = {{7, 100}, {12, 200}, {9, 300}, {0, 0}};
};

VariantValue UInt(uint32_t v) { return online_test::NumberValue(7, v); }
VariantValue Text(const char* t) { return online_test::TextValue(t); }

TEST_F(OnlineValues, PropertyRecordFieldsComeFromSchemaThenAddedFields) {
  ThreeFieldRecord record;
  // The count comes from the schema, so it is 3 before anything has been stored. Get on a field
  // without a value returns 0.
  EXPECT_EQ(PropertyRecordFieldCount(&record), 3u);
  VariantValue out;
  EXPECT_EQ(PropertyRecordGet(&record, 100, &out, 0), 0u);
  // Asking for a field by index gives the record an entry for each of its 3 fields. An entry of
  // type 0 is one that has no value yet.
  Variant* first = PropertyRecordAt(&record, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(record.entryCount, 3u);
  EXPECT_EQ(first->value.type, 0);
  EXPECT_EQ(PropertyRecordAt(&record, 3), nullptr);  // past the fields

  const VariantValue u = UInt(5);
  ASSERT_EQ(PropertyRecordSet(&record, 100, &u), 1u);
  // The last argument is the wanted type. With 0 the unsigned value is returned as it is, while 12
  // asks for a text under the same id and fails.
  ASSERT_EQ(PropertyRecordGet(&record, 100, &out, 0), 1u);
  EXPECT_EQ(out.bits, 5u);
  EXPECT_EQ(PropertyRecordGet(&record, 100, &out, 12), 0u);
  // An id outside the schema adds a field.
  const VariantValue extra = UInt(9);
  ASSERT_EQ(PropertyRecordSet(&record, 555, &extra), 1u);
  EXPECT_EQ(PropertyRecordFieldCount(&record), 4u);
  EXPECT_EQ(PropertyFieldWord(&record, 3), 555u);
  EXPECT_EQ(PropertyFieldType(&record, 3), 7);
  // A schema id with another type is a second field.
  const VariantValue asText = Text("t");
  // A field is identified by id and type together. Id 100 exists only with type 7, so the text
  // becomes a new field at index 4 and the number at index 0 is not replaced.
  ASSERT_EQ(PropertyRecordSet(&record, 100, &asText), 1u);
  EXPECT_EQ(PropertyRecordFieldCount(&record), 5u);
  EXPECT_EQ(PropertyFieldWord(&record, 4), 100u);
  EXPECT_EQ(PropertyFieldType(&record, 4), 12);
}

TEST_F(OnlineValues, PropertyRecordKeepsPrivateCopiesOfTexts) {
  ThreeFieldRecord record;
  char text[] = "private";
  const VariantValue t = Text(text);
  ASSERT_EQ(PropertyRecordSet(&record, 200, &t), 1u);
  // The caller's array changes after the Set, so the record can only return "private" if it made
  // its own copy of the characters.
  text[0] = 'X';
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(&record, 200, &out, 12), 1u);
  EXPECT_STREQ(static_cast<const char*>(out.pointer), "private");
}

TEST_F(OnlineValues, PropertyRecordWireFormWithAnUnsetField) {
  ThreeFieldRecord record;
  const VariantValue u = UInt(7);
  PropertyRecordSet(&record, 100, &u);
  TaggedBuffer b(1);
  ASSERT_EQ(PropertyRecordWrite(&record, &b), 1u);
  // After the count, each field is its id, its type and, if set, its value. An unset field sends
  // type 0 in place of its schema type. Id 300 is 0x012C and takes the two-byte form, while 100
  // and 200 fit in one byte.
  const Bytes expected = {0x72, 0x03,                          // three fields
                          0x72, 0x64, 0x22, 0x07, 0x72, 0x07,  // 100: unsigned 7
                          0x72, 0xC8, 0x22, 0x00,              // 200: unset
                          0x74, 0x01, 0x2C, 0x22, 0x00};       // 300: unset
  EXPECT_EQ(Content(b), expected);
  ThreeFieldRecord back;
  ASSERT_EQ(PropertyRecordRead(&back, &b), 1u);
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(&back, 100, &out, 7), 1u);
  EXPECT_EQ(out.bits, 7u);
  TaggedBuffer none(1);
  Load(&none, {0x72, 0x00});
  // A message with no fields is valid, and the record still ends up with the minimum number of
  // entries rather than none.
  ThreeFieldRecord zero;
  ASSERT_EQ(PropertyRecordRead(&zero, &none), 1u);
  EXPECT_EQ(zero.entryCount, kPropertyRecordMinEntries);
}

TEST_F(OnlineValues, PropertyRecordReadRefusesCountsBeyondTheMessage) {
  TaggedBuffer b(1);
  // The count 0x05555554 announces 89,478,484 fields, with only two bytes following it. The
  // entries pointer is still null afterwards, so the refused count leaves no storage behind.
  Load(&b, {0x76, 0x05, 0x55, 0x55, 0x54, 0x72, 0x01});
  ThreeFieldRecord record;
  EXPECT_EQ(PropertyRecordRead(&record, &b), 0u);
  EXPECT_EQ(record.entries, nullptr);
}

TEST_F(OnlineValues, PropertyRecordAssignCopiesAddedFieldsAndValues) {
  ThreeFieldRecord a;
  const VariantValue t = Text("hello");
  const VariantValue u = UInt(3);
  PropertyRecordSet(&a, 200, &t);
  // 777 is not in the schema, so the target must take over the added field itself as well as its
  // value.
  PropertyRecordSet(&a, 777, &u);
  ThreeFieldRecord b;
  ASSERT_EQ(PropertyRecordAssign(&b, &a), 1u);
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(&b, 777, &out, 7), 1u);
  EXPECT_EQ(out.bits, 3u);
  ASSERT_EQ(PropertyRecordGet(&b, 200, &out, 12), 1u);
  EXPECT_STREQ(static_cast<const char*>(out.pointer), "hello");
  // Assigning a record to itself is accepted and reports success.
  EXPECT_EQ(PropertyRecordAssign(&b, &b), 1u);
}

// A record of a class that names none of the source's fields still gets
// every field and value: a session descriptor of the game copied into the
// library's own session record keeps the game's fields.
TEST_F(OnlineValues, PropertyRecordAssignKeepsTheSourceClassFieldsInAnotherClass) {
  ThreeFieldRecord a;
  const VariantValue u = UInt(3);
  const VariantValue extra = UInt(9);
  // The id is read from the record, so this sets schema field 100 and the test does not depend on
  // the schema's order.
  ASSERT_EQ(PropertyRecordSet(&a, PropertyFieldWord(&a, 0), &u), 1u);  // a class field
  ASSERT_EQ(PropertyRecordSet(&a, 777, &extra), 1u);                   // an added one
  PropertyRecord plain;
  ASSERT_EQ(PropertyRecordAssign(&plain, &a), 1u);
  ASSERT_EQ(PropertyRecordFieldCount(&plain), PropertyRecordFieldCount(&a));
  for (uint32_t i = 0; i < PropertyRecordFieldCount(&a); ++i) {
    // Id and type are compared as a pair, because the same id with another type would be a
    // different field.
    EXPECT_EQ(PropertyRecordHasField(&plain, PropertyFieldWord(&a, i), PropertyFieldType(&a, i)), 1u) << i;
  }
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(&plain, PropertyFieldWord(&a, 0), &out, 7), 1u);
  EXPECT_EQ(out.bits, 3u);
  ASSERT_EQ(PropertyRecordGet(&plain, 777, &out, 7), 1u);
  EXPECT_EQ(out.bits, 9u);
  // Each value sits at its own field's index, as the requests read them.
  for (uint32_t i = 0; i < PropertyRecordFieldCount(&plain); ++i) {
    const Variant* v = PropertyRecordAt(&plain, i);
    ASSERT_NE(v, nullptr);
    // The other indexes only have to hold an entry; the one whose id is 777 must also hold 9. A
    // value stored out of step with its field would show up here.
    if (PropertyFieldWord(&plain, i) == 777) {
      EXPECT_EQ(v->value.bits, 9u);
    }
  }
}

TEST_F(OnlineValues, DescriptorListGrowsOneSlotEarly) {
  PropertyFieldArray head;
  for (uint32_t i = 0; i < 16; ++i) {
    const PropertyFieldDescriptor d{7, i};
    ASSERT_EQ(PropertyFieldAppend(&head, &d), 1u);
    // The array grows as soon as it is full, not when the next item finds no room. After the 15th
    // append (i = 14) the capacity is 16, and the 16th append already raises it to 32.
    EXPECT_EQ(head.capacity, i < 15 ? 16u : 32u) << i;
  }
  // The array is released by hand so that the fixture finds the heap empty.
  PtrVectorFree(&head);
}

// ---------------------------------------------------------------------------
// Session descriptor

TEST_F(OnlineValues, NewDescriptorDefaultsAndRoundTrip) {
  SessionDescriptor d;
  EXPECT_EQ(d.descriptionFlag, 1u);
  EXPECT_EQ(d.address.address.port, 1000);
  EXPECT_EQ(d.sessionId.bytes[0], 0);
  // The values are picked to need wider forms: 300 does not fit in one byte, and 0x100000000 does
  // not fit in 32 bits, so a field cut short on either side would come back changed.
  d.poolASlots = 300;
  d.poolBSlots = 2;
  d.probeSetting = 1;
  d.auxValue64 = 0x100000000ull;
  d.sessionKey.bytes[0] = 0xAA;
  d.address.address.block[4] = 127;
  d.address.address.port = 40000;
  const VariantValue title = Text("Ring");
  ASSERT_EQ(PropertyRecordSet(&d, kSessionDescriptorSchema[2].id, &title), 1u);
  TaggedBuffer b(1);
  ASSERT_EQ(SessionDescriptorWrite(&d, &b), 1u);
  const Bytes bytes = Content(b);
  // poolASlots 300 travels as 74 01 2C.
  const Bytes pool = {0x74, 0x01, 0x2C, 0x72, 0x02};
  // The five bytes are searched for as one run, which also shows that poolBSlots follows
  // poolASlots directly.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), pool.begin(), pool.end()), bytes.end());
  SessionDescriptor back;
  ASSERT_EQ(SessionDescriptorRead(&back, &b), 1u);
  EXPECT_EQ(back.poolASlots, 300u);
  EXPECT_EQ(back.auxValue64, d.auxValue64);
  EXPECT_EQ(back.sessionKey.bytes[0], 0xAA);
  EXPECT_EQ(PeerAddressEquals(&back.address.address, &d.address.address), 1u);
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(&back, kSessionDescriptorSchema[2].id, &out, 12), 1u);
  EXPECT_STREQ(static_cast<const char*>(out.pointer), "Ring");
}

TEST_F(OnlineValues, DefaultDescriptorTravelsInOneByteValues) {
  SessionDescriptor d;
  TaggedBuffer b(1);
  ASSERT_EQ(SessionDescriptorWrite(&d, &b), 1u);
  const Bytes bytes = Content(b);
  // After the properties, address (2 + 36 + 3), id (10), key (18): the
  // unsigned 64-bit 0 and four unsigned 0s.
  const Bytes tail = {0x92, 0x00, 0x72, 0x00, 0x72, 0x00, 0x72, 0x00, 0x72, 0x00, 0x12, 0x00,
                      0x72, 0x00, 0x72, 0x00, 0x12, 0x01, 0x12, 0x00, 0x72, 0x00, 0x12, 0x00};
  // Must come before the comparison, since stepping back further than the vector's start is
  // undefined.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - long(tail.size()), bytes.end()), tail);
}

TEST_F(OnlineValues, DescriptorReadStopsAtAShortSessionId) {
  SessionDescriptor source;
  source.address.address.port = 2222;
  TaggedBuffer b(1);
  // The message is put together by hand in the order the descriptor reads it: properties, address,
  // session id. The id needs 8 bytes, so a block of 7 makes the read fail at exactly that point.
  ASSERT_EQ(PropertyRecordWrite(&source, &b), 1u);
  ASSERT_EQ(PeerAddressWrite(&source.address.address, &b), 1u);
  const uint8_t seven[7] = {1, 2, 3, 4, 5, 6, 7};
  ASSERT_EQ(TaggedBufferWriteBlob(&b, seven, 7), 1u);
  SessionDescriptor target;
  EXPECT_EQ(SessionDescriptorRead(&target, &b), 0u);
  // A failed read does not undo what it has already stored, so the target is left partly updated
  // and a caller must go by the return value.
  EXPECT_EQ(target.address.address.port, 2222);  // read before the failure
  EXPECT_EQ(target.sessionId.bytes[0], 0);
}

TEST_F(OnlineValues, DescriptorAssignmentToItselfChangesNothing) {
  SessionDescriptor d;
  d.poolASlots = 4;
  const VariantValue u = UInt(9);
  PropertyRecordSet(&d, kSessionDescriptorSchema[0].id, &u);
  // A copy that emptied the target before reading the source would lose the property set above, so
  // the value is looked up again afterwards.
  EXPECT_EQ(SessionDescriptorAssign(&d, &d), 1u);
  EXPECT_EQ(d.poolASlots, 4u);
  VariantValue out;
  EXPECT_EQ(PropertyRecordGet(&d, kSessionDescriptorSchema[0].id, &out, 7), 1u);
}

TEST_F(OnlineValues, SessionInfoCopiesPropertiesByIdAndTheMembers) {
  SessionDescriptor d;
  d.poolBSlots = 3;
  d.sessionId.bytes[7] = 0x77;
  const VariantValue u = UInt(11);
  PropertyRecordSet(&d, kSessionDescriptorSchema[1].id, &u);
  alignas(SessionInfo) unsigned char storage[sizeof(SessionInfo)];
  uint32_t ok = 0;
  // The object is built in the caller's storage and its address is returned, so whether the
  // properties could be copied is reported through ok.
  SessionInfo* info = SessionInfoCopyCtor(storage, &d, &ok);
  EXPECT_EQ(ok, 1u);
  EXPECT_EQ(info->poolBSlots, 3u);
  EXPECT_EQ(info->sessionId.bytes[7], 0x77);
  VariantValue out;
  ASSERT_EQ(PropertyRecordGet(info, kSessionDescriptorSchema[1].id, &out, 7), 1u);
  EXPECT_EQ(out.bits, 11u);
  // The storage is a plain byte array, so nothing destroys the object by itself. Without this call
  // its properties would still be on the heap at the fixture's check.
  SessionInfoDtor(info);
  SessionInfoBuffer buffer;
  EXPECT_EQ(buffer.typeCode, 5u);
  EXPECT_EQ(buffer.userIndex, 0xFF);
  uint8_t data[1025] = {};
  // 1024 bytes is the most the buffer takes. The refused 1025 leaves dataLength at 1024, and so
  // does null data, although that call reports success and passes a length of 10.
  EXPECT_EQ(SessionInfoBufferSetData(&buffer, data, 1024), 1u);
  EXPECT_EQ(SessionInfoBufferSetData(&buffer, data, 1025), 0u);
  EXPECT_EQ(buffer.dataLength, 1024u);
  EXPECT_EQ(SessionInfoBufferSetData(&buffer, nullptr, 10), 1u);
  EXPECT_EQ(buffer.dataLength, 1024u);
}

// ---------------------------------------------------------------------------
// Named property record, id lists, property list, address record

TEST_F(OnlineValues, NamedRecordNeedsANameAndRefusesSixteenByteNames) {
  NamedPropertyRecord r;
  TaggedBuffer refused(1);
  // A record without a name cannot be written, so a name has to be set before the first Write.
  EXPECT_EQ(r.Write(&refused), 0u);
  NamedPropertyRecordSetName(&r, "fifteen-bytes!!");
  TaggedBuffer b(1);
  ASSERT_EQ(r.Write(&b), 1u);
  const Bytes bytes = Content(b);
  // The message ends with extraWord, whose default 0xFFFFFFFF takes the tag and four full bytes.
  EXPECT_EQ((Bytes(bytes.end() - 5, bytes.end())), (Bytes{0x76, 0xFF, 0xFF, 0xFF, 0xFF}));
  r.localWord = 5;
  NamedPropertyRecord back;
  back.localWord = 9;
  ASSERT_EQ(back.Read(&b), 1u);
  EXPECT_STREQ(back.name.data, "fifteen-bytes!!");
  EXPECT_EQ(back.extraWord, 0xFFFFFFFFu);
  EXPECT_EQ(back.localWord, 9u);  // never sent
  NamedPropertyRecordSetName(&r, "sixteen-bytes!!!");
  TaggedBuffer sixteen(1);
  // The limit applies to reading only: a 16-byte name is written without complaint and is refused
  // when it is read, so 15 bytes is the longest name that makes the round trip.
  ASSERT_EQ(r.Write(&sixteen), 1u);
  NamedPropertyRecord target;
  EXPECT_EQ(target.Read(&sixteen), 0u);
  NamedPropertyRecordSetName(&r, nullptr);
  EXPECT_EQ(r.name.data, nullptr);
}

TEST_F(OnlineValues, IdListFormsAndAppendingRead) {
  IdList empty;
  EXPECT_EQ(WriteOf(empty), (Bytes{0x72, 0x00, 0x92, 0x00, 0x72, 0x00, 0x72, 0x00}));
  Id64Array two;
  const Id64 a(1), b(2);
  RefVectorPushBack(&two, &a);
  RefVectorPushBack(&two, &b);
  IdList set(&two);
  TaggedBuffer buffer(1);
  ASSERT_EQ(set.Write(&buffer), 1u);
  const Id64 c(3);
  IdList one(&c);
  // Read appends to the ids already present instead of replacing them. The list starts with 3 and
  // the message brings 1 and 2, giving 3, 1, 2. Afterwards the kind is that of an id set.
  ASSERT_EQ(one.Read(&buffer), 1u);
  ASSERT_EQ(one.ids.count, 3u);
  EXPECT_EQ(one.ids.data[0].value, 3u);
  EXPECT_EQ(one.ids.data[2].value, 2u);
  EXPECT_EQ(one.kind, uint32_t(kIdListIdSet));
  RefVectorRelease(&two);
}

TEST_F(OnlineValues, Id64ArrayReserveRoundsToTheStep) {
  Id64Array ids;
  const Id64 v(1);
  for (int i = 0; i < 15; ++i) RefVectorPushBack(&ids, &v);
  EXPECT_EQ(ids.capacity, 16u);
  // The argument is the extra room wanted, not the total. 15 ids plus 20 make 35, which rounds up
  // to 48 in steps of 16; a total of 20 would have given 32. Below, 15 plus 16 make 31, which
  // rounds to 32.
  ASSERT_EQ(Id64ArrayReserve(&ids, 20), 1u);
  EXPECT_EQ(ids.capacity, 48u);
  Id64Array other;
  for (int i = 0; i < 15; ++i) RefVectorPushBack(&other, &v);
  ASSERT_EQ(Id64ArrayReserve(&other, 16), 1u);
  EXPECT_EQ(other.capacity, 32u);
  EXPECT_EQ(Id64ArrayAssign(&ids, &ids), 1u);
  RefVectorRelease(&ids);
  RefVectorRelease(&other);
}

TEST_F(OnlineValues, OnlineArrayGrowsAndCollectsIds) {
  OnlineArray array;
  // With no entries the result has no storage, so there is nothing to release, unlike the filled
  // array further down.
  Id64Array none = CollectEntryIds(&array);
  EXPECT_EQ(none.data, nullptr);
  IdNameEntry entry;
  for (uint64_t i = 1; i <= 16; ++i) {
    entry.id.value = i;
    ASSERT_EQ(OnlineArrayAppend(&array, &entry), 1u);
    if (i == 1) {
      EXPECT_EQ(array.entries.capacity, 16u);
    }
  }
  // As with the other arrays, the 16th append fills the last slot and already doubles the
  // capacity.
  EXPECT_EQ(array.entries.capacity, 32u);
  Id64Array ids = CollectEntryIds(&array);
  ASSERT_EQ(ids.count, 16u);
  EXPECT_EQ(ids.data[15].value, 16u);
  TaggedBuffer b(1);
  ASSERT_EQ(array.Write(&b), 1u);
  OnlineArray back;
  ASSERT_EQ(back.Read(&b), 1u);
  EXPECT_EQ(back.entries.count, 16u);
  // The collected ids are an array of their own that the caller must release; the OnlineArray
  // objects clean up after themselves.
  RefVectorRelease(&ids);
}

TEST_F(OnlineValues, PropertyListItemsAndClear) {
  PropertyList list;
  EXPECT_EQ(PropertyListItemAt(&list, 0), nullptr);
  EXPECT_EQ(PropertyListItemCount(&list), 0u);
  PropertyListItem item;
  EXPECT_EQ(item.firstWord, 0xFFFFFFFFu);
  EXPECT_EQ(item.secondWord, 4u);
  for (uint32_t i = 0; i < 16; ++i) {
    item.thirdWord = i;
    ASSERT_EQ(PropertyListAppendItem(&list, &item), 1u);
    // The same early growth as in the descriptor array: 15 items fit in 16 slots, and the 16th
    // brings 32.
    EXPECT_EQ(list.items.capacity, i < 15 ? 16u : 32u);
  }
  EXPECT_EQ(PropertyListItemAt(&list, 15)->thirdWord, 15u);
  SetPropertyListSecondWord(&list, 8);
  const VariantValue u = UInt(1);
  PropertyRecordSet(&list, 999, &u);
  // Clear empties the items but keeps their 32 slots, sets the second word back to 0 and removes
  // the added field 999, leaving the one field the schema names.
  PropertyListClear(&list);
  EXPECT_EQ(list.items.count, 0u);
  EXPECT_EQ(list.items.capacity, 32u);  // storage kept
  EXPECT_EQ(PropertyListSecondWord(&list), 0u);
  EXPECT_EQ(PropertyRecordFieldCount(&list), 1u);  // the schema's field only
}

TEST_F(OnlineValues, SessionAddressRecordKeepsOneBlockAndMatchesBySession) {
  SessionAddressRecord r;
  EXPECT_EQ(r.value, kSessionAddressDefaultValue);
  // Null data stores nothing, whatever size is passed with it.
  SessionAddressRecordSetData(&r, nullptr, 5);
  EXPECT_EQ(r.data, nullptr);
  const uint8_t bytes[3] = {1, 2, 3};
  SessionAddressRecordSetData(&r, bytes, 3);
  // The second block replaces the first. Only one may exist at a time, and a 3-byte block left
  // behind would be caught by the fixture's heap check.
  SessionAddressRecordSetData(&r, bytes, 2);
  EXPECT_EQ(r.dataSize, 2u);
  SessionDescriptor d;
  d.sessionId.bytes[0] = 1;
  d.sessionKey.bytes[1] = 2;
  EXPECT_EQ(SessionAddressKeyEquals(&r, &d), 0u);
  SessionAddressRecordSetId(&r, &d.sessionId);
  SessionAddressRecordSetKey(&r, &d.sessionKey);
  // The match uses the session id and key only, so a different firstWord does not prevent it.
  r.firstWord = 99;
  EXPECT_EQ(SessionAddressKeyEquals(&r, &d), 1u);
}

}  // namespace
