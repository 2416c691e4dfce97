// The 'CTRP' parser on files of the writer: the header check, the arena
// budget with its growth, the records it builds, the heap fallback of
// elements stored with other sizes, and every malformed file rejected with
// the heap back where it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/effects/ctrp/tests/ctrp_test_support.h"

namespace {

using ctrp_test::CtrpTest;
using ctrp_test::ElementOf;
using ctrp_test::FreeBytes;
using ctrp_test::GroupOf;
using ctrp_test::OneGroup;
using ctrp_test::Parse;
using fixtures::CtrpElement;
using fixtures::CtrpFileSpec;
using fixtures::CtrpGroupSpec;
using fixtures::WriteCtrp;

// A file with every section: two groups (draw modes 0 and 2), elements of
// several kinds, three resource names.
CtrpFileSpec FullFile() {
  CtrpFileSpec plan;
  CtrpGroupSpec a;
  a.drawMode = 0;
  a.blendMode = 1;
  a.name = "sparks";
  a.itemCapacity = 16;
  a.trailSpacing = 0.5f;
  a.trailCopyCount = 2;
  a.anchorCode = 7;
  a.elements = {CtrpElement(0, 0, 30, {2, 0, 20}), CtrpElement(19, 0, 60, {0, 10, 10, 20, 30, 110, 20, 0}),
                CtrpElement(2, 0, 60, {4, 4})};
  CtrpGroupSpec b;
  b.drawMode = 2;
  b.itemCapacity = 5;
  b.translationOnly = 1;
  b.elements = {CtrpElement(12, 0, 10, {10, 0, 0}), CtrpElement(16, 0, 10, {0, 0.5f})};
  plan.groups = {a, b};
  plan.resourceNames = {"smoke.tga", "fire_a.dds", "ab"};
  plan.trailerWord = 0x1234;
  return plan;
}

TEST_F(CtrpTest, AWellFormedFileBecomesItsRecords) {
  const CtrpFileSpec plan = FullFile();
  EffectDataRoot* root = ParseKept(plan);
  ASSERT_NE(root, nullptr);
  const EffectFileTable* table = root->fileTable;
  EXPECT_EQ(table->groupCount, 2u);
  EXPECT_EQ(table->arenaSize, fixtures::CtrpArenaSum(plan));
  EXPECT_EQ(table->groups[2], nullptr);
  // The root: read index 0, write index 1 after loading.
  EXPECT_EQ(root->readIndex.load(), 0u);
  EXPECT_EQ(root->writeIndex.load(), 1u);

  const EffectGroup* a = GroupOf(root, 0);
  const EffectGroupHeader& h = a->record->header;
  EXPECT_EQ(h.drawMode, 0u);
  EXPECT_EQ(h.blendMode, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.name)), "sparks");
  EXPECT_EQ(h.itemCapacity, 16);
  EXPECT_EQ(h.elementCount, 3);
  EXPECT_EQ(h.trailSpacing, 0.5f);
  EXPECT_EQ(h.trailCopyCount, 2);
  EXPECT_EQ(h.anchorCode, 7);
  EXPECT_EQ(a->readIndex.load(), 0u);
  EXPECT_EQ(a->writeIndex.load(), 1u);
  // Both sets equal and the group running.
  EXPECT_EQ(ReadSet(a).stateWord->load(), kGroupRunning);
  EXPECT_EQ(WriteSet(a).stateWord->load(), kGroupRunning);
  EXPECT_EQ(a->record->emissionFrame.at(2, 2), 1.0f);
  EXPECT_EQ(a->itemStore, &a->record->itemStore);
  EXPECT_EQ(a->itemStore->owner, a);
  // Group a has the colour channel (kind 19) and no other.
  for (uint32_t c = 0; c < 6; ++c) EXPECT_EQ(a->itemStore->channels[c], nullptr) << c;
  EXPECT_NE(a->itemStore->channels[6], nullptr);

  const EffectElement* emitter = ElementOf(root, 0, 0);
  EXPECT_EQ(emitter->kindId, 0u);
  EXPECT_EQ(emitter->wordB, 30u);
  EXPECT_EQ(emitter->paramCount, CtrpParamCount(0));
  EXPECT_EQ(emitter->values[0], 2.0f);
  EXPECT_EQ(emitter->values[2], 20.0f);
  EXPECT_EQ(emitter->enabled, 1);
  EXPECT_EQ(emitter->owner, a);
  EXPECT_EQ(emitter->valuesOnHeap, 0);
  EXPECT_EQ(emitter->stateBlock, nullptr);
  EXPECT_NE(ElementOf(root, 0, 2)->stateBlock, nullptr);  // the fade's 16 bytes

  // Group b: oriented, with the matrix and orbit channels; the leader
  // element marks its group.
  const EffectGroup* b = GroupOf(root, 1);
  EXPECT_NE(b->itemStore->channels[0], nullptr);
  EXPECT_NE(b->itemStore->channels[1], nullptr);
  EXPECT_EQ(b->itemStore->channels[6], nullptr);
  EXPECT_EQ(b->record->header.translationOnly, 1u);
  EXPECT_EQ(ReadSet(b).stateWord->load(), kGroupRunning | kGroupHasLeaderElement);
  // The kind-16 reset found group 0 as its leader.
  EXPECT_EQ(*reinterpret_cast<EffectGroup**>(ElementOf(root, 1, 1)->stateBlock), a);

  const EffectTrailer* t = table->trailer;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->entryCount, 3u);
  EXPECT_EQ(t->trailerWord, 0x1234u);
  EXPECT_STREQ(t->resourceNames[0], "smoke.tga");
  EXPECT_STREQ(t->resourceNames[2], "ab");
}

TEST_F(CtrpTest, TheHeaderCheckTakesTheVersionRangeAndTheTag) {
  struct Case {
    uint32_t tag, version;
    bool accepted;
  } cases[] = {{kCtrpTag, 0x600, true},  {kCtrpTag, 0x700, true},    {kCtrpTag, 0x5FF, false},
               {kCtrpTag, 0x701, false}, {0x50525443, 0x600, false}, {0, 0, false}};
  for (const Case& c : cases) {
    CtrpFileSpec plan = FullFile();
    plan.tag = c.tag;
    plan.version = c.version;
    const uint32_t before = FreeBytes();
    EffectDataRoot* root = Parse(WriteCtrp(plan));
    EXPECT_EQ(root != nullptr, c.accepted) << std::hex << c.tag << " " << c.version;
    ReleaseEffectData(root);
    EXPECT_EQ(FreeBytes(), before);
  }
  // The file's first four bytes spell P, R, T, C.
  const std::vector<uint8_t> bytes = WriteCtrp(FullFile());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "PRTC");
  // Fewer than 24 bytes, or none at all.
  EXPECT_EQ(Parse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 23)), nullptr);
  EXPECT_EQ(ParseCtrpFile(nullptr, 100), nullptr);
}

TEST_F(CtrpTest, TheArenaGrowsForRecordsTheWriterMadeSmaller) {
  CtrpFileSpec plan = FullFile();
  plan.groups.push_back(plan.groups[0]);  // three groups
  struct Case {
    uint32_t groupRecordSize;
    uint32_t expectedGrowth;
  } cases[] = {{320, 48}, {352, 0}, {336, 0}};
  for (const Case& c : cases) {
    plan.writerSizes[1] = c.groupRecordSize;
    const uint32_t written = fixtures::CtrpArenaSum(plan);
    EffectDataRoot* root = ParseKept(plan);
    ASSERT_NE(root, nullptr) << c.groupRecordSize;
    EXPECT_EQ(root->fileTable->arenaSize, written + c.expectedGrowth) << c.groupRecordSize;
  }
  // Growth is counted from the header's figure: a file sized for larger
  // records still loads with the figure it states.
  plan.writerSizes[1] = 336;
  plan.writerSizes[4] = 100;  // items written smaller: 44 bytes more per item
  EffectDataRoot* root = ParseKept(plan);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->fileTable->arenaSize, fixtures::CtrpArenaSum(plan) + 44u * (16 + 5 + 16));
}

TEST_F(CtrpTest, TheArenaBudgetIsWhatAFileMustFit) {
  // One empty group: 288 + 336 + 288, no more.
  CtrpFileSpec plan = OneGroup(0, 0, {});
  EXPECT_EQ(fixtures::CtrpArenaSum(plan), 288u + 336u + 288u);
  EXPECT_NE(ParseKept(plan), nullptr);
  for (uint32_t smaller : {4u, 1u, 912u}) {
    plan.arenaSize = 288u + 336u + 288u - smaller;
    const uint32_t before = FreeBytes();
    EXPECT_EQ(Parse(WriteCtrp(plan)), nullptr) << smaller;
    EXPECT_EQ(FreeBytes(), before);
  }
  // An arena figure that, with the growth, passes 32 bits.
  CtrpFileSpec big = FullFile();
  big.arenaSize = 0xFFFFFFF0u;
  big.writerSizes[4] = 0;  // growth of 144 per item
  EXPECT_EQ(Parse(WriteCtrp(big)), nullptr);
}

TEST_F(CtrpTest, ElementsStoredWithOtherSizesGoToTheHeap) {
  const uint32_t count = CtrpParamCount(7);
  std::vector<float> values;
  for (uint32_t k = 0; k < count + 1; ++k) values.push_back(float(k + 1));
  fixtures::CtrpElementSpec exact = CtrpElement(7, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8});
  fixtures::CtrpElementSpec more = exact;
  more.values = values;  // count + 1
  fixtures::CtrpElementSpec fewer = exact;
  fewer.values.resize(count - 1);
  fixtures::CtrpElementSpec oddState = exact;
  oddState.stateSize = 5;
  EffectDataRoot* root = ParseKept(OneGroup(0, 2, {exact, more, fewer, oddState}));
  ASSERT_NE(root, nullptr);
  const EffectElement* e0 = ElementOf(root, 0, 0);
  EXPECT_EQ(e0->valuesOnHeap, 0);
  EXPECT_EQ(e0->stateOnHeap, 0);
  const EffectElement* e1 = ElementOf(root, 0, 1);
  EXPECT_EQ(e1->valuesOnHeap, 1);
  EXPECT_EQ(e1->paramCount, count);
  for (uint32_t k = 0; k < count; ++k) EXPECT_EQ(e1->values[k], float(k + 1)) << k;
  EXPECT_EQ(GetParamFloat(e1, count), 0.0f);  // the surplus value is cut
  const EffectElement* e2 = ElementOf(root, 0, 2);
  EXPECT_EQ(e2->valuesOnHeap, 1);
  EXPECT_EQ(GetParamFloat(e2, count - 2), 7.0f);
  EXPECT_EQ(GetParamFloat(e2, count - 1), 0.0f);  // missing: 0.0
  const EffectElement* e3 = ElementOf(root, 0, 3);
  EXPECT_EQ(e3->stateOnHeap, 1);
  ASSERT_NE(e3->stateBlock, nullptr);
  // The heap state is the kind's 32 bytes; the reset filled them in.
  EXPECT_EQ(HeapBlockSize(e3->stateBlock), 32u);

  // All of it released: the heap is back where it was.
  const uint32_t before = FreeBytes();
  EffectDataRoot* again = Parse(WriteCtrp(OneGroup(0, 2, {exact, more, fewer, oddState})));
  ASSERT_NE(again, nullptr);
  EXPECT_LT(FreeBytes(), before);
  ReleaseEffectData(again);
  EXPECT_EQ(FreeBytes(), before);
}

TEST_F(CtrpTest, StateSizesAndChannelsFollowTheKinds) {
  // Kind 9's 84 bytes round up to 96; kind 3 stored with state size 0 has
  // no state; draw mode 2 with kind 12 has channels 0 and 1.
  EffectDataRoot* root = ParseKept(
      OneGroup(2, 3, {CtrpElement(9, 0, 5, {}), CtrpElement(3, 0, 5, {}), CtrpElement(12, 0, 5, {})}));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(StateSizeForKind(9), 96u);
  EXPECT_EQ(StateSizeForKind(2), 16u);
  EXPECT_EQ(StateSizeForKind(15), 16u);
  EXPECT_EQ(StateSizeForKind(40), 0u);
  EXPECT_EQ(ElementOf(root, 0, 1)->stateBlock, nullptr);
  const EffectItemStore* store = GroupOf(root)->itemStore;
  ASSERT_NE(store->channels[0], nullptr);
  ASSERT_NE(store->channels[1], nullptr);
  // The channel arrays are 64 and 16 bytes per item, apart from each other.
  const auto* c0 = static_cast<const uint8_t*>(store->channels[0]);
  const auto* c1 = static_cast<const uint8_t*>(store->channels[1]);
  EXPECT_GE(c1 - c0, 64 * 3);
  EXPECT_EQ(ParamCountForKind(36), 0u);
}

// Cuts a well-formed file at offsets inside each of its sections.
TEST_F(CtrpTest, AFileCutShortIsRejectedInEverySection) {
  const std::vector<uint8_t> bytes = WriteCtrp(FullFile());
  const size_t groupStart = kCtrpFileHeaderBytes + kCtrpSizeTableBytes;
  const std::vector<std::pair<const char*, size_t>> cuts = {
      {"header", 20},
      {"size table", groupStart - 4},
      {"group marker", groupStart + 4},
      {"group header", groupStart + 8 + 20},
      {"element marker", groupStart + 8 + 48 + 3},
      {"element fields", groupStart + 8 + 48 + 8 + 6},
      {"element values", groupStart + 8 + 48 + 8 + 12 + 4 + 8},
      {"end marker", bytes.size() - 3 * 16 - 24 - 4},
      {"trailer header", bytes.size() - 3 * 16 - 10},
      {"resource names", bytes.size() - 5},
  };
  for (const auto& [section, at] : cuts) {
    const uint32_t before = FreeBytes();
    EXPECT_EQ(Parse(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(at))), nullptr)
        << section;
    EXPECT_EQ(FreeBytes(), before) << section;
  }
  // Bytes after the last name are not read.
  std::vector<uint8_t> longer = bytes;
  longer.insert(longer.end(), 40, 0xAB);
  EXPECT_NE(Keep(Parse(longer)), nullptr);
}

TEST_F(CtrpTest, MalformedFilesAreRejected) {
  struct Case {
    const char* fault;
    void (*spoil)(CtrpFileSpec&);
  } cases[] = {
      {"group marker", [](CtrpFileSpec& s) { s.groups[1].marker = "GRUOP"; }},
      {"element marker", [](CtrpFileSpec& s) { s.groups[0].elements[1].marker = "ELEMENT"; }},
      {"end marker", [](CtrpFileSpec& s) { s.endMarker = "FIN"; }},
      {"kind id 36", [](CtrpFileSpec& s) { s.groups[0].elements[0].kind = 36; }},
      {"kind id 0xFFFFFFFF", [](CtrpFileSpec& s) { s.groups[1].elements[0].kind = 0xFFFFFFFFu; }},
      {"33 values", [](CtrpFileSpec& s) { s.groups[0].elements[2].values.resize(33, 1.0f); }},
      {"value count past the file", [](CtrpFileSpec& s) { s.groups[0].elements[2].valueCountWord = 30; }},
      {"names past the file", [](CtrpFileSpec& s) { s.nameCountWord = 4; }},
      {"name count wrapping 32 bits", [](CtrpFileSpec& s) { s.nameCountWord = 0x10000001u; }},
      {"one group more than written", [](CtrpFileSpec& s) { s.groupCountWord = 3; }},
      {"more elements than written", [](CtrpFileSpec& s) { s.groups[1].elementCountWord = 3; }},
      {"arena too small", [](CtrpFileSpec& s) { s.arenaSize = 1000; }},
  };
  for (const Case& c : cases) {
    CtrpFileSpec plan = FullFile();
    c.spoil(plan);
    const uint32_t before = FreeBytes();
    EXPECT_EQ(Parse(WriteCtrp(plan)), nullptr) << c.fault;
    EXPECT_EQ(FreeBytes(), before) << c.fault;
  }
}

TEST_F(CtrpTest, AtMostSixtyFourGroupsAreRead) {
  CtrpFileSpec plan;
  for (int i = 0; i < 64; ++i) plan.groups.push_back(CtrpGroupSpec{});
  plan.groupCountWord = 70;
  // After the 64th group the end marker follows: the groups read are kept.
  EffectDataRoot* root = ParseKept(plan);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->fileTable->groupCount, 64u);
  EXPECT_NE(root->fileTable->groups[63], nullptr);
  // A 65th group section where the end marker belongs is rejected.
  plan.groups.push_back(CtrpGroupSpec{});
  EXPECT_EQ(Parse(WriteCtrp(plan)), nullptr);
}

TEST_F(CtrpTest, AGroupCountOfZeroGivesARootWithoutGroups) {
  CtrpFileSpec plan;
  const std::vector<uint8_t> bytes = WriteCtrp(plan);
  EXPECT_EQ(bytes.size(), 92u + 32u);
  EffectDataRoot* root = Keep(Parse(bytes));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->fileTable->groupCount, 0u);
  EXPECT_EQ(root->fileTable->trailer->entryCount, 0u);
  EXPECT_EQ(root->fileTable->trailer->resourceNames, nullptr);
}

TEST_F(CtrpTest, ElementSeedsDependOnTheFileNotOnWhereItLoads) {
  const std::vector<uint8_t> bytes = WriteCtrp(FullFile());
  ctrp_test::FixRandomSources(7);
  EffectDataRoot* first = Keep(Parse(bytes));
  // The same file parsed again elsewhere in the heap, with the sources at
  // the same start: the same words and seeds.
  std::vector<void*> filler;
  for (int i = 0; i < 8; ++i) filler.push_back(HeapAlloc(4096, kAllocPlain));
  ctrp_test::FixRandomSources(7);
  EffectDataRoot* second = Keep(Parse(bytes));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->fileTable, second->fileTable);
  for (uint32_t j = 0; j < 3; ++j) {
    const EffectElement* a = ElementOf(first, 0, j);
    const EffectElement* b = ElementOf(second, 0, j);
    EXPECT_EQ(a->randomWord, b->randomWord) << j;
    EXPECT_EQ(a->seedA, b->seedA) << j;
    EXPECT_EQ(a->seedB, b->seedB) << j;
  }
  // Elements at other places of the file get other seeds from equal draws.
  EXPECT_NE(ElementOf(first, 0, 0)->dataOffset, ElementOf(first, 0, 1)->dataOffset);
  for (void* block : filler) HeapFree(block, kAllocPlain);
}

}  // namespace
