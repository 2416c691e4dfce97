// The sample screens' mark animations, played as the 2D layer plays them: a
// still channel that places the mark and, under it, the mark's channel on a
// key track. Each frame must draw the mark where, how large and in which
// colours one channel between two keys draws it, so the screens' pictures
// do not depend on which of the two layouts the data uses.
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
    EXPECT_EQ(shown.positions[0].x, expected.positions[0].x);
    EXPECT_EQ(shown.positions[0].y, expected.positions[0].y);
    EXPECT_EQ(shown.positions[0].depth, expected.positions[0].depth);
    for (const auto& corner : {std::vector<float>{-8.0f, -8.0f}, {8.0f, -8.0f}, {-8.0f, 8.0f}, {8.0f, 8.0f}})
      EXPECT_EQ(Placed(shown.matrix, corner[0], corner[1]), Placed(expected.matrix, corner[0], corner[1]));
    // Twice the picture's own size, at the root's place.
    EXPECT_EQ(Placed(shown.matrix, 8.0f, 8.0f), (std::vector<float>{336.0f, 196.0f}));
    ASSERT_EQ(shown.vertices.size(), expected.vertices.size());
    for (size_t v = 0; v < shown.vertices.size(); ++v) {
      EXPECT_EQ(shown.vertices[v].index, expected.vertices[v].index);
      EXPECT_EQ(Colour(shown.vertices[v].colour), Colour(expected.vertices[v].colour));
    }
    EXPECT_EQ(Colour(shown.colour), Colour(expected.colour));
    EXPECT_EQ(mark->finished, reference->finished);
  }
}

}  // namespace
