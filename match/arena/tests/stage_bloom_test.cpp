/*
 * Follows a bloom record from a pack entry into the scene effect settings block, and checks that
 * the block returns to its defaults when the stage goes. Each test encodes a record, loads it into
 * a new stage through StageFrom and compares the block with ExpectWords. The fixture publishes its
 * own block through gSceneEffectSettings, so whatever the loader stores can be read from block_.
 * StageFrom neither publishes nor deletes a stage, so each test does both by hand.
 */
#include "match/arena/stage/stage_bloom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/arena/arena_data.h"
#include "match/arena/arena_object.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/tests/arena_test_support.h"
#include "render/effects/post/post_effect_settings.h"
#include "render/scene/scene_effect_settings.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/stage_pack_writer.h"

namespace {

// Four switch words, each 0 or 1, then four floats. The floats all differ, so two of them swapped
// on the way to the block would show.
constexpr StageBloomSetting kGlow{1, 1, 0, 1, 0.5f, 0.25f, 0.7f, 0.125f};

class StageBloomTest : public ArenaTest {
 protected:
  // The block gets its defaults before it is published. The pointer that was there is kept for the
  // destructor to put back.
  StageBloomTest() {
    InitSceneEffectSettings(&block_);
    saved_ = gSceneEffectSettings.exchange(&block_);
  }
  // Only the pointer in ArenaObject is dropped here; deleting a stage is up to the test that made
  // it.
  ~StageBloomTest() override {
    gSceneEffectSettings.store(saved_);
    ArenaObject.store(nullptr);
  }
  // A stage read from a pack whose bloom entry holds `entry` (none when
  // empty).
  TaskgSTG* StageFrom(const std::vector<uint8_t>& entry) {
    // This entry is there even without a bloom record, so the missing-record case searches a pack
    // that is not empty.
    std::vector<fixtures::PackEntrySpec> entries = {{1, fixtures::PackEntryKind::Plain, {1, 2, 3, 4}}};
    if (!entry.empty())
      entries.push_back({uint16_t(kStageBloomSettingKey), fixtures::PackEntryKind::Zlib, entry});
    // The pack's bytes belong to the fixture and outlive this call, but the next call replaces
    // them.
    blob_ = fixtures::WritePack(entries);
    PachHandle pack;
    PachOpen(&pack, blob_.data(), uint32_t(blob_.size()), 0);
    const uintptr_t params[3] = {0, 0, 0};
    TaskgSTG* stage = NewHeapObject<TaskgSTG>(1u, params);
    LoadStageBloomSetting(stage, &pack);
    return stage;
  }
  // The block's words, as the effects read them.
  void ExpectWords(const StageBloomSetting& w) {
    using namespace post_settings;
    EXPECT_EQ(BlurSwitchMeasure(block_), w.measure);
    EXPECT_EQ(BloomEnable(block_), w.bloom);
    EXPECT_EQ(AdaptationA(block_), w.adaptationA);
    EXPECT_EQ(AdaptationB(block_), w.adaptationB);
    // The float words are held as raw bits. Exact comparison is intended, as a value has to arrive
    // unchanged.
    EXPECT_EQ(AsFloat(BloomScalarP(block_)), w.glow);
    EXPECT_EQ(AsFloat(BloomScalarQ(block_)), w.streaks);
    EXPECT_EQ(AsFloat(DownsampleScalar(block_)), w.threshold);
    EXPECT_EQ(AsFloat(StreakRotation(block_)), w.rotation);
  }
  SceneEffectSettings block_{};
  SceneEffectSettings* saved_ = nullptr;
  std::vector<uint8_t> blob_;
};

TEST_F(StageBloomTest, TheStagesRecordSwitchesTheChainOnUntilTheStageGoes) {
  ExpectWords(StageBloomSetting{});  // the block's defaults: the chain off
  TaskgSTG* stage = StageFrom(fixtures::WriteStageBloomRecord(kGlow));
  ArenaObject.store(stage);
  ExpectWords(kGlow);
  EXPECT_EQ(stage->bloomSet, 1u);
  // The other words of the block are left as they were.
  EXPECT_EQ(block_.switchA, 1);
  EXPECT_EQ(post_settings::RangeEnable(block_), 0);
  // The reset is checked with no stage published; the next test deletes one while another is
  // published and expects the words to stay.
  ArenaObject.store(nullptr);
  DeleteTaskgSTG(stage, 1);
  ExpectWords(StageBloomSetting{});
}

// A stage that goes after the next one has taken its place leaves the
// next one's words.
TEST_F(StageBloomTest, AStageThatGoesLateLeavesTheNextStagesGlow) {
  TaskgSTG* first = StageFrom(fixtures::WriteStageBloomRecord(kGlow));
  // One float and one switch differ from kGlow, which tells the second stage's words from the
  // first's.
  StageBloomSetting softer = kGlow;
  softer.glow = 0.2f;
  softer.adaptationB = 0;
  TaskgSTG* second = StageFrom(fixtures::WriteStageBloomRecord(softer));
  ArenaObject.store(second);
  DeleteTaskgSTG(first, 1);
  ExpectWords(softer);
  ArenaObject.store(nullptr);
  DeleteTaskgSTG(second, 1);
  ExpectWords(StageBloomSetting{});
}

// A record that is not eight words, or whose words are out of their range,
// is refused with its reason and changes no word; a pack without the entry
// leaves the chain off.
TEST_F(StageBloomTest, AMalformedOrMissingRecordLeavesTheChainOff) {
  const std::vector<uint8_t> good = fixtures::WriteStageBloomRecord(kGlow);
  // Words are big-endian and i counts words, not bytes: i = 3 overwrites bytes 12 to 15.
  auto withWord = [&](size_t i, uint32_t value) {
    std::vector<uint8_t> r = good;
    StoreBE32(&r[4 * i], value);
    return r;
  };
  auto withFloat = [&](size_t i, float value) { return withWord(i, std::bit_cast<uint32_t>(value)); };
  std::vector<uint8_t> shortRecord = good;
  // A record is 32 bytes. This one has 31; the long one has 36, a whole number of words but nine
  // of them.
  shortRecord.pop_back();
  std::vector<uint8_t> longRecord = good;
  longRecord.insert(longRecord.end(), {0, 0, 0, 0});
  // NaN makes every ordered comparison false, so a check written as "below the minimum or above
  // the maximum" would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    std::string reason;
  };
  const Case cases[] = {
      {"short", shortRecord, "not eight words"},
      {"long", longRecord, "not eight words"},
      {"a byte", {1}, "not eight words"},
      {"measure 2", withWord(0, 2), "a switch word is neither 0 nor 1"},
      {"bloom -1", withWord(1, 0xFFFFFFFFu), "a switch word is neither 0 nor 1"},
      {"adaptation B 7", withWord(3, 7), "a switch word is neither 0 nor 1"},
      {"negative glow", withFloat(4, -0.5f), "a strength is out of range"},
      {"glow past the limit", withFloat(4, kStageBloomStrengthLimit * 2.0f), "a strength is out of range"},
      {"streaks NaN", withFloat(5, nan), "a strength is out of range"},
      {"threshold 1.5", withFloat(6, 1.5f), "the threshold is outside 0..1"},
      {"threshold NaN", withFloat(6, nan), "the threshold is outside 0..1"},
      {"rotation infinite", withFloat(7, inf), "the rotation is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand so that a stray write shows: the negative glow case would turn 0.5 into
    // -0.5.
    StageBloomSetting kept = kGlow;
    const char* why = nullptr;
    EXPECT_FALSE(ReadStageBloomRecord(c.record.data(), c.record.size(), &kept, &why));
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(std::string(why), c.reason);
    EXPECT_EQ(kept.glow, kGlow.glow);  // left alone
    // The same bytes now go through a pack, where the loader has to drop the record and leave
    // bloomSet at 0.
    TaskgSTG* stage = StageFrom(c.record);
    ExpectWords(StageBloomSetting{});
    EXPECT_EQ(stage->bloomSet, 0u);
    DeleteTaskgSTG(stage, 1);
  }
  TaskgSTG* none = StageFrom({});
  ExpectWords(StageBloomSetting{});
  DeleteTaskgSTG(none, 1);
  // Without a settings block nothing is stored and nothing breaks.
  gSceneEffectSettings.store(nullptr);
  TaskgSTG* blind = StageFrom(good);
  DeleteTaskgSTG(blind, 1);
  gSceneEffectSettings.store(&block_);
  ExpectWords(StageBloomSetting{});
  // The size given is that of a whole record, so the refusal cannot come from the length.
  EXPECT_FALSE(ReadStageBloomRecord(nullptr, 32, nullptr));
}

}  // namespace
