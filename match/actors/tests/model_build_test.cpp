// The model build slots and the model pack loader: a pack built at once
// and one loaded by name on another thread, kind A's loader and builder
// finishing on other threads, the cancels per state, and the pack loader's
// entry builders on a pack of every key kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "engine/files/files_data.h"
#include "engine/game_root.h"
#include "engine/slots/fighter_data_table.h"
#include "match/actors/model_build_slots.h"
#include "match/actors/model_pack_loader.h"
#include "match/actors/model_slot.h"
#include "match/task_data.h"
#include "render/resources/graphics_object.h"
#include "render/resources/resources_data.h"
#include "render/resources/texture_object.h"
#include "runtime/xapi/xapi_types.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/model_pack_writer.h"
#include "tools/fixtures/resource_set_writer.h"
#include "tools/fixtures/temp_game_root.h"

namespace {

// The neighbours, each a flag another thread may set.
struct BuildWorld {
  std::atomic<int> loaded{0};
  std::atomic<int> ready{0};
  std::atomic<int> idle{0};
  std::atomic<int> cmifIdle{1};
  std::atomic<int> hostOwner{1};
  std::atomic<int> cueBusy{0};
  int posts = 0;
  int postAnswer = 0;
  int builderStops = 0;
  int nodeSetups = 0;
  int elementSetups = 0;
  int heapWordsCleared = -1;
  std::vector<int> cueStates;
  struct Made {
    uint32_t renderMode, second, size;
  };
  std::vector<Made> sets;
  std::vector<uint8_t> namedPack;
  std::string requestedName;
  std::thread worker;
  int cancelAnswer = 1;
  std::atomic<int> settled{0};
};
BuildWorld* gBuild = nullptr;

class ThreadedLoader : public ModelDataLoader {
 public:
  int32_t IsModelDataLoaded() override { return gBuild->loaded.load(); }
};
class ThreadedBuilder : public ModelNodeBuilder {
 public:
  int32_t IsReady() override { return gBuild->ready.load(); }
  void Start() override { started = true; }
  int32_t IsIdle() override { return gBuild->idle.load(); }
  void* BuiltObject(int32_t) override { return &built; }
  void Stop() override { ++gBuild->builderStops; }
  bool started = false;
  int built = 0;
};

class ModelDataSink : public ModelSlotObject {
 public:
  void TakeModelData(const uint8_t* block, uint32_t size) override { data.assign(block, block + size); }
  std::vector<uint8_t> data;
};

class ModelBuildTest : public ::testing::Test {
 protected:
  ModelBuildTest() {
    world_ = std::make_unique<BuildWorld>();
    gBuild = world_.get();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GetGameStatics()->SetU32(GameStaticsLayout::kCancelGate, 1);
    ReleaseModelToken();
    gModelBuildPorts.newLoader = [](const ModelRequestRecord*) -> ModelDataLoader* {
      return NewHeapObject<ThreadedLoader>();
    };
    gModelBuildPorts.newBuilder = [](HandlerGroup, uint32_t, uint32_t, uint32_t,
                                     ModelSlot*) -> ModelNodeBuilder* {
      return NewHeapObject<ThreadedBuilder>();
    };
    gModelBuildPorts.setupModelNodes = [](void*, uint32_t, const RenderNodePlayRecord*, ModelSlot*) {
      ++gBuild->nodeSetups;
    };
    gModelBuildPorts.setupModelNodeElement = [](void*, uint32_t, const RenderNodePlayRecord*) {
      ++gBuild->elementSetups;
    };
    gModelBuildPorts.postCmifRequest = [](const ModelRequestRecord*) -> int32_t {
      ++gBuild->posts;
      return gBuild->postAnswer;
    };
    gModelBuildPorts.isCmifSlotIdle = [](uint32_t) -> int32_t { return gBuild->cmifIdle.load(); };
    gModelBuildPorts.recordHostOwnerWord = []() -> int32_t { return gBuild->hostOwner.load(); };
    gModelBuildPorts.clearSlotHeapWords = [](int32_t heap) { gBuild->heapWordsCleared = heap; };
    gModelBuildPorts.cueServicePresent = []() -> int32_t { return 1; };
    gModelBuildPorts.setCueState = [](int32_t state) -> int32_t {
      gBuild->cueStates.push_back(state);
      return 1;
    };
    gModelBuildPorts.cueServiceBusy = [](int32_t) -> int32_t { return gBuild->cueBusy.load(); };
    gModelPackPorts.graphicsSetCount = [](const uint8_t*, uint32_t size) -> uint32_t { return size; };
    gModelPackPorts.createFromSet = [](ModelSlot*, const uint8_t* block, uint32_t size, uint32_t mode,
                                       uint32_t second) {
      if (block != nullptr) gBuild->sets.push_back({mode, second, size});
    };
  }
  ~ModelBuildTest() override {
    if (gBuild->worker.joinable()) gBuild->worker.join();
    ReleaseModelSlot(&target_);
    gModelBuildPorts = ModelBuildPorts{};
    gModelPackPorts = ModelPackPorts{};
    ReleaseModelToken();
    GetGameStatics()->SetU32(GameStaticsLayout::kCancelGate, 0);
    gGameRoot = nullptr;
    gBuild = nullptr;
  }
  // Runs frames until the predicate holds (at most `limit` frames).
  template <typename Slot, typename Done>
  void RunUntil(Slot* slot, Done done, int limit = 100000) {
    for (int i = 0; i < limit && !done(); ++i) {
      slot->Run();
      std::this_thread::yield();
    }
    ASSERT_TRUE(done());
  }

  engine_test::ArenaHeaps heaps_{size_t(4) << 20, 3, 512};
  std::unique_ptr<BuildWorld> world_;
  std::unique_ptr<GameRoot> root_;
  ModelSlot target_;
  ModelRequestRecord record_;
};

TEST_F(ModelBuildTest, APackGivenWithTheRequestIsBuiltAtOnceWithoutACmifRequest) {
  const std::vector<uint8_t> pack = fixtures::WriteModelPack(fixtures::FullModelPackSpec());
  ModelDataSink object;
  target_.modelObject = &object;
  record_.id = 51234;
  record_.idByte = 3;
  record_.heapIndex = 1;
  record_.renderByte = 5;
  SetImageTextureMipLevels(9);
  auto slot = std::make_unique<ModelBuildSlotB>();
  ASSERT_NE(slot->packLoader, nullptr);
  StartModelBuildSlotB(slot.get(), &record_, &target_, pack.data(), uint32_t(pack.size()));
  std::vector<uint32_t> states;
  while (IsModelBuildSlotBDone(slot.get()) == 0 && states.size() < 20) {
    slot->Run();
    states.push_back(slot->state);
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{ModelBuildSlotB::kLoadedInline, ModelBuildSlotB::kSetCue,
                                           ModelBuildSlotB::kAwaitCue, ModelBuildSlotB::kFinish,
                                           ModelBuildSlotB::kDone}));
  EXPECT_EQ(gBuild->posts, 0);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(target_.ready, 1u);
  EXPECT_EQ(target_.wordA, 51234);
  EXPECT_EQ(target_.wordB, 3);
  EXPECT_EQ(gBuild->cueStates, (std::vector<int>{66, 64}));
  EXPECT_EQ(gBuild->heapWordsCleared, 1 - 17);
  EXPECT_EQ(object.data, fixtures::ModelPackEntryBytes(0, 8));

  // The graphics sets A (10), D (12), then C (20) in mode 2; the mode the
  // loader found is back afterwards.
  ASSERT_EQ(gBuild->sets.size(), 3u);
  EXPECT_EQ(gBuild->sets[0].renderMode, 5u);
  EXPECT_EQ(gBuild->sets[1].renderMode, 5u);
  EXPECT_EQ(gBuild->sets[2].renderMode, 2u);
  EXPECT_EQ(target_.graphics.refCount, 24);
  EXPECT_EQ(GetImageTextureMipLevels(), 9u);
  SetImageTextureMipLevels(kInitialImageTextureMipLevels);

  // Resource entries in their order: 26, 27, 28, 32, 33, 1, the 10000 block
  // ascending, then the game data's keys (20000 only is present).
  const std::vector<uint32_t> keys = {26, 27, 28, 32, 33, 1, 10000, 10998, 20000};
  ASSERT_EQ(target_.entryCount, keys.size());
  ASSERT_EQ(target_.entriesFilled, keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(target_.entries[i].key, keys[i]);
    EXPECT_EQ(
        std::vector<uint8_t>(target_.entries[i].bytes, target_.entries[i].bytes + target_.entries[i].size),
        fixtures::ModelPackEntryBytes(keys[i], 8));
  }
  const std::vector<std::pair<uint32_t, uint32_t>> pairs = {{0, 1000},      {32, 1032},     {33, 1033},
                                                            {20000, 21000}, {10000, 11000}, {10998, 11998}};
  ASSERT_EQ(target_.pairedFilled, pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(target_.paired[i].key, pairs[i].first);
    EXPECT_EQ(target_.paired[i].pairedKey, pairs[i].second);
  }
  EXPECT_EQ(target_.paired[5].pairedSize, 0u);  // 11998 need not be present
  ASSERT_EQ(target_.heldSize, 16u);
  EXPECT_EQ(target_.heldBlock[0], 80);
}

// A pack given with the request that is empty or cut (its magic alone,
// inside its directory, inside its entries, one byte short) builds
// nothing: the failure word is set, the target keeps its building words
// and takes no data, and the loader lets the request go.
TEST_F(ModelBuildTest, APackGivenWithTheRequestThatIsNotWholeIsRefused) {
  const std::vector<uint8_t> whole = fixtures::WriteModelPack(fixtures::FullModelPackSpec());
  const size_t cuts[] = {0, 4, 12, 40, whole.size() / 2, whole.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    ModelDataSink object;
    ModelSlot target;
    target.modelObject = &object;
    record_.id = 51234;
    ModelPackLoader loader(nullptr);
    // The cut pack is given where the whole one lies, with its shorter size.
    EXPECT_EQ(StartModelPackLoader(&loader, &record_, &target, whole.data(), uint32_t(cut)), 0);
    EXPECT_EQ(loader.failureWord, 1u);
    EXPECT_EQ(loader.state, ModelPackLoader::kBuilt);
    EXPECT_EQ(loader.record, nullptr);
    EXPECT_EQ(target.wordA, -1);
    EXPECT_EQ(target.wordB, 14);
    EXPECT_TRUE(object.data.empty());
    EXPECT_EQ(target.entriesFilled, 0u);
    EXPECT_EQ(target.pairedFilled, 0u);
    EXPECT_EQ(target.heldBlock, nullptr);
    EXPECT_EQ(target.graphics.refCount, 0);
    ReleaseModelSlot(&target);
  }
  // The whole pack still builds with the same loader's help.
  ModelSlot target;
  ModelPackLoader loader(nullptr);
  EXPECT_EQ(StartModelPackLoader(&loader, &record_, &target, whole.data(), uint32_t(whole.size())), 0);
  EXPECT_EQ(loader.failureWord, 0u);
  EXPECT_EQ(target.wordA, 51234);
  ReleaseModelSlot(&target);
}

// A named load that cannot be asked for (no resource layer, or an id whose
// category has no data path) is over at once: the slot goes on as after a
// load that found no file, skips its request and frees the token.
TEST_F(ModelBuildTest, ANamedLoadWithNoFileToAskForEndsAtOnce) {
  for (bool withLayer : {false, true}) {
    SCOPED_TRACE(withLayer);
    gModelPackPorts.startNamedLoad =
        withLayer ? +[](ModelPackLoader*, const char*) { ++gBuild->posts; } : nullptr;
    record_.id = 99999;  // no fighter of category 999
    auto slot = std::make_unique<ModelBuildSlotB>();
    StartModelBuildSlotB(slot.get(), &record_, &target_, nullptr, 0);
    std::vector<uint32_t> states;
    while (IsModelBuildSlotBDone(slot.get()) == 0 && states.size() < 20) {
      slot->Run();
      states.push_back(slot->state);
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{ModelBuildSlotB::kLoadingByName, ModelBuildSlotB::kSetCue,
                                             ModelBuildSlotB::kAwaitCue, ModelBuildSlotB::kFinish,
                                             ModelBuildSlotB::kDone}));
    EXPECT_EQ(slot->packLoader->failureWord, 1u);
    EXPECT_EQ(gBuild->posts, 0);  // neither a file nor a request was asked for
    EXPECT_EQ(target_.wordA, -1);
    EXPECT_EQ(target_.ready, 1u);
    EXPECT_EQ(ModelTokenHeld(), 0);
    target_.ready = 0;
  }
}

TEST_F(ModelBuildTest, ThePackLoaderTakesOnlyWhatItCounted) {
  struct Case {
    std::vector<uint32_t> keys;
    uint32_t entries, pairs;
  } cases[] = {
      {{0}, 0, 1},           // entry 0 alone: the object's data and one pair (0, 1000)
      {{20000}, 1, 0},       // 20000 without 21000: an entry, no pair
      {{1, 40}, 1, 0},       // the data's key 40 is not counted: never stored past the count
      {{10, 20, 12}, 0, 0},  // graphics only
  };
  for (const Case& c : cases) {
    fixtures::ModelPackSpec plan;
    plan.keys = c.keys;
    plan.kind = fixtures::PackEntryKind::Bpe;
    const std::vector<uint8_t> pack = fixtures::WriteModelPack(plan);
    ModelSlot target;
    ModelPackLoader loader(nullptr);
    EXPECT_EQ(StartModelPackLoader(&loader, &record_, &target, pack.data(), uint32_t(pack.size())), 0);
    EXPECT_EQ(loader.state, ModelPackLoader::kBuilt);
    EXPECT_EQ(target.entriesFilled, c.entries) << c.keys.front();
    EXPECT_EQ(target.pairedFilled, c.pairs) << c.keys.front();
    EXPECT_EQ(loader.record, nullptr);
    ReleaseModelSlot(&target);
  }
}

TEST_F(ModelBuildTest, APackLoadedByNameWaitsForTheResourceLayerAndTheCmifSlot) {
  gBuild->namedPack = fixtures::WriteModelPack(fixtures::FullModelPackSpec());
  gBuild->postAnswer = 1;
  gBuild->cmifIdle = 0;
  gModelPackPorts.startNamedLoad = [](ModelPackLoader* loader, const char* name) {
    gBuild->requestedName = name;
    // The resource layer finishes the load on its own thread.
    gBuild->worker = std::thread([loader] {
      loader->data = gBuild->namedPack.data();
      loader->dataSize = uint32_t(gBuild->namedPack.size());
      loader->ModelPackLoaded();
      loader->ready.store(1);
    });
  };
  InstallFighterDataTable();
  record_.id = uint32_t(fighter_data::kFighterDataRows[1].category * 100);  // a figure code of category 101
  record_.heapIndex = 0;
  auto slot = std::make_unique<ModelBuildSlotB>();
  StartModelBuildSlotB(slot.get(), &record_, &target_, nullptr, 0);
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotB::kLoadingByName);
  EXPECT_EQ(gBuild->requestedName, fighter_data::kFighterDataRows[1].path);  // the fighter's data file
  UninstallFighterDataTable();
  gBuild->worker.join();
  slot->Run();  // loaded: on to the request
  EXPECT_EQ(slot->state, ModelBuildSlotB::kPostRequest);
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotB::kAwaitRequestSlot);
  EXPECT_EQ(gBuild->posts, 1);
  std::thread idle([] { gBuild->cmifIdle = 1; });
  RunUntil(slot.get(), [&] { return slot->state >= ModelBuildSlotB::kSetCue; });
  idle.join();
  gBuild->cueBusy = 1;
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotB::kAwaitCue; });
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotB::kAwaitCue);  // the cue service is busy
  gBuild->cueBusy = 0;
  RunUntil(slot.get(), [&] { return IsModelBuildSlotBDone(slot.get()) != 0; });
  EXPECT_EQ(target_.wordA, fighter_data::kFighterDataRows[1].category * 100);
  EXPECT_EQ(ModelTokenHeld(), 0);
}

TEST_F(ModelBuildTest, KindBCancels) {
  auto slot = std::make_unique<ModelBuildSlotB>();
  StartModelBuildSlotB(slot.get(), &record_, &target_, nullptr, 0);
  EXPECT_EQ(CancelModelBuildSlotB(slot.get()), 1);  // waiting for the token: back to idle
  EXPECT_EQ(slot->state, ModelBuildSlotB::kIdle);
  gModelPackPorts.loadActive = [](const ModelPackLoader*) -> int32_t { return 1; };
  gModelPackPorts.cancelLoad = [](ModelPackLoader*) -> int32_t { return gBuild->cancelAnswer; };
  gModelPackPorts.loadSettled = [](ModelPackLoader*) -> int32_t { return gBuild->settled.load(); };
  StartModelBuildSlotB(slot.get(), &record_, &target_, nullptr, 0);
  slot->Run();
  ASSERT_EQ(slot->state, ModelBuildSlotB::kLoadingByName);
  EXPECT_EQ(CancelModelBuildSlotB(slot.get()), 1);
  EXPECT_EQ(slot->result, 2u);
  EXPECT_EQ(slot->state, ModelBuildSlotB::kCancelling);
  slot->Run();
  EXPECT_EQ(ModelTokenHeld(), 1);  // held until the load settles
  std::thread settle([] { gBuild->settled = 1; });
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotB::kIdle; });
  settle.join();
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(CancelModelBuildSlotB(slot.get()), 0);  // idle: nothing to cancel
}

TEST_F(ModelBuildTest, KindABuildsWhileItsLoaderAndBuilderWorkElsewhere) {
  record_.id = 7;  // the id tables know it (hundreds 0)
  record_.idByte = 4;
  record_.heapIndex = 2;
  record_.dataSize = 16;
  record_.dataBlock = static_cast<uint8_t*>(AllocHeapBlock(16, kAllocPlain));
  record_.requestSlot = 2;  // no CMIF slot: never waits for the request's slot
  target_.elementCount = 3;
  gBuild->postAnswer = 1;
  gBuild->cmifIdle = 0;
  gBuild->hostOwner = 0;
  auto slot = std::make_unique<ModelBuildSlotA>();
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  EXPECT_EQ(target_.wordA, -1);
  EXPECT_EQ(target_.wordB, 14);
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotA::kAwaitData);
  EXPECT_EQ(ModelTokenHeld(), 1);
  std::thread loading([] { gBuild->loaded = 1; });
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotA::kAwaitBuilder; });
  loading.join();
  EXPECT_EQ(slot->loader, nullptr);
  ASSERT_NE(slot->builder, nullptr);
  std::thread building([] {
    gBuild->ready = 1;
    gBuild->idle = 1;
  });
  RunUntil(slot.get(), [&] { return slot->state >= ModelBuildSlotA::kAwaitRequestSlot; });
  building.join();
  EXPECT_EQ(gBuild->nodeSetups, 1);
  EXPECT_EQ(gBuild->elementSetups, 3);
  EXPECT_NE(target_.builtObject, nullptr);
  EXPECT_EQ(record_.dataBlock, nullptr);  // its own block was freed
  EXPECT_EQ(target_.wordA, 7);
  EXPECT_EQ(target_.wordB, 4);
  EXPECT_EQ(slot->builder, nullptr);
  slot->Run();  // the CMIF slot byte 2 has no slot: on at once
  EXPECT_EQ(slot->state, ModelBuildSlotA::kAwaitOwner);
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotA::kAwaitOwner);  // the record host's owner word is 0
  gBuild->hostOwner = 1;
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotA::kIdle);
  EXPECT_EQ(target_.ready, 1u);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(gBuild->heapWordsCleared, 2 - 17);
}

TEST_F(ModelBuildTest, KindACancelsPerState) {
  auto slot = std::make_unique<ModelBuildSlotA>();
  record_.id = 7;
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  ASSERT_TRUE(TryAcquireModelToken());  // someone else builds
  EXPECT_EQ(CancelModelBuildSlotA(slot.get()), 1);
  EXPECT_EQ(slot->state, ModelBuildSlotA::kIdle);
  EXPECT_EQ(ModelTokenHeld(), 1);  // not touched
  ReleaseModelToken();

  // While building, the builder is stopped; the build ends at its next step.
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  gBuild->loaded = gBuild->ready = 1;
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotA::kBuilding; });
  EXPECT_EQ(CancelModelBuildSlotA(slot.get()), 1);
  EXPECT_EQ(gBuild->builderStops, 1);
  gBuild->idle = 1;
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotA::kIdle);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(target_.builtObject, nullptr);

  // States 5 and 6 refuse; a gate other than 1 refuses and changes nothing.
  gBuild->postAnswer = 1;
  gBuild->cmifIdle = 0;
  record_.requestSlot = 0;
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotA::kAwaitRequestSlot; });
  EXPECT_EQ(CancelModelBuildSlotA(slot.get()), 0);
  EXPECT_EQ(slot->cancelWord.load(), 0u);
  GetGameStatics()->SetU32(GameStaticsLayout::kCancelGate, 0);
  EXPECT_EQ(CancelModelBuildSlotA(slot.get()), 0);
  gBuild->cmifIdle = 1;
  RunUntil(slot.get(), [&] { return slot->state == ModelBuildSlotA::kIdle; });
  EXPECT_EQ(target_.ready, 1u);

  // A target that already has its built object keeps it.
  int kept = 0;
  target_.builtObject = &kept;
  target_.ready = 0;
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  RunUntil(slot.get(), [&] { return target_.ready == 1; });
  EXPECT_EQ(target_.builtObject, &kept);
}

TEST_F(ModelBuildTest, WithoutALoaderTheBuildEndsAndFreesTheToken) {
  gModelBuildPorts.newLoader = nullptr;
  auto slot = std::make_unique<ModelBuildSlotA>();
  StartModelBuildSlotA(slot.get(), &record_, &target_);
  slot->Run();
  slot->Run();
  EXPECT_EQ(slot->state, ModelBuildSlotA::kIdle);
  EXPECT_EQ(ModelTokenHeld(), 0);
  EXPECT_EQ(target_.ready, 0u);
}

// The slot's graphics holder takes a set's resources into its free
// references in the set's order, made as the given kind; the render mode is
// the image texture setting only while they are made. A set larger than
// the holder's free references fills what it can.
TEST_F(ModelBuildTest, ASetsResourcesFillTheSlotsGraphicsHolder) {
  RendererArray items{};
  InstallRenderItemTable(&items, 0, 40, 0);
  SetImageTextureMipLevels(kInitialImageTextureMipLevels);
  const std::vector<uint8_t> first = fixtures::WriteResourceSet({{"Skin", {1, 2}}, {"face", {3}}});
  const std::vector<uint8_t> second = fixtures::WriteResourceSet({{"eyes", {4}}, {"hair", {5}}});
  ModelSlot slot;
  SizeModelSlotGraphics(&slot, 3);
  ASSERT_EQ(slot.graphics.refCount, 3);
  CreateModelSlotGraphics(&slot, first.data(), uint32_t(first.size()), 2, 1);
  CreateModelSlotGraphics(&slot, nullptr, 0, 2, 0);  // no set: nothing
  CreateModelSlotGraphics(&slot, second.data(), uint32_t(second.size()), 2, 0);
  EXPECT_EQ(GetImageTextureMipLevels(), kInitialImageTextureMipLevels);
  const char* names[] = {"skin", "face", "eyes"};
  const uint32_t kinds[] = {1, 1, 0};
  for (int32_t i = 0; i < 3; ++i) {
    GraphicsObject* object = GraphicsResourceResolveEntry(&slot.graphics, i);
    ASSERT_NE(object, nullptr) << i;
    EXPECT_STREQ(object->name, names[i]);
    EXPECT_EQ(static_cast<TextureObject*>(object)->kind, kinds[i]);
  }
  char hair[16] = "hair";
  EXPECT_EQ(GraphicsResourceFindObject(&slot.graphics, hair), nullptr);  // no room left
  ReleaseModelSlot(&slot);
  EXPECT_EQ(slot.graphics.refCount, 0);
  RemoveRenderItemTable(&items);
}

// A named load of a pack that is not whole: the fighters' data files on a
// disc of the test's own, one whole, one cut inside its entries (the file
// ends on a size unit, so the file layer's padding adds nothing of them)
// and one cut inside its directory (the padding reads as more directory).
// Only the whole one builds; the others set the failure word and leave the
// target as it was while building.
class NamedModelPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixtures::MakeTempGameRoot("model_packs", fixtures::GameRootLayout::kGameOnly);
    const std::vector<uint8_t> whole = fixtures::WriteModelPack(fixtures::FullModelPackSpec());
    ASSERT_GT(whole.size(), files_data::kSizeUnit);
    const std::vector<uint8_t> cutEntries(whole.begin(), whole.begin() + files_data::kSizeUnit);
    const std::vector<uint8_t> cutDirectory(whole.begin(), whole.begin() + 40);
    fixtures::DiscDirectorySpec fighters{
        fighter_data::kFighterDataDirectory,
        0,
        false,
        1,
        {{"F100", 0, whole}, {"F101", 0, cutEntries}, {"F102", 0, cutDirectory}}};
    fixtures::WriteDisc(root_, fixtures::BuildDisc({{"data0.arc", {fighters}}}), "", "index.lst");
    FileSystemInit(nullptr, nullptr);
    DirectoryIndexLoadAtBoot(GetDirectoryIndex(), false);
    InstallFighterDataTable();
    gModelPackPorts.startNamedLoad = [](ModelPackLoader* loader, const char* name) {
      LoadFile(loader, name);
    };
  }
  void TearDown() override {
    gModelPackPorts = ModelPackPorts{};
    UninstallFighterDataTable();
    FileSystemShutdown();
    std::filesystem::remove_all(root_);
  }
  // Loads the fighter's pack into a fresh target; answers the failure word.
  uint32_t Load(int32_t fighter, ModelSlot* target) {
    ModelRequestRecord record;
    record.id = uint32_t(fighter);
    ModelPackLoader loader(nullptr);
    EXPECT_EQ(StartModelPackLoader(&loader, &record, target, nullptr, 0), 1);
    for (int i = 0; i < 200 && loader.ready.load() == 0; ++i) FileRequestServicePump();
    EXPECT_EQ(loader.ready.load(), 1u);
    EXPECT_EQ(loader.state, ModelPackLoader::kBuilt);
    EXPECT_EQ(loader.record, nullptr);
    return loader.failureWord;
  }

  engine_test::ArenaHeaps heaps_{size_t(32) << 20, 4, 512};
  std::filesystem::path root_;
};

TEST_F(NamedModelPackTest, OnlyAWholePackBuilds) {
  ModelSlot whole;
  EXPECT_EQ(Load(10000, &whole), 0u);  // a figure code of category 100
  EXPECT_EQ(whole.wordA, 10000);
  EXPECT_EQ(whole.entriesFilled, 9u);
  EXPECT_EQ(whole.heldSize, 16u);
  ReleaseModelSlot(&whole);
  for (uint32_t row : {1u, 2u}) {
    const FighterDataEntry& file = fighter_data::kFighterDataRows[row];
    SCOPED_TRACE(file.path);
    ASSERT_EQ(LookupFileByName(file.path, nullptr), 1);  // on the disc, but cut
    const int32_t fighter = file.category * 100;
    ModelSlot cut;
    EXPECT_EQ(Load(fighter, &cut), 1u);
    EXPECT_EQ(cut.wordA, -1);
    EXPECT_EQ(cut.wordB, 14);
    EXPECT_EQ(cut.entriesFilled, 0u);
    EXPECT_EQ(cut.pairedFilled, 0u);
    EXPECT_EQ(cut.heldBlock, nullptr);
  }
}

}  // namespace
