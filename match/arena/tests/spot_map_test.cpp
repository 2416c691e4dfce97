// The spot map job over a recording device: what it records into the
// calling thread's buffer, what it publishes, and its failure ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/tests/light_set_test_support.h"
#include "render/commands/command_layouts.h"
#include "render/resources/graphics_resource.h"
#include "render/tests/render_test_support.h"
#include "render/views/render_settings_words.h"

namespace {

SpotSet gSpots;
GraphicsResource* gMapTable = nullptr;
// The key registry: the plain spot set's key in slot 4.
void RegisterSpotKeys(std::vector<uint32_t> keys) { light_set_test::MakeLightSets(keys); }
const std::vector<uint32_t> kPlainKeyInSlot4 = {100, 101, 102, 103, kSpotSetKeyPlain};
Vector4 gActorPosition{40.0f, 0.0f, -60.0f, 1.0f};
std::vector<int32_t> gActorAsked;

class SpotMapTest : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    ASSERT_NE(CreateRenderViewState(1), nullptr);  // the drawn word lives in its thread record
    AcquireGraphicsDevice(renderer);
    task = new TaskSPDS();
    ReleaseGraphicsDevice(renderer);
    GraphicsResourceAllocArray(&table, 1);
    GraphicsResourceAddNamed(&table, 0, kSpotMapName, nullptr, 0, 0, 0);
    gMapTable = &table;
    gStageResourceTable = [](TaskgSTG*) { return gMapTable; };
    // Only the root's presence is read by the job.
    ArenaObject.store(reinterpret_cast<TaskgSTG*>(&rootStandIn));
    for (int32_t i = 0; i < kSpotCount; ++i) {
      gSpots.spotPositions[i] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
      gSpots.spotParams[i] = Vector4{0.0f, 0.0f, 0.25f, 0.0f};
      gSpots.spotColours[i] = Vector4{kSpotMapZ, kSpotMapZ, kSpotMapZ, 1.0f};
    }
    gActorAsked.clear();
    gSpotMapPorts = SpotMapPorts{};
    RegisterSpotKeys(kPlainKeyInSlot4);
    gSpotMapPorts.spotSetOfSlot = [](int32_t slot) { return slot == 4 ? &gSpots : nullptr; };
    gSpotMapPorts.registryWord = [](int32_t spot) { return spot == 1 ? 2 : 9; };
    gSpotMapPorts.actorPosition = [](int32_t index) -> const Vector4* {
      gActorAsked.push_back(index);
      return &gActorPosition;
    };
    task->mapRequest = 1;
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    delete task;
    ArenaObject.store(nullptr);
    gStageResourceTable = nullptr;
    gSpotMapPorts = SpotMapPorts{};
    light_set_test::DropLightSets();
    MatchModeWord = 0;
    GraphicsResourceRelease(&table);
    DestroyRenderViewState();
    RenderWorld::TearDown();
  }
  // The fixture's state again (between the cases of a table).
  void SetUpState() {
    ArenaObject.store(reinterpret_cast<TaskgSTG*>(&rootStandIn));
    gStageResourceTable = [](TaskgSTG*) { return gMapTable; };
    RegisterSpotKeys(kPlainKeyInSlot4);
    gSpotMapPorts.spotSetOfSlot = [](int32_t slot) { return slot == 4 ? &gSpots : nullptr; };
    task->mapRequest = 1;
    task->mapVariant = 0;
    ResetCommandBuffers(rt);
  }
  std::vector<uint32_t> RecordTypes() const {
    std::vector<uint32_t> types;
    const CommandBuffer& b = rt->buffers[0];
    if (b.base == nullptr) return types;
    for (uint32_t at = b.start; at < b.position;) {
      const uint8_t* r = b.base + size_t(at) * kRenderUnitBytes;
      uint32_t type;
      uint32_t extra;
      std::memcpy(&type, r, 4);
      std::memcpy(&extra, r + 8, 4);
      types.push_back(type);
      at += extra + 1;
    }
    return types;
  }
  static long CountOf(const std::vector<uint32_t>& types, uint32_t type) {
    return std::count(types.begin(), types.end(), type);
  }

 public:
  TaskSPDS* task = nullptr;

 protected:
  GraphicsResource table;
  uint64_t rootStandIn = 0;
};

TEST_F(SpotMapTest, ConstructionCreatesTheTargetAndStaysOff) {
  EXPECT_EQ(task->tag, FourCC("SPDS"));
  EXPECT_EQ(task->payload, static_cast<void*>(task));
  EXPECT_EQ(task->SpotMapJob::enabled, 0u);
  EXPECT_EQ(task->group, HandlerGroup(kSpotMapGroup));
  EXPECT_NE(task->mapTexture, nullptr);
  EXPECT_NE(task->mapSurface, nullptr);
  EXPECT_NE(GetRendererArrayEntry(&task->mapItem), nullptr);
  EXPECT_EQ(task->mapWidth, kSpotMapWidth);
  EXPECT_EQ(task->mapHalfExtent, kSpotMapHalfExtent);
  EXPECT_EQ(task->mapRequest.load(), 1u);  // set by the fixture; the task starts at 0
  TaskSPDS fresh;
  EXPECT_EQ(fresh.mapRequest.load(), 0u);
  EXPECT_EQ(fresh.mapVariant, 0u);
}

TEST_F(SpotMapTest, AllSpotsOffClearsAndResolvesButPublishesNothingDrawn) {
  ThreadRenderWordAA(1);
  const uint32_t width = renderer->targetWidth;
  const uint32_t height = renderer->targetHeight;
  RunSpotMapJob(task);
  const std::vector<uint32_t> types = RecordTypes();
  ASSERT_GE(types.size(), 3u);
  EXPECT_EQ(types[0], 37u);
  EXPECT_EQ(types[1], 40u);
  EXPECT_EQ(types[2], 36u);
  EXPECT_EQ(CountOf(types, 53), 1);
  EXPECT_EQ(CountOf(types, 52), 2);
  EXPECT_EQ(CountOf(types, 39), 1);
  EXPECT_EQ(CountOf(types, 49), 0);  // nothing fetched yet
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
  EXPECT_EQ(ThreadSpotMapTexture(), task->mapTexture);
  EXPECT_EQ(renderer->targetWidth, width);  // the device words are restored
  EXPECT_EQ(renderer->targetHeight, height);
  EXPECT_TRUE(gActorAsked.empty());
}

TEST_F(SpotMapTest, LitSpotsAreDrawnAndTheWordSays) {
  RunSpotMapJob(task);
  const size_t offRecords = RecordTypes().size();
  ResetCommandBuffers(rt);
  gSpots.spotColours[1] = Vector4{0.5f, 0.25f, 1.0f, 1.0f};
  gSpots.spotColours[7] = Vector4{kSpotMapZ, kSpotMapZ, 0.1f, 1.0f};
  RunSpotMapJob(task);
  EXPECT_GT(RecordTypes().size(), offRecords);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  // The word the stage display reads on this thread.
  EXPECT_EQ(GetThreadViewWordC(gRenderViewState.load()), 1u);
  // Outside mode 5 the spots keep their own positions.
  EXPECT_TRUE(gActorAsked.empty());
  EXPECT_EQ(gSpots.spotPositions[1].x, 0.0f);
}

TEST_F(SpotMapTest, InTheActorModeSpotsFollowTheirActors) {
  MatchModeWord = kSpotModeWithActors;
  gSpots.spotColours[1] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};  // actor 2
  gSpots.spotColours[3] = Vector4{1.0f, 0.0f, 0.0f, 1.0f};  // actor 9: none
  RunSpotMapJob(task);
  EXPECT_EQ(gActorAsked, std::vector<int32_t>{2});
  EXPECT_EQ(gSpots.spotPositions[1].x, gActorPosition.x);
  EXPECT_EQ(gSpots.spotPositions[1].z, gActorPosition.z);
  EXPECT_EQ(gSpots.spotPositions[3].x, 0.0f);
  // Key 21 is missing: the plain set is taken.
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
}

TEST_F(SpotMapTest, InTheActorModeTheActorsSpotSetComesFirst) {
  MatchModeWord = kSpotModeWithActors;
  gSpots.spotColours[0] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
  // Key 21 in slot 4, the plain key in slot 0 (no spot set there).
  RegisterSpotKeys({kSpotSetKeyPlain, 101, 102, 103, kSpotSetKeyActors});
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  // Outside the actor mode the plain key's slot is taken: no set there.
  MatchModeWord = 0;
  ResetCommandBuffers(rt);
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
}

TEST_F(SpotMapTest, MissingPiecesOnlyClearTheDrawWord) {
  struct Case {
    const char* what;
    void (*spoil)(SpotMapTest*);
  };
  const Case cases[] = {
      {"no request", [](SpotMapTest* t) { t->task->mapRequest = 0; }},
      {"no stage root", [](SpotMapTest*) { ArenaObject.store(nullptr); }},
      {"no spot set", [](SpotMapTest*) { gSpotMapPorts.spotSetOfSlot = nullptr; }},
      {"no registry key",
       [](SpotMapTest*) {
         RegisterSpotKeys({100, 101});
       }},
      {"no key registry", [](SpotMapTest*) { light_set_test::DropLightSets(); }},
      {"no map resource", [](SpotMapTest*) { gStageResourceTable = nullptr; }},
      {"another variant", [](SpotMapTest* t) { t->task->mapVariant = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpState();
    gSpots.spotColours[0] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    c.spoil(this);
    ThreadRenderWordAA(1);
    RunSpotMapJob(task);
    EXPECT_TRUE(RecordTypes().empty());
    EXPECT_EQ(ThreadRenderWordAB(), 0u);
  }
}

TEST(SpotColourWordTest, ConvertsAsTheConsoleDoes) {
  struct Case {
    float value;
    int32_t word;
  };
  const Case cases[] = {
      {0.0f, 0},
      {12.9f, 12},
      {-3.5f, -3},
      {255.0f, 255},
      {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
      {2147483648.0f, INT32_MAX},
      {1e20f, INT32_MAX},
      {-1e20f, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(SpotColourWord(c.value), c.word) << c.value;
}

}  // namespace
