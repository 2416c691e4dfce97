// Shared set-up of the game-state tests: engine heaps (heaps 29 and 30 for
// the director's actors and a large last heap), the player-record store, a
// slot catalogue written by the fixture writer, the boot-created parameter
// table and resource records, and helpers that build items, packs and the
// pack deliveries the I/O thread makes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/async_job_queue.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/tests/catalogue_test_support.h"
#include "match/actor_table.h"
#include "match/actors/figure_resource.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/state/game_state_singleton.h"
#include "match/state/item_entry.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "match/state/state_module_base.h"
#include "render/appearance/appearance_snapshot.h"
#include "render/appearance/character_skin.h"
#include "render/models/model_params.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/item_pack_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace state_test {

using IL = ItemRecordLayout;

// Catalogue items of cell (0, c) for categories 1..10: ids 100 c + k, the
// words at 14 naming pack numbers (phase 0: 10 c + k; phase 1: 20 c + k and
// none; sub-items: none), extra records whose bytes are their index.
inline uint16_t CatalogueId(int32_t category, int32_t k) { return uint16_t(100 * category + k); }

inline fixtures::CatalogueItemSpec CatalogueItem(int32_t category, int32_t k) {
  fixtures::CatalogueItemSpec item;
  item.id = CatalogueId(category, k);
  item.words = {
      uint16_t(10 * category + k), uint16_t(20 * category + k), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  item.lead = {uint8_t(category), uint8_t(k), 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  item.groupFlag = 1;
  item.nameTextId = uint32_t(30000 + item.id);
  return item;
}

inline std::array<uint8_t, 40> CatalogueExtra(int32_t category, int32_t k) {
  std::array<uint8_t, 40> e{};
  for (size_t i = 0; i < e.size(); ++i) e[i] = uint8_t(category * 16 + k + i);
  return e;
}

inline std::vector<fixtures::CatalogueCellSpec> CatalogueCells(int32_t perCell = 3) {
  std::vector<fixtures::CatalogueCellSpec> cells;
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t c = 1; c <= 10; ++c) {
      fixtures::CatalogueCellSpec cell;
      cell.row = row;
      cell.slot = c;
      for (int32_t k = 0; k < perCell; ++k) {
        fixtures::CatalogueItemSpec item = CatalogueItem(c, k);
        if (row == 1) item.id = uint16_t(item.id + 5000);
        cell.items.push_back(item);
        cell.extras.push_back(CatalogueExtra(c + 10 * row, k));
      }
      cells.push_back(cell);
    }
  return cells;
}

inline void LoadTestCatalogue(int32_t perCell = 3) {
  DestroySlotCatalogueSingleton();
  const std::vector<uint8_t> blob =
      fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(CatalogueCells(perCell))});
  LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
}

// An item record of the category whose pack numbers are as given (0xFFFF:
// none).
inline ItemRecord MakeItem(uint8_t category, uint16_t id, uint16_t phase0 = 0xFFFF, uint16_t phase1 = 0xFFFF,
                           uint16_t sub0 = 0xFFFF) {
  ItemRecord r;
  InitItemRecord(r.data());
  r.SetU16(IL::kItemId, id);
  r.SetU8(IL::kCategory, category);
  r.SetU16(IL::kPhase0Pack, phase0);
  r.SetU16(IL::kPhase1Pack, phase1);
  r.SetU16(IL::kPhase1Pack + 2, 0xFFFF);
  for (size_t v = 0; v < 4; ++v) r.SetU16(IL::kSubIds + 2 * v, v == 0 ? sub0 : 0xFFFF);
  return r;
}

// Value i of a material parameter buffer (big-endian floats after the
// parameter's header).
inline float BufferFloat(const uint8_t* buffer, size_t i) {
  return LoadBEFloat(buffer + MaterialParamLayout::kValue + 4 * i);
}

// A packed model with one material of the given id carrying the level
// parameter and four tint parameters.
inline fixtures::ModelDataSpec ModelWithMaterial(uint32_t materialId, float level = 0.25f) {
  fixtures::ModelDataSpec model;
  model.firstValue = 0x1234;
  model.secondValue = 0x5678;
  fixtures::MaterialSpec material;
  material.materialId = materialId;
  material.params.push_back(fixtures::MaterialParamSpec{"g_Level", fixtures::FloatValue(level)});
  for (int t = 0; t < 4; ++t) {
    std::vector<uint8_t> value;
    for (int c = 0; c < 4; ++c) {
      auto f = fixtures::FloatValue(0.0f);
      value.insert(value.end(), f.begin(), f.end());
    }
    material.params.push_back(
        fixtures::MaterialParamSpec{std::string("g_TintColour") + char('0' + t), value});
  }
  model.materials.push_back(material);
  return model;
}

// Delivers data to the pack loader's current listener, as the I/O thread
// does when a requested file has arrived (a copy the handle owns).
inline bool DeliverPack(NotifyingResourceHandle* loader, const std::vector<uint8_t>& data) {
  if (!loader || !IsNotifyingHandleBusy(loader)) return false;
  uint8_t* copy = nullptr;
  if (!data.empty()) {
    copy = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(data.size()), kAllocPlain));
    std::memcpy(copy, data.data(), data.size());
  }
  loader->ownsLoadedBuffer = 1;
  loader->OnData(copy, uint32_t(data.size()));
  return true;
}

// Completes the load the skin (the module's builder) started at its
// construction with a pack of no skin entries, as the I/O thread would: the
// skin becomes ready. False without a skin.
inline bool DeliverSkinPack(CharacterSkin* skin) {
  if (!skin) return false;
  const std::vector<uint8_t> pack = fixtures::WritePack({{7, fixtures::PackEntryKind::Plain, {1, 2, 3}}});
  auto* blob = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(pack.size()), kAllocPlain));
  if (!blob) return false;
  std::memcpy(blob, pack.data(), pack.size());
  skin->ownsLoadedBuffer = 1;  // the load step's pack frees it
  ResourceHandleOnLoaded(blob, uint32_t(pack.size()), skin);
  return true;
}

// Heaps for the state: 40 heaps of 512 KB (29 and 30 the director's) and a
// last heap of the rest; heap 0 current.
class StateHeaps : public engine_test::ArenaHeaps {
 public:
  StateHeaps() : ArenaHeaps(size_t(64) << 20, 40, 512) {}
};

// The world: heaps, the record store, the catalogue, the boot-created
// parameter table and resource records; torn down in reverse.
class StateWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    SetThreadHeap(0);
    CreatePlayerRecordStore();
    LoadTestCatalogue();
    CreateActorSetupTable();
    CreateFigureResourceTable();
  }
  void TearDown() override {
    DestroyFigureResourceTableSingleton();
    DestroyActorSetupTableSingleton();
    DestroySlotCatalogueSingleton();
    DestroyPlayerRecordStore();
    ClearActorTable();
  }
  StateHeaps heaps_;
};

// The world with the async-job queue (the test runs its jobs) and room for
// a game-state singleton, which goes at the end, before the queue runs dry.
class QueueWorld : public StateWorld {
 protected:
  void SetUp() override {
    StateWorld::SetUp();
    ConstructAsyncJobQueue(&queue_, 0, 0);
  }
  void TearDown() override {
    if (singleton_) DeleteGameStateSingleton(singleton_, 1);
    singleton_ = nullptr;
    while (queue_.cursor) RunAsyncJob(&queue_);
    DestroyAsyncJobQueue(&queue_);
    StateWorld::TearDown();
  }

  AsyncJobQueue queue_{};
  GameStateSingleton* singleton_ = nullptr;
};

// The queue world with a game-state singleton made ready: its module's
// builder is ready in the first frame, and the catalogue is loaded.
class SingletonWorld : public QueueWorld {
 protected:
  void SetUp() override {
    QueueWorld::SetUp();
    singleton_ = CreateGameStateSingleton();
    ASSERT_NE(singleton_, nullptr);
    module_ = singleton_->StateModule;
    director_ = singleton_->StateDirector;
    block_ = singleton_->StateRecordBlock;
    ASSERT_NE(module_, nullptr);
    ASSERT_NE(director_, nullptr);
    ASSERT_NE(block_, nullptr);
    ASSERT_TRUE(DeliverSkinPack(module_->ModuleBuilder));
    StateModuleFrameRun(module_);
    GameStateSingletonRun(singleton_);
    ASSERT_EQ(singleton_->Ready, 1u);
  }
  // The current table's record k (0..9) or the current extra record (10).
  uint8_t* BlockItem(size_t k) {
    return k < 10 ? ItemRecordAt(block_->currentParticipant.data() + StateItemTableLayout::kItems, k)
                  : block_->currentSlot.data();
  }
  void SetBlockItem(size_t k, const ItemRecord& r) { std::memcpy(BlockItem(k), r.data(), 100); }
  // Runs the module's frame until it waits; answers its state.
  ModuleRunStep RunModule() {
    StateModuleFrameRun(module_);
    return module_->StepState;
  }

  StateModule* module_ = nullptr;
  StateDirector* director_ = nullptr;
  ParticipantStateBlock* block_ = nullptr;
};

}  // namespace state_test
