/*
 * Feeds small layout texts to the stage and checks which part records, placements and registry
 * indices they change. Text is first split into lines; each line is an id followed by words, and a
 * word sets bits or values in the record of that id. The fixture keeps a copy of the freshly reset
 * records, so a test can ask for exactly the ones that differ. Words with a key also look it up in
 * the global light-set registry, so the registry must be in place before the text is applied.
 */
#include "match/arena/stage/stage_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "match/tests/light_set_test_support.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using arena_test::ArenaTest;

// The view borrows the string's bytes. A temporary string passed in lives until the end of the
// calling statement, which is long enough for the calls here.
ByteView TextView(const std::string& s) {
  return ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

bool SameRecord(const StagePartRecord& a, const StagePartRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class StageLayoutTest : public ArenaTest {
 protected:
  // The snapshot is taken after ResetStageTables and before any text is applied, because the reset
  // itself may preset bits that a zeroed record does not have.
  StageLayoutTest() {
    const uintptr_t params[3] = {0, 0, 0};
    stage_ = NewHeapObject<TaskgSTG>(1u, params);
    ResetStageTables(stage_);
    std::memcpy(cleared_, stage_->partRecords, sizeof cleared_);
    // The key registry: key 100 in slot 3, key 55 in slot 7.
    light_set_test::MakeLightSets({9, 1, 2, 100, 4, 5, 6, 55});
  }
  ~StageLayoutTest() override {
    light_set_test::DropLightSets();
    DeleteTaskgSTG(stage_, 1);
  }
  // The records that differ from the cleared ones.
  std::vector<int32_t> Changed() {
    std::vector<int32_t> changed;
    for (int32_t k = 0; k < kPartRecordCount; ++k)
      if (!SameRecord(stage_->partRecords[k], cleared_[k])) changed.push_back(k);
    return changed;
  }
  TaskgSTG* stage_;
  StagePartRecord cleared_[kPartRecordCount];
};

TEST_F(StageLayoutTest, TheReadingRulesKeepOnlyEndedLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"5 a b\n", {"5 a b"}},        {"5 a b", {}},  // no final break: the line is lost
      {"\r\n\n  5 a\r", {"5 a"}},    {"12 a ;13 a\n", {"12 a "}},
      {"; 13 a\n14 b\n", {"14 b"}},  {"12 a / more\n", {}},  // the slash ends the text before the break
      {"1 a\n2 b/\n3 c\n", {"1 a"}}, {std::string("7\tx\x01\x7f{|y\n"), {"7xy"}},
  };
  // Characters such as the tab, 0x01, 0x7F, { and | are dropped and not turned into spaces, so
  // "7", a tab and "x" join up as "7x". A semicolon drops the rest of its line, while a slash
  // drops the rest of the text: "2 b/" loses its own break and is lost along with "3 c".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitStageLayoutLines(TextView(c.text)), c.lines);
  }
}

TEST_F(StageLayoutTest, LongLinesAndManyLinesAreCut) {
  std::string longLine = "1 " + std::string(200, 'a') + "\n";
  std::vector<std::string> lines = SplitStageLayoutLines(TextView(longLine));
  ASSERT_EQ(lines.size(), 1u);
  // The 202 characters before the break come out as one line of kLayoutLineBytes - 1 characters;
  // the rest is not carried over into a second line.
  EXPECT_EQ(lines[0].size(), size_t(kLayoutLineBytes - 1));
  std::string many;
  for (int i = 0; i < kLayoutLineCount + 50; ++i) many += "1 a\n";
  EXPECT_EQ(SplitStageLayoutLines(TextView(many)).size(), size_t(kLayoutLineCount));
}

// A word is matched as a whole, so "wide" does not act as "w". The suffixes g and e pick one half
// of a pair: "pg" gives 0x04, "pe" 0x02 and plain "p" both, 0x06. Letters that need an argument,
// such as "f" and "l", change nothing without one.
TEST_F(StageLayoutTest, LettersSetTheirBits) {
  struct Case {
    const char* word;
    StagePartRecord expected;  // on a cleared ordinary record
  };
  const Case cases[] = {
      {"a", {0, 0, 0, 0, 0x40, 0, 0, 0}},        {"b", {0, 0, 0, 0, 0, 0x01, 0, 0}},
      {"c", {0, 0, 0, 0, 0, 0x40, 0, 0}},        {"d", {0, 0, 0, 0, 0, 0, 0x20, 0}},
      {"e", {0, 0, 0, 0x01, 0, 0, 0, 0}},        {"g", {0, 0, 0, 0x08, 0, 0, 0, 0}},
      {"h", {0, 0, 0, 0x04, 0, 0, 0, 0}},        {"i", {0, 0, 0, 0, 0, 0, 0x08, 0}},
      {"j", {0, 0, 0, 0, 0, 0, 0x04, 0}},        {"k", {0, 0, 0, 0, 0x10, 0, 0, 0}},
      {"n", {0, 0, 0, 0, 0x04, 0, 0, 0}},        {"o", {0, 0, 0, 0, 0, 0, 0x02, 0}},
      {"p", {0, 0, 0, 0, 0, 0x06, 0, 0}},        {"pg", {0, 0, 0, 0, 0, 0x04, 0, 0}},
      {"pe", {0, 0, 0, 0, 0, 0x02, 0, 0}},       {"pz", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"r", {0, 0, 0, 0, 0x02, 0, 0, 0}},        {"s", {0, 0, 0, 0, 0x20, 0, 0, 0}},
      {"t", {0, 0, 0, 0, 0, 0, 0, 0x80}},        {"w", {0, 0, 0, 0x02, 0, 0, 0, 0}},
      {"wide", {0, 0, 0, 0, 0, 0, 0, 0}},        {"x", {0, 0, 0, 0, 0, 0, 0xC0, 0}},
      {"xg", {0, 0, 0, 0, 0, 0, 0x80, 0}},       {"xe", {0, 0, 0, 0, 0, 0, 0x40, 0}},
      {"xz", {0, 0, 0, 0, 0, 0, 0, 0}},          {"y", {0, 0, 0, 0, 0x01, 0, 0, 0}},
      {"z", {0, 0, 0, 0, 0x08, 0, 0, 0}},        {"q", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"u", {0, 0, 0, 0, 0, 0, 0, 0}},           {"v", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"A", {0, 0, 0, 0, 0, 0, 0, 0}},           {"9", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"f", {0, 0, 0, 0, 0, 0, 0, 0}},           {"m(300)", {0, 0, 300, 0, 0, 0, 0, 0}},
      {"m(70000)", {0, 0, 4464, 0, 0, 0, 0, 0}},  // low 16 bits
      {"le(12)", {0, 12, 0, 0, 0, 0x20, 0, 0}},  {"lg(13)", {13, 0, 0, 0, 0, 0x10, 0, 0}},
      {"lx(12)", {0, 0, 0, 0, 0, 0, 0, 0}},      {"l", {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Starting from an all-zero record makes the expected values exactly the bits of the word,
    // without the preset ones.
    stage_->partRecords[7] = StagePartRecord{};
    ApplyStageLayoutText(stage_, TextView("7 " + std::string(c.word) + "\n"));
    EXPECT_TRUE(SameRecord(stage_->partRecords[7], c.expected));
  }
}

TEST_F(StageLayoutTest, SpecialIdsShareRecordsAndOtherIdsChangeNothing) {
  ApplyStageLayoutText(stage_, TextView("804 a\n500 a b\n900 x\n-3 a\nfoo a\n"));
  // Ids 804 and 800 both land in record 399. The other four lines have ids that are out of range
  // or no number, so 399 stays the one changed record.
  EXPECT_EQ(Changed(), std::vector<int32_t>{399});
  EXPECT_EQ(stage_->partRecords[399].flagsA, 0x40);
  ApplyStageLayoutText(stage_, TextView("800 b\n805 t\n"));
  EXPECT_EQ(stage_->partRecords[399].flagsB, 0x81);  // preset present bit kept
  EXPECT_EQ(stage_->partRecords[401].flagsD, 0x80);
}

TEST_F(StageLayoutTest, PlacementAndKeys) {
  // The second argument becomes z and the third y: f(10,20,30) puts 20 on z with the XZ scale and
  // 30 on y with the Y scale.
  ApplyStageLayoutText(stage_, TextView("4 f(10,20,30)\n9 lg(55)\n"));
  const Vector4& p = stage_->placement[4];
  EXPECT_EQ(p.x, 10.0f * kLayoutPlacementScaleXZ);
  EXPECT_EQ(p.y, 30.0f * kLayoutPlacementScaleY);
  EXPECT_EQ(p.z, 20.0f * kLayoutPlacementScaleXZ);
  EXPECT_EQ(p.w, kLayoutPlacementW);
  EXPECT_EQ(stage_->partRecords[4].flagsC, 0x10);
  EXPECT_EQ(stage_->registryIndex[9], 7);
  EXPECT_EQ(stage_->partRecords[9].keyA, 55);
  EXPECT_EQ(stage_->partRecords[9].flagsB, 0x10);
  // After lg(55) the record holds index 7 and bit 0x10. Applying le(56) and then plain l(56)
  // leaves 56 in both keys and neither of the bits 0x10 and 0x20. As 56 is not in the registry,
  // the index becomes -1 and does not keep the old 7.
  ApplyStageLayoutText(stage_, TextView("9 le(56) l(56)\n"));
  EXPECT_EQ(stage_->partRecords[9].keyA, 56);
  EXPECT_EQ(stage_->partRecords[9].keyB, 56);
  EXPECT_EQ(stage_->partRecords[9].flagsB, 0x00);
  EXPECT_EQ(stage_->registryIndex[9], -1);
  // Malformed arguments do nothing.
  ApplyStageLayoutText(stage_, TextView("5 f(1,2) f(1,,3) f(a,b,c) l(x) m() m(\n"));
  EXPECT_TRUE(SameRecord(stage_->partRecords[5], cleared_[5]));
  // On a special record the tables are left alone, the bits are set.
  ApplyStageLayoutText(stage_, TextView("806 f(1,2,3) lg(55)\n"));
  EXPECT_EQ(stage_->partRecords[403].flagsC, 0x10);
  EXPECT_EQ(stage_->partRecords[403].keyA, 55);
}

TEST_F(StageLayoutTest, WithoutARegistryOnlyKeysAndBitsAreSet) {
  // The fixture's destructor drops the light sets once more, so DropLightSets has to cope with
  // being called twice.
  light_set_test::DropLightSets();
  // Seeded with 4 so that the -1 below is known to have been written by the failed lookup.
  stage_->registryIndex[9] = 4;
  ApplyStageLayoutText(stage_, TextView("9 lg(55)\n"));
  EXPECT_EQ(stage_->partRecords[9].keyA, 55);
  EXPECT_EQ(stage_->registryIndex[9], -1);
}

TEST_F(StageLayoutTest, AtMostTenWordsAreRead) {
  // The id is not counted: nine times q and then a make ten words, so a still sets its bit and b,
  // the eleventh, is ignored.
  ApplyStageLayoutText(stage_, TextView("3 q q q q q q q q q a b\n"));
  EXPECT_EQ(stage_->partRecords[3].flagsA, 0x40);
  EXPECT_EQ(stage_->partRecords[3].flagsB, 0x00);
  // A word longer than the field is cut, not split into two.
  ApplyStageLayoutText(stage_, TextView("2 w" + std::string(40, 'x') + "\n"));
  EXPECT_EQ(stage_->partRecords[2].gateFlags, 0x00);
}

TEST_F(StageLayoutTest, ThePackEntryIsReadAndTheRegistryGivesTheDefault) {
  std::string text = "5 a b\n";
  // The registry records: light tracks of the ids 4, 55 and 100, in key order.
  fixtures::MotionBankSpec bank;
  for (uint16_t id : {4, 55, 100}) bank.motions.push_back({id, 0, 50, 0, true, {}});
  const std::vector<uint8_t> records = fixtures::WriteMotionBank(bank);
  std::vector<uint8_t> blob = fixtures::WritePack(
      {{50001, fixtures::PackEntryKind::Zlib, std::vector<uint8_t>(text.begin(), text.end())},
       {30000, fixtures::PackEntryKind::Plain, records}});
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  LightSetRegistry* registry = gLightSetRegistry;
  gLightSetRegistry = nullptr;
  LoadStageRegistry(stage_, &pack);  // no registry: nothing is rebuilt
  EXPECT_EQ(stage_->registryIndex[0], 0);
  gLightSetRegistry = registry;
  // The registry comes first because loading it writes a default index to every object; done after
  // the layout text, it would overwrite what the lg words had looked up.
  LoadStageRegistry(stage_, &pack);
  LoadPartRecords(stage_, &pack);
  PachRelease(&pack);
  // The registry keeps the unpacked records (and frees them at its reset)
  // and has rebuilt its light sets from them.
  const LightList* list = registry->sourceTable->lists[0];
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->blockSize, records.size());
  EXPECT_EQ(std::vector<uint8_t>(list->block, list->block + list->blockSize), records);
  ASSERT_EQ(registry->entryCount, 3);
  // The ids 4, 55 and 100 take slots 0, 1 and 2, so the default index 2 is the slot of id 100.
  for (int32_t k = 0; k < kStageObjectCount; ++k) EXPECT_EQ(stage_->registryIndex[k], 2) << k;
  EXPECT_EQ(stage_->partRecords[5].flagsA, 0x40);
  EXPECT_EQ(stage_->partRecords[5].flagsB, 0x01);
}

TEST_F(StageLayoutTest, AMissingEntryLeavesTheRecords) {
  std::vector<uint8_t> blob = fixtures::WritePack({{1, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  PachHandle pack;
  PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
  LoadPartRecords(stage_, &pack);
  LoadStageRegistry(stage_, &pack);
  PachRelease(&pack);
  EXPECT_TRUE(Changed().empty());
}

}  // namespace
