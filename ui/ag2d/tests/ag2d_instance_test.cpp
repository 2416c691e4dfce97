// Player instances: construction values, entry tables through the heap or
// an owner's allocator, attached objects and their step, the time setter,
// and the update's time model (loop, play limit, rest on the last frame).
#include <vector>

#include "ui/ag2d/tests/ag2d_test_support.h"

namespace {

using namespace ag2d_test;
using namespace fixtures;

// Hands out blocks filled with a pattern (so that nothing is read
// uninitialised unnoticed) and counts them; fails on request.
class PatternAllocator : public Ag2dAllocator {
 public:
  void* Allocate(uint32_t bytes) override {
    if (failAfter == 0) return nullptr;
    if (failAfter > 0) --failAfter;
    blocks.emplace_back(bytes + 1, 0xA5);
    ++live;
    return blocks.back().data();
  }
  void Free(void* block) override {
    if (block) --live;
  }
  int failAfter = -1;
  int live = 0;
  std::vector<std::vector<uint8_t>> blocks;
};

using InstanceTest = Ag2dTest;

TEST_F(InstanceTest, ConstructionSetsEveryFieldAndSizesTheEntryTables) {
  Ag2dInstance instance;
  instance.time = 7.0f;
  instance.finished = 1;
  instance.colour[2] = 3;
  Ag2dInstanceConstruct(&instance, 3, nullptr);
  EXPECT_EQ(instance.holder, nullptr);
  EXPECT_EQ(instance.entryCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(instance.entryActive[i], 1u);
    EXPECT_EQ(instance.entryObjects[i], nullptr);
  }
  EXPECT_EQ(instance.time, 0.0f);
  EXPECT_EQ(instance.step, 1.0f);
  EXPECT_EQ(instance.finished, 0);
  EXPECT_EQ(instance.playLimit, -1);
  EXPECT_EQ(Colour(instance.colour), (std::vector<int32_t>{255, 255, 255, 255}));
  EXPECT_EQ(instance.rootScale.x, 1.0f);
  EXPECT_EQ(instance.rootPosition.w, 1.0f);
  Ag2dInstanceDestroy(&instance);
  EXPECT_EQ(instance.entryObjects, nullptr);
  EXPECT_EQ(instance.entryCount, 0);
  Ag2dInstanceDestroy(&instance);  // twice is harmless
}

TEST_F(InstanceTest, AnOwnersAllocatorServesTheTablesAndTheRecords) {
  PatternAllocator allocator;
  Ag2dInstance instance;
  Ag2dInstanceConstruct(&instance, 2, &allocator);
  EXPECT_EQ(allocator.live, 2);
  EXPECT_EQ(instance.entryActive[1], 1u);
  EXPECT_EQ(instance.entryObjects[1], nullptr);
  // Records from the allocator start cleared, with identity matrices.
  Ag2dChannelRecord* records = Ag2dAllocChannelRecords(&instance, 2);
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(records[1].descriptor, 0u);
  EXPECT_EQ(records[1].worldMatrix.m[0], 1.0f);
  EXPECT_EQ(records[1].worldMatrix.m[1], 0.0f);
  EXPECT_EQ(records[1].cornerColours[3].bytes[0], 0);
  instance.channels = records;
  Ag2dInstanceDestroy(&instance);
  EXPECT_EQ(allocator.live, 0);

  // The second table failing: neither is kept, the count is 0.
  allocator.failAfter = 1;
  Ag2dInstanceConstruct(&instance, 4, &allocator);
  EXPECT_EQ(instance.entryCount, 0);
  EXPECT_EQ(instance.entryObjects, nullptr);
  EXPECT_EQ(instance.entryActive, nullptr);
  EXPECT_EQ(allocator.live, 0);
  Ag2dInstanceDestroy(&instance);
}

TEST_F(InstanceTest, EntryObjectsAttachWithinTheTablesAndStepWhenActive) {
  Ag2dAssetHolder* holder = Load(WriteAg2dAsset(OneChannel(1, {})));
  Ag2dInstance* instance = Bound(holder);
  Ag2dResizeEntryTables(instance, 3);
  RecordingEntry a, b, stray;
  Ag2dSetEntryObject(instance, 0, &a);
  Ag2dSetEntryObject(instance, 2, &b);
  Ag2dSetEntryObject(instance, 3, &stray);   // ignored
  Ag2dSetEntryObject(instance, -1, &stray);  // ignored
  EXPECT_EQ(Ag2dGetEntryObject(instance, 0), &a);
  EXPECT_EQ(Ag2dGetEntryObject(instance, 1), nullptr);
  EXPECT_EQ(Ag2dGetEntryObject(instance, 3), nullptr);
  instance->entryActive[2] = 0;
  Ag2dInstanceStep(instance);
  EXPECT_EQ(a.steps, 1);
  EXPECT_EQ(b.steps, 0);
  EXPECT_EQ(stray.steps, 0);
  // The same count keeps the tables; another clears them.
  Ag2dResizeEntryTables(instance, 3);
  EXPECT_EQ(Ag2dGetEntryObject(instance, 0), &a);
  Ag2dResizeEntryTables(instance, 2);
  EXPECT_EQ(Ag2dGetEntryObject(instance, 0), nullptr);
  // Unbound: nothing steps.
  Ag2dSetEntryObject(instance, 0, &a);
  instance->holder = nullptr;
  Ag2dInstanceStep(instance);
  EXPECT_EQ(a.steps, 1);
}

TEST_F(InstanceTest, SetTimeKeepsTheTimeWithinTheAnimation) {
  Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, {}, 20))));
  ASSERT_EQ(instance->endFrame, 20);
  const struct {
    float in, out;
  } cases[] = {{-3.0f, 0.0f}, {0.0f, 0.0f}, {12.5f, 12.5f}, {20.0f, 20.0f}, {20.5f, 20.0f}};
  for (const auto& c : cases) {
    Ag2dSetTime(instance, c.in);
    EXPECT_EQ(instance->time, c.out) << c.in;
  }
}

struct UpdateCase {
  const char* name;
  int32_t endFrame;
  float step;
  int32_t loop;
  int32_t playLimit;
  std::vector<float> times;  // after each update
  std::vector<int32_t> finished;
  int32_t playCount;  // after the last
};

TEST_F(InstanceTest, UpdatesAdvanceLoopReplayAndComeToRest) {
  const UpdateCase cases[] = {
      // An advance from exactly the last frame finishes at once.
      {"rest at step 1", 3, 1.0f, 0, -1, {1, 2, 3, 4, 4}, {0, 0, 0, 1, 1}, 1},
      // Passing the last frame goes back to it; the next update finishes.
      {"rest at step 1.5", 4, 1.5f, 0, -1, {1.5f, 3, 4, 5.5f, 5.5f}, {0, 0, 0, 1, 1}, 2},
      {"loop", 2, 1.0f, 1, -1, {1, 2, 0, 1, 2, 0}, {0, 0, 0, 0, 0, 0}, 2},
      {"play limit 2", 2, 1.0f, 0, 2, {1, 2, 0, 1, 2, 3, 3}, {0, 0, 0, 0, 0, 1, 1}, 2},
      {"play limit 1 is one play", 1, 1.0f, 0, 1, {1, 2}, {0, 1}, 1},
  };
  for (const UpdateCase& c : cases) {
    Ag2dInstance* instance = Bound(Load(WriteAg2dAsset(OneChannel(1, {}, c.endFrame))));
    instance->step = c.step;
    instance->loop = c.loop;
    instance->playLimit = c.playLimit;
    for (size_t u = 0; u < c.times.size(); ++u) {
      Ag2dUpdate(instance);
      EXPECT_EQ(instance->time, c.times[u]) << c.name << " update " << u;
      EXPECT_EQ(instance->finished, c.finished[u]) << c.name << " update " << u;
    }
    EXPECT_EQ(instance->playCount, c.playCount) << c.name;
    // A reset plays again from the start.
    Ag2dResetInstance(instance);
    EXPECT_EQ(instance->finished, 0);
    EXPECT_EQ(instance->playCount, 0);
    Ag2dUpdate(instance);
    EXPECT_EQ(instance->time, c.step) << c.name;
  }
}

TEST_F(InstanceTest, UnboundOrEmptyInstancesDoNotAdvance) {
  Ag2dInstance* unbound = new Ag2dInstance{};
  instances_.push_back(unbound);
  Ag2dInstanceConstruct(unbound, 0, nullptr);
  Ag2dUpdate(unbound);
  EXPECT_EQ(unbound->time, 0.0f);
  EXPECT_EQ(Ag2dBindAsset(unbound, nullptr), 0);

  // A holder whose image failed its validation binds without channels and
  // does not play.
  auto bytes = WriteAg2dAsset(OneChannel(1, {}));
  bytes.resize(40);
  Ag2dAssetHolder* bad = Load(bytes);
  Ag2dInstance* instance = Bound(bad);
  EXPECT_EQ(instance->channelCount, 0);
  Ag2dUpdate(instance);
  EXPECT_EQ(instance->time, 0.0f);
}

}  // namespace
