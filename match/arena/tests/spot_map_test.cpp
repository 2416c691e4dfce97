// The spot map job over a recording device: what it records into the
// calling thread's buffer, what it publishes, and its failure ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/files/pach.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/arena/stage/stage_globals.h"
#include "match/arena/stage/stage_layout.h"
#include "match/arena/stage/task_csac.h"
#include "match/arena/stage/task_gstg.h"
#include "match/arena/stage/task_spds.h"
#include "match/contacts/task_ligx.h"
#include "match/stage/task_cmol.h"
#include "match/tests/light_set_test_support.h"
#include "render/commands/command_layouts.h"
#include "render/resources/graphics_resource.h"
#include "render/tests/recorded_records.h"
#include "render/tests/render_test_support.h"
#include "render/views/render_settings_words.h"
#include "tools/fixtures/motion_bank_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace {

// The spot set of a slot: its light set task's copied channels.
struct SpotArrays {
  Vector4* spotPositions = nullptr;
  Vector4* spotParams = nullptr;
  Vector4* spotColours = nullptr;
};
SpotArrays SpotsOfSlot(int32_t slot) {
  TaskLIGX* lights = GetLightSetLigx(gBootRegistry, slot);
  if (lights == nullptr) return SpotArrays{};
  return SpotArrays{lights->registryTenVectorsB, lights->registryTenVectorsA,
                    lights->registryFurtherChannels};
}
SpotArrays gSpots;
GraphicsResource* gMapTable = nullptr;
constexpr int32_t kSpotSlot = 4;
// The key registry: the plain spot set's key in slot 4, its spots all off
// at the origin; spot 1's registry word names actor 2, spot 3's an index
// past the actor table, the others none.
void RegisterSpotKeys(std::vector<uint32_t> keys) {
  light_set_test::MakeLightSets(keys);
  for (int32_t slot = 0; slot < int32_t(keys.size()); ++slot) {
    const SpotArrays spots = SpotsOfSlot(slot);
    for (int32_t i = 0; spots.spotPositions != nullptr && i < kSpotCount; ++i) {
      spots.spotPositions[i] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
      spots.spotParams[i] = Vector4{0.0f, 0.0f, 0.25f, 0.0f};
      spots.spotColours[i] = Vector4{kSpotMapZ, kSpotMapZ, kSpotMapZ, 1.0f};
    }
  }
  gSpots = SpotsOfSlot(kSpotSlot);
  for (uint32_t i = 0; i < uint32_t(kSpotCount); ++i) SetTargetWord(gBootRegistry, i, -1);
  SetTargetWord(gBootRegistry, 1, 2);
  SetTargetWord(gBootRegistry, 3, kSpotActorLimit);
}
const std::vector<uint32_t> kPlainKeyInSlot4 = {100, 101, 102, 103, kSpotSetKeyPlain};
Vector4 gActorPosition{40.0f, 0.0f, -60.0f, 1.0f};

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
    RegisterSpotKeys(kPlainKeyInSlot4);
    // Actor 2 lends its sampled position.
    savedActor = GetActorTableEntry(2);
    actor.positionSource = &gActorPosition;
    SetActorTableEntry(2, &actor);
    task->mapRequest = 1;
    ResetCommandBuffers(rt);
  }
  void TearDown() override {
    delete task;
    ArenaObject.store(nullptr);
    gStageResourceTable = &StageTextureTable;
    SetActorTableEntry(2, savedActor);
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
    task->mapRequest = 1;
    task->mapVariant = 0;
    ResetCommandBuffers(rt);
  }
  std::vector<uint32_t> RecordTypes() const {
    std::vector<uint32_t> types;
    for (const RecordedRecord& r : RecordedRecords(rt, 0)) types.push_back(r.type);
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
  Actor actor;
  Actor* savedActor = nullptr;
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
  EXPECT_EQ(CountOf(types, 49), 2);  // the fetches given back in the same replay
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
  EXPECT_EQ(ThreadSpotMapTexture(), task->mapTexture);
  EXPECT_EQ(renderer->targetWidth, width);  // the device words are restored
  EXPECT_EQ(renderer->targetHeight, height);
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
  EXPECT_EQ(gSpots.spotPositions[1].x, 0.0f);
}

TEST_F(SpotMapTest, InTheActorModeSpotsFollowTheirActors) {
  MatchModeWord = kSpotModeWithActors;
  gSpots.spotColours[1] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};  // actor 2
  gSpots.spotColours[3] = Vector4{1.0f, 0.0f, 0.0f, 1.0f};  // actor 9: none
  RunSpotMapJob(task);
  EXPECT_EQ(gSpots.spotPositions[1].x, gActorPosition.x);
  EXPECT_EQ(gSpots.spotPositions[1].z, gActorPosition.z);
  EXPECT_EQ(gSpots.spotPositions[3].x, 0.0f);
  // Key 21 is missing: the plain set is taken.
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
}

TEST_F(SpotMapTest, InTheActorModeTheActorsSpotSetComesFirst) {
  MatchModeWord = kSpotModeWithActors;
  // Key 21 in slot 4 with a lit spot, the plain key in slot 0 (all off).
  RegisterSpotKeys({kSpotSetKeyPlain, 101, 102, 103, kSpotSetKeyActors});
  gSpots.spotColours[0] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  // Outside the actor mode the plain key's slot is taken: nothing lit there.
  MatchModeWord = 0;
  ResetCommandBuffers(rt);
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
}

// Spot i is the channel 6 + i that the registry copies into the slot's
// light set task: its position, and its value as the colour.
TEST_F(SpotMapTest, TheLightSetsCopiedChannelsAreTheSpots) {
  TaskLIGX* lights = GetLightSetLigx(gBootRegistry, kSpotSlot);
  ASSERT_NE(lights, nullptr);
  TaskCMOL channels;
  for (int32_t i = 0; i < kSpotCount; ++i)
    channels.values[6 + i].current = Vector4{kSpotMapZ, kSpotMapZ, kSpotMapZ, 1.0f};
  CopyCmolToLigx(lights, &channels, 1);
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
  channels.values[7].current = Vector4{1.0f, 0.5f, 0.25f, 1.0f};
  channels.currentPosition[7] = Vector4{30.0f, 0.0f, -45.0f, 1.0f};
  CopyCmolToLigx(lights, &channels, 1);
  const SpotSet spots = SpotSetOfLightSet(lights);
  EXPECT_EQ(spots.spotColours[1].x, 1.0f);
  EXPECT_EQ(spots.spotPositions[1].z, -45.0f);
  ResetCommandBuffers(rt);
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  EXPECT_EQ(SpotSetOfLightSet(nullptr).spotPositions, nullptr);
}

// A spot's registry entry is the registry's render-target slot of its
// index: the handle with its width and height. A handle that does not
// resolve draws the spot on the map resource.
TEST_F(SpotMapTest, TheRegistrysEntriesAreItsTargetSlots) {
  int32_t m = -1;
  int32_t n = -1;
  const HandleRef empty = GetTargetSlot(gBootRegistry, 0, &m, &n);
  EXPECT_EQ(empty.object, nullptr);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(n, 0);
  gBootRegistry->targetWidths[2] = 64;
  gBootRegistry->targetHeights[2] = 32;
  GetTargetSlot(gBootRegistry, 2, &m, &n);
  EXPECT_EQ(m, 64);
  EXPECT_EQ(n, 32);
  GetTargetSlot(gBootRegistry, uint32_t(kSpotCount), &m, &n);  // out of range
  EXPECT_EQ(m, 0);
  EXPECT_EQ(GetTargetSlot(nullptr, 0, nullptr, nullptr).object, nullptr);
  gSpots.spotColours[2] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
}

TEST_F(SpotMapTest, MissingPiecesOnlyClearTheDrawWord) {
  struct Case {
    const char* what;
    void (*spoil)(SpotMapTest*);
  };
  const Case cases[] = {
      {"no request", [](SpotMapTest* t) { t->task->mapRequest = 0; }},
      {"no stage root", [](SpotMapTest*) { ArenaObject.store(nullptr); }},
      {"no spot set",
       [](SpotMapTest*) {
         // The slot's light set task failed to be made.
         DestroyTaskLIGX(gBootRegistry->ligxTasks[kSpotSlot], 1);
         gBootRegistry->ligxTasks[kSpotSlot] = nullptr;
       }},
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

// The stage's registry records (pack entry 30000): light tracks keyed by
// (light id, 0, channel code), in key order. Id 20 (the plain spot set)
// lights spots 0 and 3 (channel codes 50 and 53) with one key each, and its
// code 0 track has no stream; the ids 7 and 100 have one track each.
const float kSpotPosition[3] = {30.0f, 0.0f, -45.0f};
const uint16_t kSpotValue[3] = {128, 64, 32};
fixtures::MotionSpec LightTrack(uint16_t id, uint8_t code, bool keyed) {
  fixtures::MotionSpec track{id, 0, code, 8, !keyed, {}};
  const int16_t angles[3] = {0, 0, 0};
  if (keyed)
    track.blocks[0] = fixtures::CmolRecordWriter().Key(0, kSpotPosition, angles, kSpotValue).Record();
  return track;
}
std::vector<uint8_t> StageRegistryRecords() {
  fixtures::MotionBankSpec bank;
  bank.motions = {LightTrack(7, 0, false), LightTrack(20, 0, false), LightTrack(20, 50, true),
                  LightTrack(20, 53, true), LightTrack(100, 1, false)};
  return fixtures::WriteMotionBank(bank);
}

class StageLightSetTest : public SpotMapTest {
 protected:
  void SetUp() override {
    SpotMapTest::SetUp();
    const uintptr_t params[3] = {0, 0, 0};
    stage = NewHeapObject<TaskgSTG>(1u, params);
    ASSERT_NE(stage, nullptr);
    // The stage root itself, whose texture container holds the map.
    ArenaObject.store(stage);
    stage->stageTextures = &table;
    gStageResourceTable = &StageTextureTable;
  }
  void TearDown() override {
    ArenaObject.store(nullptr);
    stage->stageTextures = nullptr;  // the fixture's
    DeleteTaskgSTG(stage, 1);
    SpotMapTest::TearDown();
  }
  // The stage's load of its registry records from a pack holding them.
  void LoadRecords(const std::vector<uint8_t>& records, fixtures::PackEntryKind kind) {
    LoadPack(fixtures::WritePack({{30000, kind, records}}));
  }
  void LoadPack(std::vector<uint8_t> blob) {
    PachHandle pack;
    PachOpen(&pack, blob.data(), uint32_t(blob.size()), 0);
    LoadStageRegistry(stage, &pack);
    PachRelease(&pack);
  }
  // One frame of the light sets: the 'CMOL' tasks, then the registry.
  void RunLightSets() {
    for (int32_t k = 0; k < gBootRegistry->entryCount; ++k) gBootRegistry->cmolTasksA[k]->Run();
    UpdateLightSets(gBootRegistry);
  }
  TaskgSTG* stage = nullptr;
};

TEST_F(StageLightSetTest, TheStagesRecordsBuildTheLightSetsThatLightTheSpots) {
  RunSpotMapJob(task);
  const size_t offRecords = RecordTypes().size();
  LoadRecords(StageRegistryRecords(), fixtures::PackEntryKind::Zlib);
  // One light set per run of equal ids, in the records' order.
  LightSetRegistry* registry = gBootRegistry;
  ASSERT_EQ(registry->entryCount, 3);
  EXPECT_EQ(registry->entryIds[0], 7);
  EXPECT_EQ(registry->entryIds[1], 20);
  EXPECT_EQ(registry->entryIds[2], 100);
  EXPECT_EQ(registry->built, 1u);
  // Every stage object takes the set of the default key 100.
  EXPECT_EQ(stage->registryIndex[0], 2);
  EXPECT_EQ(stage->registryIndex[kStageObjectCount - 1], 2);
  const int32_t slot = LockedListIndexOf(gBootRegistry, kSpotSetKeyPlain);
  ASSERT_EQ(slot, 1);
  // The set's first 'CMOL' task is bound under its id on the sixteen
  // channel codes and finds its tracks in the records; the second stays
  // unbound.
  const TaskCMOL* cmol = registry->cmolTasksA[slot];
  const uint32_t codes[16] = {0, 1, 10, 11, 12, 13, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59};
  for (uint32_t k = 0; k < 16; ++k) {
    EXPECT_EQ(cmol->channels[k].groupId, 20u) << k;
    EXPECT_EQ(cmol->channels[k].code, codes[k]) << k;
  }
  EXPECT_EQ(cmol->collection, &registry->sourceTable->collection);
  EXPECT_EQ(registry->cmolTasksB[slot]->channels[0].groupId, 0u);
  EXPECT_EQ(registry->cmolTasksB[slot]->collection, cmol->collection);
  EXPECT_EQ(registry->ligxTasks[slot]->controlWord, 1u);

  // A frame: the keys of codes 50 and 53 reach spots 0 and 3.
  RunLightSets();
  const SpotSet spots = SpotSetOfLightSet(GetLightSetLigx(gBootRegistry, slot));
  ASSERT_NE(spots.spotPositions, nullptr);
  for (int32_t i : {0, 3}) {
    EXPECT_FLOAT_EQ(spots.spotColours[i].x, float(kSpotValue[0]) * kCmolValueScale) << i;
    EXPECT_FLOAT_EQ(spots.spotColours[i].y, float(kSpotValue[1]) * kCmolValueScale) << i;
    EXPECT_FLOAT_EQ(spots.spotPositions[i].x, kSpotPosition[0] * kCmolPositionScale) << i;
    EXPECT_FLOAT_EQ(spots.spotPositions[i].z, kSpotPosition[2] * kCmolPositionScale) << i;
  }
  for (int32_t i : {1, 2, 4, 9}) EXPECT_EQ(spots.spotColours[i].x, kSpotMapZ) << i;

  // The spot map takes its success end: the two lit spots are drawn.
  ResetCommandBuffers(rt);
  ThreadRenderWordAA(0);
  RunSpotMapJob(task);
  const size_t litRecords = RecordTypes().size();
  EXPECT_GT(litRecords, offRecords);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  EXPECT_EQ(task->spotsDrawn, 2);
  EXPECT_EQ(ThreadSpotMapTexture(), task->mapTexture);
  // Each drawn spot adds its records.
  GetLightSetLigx(gBootRegistry, slot)->registryFurtherChannels[3] =
      Vector4{kSpotMapZ, kSpotMapZ, kSpotMapZ, 1.0f};
  ResetCommandBuffers(rt);
  RunSpotMapJob(task);
  const size_t oneSpot = RecordTypes().size();
  EXPECT_GT(oneSpot, offRecords);
  EXPECT_GT(litRecords, oneSpot);
  EXPECT_EQ(ThreadRenderWordAB(), 1u);
  EXPECT_EQ(task->spotsDrawn, 1);

  // The stage goes: its light sets go with it, and the map with them.
  LockedPoolReset(gBootRegistry);
  EXPECT_EQ(registry->entryCount, 0);
  EXPECT_EQ(registry->sourceTable->lists[0], nullptr);
  EXPECT_EQ(registry->sourceTable->collection.banks[0], nullptr);
  ResetCommandBuffers(rt);
  RunSpotMapJob(task);
  EXPECT_EQ(ThreadRenderWordAB(), 0u);
  EXPECT_EQ(task->spotsDrawn, 0);
}

TEST_F(StageLightSetTest, MalformedOrCutRecordsBuildNoLightSetAndTheMapFails) {
  const std::vector<uint8_t> good = StageRegistryRecords();
  fixtures::MotionBankSpec lying;
  lying.motions = {LightTrack(20, 50, true)};
  lying.countAdjust = 40;  // more entries than the bytes hold
  // The compressed records with their last bytes spoilt.
  std::vector<uint8_t> spoilt = fixtures::WritePack({{30000, fixtures::PackEntryKind::Zlib, good}});
  for (size_t i = spoilt.size() - 24; i < spoilt.size(); ++i) spoilt[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::vector<uint8_t> records;
  };
  const Case cases[] = {
      {"spoilt compressed records", {}},
      {"cut in the entries", std::vector<uint8_t>(good.begin(), good.begin() + 300)},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
      {"a count past the bytes", fixtures::WriteMotionBank(lying)},
      {"no bank at all", std::vector<uint8_t>(64, 0xA5)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpState();
    ASSERT_EQ(LockedListIndexOf(gBootRegistry, kSpotSetKeyPlain), kSpotSlot);
    if (std::strcmp(c.what, "spoilt compressed records") == 0) {
      LoadPack(spoilt);
    } else {
      LoadRecords(c.records, fixtures::PackEntryKind::Plain);
    }
    // The records replace the light sets held before: none is left.
    EXPECT_EQ(gBootRegistry->entryCount, 0);
    EXPECT_EQ(LockedListIndexOf(gBootRegistry, kSpotSetKeyPlain), -1);
    EXPECT_EQ(stage->registryIndex[0], -1);
    RunLightSets();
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
