// The legacy layout's evaluation against values worked out by hand: the key
// searches, the linear, colour, extra and step rules with one, both or no
// keys, the curved position and its fall-back, the parent's alpha, the
// matrix composition and the turn-by-turn angle wrap.
#include <cmath>
#include <limits>

#include "ui/ag2d/tests/ag2d_test_support.h"
#include "ui/draw2d/draw2d_data.h"

namespace {

using namespace ag2d_test;
using namespace fixtures;
namespace Fl = ag2d_flags;

using LegacyTest = Ag2dTest;

// Fills the pair that the tests' two-number tracks read (position, scale, rotation, the curve and
// its handles). Every other member keeps the default the spec gives it, so a key built here suits
// a track of any type that reads a pair.
Ag2dLegacyKeySpec PairKey(int32_t frame, float a, float b) {
  Ag2dLegacyKeySpec k;
  k.frame = frame;
  k.pair[0] = a;
  k.pair[1] = b;
  return k;
}

// s0 goes to the first signed value, which evaluation interpolates along with the colour bytes.
// Its default of 0 lets most tests leave it out.
Ag2dLegacyKeySpec ColourKey(int32_t frame, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int8_t s0 = 0) {
  Ag2dLegacyKeySpec k;
  k.frame = frame;
  k.colour[0] = r;
  k.colour[1] = g;
  k.colour[2] = b;
  k.colour[3] = a;
  k.signedPair[0] = s0;
  return k;
}

// b0 decides whether two neighbouring keys may be blended, while b1 and f are the values that get
// blended. ExtraAndStepRules relies on that split.
Ag2dLegacyKeySpec ExtraKey(int32_t frame, uint8_t b0, uint8_t b1, float f) {
  Ag2dLegacyKeySpec k;
  k.frame = frame;
  k.extraBytes[0] = b0;
  k.extraBytes[1] = b1;
  k.extraFloat = f;
  return k;
}

// The first word holds the ag2d_flags bits that switch curved positions and per-corner colours on,
// and the second is a plain payload. Both come out in keyFlags and are stepped, not interpolated.
Ag2dLegacyKeySpec FlagKey(int32_t frame, uint32_t flags, uint32_t word) {
  Ag2dLegacyKeySpec k;
  k.frame = frame;
  k.words[0] = flags;
  k.words[1] = word;
  return k;
}

// Builds the smallest playable recipe: one entry and one channel with parent -1, that is, no
// parent. Each track is written as its type number followed by its keys. The end frame matters
// little here, since EvaluateLegacyAt sets times without regard to it.
Ag2dLegacyAssetSpec OneLegacyChannel(std::vector<Ag2dLegacyTrackSpec> tracks, int32_t endFrame = 10) {
  Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = endFrame;
  recipe.names = {"only"};
  recipe.entries = {{0, 0, 0, 0}};
  recipe.channels = {{-1, std::move(tracks)}};
  return recipe;
}

// Writes the time directly instead of going through Ag2dSetTime, which would clamp it to the
// animation, or Ag2dUpdate, which would advance it by the step. This is how negative, infinite and
// NaN times reach the evaluation.
void EvaluateLegacyAt(Ag2dInstance* instance, float time) {
  instance->time = time;
  Ag2dEvaluateLegacyChannels(instance);
}

// The next key is the first one whose frame is at or after the time, and the previous key is the
// last one strictly before it. Both are returned as offsets into the image, with 0 meaning that
// there is none. The value rules in the later tests rest on this split.
TEST_F(LegacyTest, KeySearchesTreatAKeyAtTheTimeAsTheNextKey) {
  Ag2dAssetHolder* holder = Load(WriteAg2dLegacyAsset(
      OneLegacyChannel({{0, {PairKey(2, 0, 0), PairKey(6, 0, 0)}}, {1, {PairKey(0, 1, 1)}}})));
  ASSERT_EQ(holder->prepared, 1u);
  const Ag2dImage image(holder);
  const uint32_t d = image.DescriptorTable();
  // Two hops: the descriptor holds the offset of its track array, and the first word of the first
  // track is the offset of that track's keys. Keys lie back to back, so the second is one key size
  // further on.
  const uint32_t first = LoadLE32(holder->data + LoadLE32(holder->data + d + ag2d_layout::kLegacyTrackArray));
  const uint32_t second = first + ag2d_layout::kLegacyKeyBytes;
  // With keys at 2 and 6, time 6 still gives the key at 6 as the next and the one at 2 as the
  // previous. Just past it, at 7, there is no next key and the one at 6 becomes the previous.
  const struct {
    float time;
    uint32_t next, previous;
  } cases[] = {
      {1.0f, first, 0}, {2.0f, first, 0}, {3.0f, second, first}, {6.0f, second, first}, {7.0f, 0, second}};
  for (const auto& c : cases) {
    EXPECT_EQ(Ag2dFindNextKey(image, d, 0, c.time), c.next) << c.time;
    EXPECT_EQ(Ag2dFindPreviousKey(image, d, 0, c.time), c.previous) << c.time;
  }
  EXPECT_EQ(Ag2dFindNextKey(image, d, 5, 0.0f), 0u);  // no track of the type
}

TEST_F(LegacyTest, LinearTracksHoldBeforeAndAfterAndInterpolateBetween) {
  Ag2dInstance* instance =
      Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel({{0, {PairKey(2, 2, 2), PairKey(6, 10, 6)}},
                                                        {1, {PairKey(0, 1, 1)}},
                                                        {5, {PairKey(2, 0, 0), PairKey(6, 4, -4)}}}))));
  ASSERT_EQ(instance->channelCount, 1);
  // Keys at 2 and 6 make time 4 the halfway point: x = 2 + 0.5 * (10 - 2) = 6 and y = 2 + 0.5 * (6
  // - 2) = 4, while the type 5 pair gives 2 and -2. Times 0 and 8 lie outside the keys and hold
  // the nearest one.
  const struct {
    float time, x, y, pairA0, pairA1;
  } cases[] = {{0.0f, 2, 2, 0, 0},
               {2.0f, 2, 2, 0, 0},
               {4.0f, 6, 4, 2, -2},
               {6.0f, 10, 6, 4, -4},
               {8.0f, 10, 6, 4, -4}};
  // The reference stays good through the loop because each evaluation rewrites the same record in
  // place.
  const Ag2dChannelRecord& r = instance->channels[0];
  for (const auto& c : cases) {
    EvaluateLegacyAt(instance, c.time);
    EXPECT_EQ(r.position[0], c.x) << c.time;
    EXPECT_EQ(r.position[1], c.y) << c.time;
    // The translation equals the channel's own position because the channel has no parent and the
    // root position is left as constructed.
    EXPECT_EQ(r.worldMatrix.m[12], c.x) << c.time;
    EXPECT_EQ(r.valuePairA[0], c.pairA0) << c.time;
    EXPECT_EQ(r.valuePairA[1], c.pairA1) << c.time;
    // No track of types 6 and 9: the defaults.
    EXPECT_EQ(r.valuePairB[0], 0.0f);
    EXPECT_EQ(r.valuePairC[1], draw2d_data::kPairDefault);
  }
  // Without a scale track the scale is 0: every axis collapses.
  Ag2dInstance* flat = Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel({{0, {PairKey(0, 3, 4)}}}))));
  EvaluateLegacyAt(flat, 1.0f);
  EXPECT_EQ(flat->channels[0].worldMatrix.m[0], 0.0f);
  // The translation is not scaled, so the position survives even though the axes are zero.
  EXPECT_EQ(flat->channels[0].worldMatrix.m[12], 3.0f);
}

TEST_F(LegacyTest, ExtraAndStepRules) {
  // Extra tracks differ from linear ones in two ways: a change of byte 0 between the keys stops
  // the blending, and a time before the first key gives zeros instead of holding that key.
  struct Case {
    const char* name;
    std::vector<Ag2dLegacyKeySpec> extra;
    float time;
    uint8_t bytes[2];  // bytes 0 and 1 of the extra block
    float value;
  };
  // In the first case time 1 is a quarter of the way from 0 to 4, so byte 1 is 0.25 * 100 = 25 and
  // the value is 0.25 * 2 = 0.5. When byte 0 differs, the earlier key holds until the time reaches
  // the next key's frame exactly, where that key takes over whole.
  const Case cases[] = {
      {"same byte 0: interpolated",
       {ExtraKey(0, 1, 0, 0.0f), ExtraKey(4, 1, 100, 2.0f)},
       1.0f,
       {1, 25},
       0.5f},
      {"byte 0 changes: the earlier key",
       {ExtraKey(0, 1, 0, 0.0f), ExtraKey(4, 2, 100, 2.0f)},
       1.0f,
       {1, 0},
       0.0f},
      {"at the next key", {ExtraKey(0, 1, 0, 0.0f), ExtraKey(4, 2, 100, 2.0f)}, 4.0f, {2, 100}, 2.0f},
      {"next key only, before it: zero", {ExtraKey(4, 2, 100, 2.0f)}, 1.0f, {0, 0}, 0.0f},
      {"next key only, at it", {ExtraKey(4, 2, 100, 2.0f)}, 4.0f, {2, 100}, 2.0f},
      {"previous key only", {ExtraKey(0, 3, 9, 0.25f)}, 4.0f, {3, 9}, 0.25f},
  };
  for (const Case& c : cases) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel({{4, c.extra}}))));
    EvaluateLegacyAt(instance, c.time);
    const Ag2dExtraBlock& e = instance->channels[0].extraBlock;
    EXPECT_EQ(e.bytes[0], c.bytes[0]) << c.name;
    EXPECT_EQ(e.bytes[1], c.bytes[1]) << c.name;
    EXPECT_EQ(e.value, c.value) << c.name;
  }

  // The flags step: nothing before the first key at 2, then that key's words up to but not
  // including 4, then the second key's words from 4 on. A key found exactly at the time must win
  // over the previous one, although the search reports it as the next key.
  const struct {
    float time;
    uint32_t flags, word;
  } steps[] = {{1.0f, 0, 0}, {2.0f, 0, 5}, {3.0f, 0, 5}, {4.0f, 1, 7}, {9.0f, 1, 7}};
  Ag2dInstance* instance =
      Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel({{16, {FlagKey(2, 0, 5), FlagKey(4, 1, 7)}}}))));
  for (const auto& s : steps) {
    EvaluateLegacyAt(instance, s.time);
    EXPECT_EQ(instance->channels[0].keyFlags[0], s.flags) << s.time;
    EXPECT_EQ(instance->channels[0].keyFlags[1], s.word) << s.time;
  }
}

TEST_F(LegacyTest, ColoursInterpolateAndTakeTheParentsAlpha) {
  // Two parent and child pairs share the same child track, so any difference between channels 1
  // and 3 comes from the parent's alpha. The first number of a channel is its parent's index, and
  // each parent stands before its child.
  Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = 10;
  recipe.entries = {{0, 0, -1, 0}, {0, 0, -1, 1}, {0, 0, -1, 2}, {0, 0, -1, 3}};
  const Ag2dLegacyTrackSpec child{2, {ColourKey(0, 0, 0, 0, 128, -20), ColourKey(4, 200, 100, 50, 128, 20)}};
  recipe.channels = {
      {-1, {{2, {ColourKey(0, 255, 255, 255, 255)}}}},  // an opaque parent
      {0, {child}},
      {-1, {{2, {ColourKey(0, 9, 9, 9, 0)}}}},  // a transparent parent
      {2, {child}},
  };
  Ag2dInstance* instance = Bound(Load(WriteAg2dLegacyAsset(recipe)));
  // Time 2 is halfway between the child's keys at 0 and 4: the colour is half of 200, 100 and 50,
  // and the signed value passes through 0 between -20 and 20. An opaque parent leaves the alpha at
  // 128.
  EvaluateLegacyAt(instance, 2.0f);
  const Ag2dColourBlock& c = instance->channels[1].cornerColours[0];
  EXPECT_EQ(Bytes(c), (std::vector<int32_t>{100, 50, 25, 128}));
  EXPECT_EQ(c.signedPair[0], 0);
  EXPECT_EQ(c.field, 0);
  // Without the per-corner flag the single colour track fills the other corners too, so the last
  // corner must match the first.
  EXPECT_EQ(Bytes(instance->channels[1].cornerColours[3]), (std::vector<int32_t>{100, 50, 25, 128}));
  // Bytes 0-2 are not modulated; only the alpha takes the parent's.
  EXPECT_EQ(Bytes(instance->channels[3].cornerColours[0]), (std::vector<int32_t>{100, 50, 25, 0}));

  // Per-corner colours from types 10 to 12 when the flags say so.
  Ag2dInstance* corners =
      Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel({{16, {FlagKey(0, Fl::kPerCornerColours, 0)}},
                                                        {2, {ColourKey(0, 1, 1, 1, 0)}},
                                                        {10, {ColourKey(0, 2, 2, 2, 128)}},
                                                        {11, {ColourKey(0, 3, 3, 3, 0)}},
                                                        {12, {ColourKey(0, 4, 4, 4, 128)}}}))));
  // At time 1 each track has a single, earlier key, which is held. The flags key lies at frame 0,
  // so the per-corner mode is already on.
  EvaluateLegacyAt(corners, 1.0f);
  // Corner 0 still comes from type 2, and types 10, 11 and 12 feed corners 1, 2 and 3. A different
  // colour in each track shows up any swapped corner.
  const std::vector<std::vector<int32_t>> expected = {
      {1, 1, 1, 0}, {2, 2, 2, 128}, {3, 3, 3, 0}, {4, 4, 4, 128}};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Bytes(corners->channels[0].cornerColours[k]), expected[k]) << k;
}

// A curved position needs the flag and, for the current pair of keys, the curve's points (type
// 13), an out-handle at the earlier key (type 14) and an in-handle at the later key (type 15). If
// the flag or the in-handle is absent, type 0 supplies the position instead.
TEST_F(LegacyTest, CurvedPositionsUseTheirHandlesOrFallBackToTheLinearTrack) {
  const Ag2dLegacyTrackSpec flags{16, {FlagKey(0, Fl::kCurvedPosition, 0)}};
  const Ag2dLegacyTrackSpec curve{13, {PairKey(0, 0, 0), PairKey(4, 12, 6)}};
  const Ag2dLegacyTrackSpec out{14, {PairKey(0, 0, 0)}};
  const Ag2dLegacyTrackSpec in{15, {PairKey(4, 0, 0)}};
  const Ag2dLegacyTrackSpec linear{0, {PairKey(0, 1, 1), PairKey(4, 5, 5)}};
  struct Case {
    const char* name;
    std::vector<Ag2dLegacyTrackSpec> tracks;
    float x, y;
  };
  // At time 2, halfway, the curve with zero handles passes through the middle of (0,0) and (12,6),
  // which is (6,3). The linear track gives the middle of (1,1) and (5,5), which is (3,3). The two
  // differ in x, so x tells which path was taken.
  const Case cases[] = {
      {"curve", {flags, curve, out, in, linear}, 6.0f, 3.0f},
      {"no in-handle: the linear track", {flags, curve, out, linear}, 3.0f, 3.0f},
      {"curved flag off", {curve, out, in, linear}, 3.0f, 3.0f},
  };
  for (const Case& c : cases) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel(c.tracks))));
    EvaluateLegacyAt(instance, 2.0f);
    EXPECT_EQ(instance->channels[0].position[0], c.x) << c.name;
    EXPECT_EQ(instance->channels[0].position[1], c.y) << c.name;
  }
}

TEST_F(LegacyTest, RotationsWrapTurnByTurnAndChildrenFollowTheirParent) {
  // Returns a copy of the record, so that results from several angles can be held side by side.
  // The scale track is needed because without one the axes would be zero and the rotation would
  // not show in the matrix.
  auto rotated = [&](float degrees) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dLegacyAsset(OneLegacyChannel(
        {{0, {PairKey(0, 5, 0)}}, {1, {PairKey(0, 1, 1)}}, {3, {PairKey(0, degrees, 0)}}}))));
    EvaluateLegacyAt(instance, 0.0f);
    return instance->channels[0];
  };
  const Ag2dChannelRecord quarter = rotated(90.0f);
  EXPECT_EQ(quarter.rotation, 90.0f);
  // A point on x turns onto -y (the angle is negated for the screen).
  EXPECT_NEAR(quarter.worldMatrix.m[0], 0.0f, 1e-6f);
  EXPECT_NEAR(quarter.worldMatrix.m[1], -1.0f, 1e-6f);
  EXPECT_EQ(quarter.worldMatrix.m[12], 5.0f);
  // 810 degrees is two full turns past 90, so the matrix must come out the same within a small
  // tolerance.
  const Ag2dChannelRecord wrapped = rotated(90.0f + 720.0f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(wrapped.worldMatrix.m[i], quarter.worldMatrix.m[i], 1e-4f) << i;
  // Angles the turn-by-turn wrap could not finish, or could not change,
  // are evaluated without hanging.
  (void)rotated(1.0e30f);
  (void)rotated(std::numeric_limits<float>::infinity());
  (void)rotated(std::numeric_limits<float>::quiet_NaN());

  // A child carries its position on the parent's world matrix.
  Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = 4;
  recipe.entries = {{0, 0, -1, 0}, {0, 0, -1, 1}};
  // Both channels have unit scale and no rotation, so the offsets simply add up. In x that is root
  // 100 + parent 10 + child 1 = 111, and in y it is 0 + 20 + 2 = 22.
  recipe.channels = {{-1, {{0, {PairKey(0, 10, 20)}}, {1, {PairKey(0, 1, 1)}}}},
                     {0, {{0, {PairKey(0, 1, 2)}}, {1, {PairKey(0, 1, 1)}}}}};
  Ag2dInstance* instance = Bound(Load(WriteAg2dLegacyAsset(recipe)));
  instance->rootPosition = Vector4{100.0f, 0.0f, 0.0f, 1.0f};
  // Goes through the ordinary update here, which advances the time by one step and evaluates the
  // legacy channels itself. With one key at frame 0 in each track, the positions are the same at
  // time 1.
  Ag2dUpdate(instance);
  EXPECT_EQ(instance->channels[1].worldMatrix.m[12], 111.0f);
  EXPECT_EQ(instance->channels[1].worldMatrix.m[13], 22.0f);
  EXPECT_EQ(instance->time, 1.0f);
}

}  // namespace

namespace {

// Every field of the channel records that evaluation writes.
std::vector<uint8_t> RecordBytes(const Ag2dInstance* instance) {
  std::vector<uint8_t> out;
  // Copies whole records as raw bytes. Unlike a comparison of floats, this lets NaN results match
  // when their bits are the same and tells -0 from 0.
  for (int32_t i = 0; i < instance->channelCount; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(&instance->channels[i]);
    out.insert(out.end(), p, p + sizeof(Ag2dChannelRecord));
  }
  return out;
}

// Evaluates each time twice on one instance, first with the flag set as the loader found it and
// then with it cleared, and expects identical records. The single search made possible by ordered
// keys must therefore agree with the two full searches at every time listed.
TEST_F(LegacyTest, KeysInOrderAreSearchedOnceWithTheSameResults) {
  // Several tracks of one type, an empty track, equal frames and a track
  // whose keys go back in time.
  const std::vector<Ag2dLegacyTrackSpec> ordered = {
      {0, {}},
      {0, {PairKey(2, 2, 2), PairKey(4, 8, 1), PairKey(4, 9, 3), PairKey(9, -1, 5)}},
      {0, {PairKey(0, 7, 7)}},
      {1, {PairKey(1, 1, 1), PairKey(8, 2, 3)}},
      {2, {ColourKey(0, 10, 20, 30, 40), ColourKey(5, 200, 100, 50, 250)}},
      {4, {ExtraKey(3, 1, 2, 0.5f), ExtraKey(7, 3, 4, 0.25f)}},
      {16, {FlagKey(0, 0, 1), FlagKey(6, Fl::kPerCornerColours, 2)}}};
  std::vector<Ag2dLegacyTrackSpec> unordered = ordered;
  // Replaces the scale track's keys with frames 8, 1, 5, which go backwards, so this one track
  // makes the whole asset count as unordered.
  unordered[3].keys = {PairKey(8, 2, 3), PairKey(1, 1, 1), PairKey(5, 4, 4)};

  // The cast gives both pointers the same type, which the braced list needs for its element type
  // to be deduced.
  for (const std::vector<Ag2dLegacyTrackSpec>* tracks :
       {&ordered, const_cast<const std::vector<Ag2dLegacyTrackSpec>*>(&unordered)}) {
    Ag2dAssetHolder* holder = Load(WriteAg2dLegacyAsset(OneLegacyChannel(*tracks)));
    ASSERT_EQ(holder->prepared, 1u);
    // Loading works the flag out from the data. Empty tracks and equal frames, such as the two
    // keys at 4, still count as in order.
    EXPECT_EQ(holder->keysInOrder, tracks == &ordered ? 1u : 0u);
    Ag2dInstance* fast = Bound(holder);
    for (float time : {-1.0f, 0.0f, 0.5f, 2.0f, 3.0f, 4.0f, 4.5f, 6.0f, 8.0f, 9.0f, 12.0f,
                       std::numeric_limits<float>::quiet_NaN()}) {
      // Must be set again for each time, because the previous pass left it at 0.
      holder->keysInOrder = tracks == &ordered ? 1u : 0u;
      EvaluateLegacyAt(fast, time);
      // Has to be taken before the second evaluation, which overwrites the same records.
      const std::vector<uint8_t> once = RecordBytes(fast);
      holder->keysInOrder = 0;  // the two searches of every key
      EvaluateLegacyAt(fast, time);
      EXPECT_EQ(once, RecordBytes(fast)) << time;
    }
  }
}

TEST_F(LegacyTest, KeysInOrderOfSeveralChannelsGiveTheSameResults) {
  // Channels whose tracks have different key frames, one after another (a
  // place found in one track is no answer for the next), with curved
  // positions and per-corner colours switched on by the flags part of the
  // time, and a type with no track.
  const uint32_t both = Fl::kCurvedPosition | Fl::kPerCornerColours;
  Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = 20;
  // Each channel is the child of the one before it, so a wrong key in the first also shows in the
  // matrices below it. In channel 0 both flags are on from 0, off from 5 and on again from 9, so
  // the curve and corner tracks drop out of use and come back with the time well past their first
  // keys.
  recipe.channels = {
      {-1,
       {{16, {FlagKey(0, both, 1), FlagKey(5, 0, 2), FlagKey(9, both, 3)}},
        {0, {PairKey(0, 1, 2), PairKey(3, 5, 6), PairKey(12, 9, -9)}},
        {13, {PairKey(1, 0, 0), PairKey(4, 10, 20), PairKey(8, 30, -5), PairKey(15, 2, 2)}},
        {14, {PairKey(2, 1, 1), PairKey(7, -3, 4)}},
        {15, {PairKey(3, 2, 0), PairKey(9, 6, 6), PairKey(14, 1, 8)}},
        {2, {ColourKey(0, 10, 20, 30, 40), ColourKey(10, 250, 5, 60, 200, -7)}},
        {10, {ColourKey(2, 1, 2, 3, 4), ColourKey(6, 100, 90, 80, 70, 50)}},
        {11, {ColourKey(4, 9, 9, 9, 9)}},
        {12, {ColourKey(1, 0, 0, 0, 255), ColourKey(3, 255, 255, 255, 0), ColourKey(19, 7, 7, 7, 7)}}}},
      {0,
       {{16, {FlagKey(2, Fl::kCurvedPosition, 4)}},
        {0, {PairKey(1, 1, 1), PairKey(2, 2, 2), PairKey(2, 3, 3), PairKey(11, 4, 4), PairKey(18, 5, 5)}},
        {13, {PairKey(0, 4, 4), PairKey(16, 8, 1)}},
        {14, {PairKey(0, 1, 1)}},
        {15, {PairKey(6, 2, 2)}},
        {1, {PairKey(5, 2, 2), PairKey(6, 3, 1)}},
        {3, {PairKey(0, 90, 0), PairKey(20, 450, 0)}},
        {4, {ExtraKey(1, 1, 2, 0.5f), ExtraKey(9, 1, 8, 4.0f), ExtraKey(13, 2, 0, 1.0f)}},
        {5, {PairKey(4, 1, 2)}},
        {6,
         {PairKey(0, 1, 1), PairKey(1, 2, 2), PairKey(2, 3, 3), PairKey(3, 4, 4), PairKey(4, 5, 5),
          PairKey(5, 6, 6), PairKey(6, 7, 7), PairKey(7, 8, 8)}}}},
      {1, {{9, {PairKey(7, 3, 3), PairKey(8, 6, 6)}}, {0, {PairKey(10, 1, 2)}}, {0, {}}}}};
  recipe.entries = {{0, 0, 0, 0}, {1, 1, -1, 1}, {2, 2, -1, 2}};
  Ag2dAssetHolder* holder = Load(WriteAg2dLegacyAsset(recipe));
  ASSERT_EQ(holder->prepared, 1u);
  ASSERT_EQ(holder->keysInOrder, 1u);
  Ag2dInstance* instance = Bound(holder);
  ASSERT_EQ(instance->channelCount, 3);
  std::vector<float> times = {-5.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
  // Half steps from 0 to 22 land on each key's frame, between neighbouring frames, and beyond the
  // last key at 20.
  for (int k = 0; k <= 44; ++k) times.push_back(float(k) * 0.5f);
  for (float time : times) {
    holder->keysInOrder = 1;
    EvaluateLegacyAt(instance, time);
    const std::vector<uint8_t> once = RecordBytes(instance);
    holder->keysInOrder = 0;
    EvaluateLegacyAt(instance, time);
    EXPECT_EQ(once, RecordBytes(instance)) << time;
  }
}

TEST_F(LegacyTest, AChannelOutsideTheDescriptorTableIsReadWithChecks) {
  // A record pointing anywhere but at one of the table's descriptors has no
  // validated track array: it must not be read straight, in order or not.
  Ag2dAssetHolder* holder =
      Load(WriteAg2dLegacyAsset(OneLegacyChannel({{0, {PairKey(0, 1, 2), PairKey(4, 3, 4)}}})));
  ASSERT_EQ(holder->prepared, 1u);
  ASSERT_EQ(holder->keysInOrder, 1u);
  Ag2dInstance* instance = Bound(holder);
  // Kept so that the valid descriptor can be put back after the loop.
  const uint32_t table = instance->channels[0].descriptor;
  // Offsets a few bytes past a descriptor's start, at the very end of the image, beyond it, and so
  // near the 32-bit limit that adding 16 wraps round to 0. The loop expects no particular values;
  // it passes if each evaluation returns.
  for (uint32_t descriptor : {table + 4, table + 16, holder->size - 4, holder->size + 64, 0xFFFFFFF0u}) {
    instance->channels[0].descriptor = descriptor;
    EvaluateLegacyAt(instance, 2.0f);
  }
  instance->channels[0].descriptor = table;
  // With the proper descriptor back, the same instance must give real values again: halfway
  // between the keys at 0 and 4, x = 1 + 0.5 * (3 - 1) = 2.
  EvaluateLegacyAt(instance, 2.0f);
  EXPECT_FLOAT_EQ(instance->channels[0].position[0], 2.0f);
}

}  // namespace
