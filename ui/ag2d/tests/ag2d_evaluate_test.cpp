// The magic layout's evaluators and the draw step, against values worked
// out by hand from writer-made assets: kind 2 before, on and after its
// keys, equal key frames, curved paths with and without the curve end,
// per-corner colours, a parent's colour; kind 1's bind pose under the root
// placement; a key track's cursor moving one key per update; the draw step
// into a recording entry object.
#include "ui/ag2d/tests/ag2d_test_support.h"

namespace {

using namespace ag2d_test;
using namespace fixtures;
namespace Fl = ag2d_flags;

using EvaluateTest = Ag2dTest;

void SetColour(uint8_t out[4], uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Sets the time directly and calls the evaluator without Ag2dUpdate, so the time stays where it is
// put and neither the finished flag nor the end of the animation plays a part. The records keep
// their state between calls, which matters for key tracks: their result depends on the earlier
// calls as well as on the time.
void EvaluateAt(Ag2dInstance* instance, float time) {
  instance->time = time;
  Ag2dEvaluateChannels(instance);
}

// Start key at frame 2, end key at frame 6.
Ag2dChannelSpec ShortSegment() {
  // The keys lie four frames apart, so frame 4 gives a factor of exactly 0.5. The end values are
  // chosen so that their halves are exact, which lets the tests compare floats with EXPECT_EQ.
  Ag2dChannelSpec c;
  c.kind = 2;
  c.animFlags = Fl::kPosition | Fl::kColour | Fl::kExtra | Fl::kPairA | Fl::kPairB;
  c.start.frame = 2;
  SetColour(c.start.colours[0], 0, 0, 0, 0);
  // The first extra byte differs between the keys (1 and 2) because it is expected to hold the
  // start key's value throughout. At the midpoint a truncated 1.5 would also give 1, so only the
  // cases at and after the end key tell holding from interpolating.
  c.start.extraBytes[0] = 1;
  c.start.extraBytes[1] = 10;
  c.start.extraBytes[2] = 20;
  c.start.extraBytes[3] = 30;
  c.end.frame = 6;
  c.end.position[0] = 8.0f;
  c.end.position[1] = 4.0f;
  SetColour(c.end.colours[0], 200, 100, 50, 20);
  c.end.extraBytes[0] = 2;
  c.end.extraBytes[1] = 30;
  c.end.extraBytes[2] = 40;
  c.end.extraBytes[3] = 50;
  c.end.extraFloat = 1.0f;
  c.end.pairA[0] = 2.0f;
  c.end.pairA[1] = 6.0f;
  c.end.pairB[0] = -4.0f;
  c.end.pairB[1] = 10.0f;
  return c;
}

TEST_F(EvaluateTest, Kind2ShortKeysHoldBeforeAndAfterAndInterpolateBetween) {
  // At time 0 the start frame lies ahead and the factor is 0; at 9 the end frame has passed and it
  // is 1. At 4 it is (4 - 2) / (6 - 2) = 0.5, so x is 8 x 0.5 = 4 and the colour 200 becomes 100.
  const struct {
    float time;
    float x, y;
    std::vector<int32_t> colour;
    std::vector<int32_t> extra;
    float extraFloat;
    float pairA[2], pairB[2];
  } cases[] = {
      {0.0f, 0, 0, {0, 0, 0, 0}, {1, 10, 20, 30}, 0.0f, {0, 0}, {0, 0}},
      {2.0f, 0, 0, {0, 0, 0, 0}, {1, 10, 20, 30}, 0.0f, {0, 0}, {0, 0}},
      {4.0f, 4, 2, {100, 50, 25, 10}, {1, 20, 30, 40}, 0.5f, {1, 3}, {-2, 5}},
      {6.0f, 8, 4, {200, 100, 50, 20}, {1, 30, 40, 50}, 1.0f, {2, 6}, {-4, 10}},
      {9.0f, 8, 4, {200, 100, 50, 20}, {1, 30, 40, 50}, 1.0f, {2, 6}, {-4, 10}},
  };
  // Both versions must give the same results although their descriptors have different strides, so
  // one table of expectations serves both.
  for (uint16_t version : {0, 1}) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(version, ShortSegment()))));
    // The root placement enters through the base matrix on each evaluation, so it can be set after
    // the bind. It moves only the world matrix: the record's position stays local, as the checks
    // below tell apart.
    instance->rootPosition = Vector4{100.0f, 50.0f, 0.0f, 1.0f};
    ASSERT_EQ(instance->channelCount, 1);
    for (const auto& c : cases) {
      EvaluateAt(instance, c.time);
      const Ag2dChannelRecord& r = instance->channels[0];
      SCOPED_TRACE(testing::Message() << "version " << version << " time " << c.time);
      EXPECT_EQ(r.position[0], c.x);
      EXPECT_EQ(r.position[1], c.y);
      EXPECT_EQ(r.worldMatrix.m[12], 100.0f + c.x);
      EXPECT_EQ(r.worldMatrix.m[13], 50.0f + c.y);
      // A key with a single colour fills all four corners of the record.
      for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(Bytes(r.cornerColours[corner]), c.colour);
      EXPECT_EQ((std::vector<int32_t>{r.extraBlock.bytes[0], r.extraBlock.bytes[1], r.extraBlock.bytes[2],
                                      r.extraBlock.bytes[3]}),
                c.extra);
      EXPECT_EQ(r.extraBlock.value, c.extraFloat);
      EXPECT_EQ(r.valuePairA[0], c.pairA[0]);
      EXPECT_EQ(r.valuePairA[1], c.pairA[1]);
      EXPECT_EQ(r.valuePairB[0], c.pairB[0]);
      EXPECT_EQ(r.valuePairB[1], c.pairB[1]);
    }
  }
}

TEST_F(EvaluateTest, EqualKeyFramesShowTheLaterKeyAtTheirFrame) {
  Ag2dChannelSpec c = ShortSegment();
  c.start.frame = 5;
  c.end.frame = 5;
  // Before frame 5 the factor is 0 and x is the start key's 0. At 5 neither the before nor the
  // after test holds and the span is 0, so KeyFactor returns 1 instead of dividing 0 by 0, and x
  // is 8. After 5 it is 1 again.
  const struct { float time, x; } cases[] = {{4.0f, 0.0f}, {5.0f, 8.0f}, {6.0f, 8.0f}};
  for (uint16_t version : {0, 1}) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(version, c))));
    for (const auto& k : cases) {
      EvaluateAt(instance, k.time);
      EXPECT_EQ(instance->channels[0].position[0], k.x) << version << " " << k.time;
    }
  }
}

TEST_F(EvaluateTest, Kind2CurvedPathsFollowTheAnchorsAndHandles) {
  struct Case {
    const char* name;
    uint32_t flags;
    float outHandle;
    float time;
    float x, y;
  };
  // With keys at frames 0 and 4, time 2 is a factor of 0.5. With no handles the end anchor then
  // counts for half, 12 x 0.5 = 6 and 6 x 0.5 = 3.
  const Case cases[] = {
      // Anchors (0,0) and (12,6), no handles: the curve ends at the end key.
      {"curve end, midway", Fl::kPosition | Fl::kCurveEnd, 0.0f, 2.0f, 6.0f, 3.0f},
      {"curve end, at the end key", Fl::kPosition | Fl::kCurveEnd, 0.0f, 4.0f, 12.0f, 6.0f},
      // Without the curve end the path returns to the start anchor.
      {"no curve end, midway", Fl::kPosition, 0.0f, 2.0f, 0.0f, 0.0f},
      // An out handle of 4 along x: 3 x 4 x 0.25 x 0.5.
      {"out handle, midway", Fl::kPosition, 4.0f, 2.0f, 1.5f, 0.0f},
  };
  for (const Case& c : cases) {
    Ag2dChannelSpec channel;
    channel.kind = 2;
    channel.keyForm = 1;
    channel.animFlags = c.flags;
    channel.start.frame = 0;
    // The start key's own flag selects the curve; the channel's animation flags only say that the
    // position is animated and whether the curve has its end.
    channel.start.keyFlags = Fl::kCurvedPosition;
    // A wrong fall back to plain interpolation would bring this 50 into x and fail every case,
    // since the curve reads the anchors and handles instead.
    channel.start.position[0] = 50.0f;  // not on the curve
    channel.start.outHandle[0] = c.outHandle;
    channel.end.frame = 4;
    channel.end.anchor[0] = 12.0f;
    channel.end.anchor[1] = 6.0f;
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, channel))));
    EvaluateAt(instance, c.time);
    EXPECT_EQ(instance->channels[0].position[0], c.x) << c.name;
    EXPECT_EQ(instance->channels[0].position[1], c.y) << c.name;
    EXPECT_EQ(instance->channels[0].keyFlags[0], Fl::kCurvedPosition) << c.name;
  }
  // Without the curved flag in the start key a long key pair interpolates
  // its positions.
  Ag2dChannelSpec straight;
  straight.kind = 2;
  straight.keyForm = 1;
  // The curve end flag is set on purpose: alone it must not turn the path into a curve. At time 1
  // the factor is 0.25 and x is 8 x 0.25 = 2, while the end anchor of 100 must leave no trace.
  straight.animFlags = Fl::kPosition | Fl::kCurveEnd;
  straight.end.frame = 4;
  straight.end.position[0] = 8.0f;
  straight.end.anchor[0] = 100.0f;
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, straight))));
  EvaluateAt(instance, 1.0f);
  EXPECT_EQ(instance->channels[0].position[0], 2.0f);
}

TEST_F(EvaluateTest, Kind2CornerColoursHeadForTheEndKeysCorners) {
  for (bool endCorners : {true, false}) {
    Ag2dChannelSpec c;
    c.kind = 2;
    c.keyForm = 1;
    c.animFlags = Fl::kColour | Fl::kSecondCornerColour | Fl::kThirdCornerColour;  // corner 3 not animated
    c.start.frame = 0;
    c.start.keyFlags = Fl::kPerCornerColours;
    SetColour(c.start.colours[0], 0, 0, 0, 0);
    SetColour(c.start.colours[1], 0, 0, 0, 0);
    SetColour(c.start.colours[2], 100, 100, 100, 100);
    // Corner 3 has values unlike the others, so that any animation of it, or a copy from another
    // corner, would show.
    SetColour(c.start.colours[3], 7, 7, 7, 7);
    c.end.frame = 4;
    // Without the per-corner flag the end key counts as having one colour, its first, and each
    // animated corner heads for that. The end key's other corner colours are still written but
    // must then be ignored.
    c.end.keyFlags = endCorners ? Fl::kPerCornerColours : 0;
    SetColour(c.end.colours[0], 200, 200, 200, 200);
    SetColour(c.end.colours[1], 100, 50, 0, 254);
    SetColour(c.end.colours[2], 0, 0, 0, 0);
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, c))));
    EvaluateAt(instance, 2.0f);
    const Ag2dChannelRecord& r = instance->channels[0];
    SCOPED_TRACE(endCorners ? "end key with corners" : "end key without corners");
    EXPECT_EQ(Bytes(r.cornerColours[0]), (std::vector<int32_t>{100, 100, 100, 100}));
    if (endCorners) {
      // Halfway from 0 to (100, 50, 0, 254) for corner 1; corner 2 goes from 100 to 0 and is at
      // 50.
      EXPECT_EQ(Bytes(r.cornerColours[1]), (std::vector<int32_t>{50, 25, 0, 127}));
      EXPECT_EQ(Bytes(r.cornerColours[2]), (std::vector<int32_t>{50, 50, 50, 50}));
    } else {
      // Both corners now head for 200: corner 1 from 0 is at 100, corner 2 from 100 is at 150.
      EXPECT_EQ(Bytes(r.cornerColours[1]), (std::vector<int32_t>{100, 100, 100, 100}));
      EXPECT_EQ(Bytes(r.cornerColours[2]), (std::vector<int32_t>{150, 150, 150, 150}));
    }
    // The bind pose's corner 3 stands.
    EXPECT_EQ(Bytes(r.cornerColours[3]), (std::vector<int32_t>{7, 7, 7, 7}));
  }
}

// Channel 0 (kind 1) has the colour (255, 0, 255, 255); channel 1, its child,
// a constant colour that the parent scales byte by byte.
TEST_F(EvaluateTest, ChildrenTakeTheirParentsColourAndTransform) {
  // Kind 1 shows the start key and kind 2 interpolates, so the child's two keys hold equal values
  // and one set of expectations fits both kinds.
  for (int16_t childKind : {1, 2}) {
    Ag2dAssetSpec recipe;
    recipe.version = 1;
    recipe.endFrame = 4;
    recipe.entries = {{0, 0, -1, 0}, {0, 0, -1, 1}};
    Ag2dChannelSpec parent;
    parent.kind = 1;
    parent.start.position[0] = 10.0f;
    SetColour(parent.start.colours[0], 255, 0, 255, 255);
    Ag2dChannelSpec child;
    child.kind = childKind;
    // The parent has the lower index, so it is evaluated first and its world matrix and colour are
    // already current when the child reads them.
    child.parent = 0;
    child.animFlags = Fl::kColour | Fl::kPosition;
    child.start.position[1] = 3.0f;
    child.end.position[1] = 3.0f;
    child.end.frame = 4;
    SetColour(child.start.colours[0], 80, 90, 100, 110);
    SetColour(child.end.colours[0], 80, 90, 100, 110);
    recipe.channels = {parent, child};
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(recipe)));
    instance->rootPosition = Vector4{1.0f, 2.0f, 0.0f, 1.0f};
    EvaluateAt(instance, 2.0f);
    const Ag2dChannelRecord& r = instance->channels[1];
    SCOPED_TRACE(testing::Message() << "child kind " << childKind);
    // Each byte is scaled by the parent's byte over 255: green is 90 x 0 = 0, while the others
    // meet 255 and keep their values.
    EXPECT_EQ(Bytes(r.cornerColours[0]), (std::vector<int32_t>{80, 0, 100, 110}));
    EXPECT_EQ(Bytes(r.cornerColours[3]), (std::vector<int32_t>{80, 0, 100, 110}));
    // The child's position carried by the parent's world matrix.
    EXPECT_EQ(r.worldMatrix.m[12], 11.0f);
    // Root 2, parent 0 and child 3 add up to 5; along x it is 1 + 10 + 0 = 11.
    EXPECT_EQ(r.worldMatrix.m[13], 5.0f);
  }
}

TEST_F(EvaluateTest, Kind1IsTheBindPoseUnderTheRootPlacement) {
  Ag2dChannelSpec c;
  c.kind = 1;
  c.start.position[0] = 3.0f;
  c.start.position[1] = 4.0f;
  c.start.scale[0] = 2.0f;
  c.start.scale[1] = 2.0f;
  c.end.position[0] = 1000.0f;  // never read
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, c))));
  // These checks come before any evaluation: the bind itself has filled the local matrix. The
  // reference stays in use below because evaluating writes into the same record.
  const Ag2dChannelRecord& r = instance->channels[0];
  // The bind pose: scaled (z collapsed), then moved.
  EXPECT_EQ(r.localMatrix.m[0], 2.0f);
  EXPECT_EQ(r.localMatrix.m[10], 0.0f);
  EXPECT_EQ(r.localMatrix.m[12], 3.0f);
  EXPECT_EQ(r.localMatrix.m[13], 4.0f);
  instance->rootPosition = Vector4{100.0f, 50.0f, 0.0f, 1.0f};
  EvaluateAt(instance, 3.0f);
  EXPECT_EQ(r.worldMatrix.m[12], 103.0f);
  EXPECT_EQ(r.worldMatrix.m[13], 54.0f);
  EXPECT_EQ(r.worldMatrix.m[0], 2.0f);
  instance->rootScale = Vector4{2.0f, 2.0f, 1.0f, 1.0f};
  EvaluateAt(instance, 3.0f);
  // The root scale applies to the channel's own offset before the root position is added: 3 x 2 +
  // 100 = 106 and 4 x 2 + 50 = 58. The two scales multiply to 4.
  EXPECT_EQ(r.worldMatrix.m[12], 106.0f);
  EXPECT_EQ(r.worldMatrix.m[13], 58.0f);
  EXPECT_EQ(r.worldMatrix.m[0], 4.0f);
  EXPECT_EQ(r.position[0], 3.0f);
}

// Keys at frames 0, 2, 4 and 6 with positions (0,0), (4,0), (4,8), (0,0).
Ag2dChannelSpec Track(uint32_t flags) {
  Ag2dChannelSpec c;
  c.kind = 3;
  c.animFlags = flags;
  // Each key holds its frame and then its value words, here x and y.
  c.track = {{0, {Ag2dWord(0), Ag2dWord(0)}},
             {2, {Ag2dWord(4), Ag2dWord(0)}},
             {4, {Ag2dWord(4), Ag2dWord(8)}},
             {6, {Ag2dWord(0), Ag2dWord(0)}}};
  return c;
}

TEST_F(EvaluateTest, AKeyTracksCursorMovesOnByOneKeyPerEvaluation) {
  for (uint16_t version : {0, 1}) {
    const Ag2dAssetSpec recipe = OneChannel(version, Track(Fl::kPosition));
    const uint32_t track = Ag2dAssetLayout(recipe).trackOf[0];
    // Keys with two value words lie 20 bytes apart in the image, so key k has the offset track +
    // 20 x k. The record's cursor is such an offset, not a key index.
    auto key = [&](uint32_t k) { return track + 20 * k; };
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(recipe)));
    const Ag2dChannelRecord& r = instance->channels[0];
    ASSERT_EQ(r.channelData, key(0));
    // The order of the rows matters, because each one starts from the cursor the row before left.
    // In the first, time 5 lies past key 2 at frame 4, so the factor between keys 1 and 2 is held
    // at 1 and key 2's (4, 8) shows. In the second, (5 - 4) / (6 - 4) = 0.5 between (4, 8) and (0,
    // 0) gives (2, 4).
    const struct {
      float time;
      uint32_t cursor;
      float x, y;
    } steps[] = {
        {5.0f, 1, 4, 8},  // one key on: between keys 1 and 2, past key 2
        {5.0f, 2, 2, 4},  // the next: midway between keys 2 and 3
        {5.0f, 2, 2, 4},  // key 3 is not reached
        {6.0f, 3, 0, 0},  // the last key: its own values
        {7.0f, 3, 0, 0},
    };
    for (const auto& s : steps) {
      EvaluateAt(instance, s.time);
      SCOPED_TRACE(testing::Message() << "version " << version << " time " << s.time);
      EXPECT_EQ(r.channelData, key(s.cursor));
      EXPECT_EQ(r.position[0], s.x);
      EXPECT_EQ(r.position[1], s.y);
      EXPECT_EQ(r.worldMatrix.m[12], s.x);
    }
    // Going back in time takes a rewind as well as the new time, the same pair of steps the update
    // makes when it restarts. From key 0, time 1 is halfway to frame 2 and x is 4 x 0.5 = 2.
    Ag2dRewindChannels(instance);
    EXPECT_EQ(r.channelData, key(0));
    EvaluateAt(instance, 1.0f);
    EXPECT_EQ(r.position[0], 2.0f);
  }
}

TEST_F(EvaluateTest, TrackColoursAreWhiteWithoutTheColourFlagAndTakeTheParentsAlpha) {
  Ag2dAssetSpec recipe;
  recipe.version = 1;
  recipe.endFrame = 6;
  recipe.entries = {{0, 0, -1, 0}, {0, 0, -1, 1}, {0, 0, -1, 2}};
  Ag2dChannelSpec parent;
  parent.kind = 1;
  // Only the alpha is 0: the other bytes are 255 and leave a child's colour unchanged, so this
  // test pins down the alpha alone.
  SetColour(parent.start.colours[0], 255, 255, 255, 0);  // a transparent parent
  Ag2dChannelSpec plain = Track(Fl::kPosition);
  Ag2dChannelSpec coloured;
  coloured.kind = 3;
  coloured.parent = 0;
  coloured.animFlags = Fl::kColour;
  // The first word is the colour; the last two bytes of the second are the signed pair. 0xEC is
  // -20 as a signed byte, so halfway from 0 the pair is 10 and -10, where an unsigned reading
  // would give 118.
  coloured.track = {{0, {Ag2dBytesWord(0, 0, 0, 0), Ag2dBytesWord(0, 0, 0, 0)}},
                    {4, {Ag2dBytesWord(200, 100, 40, 80), Ag2dBytesWord(0, 0, 20, 0xEC)}}};
  recipe.channels = {parent, plain, coloured};
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(recipe)));
  EvaluateAt(instance, 2.0f);
  EXPECT_EQ(Bytes(instance->channels[1].cornerColours[2]), (std::vector<int32_t>{255, 255, 255, 255}));
  const Ag2dColourBlock& c = instance->channels[2].cornerColours[0];
  EXPECT_EQ(Bytes(c), (std::vector<int32_t>{100, 50, 20, 0}));  // alpha times the parent's 0
  EXPECT_EQ(c.signedPair[0], 10);
  EXPECT_EQ(c.signedPair[1], -10);
}

// A recording object on the only entry (paramA 7, paramB 9).
TEST_F(EvaluateTest, DrawHandsEachChannelsStateToItsEntrysObject) {
  Ag2dChannelSpec c = ShortSegment();
  c.animFlags = Fl::kColour | Fl::kExtra | Fl::kPosition;
  // Equal frames at 0 make the first update, which evaluates at time 0 before advancing, show the
  // end key, hence the position (5, 6).
  c.start.frame = 0;
  c.end.frame = 0;
  c.end.position[0] = 5.0f;
  c.end.position[1] = 6.0f;
  // Values meant to test the limits are the same in both keys, so the result does not hang on the
  // factor. -101 lies just outside the limit of 100.
  c.end.signedPair[0] = -101;
  c.end.signedPair[1] = 50;
  c.start.signedPair[0] = -101;
  c.start.signedPair[1] = 50;
  c.start.extraBytes[1] = c.end.extraBytes[1] = 100;
  c.start.extraBytes[2] = c.end.extraBytes[2] = 101;
  c.start.extraBytes[3] = c.end.extraBytes[3] = 179;
  c.start.extraBytes[0] = 3;
  c.end.extraFloat = 1.5f;
  c.start.extraFloat = 1.5f;
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, c))));
  RecordingEntry entry;
  Ag2dSetEntryObject(instance, 0, &entry);
  // The instance's colour scales the channel's: green 100 x 128 / 255 is about 50.2 and arrives as
  // 50, and blue becomes 0. Red and alpha pass unchanged.
  instance->colour[1] = 128;
  instance->colour[2] = 0;
  instance->rootPosition.z = 0.25f;
  Ag2dUpdate(instance);
  Ag2dDraw(instance);
  EXPECT_EQ(Colour(entry.colour), (std::vector<int32_t>{200, 50, 0, 20}));
  ASSERT_EQ(entry.vertices.size(), 4u);
  // Corners 0 to 3 go to the object's vertices 0, 2, 3 and 1, in that order of calls. With a
  // single colour the vertices are white and the object's own colour carries it.
  const uint32_t order[4] = {0, 2, 3, 1};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(entry.vertices[v].index, order[v]);
    EXPECT_EQ(Colour(entry.vertices[v].colour), (std::vector<int32_t>{255, 255, 255, 255}));
  }
  ASSERT_EQ(entry.positions.size(), 1u);
  EXPECT_EQ(entry.positions[0].param, 9);
  EXPECT_EQ(entry.positions[0].x, 5.0f);
  EXPECT_EQ(entry.positions[0].y, 6.0f);
  // The depth comes from the root's z, since the channel itself has only x and y.
  EXPECT_EQ(entry.positions[0].depth, 0.25f);
  EXPECT_EQ(entry.parametersAtPosition[0], 7.0f);
  EXPECT_EQ(entry.parametersAtPosition[1], 9.0f);
  EXPECT_EQ(entry.matrix.m[12], 5.0f);
  // Copy-in limits: a signed byte beyond 100 and extra bytes out of their
  // ranges keep the object's values; the extra float is at most one.
  EXPECT_EQ(entry.signedPair[0], 0);
  EXPECT_EQ(entry.signedPair[1], 50);
  EXPECT_EQ((std::vector<int32_t>{entry.extraBytes[0], entry.extraBytes[1], entry.extraBytes[2],
                                  entry.extraBytes[3]}),
            (std::vector<int32_t>{0, 100, 0, 179}));
  EXPECT_EQ(entry.extraFloat, 1.0f);
}

TEST_F(EvaluateTest, DrawGivesPerCornerColoursToTheVerticesInTheirOrder) {
  Ag2dChannelSpec c;
  c.kind = 1;
  c.keyForm = 1;
  c.animFlags = Fl::kCornerColours;
  c.start.keyFlags = Fl::kPerCornerColours;
  // The corners get red 10, 20, 30 and 40, so each can be recognised at the vertex it reaches.
  for (uint8_t k = 0; k < 4; ++k) SetColour(c.start.colours[k], 10 * (k + 1), 1, 2, 3);
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, c))));
  RecordingEntry entry;
  Ag2dSetEntryObject(instance, 0, &entry);
  Ag2dUpdate(instance);
  Ag2dDraw(instance);
  EXPECT_EQ(Colour(entry.colour), (std::vector<int32_t>{255, 255, 255, 255}));
  ASSERT_EQ(entry.vertices.size(), 4u);
  const uint32_t order[4] = {0, 2, 3, 1};
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(entry.vertices[b].index, order[b]);
    // The colour follows the order of calls, not the vertex index: the second call sets vertex 2
    // to corner 1's red of 20, and the last sets vertex 1 to corner 3's 40.
    EXPECT_EQ(entry.vertices[b].colour[0], 10 * (b + 1));
    EXPECT_EQ(entry.vertices[b].colour[3], 3);
  }
}

// Hands out nothing while failing is set.
class FailingAllocator : public Ag2dAllocator {
 public:
  void* Allocate(uint32_t bytes) override { return failing ? nullptr : ::operator new(bytes); }
  // Freeing works even while failing is set, so blocks handed out earlier can still be returned.
  void Free(void* block) override { ::operator delete(block); }
  bool failing = false;
};

TEST_F(EvaluateTest, AFailedBindDrawsNothingAndEntriesBeyondTheAssetAreSkipped) {
  Ag2dAssetHolder* holder = Load(WriteAg2dAsset(OneChannel(1, ShortSegment())));
  FailingAllocator allocator;
  Ag2dInstance instance;
  Ag2dInstanceConstruct(&instance, 0, &allocator);
  // Set only after the construction, so that the bind is the first step to meet the failure. It
  // must leave a count of 0 and a null pointer, the state in which Ag2dEvaluateChannels returns at
  // once.
  allocator.failing = true;
  Ag2dBindAsset(&instance, holder);
  EXPECT_EQ(instance.channelCount, 0);
  EXPECT_EQ(instance.channels, nullptr);
  allocator.failing = false;
  // Two entries for an asset that has one: the second object has nothing in the asset to draw.
  Ag2dResizeEntryTables(&instance, 2);
  RecordingEntry entry, beyond;
  Ag2dSetEntryObject(&instance, 0, &entry);
  Ag2dSetEntryObject(&instance, 1, &beyond);
  Ag2dUpdate(&instance);
  Ag2dDraw(&instance);
  EXPECT_TRUE(entry.positions.empty());
  EXPECT_TRUE(entry.vertices.empty());
  // Bound properly, the asset's one entry is drawn and the second is not.
  Ag2dBindAsset(&instance, holder);
  // No update runs between this bind and the draw, so what the bind leaves in the records is
  // enough to draw. The objects set before the bind are still attached.
  Ag2dDraw(&instance);
  EXPECT_EQ(entry.positions.size(), 1u);
  EXPECT_TRUE(beyond.positions.empty());
  Ag2dInstanceDestroy(&instance);
}

}  // namespace
