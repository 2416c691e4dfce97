// The sample screens' animations, played as the 2D layer plays them. The
// marks: a still channel that places the mark and, under it, the mark's
// channel on a key track. Each frame must draw the mark where, how large
// and in which colours one channel between two keys draws it, so the
// screens' pictures do not depend on which of the two layouts the data
// uses. The overlay's animation, in the older layout (typed key tracks),
// must give frame by frame the channel and the drawing that the one-channel
// animation of the same length gives.
#include <cstring>
#include <vector>

#include "tools/fixtures/hub_pack_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/screen_scene.h"
#include "ui/ag2d/tests/ag2d_test_support.h"

namespace {

using namespace ag2d_test;
using namespace fixtures;

constexpr int32_t kFrames = 12;

class SampleMarkTest : public Ag2dTest {};

// The same mark as one channel between a start and an end key.
std::vector<uint8_t> OneChannelMark() {
  Ag2dAssetSpec asset;
  asset.version = 1;
  asset.endFrame = kFrames;
  asset.names = {"mark"};
  asset.entries = {{0, 0, 0, 0}};
  Ag2dChannelSpec channel;
  channel.kind = 2;
  channel.keyForm = 0;
  channel.start.scale[0] = 2.0f;
  channel.start.scale[1] = 2.0f;
  channel.end.frame = kFrames;
  asset.channels = {channel};
  return WriteAg2dAsset(asset);
}

// Where the drawn matrix puts a point of the picture's plane.
std::vector<float> Placed(const Matrix4& m, float x, float y) {
  return {x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
}

// What one entry drew against what the reference drew: the same places,
// corners, vertices and colour.
void ExpectSameDrawing(const RecordingEntry& shown, const RecordingEntry& expected) {
  ASSERT_EQ(shown.positions.size(), expected.positions.size());
  for (size_t p = 0; p < shown.positions.size(); ++p) {
    EXPECT_EQ(shown.positions[p].x, expected.positions[p].x);
    EXPECT_EQ(shown.positions[p].y, expected.positions[p].y);
    EXPECT_EQ(shown.positions[p].depth, expected.positions[p].depth);
  }
  for (const auto& corner : {std::vector<float>{-8.0f, -8.0f}, {8.0f, -8.0f}, {-8.0f, 8.0f}, {8.0f, 8.0f}})
    EXPECT_EQ(Placed(shown.matrix, corner[0], corner[1]), Placed(expected.matrix, corner[0], corner[1]));
  ASSERT_EQ(shown.vertices.size(), expected.vertices.size());
  for (size_t v = 0; v < shown.vertices.size(); ++v) {
    EXPECT_EQ(shown.vertices[v].index, expected.vertices[v].index);
    EXPECT_EQ(Colour(shown.vertices[v].colour), Colour(expected.vertices[v].colour));
  }
  EXPECT_EQ(Colour(shown.colour), Colour(expected.colour));
}

TEST_F(SampleMarkTest, TheTrackedMarkUnderItsPlaceDrawsAsOneChannelWould) {
  Ag2dInstance* mark = Bound(Load(sample_data::screen_scene::ZoomAnimation("mark", kFrames)));
  Ag2dInstance* reference = Bound(Load(OneChannelMark()));
  ASSERT_EQ(mark->channelCount, 2);
  ASSERT_EQ(mark->channels[sample_data::screen_scene::kZoomPictureChannel].scale[0], 2.0f);
  for (Ag2dInstance* instance : {mark, reference}) {
    instance->rootPosition.x = 320.0f;
    instance->rootPosition.y = 180.0f;
  }
  // Past the end and once more: the track's cursor comes back to its first
  // key when the animation rests and is restarted.
  for (int32_t frame = 0; frame <= kFrames + 3; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == kFrames + 2) {
      Ag2dResetInstance(mark);
      Ag2dResetInstance(reference);
    }
    RecordingEntry shown, expected;
    Ag2dSetEntryObject(mark, 0, &shown);
    Ag2dSetEntryObject(reference, 0, &expected);
    Ag2dUpdate(mark);
    Ag2dUpdate(reference);
    Ag2dDraw(mark);
    Ag2dDraw(reference);
    ASSERT_EQ(shown.positions.size(), 1u);
    ASSERT_EQ(expected.positions.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(ExpectSameDrawing(shown, expected));
    // Twice the picture's own size, at the root's place.
    EXPECT_EQ(Placed(shown.matrix, 8.0f, 8.0f), (std::vector<float>{336.0f, 196.0f}));
    EXPECT_EQ(mark->finished, reference->finished);
  }
}

TEST_F(SampleMarkTest, TheOverlaysOlderLayoutAnimationPlaysFrameByFrameAsTheOneChannelOne) {
  constexpr int32_t kOverlayFrames = sample_data::kSampleOverlayAnimationFrames;
  const std::vector<uint8_t> older = sample_data::SampleOverlayAnimation();
  const std::vector<uint8_t> oneChannel =
      sample_data::SampleOneEntryAnimation(kSceneAnimationName, kOverlayFrames);
  ASSERT_GE(older.size(), 4u);
  ASSERT_GE(oneChannel.size(), 4u);
  EXPECT_NE(std::memcmp(older.data(), "AG2D", 4), 0);  // the older layout has no magic
  EXPECT_EQ(std::memcmp(oneChannel.data(), "AG2D", 4), 0);
  Ag2dInstance* overlay = Bound(Load(older));
  Ag2dInstance* reference = Bound(Load(oneChannel));
  ASSERT_NE(overlay->holder, nullptr);
  ASSERT_NE(reference->holder, nullptr);
  ASSERT_EQ(overlay->channelCount, 1);
  ASSERT_EQ(reference->channelCount, 1);
  ASSERT_EQ(overlay->endFrame, reference->endFrame);
  for (Ag2dInstance* instance : {overlay, reference}) {
    instance->rootPosition.x = 64.0f;
    instance->rootPosition.y = 32.0f;
  }
  int32_t finishedAt = -1;
  // Past the end, then restarted and played again.
  for (int32_t frame = 0; frame <= 2 * kOverlayFrames + 4; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == kOverlayFrames + 3) {
      Ag2dResetInstance(overlay);
      Ag2dResetInstance(reference);
    }
    RecordingEntry shown, expected;
    Ag2dSetEntryObject(overlay, 0, &shown);
    Ag2dSetEntryObject(reference, 0, &expected);
    Ag2dUpdate(overlay);
    Ag2dUpdate(reference);
    EXPECT_EQ(overlay->time, reference->time);
    EXPECT_EQ(overlay->finished, reference->finished);
    if (overlay->finished != 0 && finishedAt < 0) finishedAt = frame;
    const Ag2dChannelRecord& c = overlay->channels[0];
    const Ag2dChannelRecord& r = reference->channels[0];
    // Every row but the z axis's, which the older layout always collapses
    // (the picture's plane has no depth to scale).
    for (int k = 0; k < 16; ++k) {
      if (k >= 8 && k < 12) continue;
      EXPECT_EQ(c.worldMatrix.m[k], r.worldMatrix.m[k]) << k;
    }
    EXPECT_EQ(c.worldMatrix.m[10], 0.0f);
    EXPECT_EQ(c.position[0], r.position[0]);
    EXPECT_EQ(c.position[1], r.position[1]);
    EXPECT_EQ(c.rotation, r.rotation);
    EXPECT_EQ(c.scale[0], r.scale[0]);
    EXPECT_EQ(c.scale[1], r.scale[1]);
    EXPECT_EQ(Bytes(c.cornerColours[0]), Bytes(r.cornerColours[0]));
    EXPECT_EQ(Bytes(c.cornerColours[0]), (std::vector<int32_t>{255, 255, 255, 255}));
    // The picture's own size, at the root's place.
    EXPECT_EQ(Placed(c.worldMatrix, 4.0f, 4.0f), (std::vector<float>{68.0f, 36.0f}));

    Ag2dDraw(overlay);
    Ag2dDraw(reference);
    ASSERT_NO_FATAL_FAILURE(ExpectSameDrawing(shown, expected));
  }
  EXPECT_GE(finishedAt, kOverlayFrames);
  EXPECT_EQ(overlay->finished, reference->finished);
}

}  // namespace
