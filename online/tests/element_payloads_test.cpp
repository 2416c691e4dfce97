// The element payloads and their vectors: the type-11 payload's element
// list, the host selection's payloads and bodies, and the resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/element_lists.h"
#include "online/request_bodies.h"
#include "online/request_payloads.h"
#include "online/root/framework_heap.h"
#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/session_info.h"
#include "online/tests/online_test_support.h"
#include "online/text_vector.h"

namespace {

// Stands in for the allocation hook and fails each request. A test that installs it must put
// OnlineHeapAllocHook back, or later allocations fail as well.
void* RefuseEveryBlock(uint32_t, uint32_t, uint32_t) { return nullptr; }

class ElementPayloadTest : public ::testing::Test {
 protected:
  // Copies the names into standard strings, which stay valid after the vector is freed.
  std::vector<std::string> Names(const PayloadElementVector& v) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < v.count; ++i) names.push_back(OnlineStringText(&v.data[i].name));
    return names;
  }

  // A heap of 4 << 20 = 4194304 bytes, built anew for each test, so usage figures do not carry
  // over from one test to the next.
  online_test::OnlineHeapFixture fixture_{4u << 20};
};

TEST_F(ElementPayloadTest, ElementsKeepTheirOrderThroughGrowthAndTheLastSlotStaysFree) {
  PayloadElementVector v;
  std::vector<std::string> expected;
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 17; ++i) {
    PayloadElement e;
    const std::string name = "e" + std::to_string(i);
    NamedPropertyRecordSetName(&e, name.c_str());
    // The number is stored beside the name so that the last element's word can be checked after
    // growth has moved the elements.
    SetPropertyRecordLocalWord(&e, uint32_t(i));
    ASSERT_EQ(PayloadElementVectorPushBack(&v, &e), 1u);
    expected.push_back(name);
    capacities.push_back(v.capacity);
  }
  EXPECT_EQ(capacities.front(), 16u);
  EXPECT_EQ(capacities[14], 16u);
  // Entry i is the capacity after i + 1 elements. Fifteen elements leave one of the 16 slots free;
  // the 16th would fill it, so the capacity doubles before it goes in.
  EXPECT_EQ(capacities[15], 32u);  // the 16th element grows it
  EXPECT_EQ(Names(v), expected);
  EXPECT_EQ(PropertyRecordLocalWord(&v.data[16]), 16u);
  PayloadElementVectorFree(&v);
  EXPECT_EQ(v.data, nullptr);
}

TEST_F(ElementPayloadTest, AFailedGrowthLeavesTheElements) {
  PayloadElementVector v;
  // With a step of 2 the first element takes a block of two slots, and the free last slot leaves
  // no room for a second. The next push must grow and so meets the refusing hook.
  v.growthStep = 2;
  PayloadElement e;
  NamedPropertyRecordSetName(&e, "kept");
  ASSERT_EQ(PayloadElementVectorPushBack(&v, &e), 1u);
  SetOnlineAllocHook(RefuseEveryBlock);
  EXPECT_EQ(PayloadElementVectorPushBack(&v, &e), 0u);
  // Restored before the checks, so that a failing one cannot leave the refusing hook in place.
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(v.capacity, 2u);
  PayloadElementVectorFree(&v);
}

TEST_F(ElementPayloadTest, DestroyingPayloadsAndTheHostSelectionFreesEverything) {
  // Taken before anything is built. The figure at the end must equal it exactly, so each block
  // allocated between the two must have been given back.
  const uint32_t before = HeapSumUsedBytes(&fixture_.heap);
  {
    ElementListPayload p;
    EXPECT_EQ(p.userIndex, 0xFF);
    PayloadElement e;
    NamedPropertyRecordSetName(&e, "named");
    // Twenty elements pass the first capacity of 16, so the blocks replaced during growth count in
    // the comparison too.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ElementListPayloadAddElement(&p, &e), 1u);
    const Id64 id(7);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(RefVectorPushBack(&p.shortList, &id), 1u);
    ElementListPayloadSetElementWord(&p, 3, 9);
    EXPECT_EQ(PropertyRecordLocalWord(ElementListPayloadElement(&p, 3)), 9u);
    ElementListPayloadFreeShortList(&p);
    EXPECT_EQ(p.shortList.data, nullptr);
    // Fills the list again after the explicit free, so that the payload's destructor has a short
    // list to release at the end of this scope.
    ASSERT_EQ(RefVectorPushBack(&p.shortList, &id), 1u);
  }
  // Each of its payloads gets something that owns memory before the operation is deleted, since
  // empty payloads would not show a missing release.
  auto* op = OnlineNew<QosServiceLookupOperation>(1);
  ASSERT_NE(op, nullptr);
  OnlineString text;
  OnlineStringAssign(&text, "t");
  ASSERT_EQ(TextVectorPushBack(&op->textListPayload.body.texts, &text), 1u);
  ASSERT_EQ(WordListBodyAdd(&op->wordListPayload.body, 5), 1u);
  OnlineStringAssign(&op->holderTextPayload.body.text, "h");
  OnlineDelete(op, 1);
  // The local string outlives the operation and would otherwise still hold its block when the heap
  // is measured.
  text.Clear();
  EXPECT_EQ(HeapSumUsedBytes(&fixture_.heap), before);
}

TEST_F(ElementPayloadTest, ResetsClearTheirPayloads) {
  WordListPayload fifteen;
  uint32_t word = 0;
  fifteen.resultWord = &word;
  EXPECT_EQ(fifteen.userIndex, 0xFF);
  fifteen.Reset();
  // Reset does not restore the constructed state: the user index starts at 0xFF and becomes 0.
  // Code that reuses a payload must set the index again.
  EXPECT_EQ(fifteen.userIndex, 0u);
  // Reset drops the pointer to the caller's word and leaves the word itself to its owner.
  EXPECT_EQ(fifteen.resultWord, nullptr);
  ElementListPayload eleven;
  eleven.ownerWord = 4;
  eleven.Reset();
  EXPECT_EQ(eleven.userIndex, 0u);
  EXPECT_EQ(eleven.ownerWord, 0u);
  TextListPayload fourteen;
  fourteen.counter = 3;
  OnlineStringAssign(&fourteen.body.text, "x");
  fourteen.Reset();
  EXPECT_EQ(fourteen.userIndex, 0u);
  EXPECT_EQ(fourteen.counter, 0u);
  EXPECT_EQ(fourteen.body.text.data, nullptr);
  HolderTextBody holder;
  EXPECT_EQ(holder.holder.value, 1u);
  OnlineStringAssign(&holder.text, "y");
  holder.Reset();
  // As with the user index, the holder's value is 1 when built and 0 after a reset.
  EXPECT_EQ(holder.holder.value, 0u);
  EXPECT_EQ(holder.text.data, nullptr);
  // The element list with a word and two texts: empty and usable again.
  ElementListTexts texts;
  Id64 id(7);
  ASSERT_EQ(RefVectorPushBack(&texts.elements, &id), 1u);
  texts.word = 9;
  OnlineStringAssign(&texts.textA, "a");
  OnlineStringAssign(&texts.textB, "b");
  texts.Reset();
  EXPECT_EQ(texts.elements.count, 0u);
  EXPECT_EQ(texts.elements.data, nullptr);
  EXPECT_EQ(texts.word, 0u);
  EXPECT_EQ(texts.textA.data, nullptr);
  EXPECT_EQ(texts.textB.data, nullptr);
  ASSERT_EQ(RefVectorPushBack(&texts.elements, &id), 1u);
  EXPECT_EQ(texts.elements.data[0].value, 7u);
}

TEST_F(ElementPayloadTest, AssigningABufferWithoutDataKeepsTheDestinationsData) {
  // The source has fields set but no data. Assignment copies the fields, the nested session
  // included, and leaves the destination's three bytes and their length alone.
  SessionInfoBuffer from, to;
  ASSERT_EQ(SessionInfoBufferSetData(&to, "abc", 3), 1u);
  from.wordA = 11;
  from.wordN = 12;
  from.userIndex = 2;
  from.session.poolASlots = 4;
  SessionInfoBufferAssign(&to, &from);
  EXPECT_EQ(to.wordA, 11u);
  EXPECT_EQ(to.wordN, 12u);
  EXPECT_EQ(to.userIndex, 2u);
  EXPECT_EQ(to.session.poolASlots, 4u);
  EXPECT_EQ(to.dataLength, 3u);
  // Reads exactly three characters, because the data was stored by length and no terminator was
  // counted in it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(to.data), 3), "abc");
}

// The value list record's reset empties the values, the word and both texts
// and keeps the record usable; an empty one frees nothing.
TEST_F(ElementPayloadTest, TheValueListRecordResetEmptiesItAndKeepsItUsable) {
  ElementListTexts record;
  // A reset of a record that was never filled must work too, as there is nothing to free yet.
  record.Reset();
  EXPECT_EQ(record.elements.data, nullptr);
  const Id64 id(42);
  ASSERT_EQ(RefVectorPushBack(&record.elements, &id), 1u);
  record.word = 9;
  ASSERT_EQ(OnlineStringAssign(&record.textA, "first"), 1u);
  ASSERT_EQ(OnlineStringAssign(&record.textB, "second"), 1u);
  record.Reset();
  EXPECT_EQ(record.elements.count, 0u);
  EXPECT_EQ(record.elements.data, nullptr);
  EXPECT_EQ(record.word, 0u);
  // Checked through OnlineStringText, which gives an empty text after a reset, so readers need no
  // null check of their own.
  EXPECT_EQ(OnlineStringText(&record.textA), std::string());
  EXPECT_EQ(OnlineStringText(&record.textB), std::string());
  ASSERT_EQ(OnlineStringAssign(&record.textA, "again"), 1u);
  ASSERT_EQ(RefVectorPushBack(&record.elements, &id), 1u);
  EXPECT_EQ(OnlineStringText(&record.textA), std::string("again"));
  EXPECT_EQ(record.elements.data[0].value, 42u);
}

}  // namespace
