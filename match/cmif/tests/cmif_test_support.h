// A small world for the computer-control tests: engine heaps, the
// dispatcher, a game root, fighters in the actor table with their 'CMIF'
// tasks, and the CMIF service filled from the project's own writers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cmif/cmif_brain.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_decider.h"
#include "match/cmif/cmif_manager.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_service.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"
#include "match/cmif/task_cmif.h"
#include "match/fighter/control_record.h"
#include "match/flow_statics.h"
#include "match/motion/shared_frame.h"
#include "tools/fixtures/cmif_writer.h"

namespace cmif_test {

// Hands a file to a load as the I/O thread would: a heap copy that the
// load's data operation frees.
inline void Deliver(ResourceHandle* load, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    load->OnData(nullptr, 0);  // a file that could not be read
    return;
  }
  auto* copy = static_cast<uint8_t*>(AllocHeapBlock(uint32_t(bytes.size()), kAllocPlain));
  ASSERT_NE(copy, nullptr);
  std::memcpy(copy, bytes.data(), bytes.size());
  load->ownsLoadedBuffer = 1;
  load->OnData(copy, uint32_t(bytes.size()));
}

// A TableA entry: id, keys, action class, start and end marks, flag.
inline TableAEntry MakeTableAEntry(uint16_t id, uint8_t keyA, uint8_t keyB, uint16_t actionClass,
                                   uint16_t start, uint16_t end, uint8_t flag) {
  TableAEntry e{};
  StoreBE16(e.bytes, id);
  e.bytes[2] = keyA;
  e.bytes[3] = keyB;
  StoreBE16(e.bytes + kCmifEntryActionClass, actionClass);
  StoreBE16(e.bytes + kCmifEntryStartMark, start);
  StoreBE16(e.bytes + kCmifEntryEndMark, end);
  e.bytes[kCmifEntryFlag] = flag;
  return e;
}

class World : public ::testing::Test {
 protected:
  World() : heaps_(32u << 20) {
    engine_test::CreateBootEventDispatcher();
    root_ = std::make_unique<GameRoot>();
    gGameRoot = root_.get();
    GameModeWord = kCmifGameModeA;
    MatchFrameCounter = 0;
    ClearActorTable();
    ResetRandomForTests();
    gCmifSnapshot = CmifFrameSnapshot{};
    gTableA = nullptr;
  }
  ~World() override {
    for (Actor* a : actors_) {
      if (a != nullptr) DeleteActor(a, 1);
    }
    ClearActorTable();
    if (CmifService* service = GetCmifService()) DeleteCmifService(service, 1);
    gCmifSnapshot = CmifFrameSnapshot{};
    gTableA = nullptr;
    gGameRoot = nullptr;
    GameModeWord = 0;
    MatchFrameCounter = 0;
    DestroyEventDispatcher();
  }

  // A fighter in table slot k with its 'CMIF' task (without one, a player's
  // fighter, when `withControl` is false); opponent slot `opponent`.
  Actor* AddFighter(int32_t k, int32_t opponent, uint32_t decisionFlag = 1, bool withControl = true) {
    Actor* a = NewHeapObject<Actor>();
    EXPECT_NE(a, nullptr);
    actors_.push_back(a);
    a->cmifSide = k < 2 ? k : -1;
    a->assignedIndex = opponent;
    a->statusRecord.recordPresent = 1;
    a->statusRecord.bodyPresent = 1;
    a->evaluationEnable = 1;
    a->side = uint32_t(k);
    a->position = {float(k) * 100.0f, 0.0f, 0.0f, 1.0f};
    SetActorTableEntry(k, a);
    if (!withControl) return a;
    auto* task = NewHeapObject<TaskCMIF>(a, 0u, decisionFlag, 0u);
    EXPECT_NE(task, nullptr);
    AddToAuxList(a, task);
    SetActorCmifControl(a, 1);
    return a;
  }

  // The CMIF service with the sample data pack loaded and its content table.
  fixtures::CmifSampleSet InstallSample(uint32_t characters = 2) {
    fixtures::CmifSampleSet sample = fixtures::BuildCmifSampleSet(characters);
    CmifService* service = CreateCmifService(0);
    EXPECT_NE(service, nullptr);
    RequestCmifDataFromService(service);
    EXPECT_NE(service->dataStore->resource, nullptr);
    Deliver(service->dataStore->resource, sample.dataPack);
    EXPECT_EQ(IsCmifDataReady(service), 1u);
    LoadCmifContentSet(service->contentSet, sample.contentTable.data(), uint32_t(sample.contentTable.size()));
    return sample;
  }

  // Requests row `row` for side `side` and delivers the files it loads.
  void RequestAndDeliver(const fixtures::CmifSampleSet& sample, int32_t side, uint32_t row) {
    CmifContentSet* set = GetCmifService()->contentSet;
    CmifContentRequest request;
    InitCmifContentRequest(&request);
    request.side = uint32_t(side);
    request.row = row;
    ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
    for (uint32_t j = 0; j < set->table->width; ++j) {
      for (uint32_t k = 0; k < 2; ++k) {
        CmifContentEntry* e = GetSetSideEntry(set, side, k, j);
        if (e == nullptr || e->loader == nullptr || e->valid != 0) continue;
        for (const auto& [name, bytes] : sample.files) {
          if (name == e->source.name) Deliver(e->loader, bytes);
        }
      }
    }
  }

  void RebindAll() {
    for (Actor* a : actors_) {
      if (TaskCMIF* task = FindActorCmifTask(a)) ResetTaskCMIF(task);
    }
  }

  engine_test::ArenaHeaps heaps_;
  std::unique_ptr<GameRoot> root_;
  std::vector<Actor*> actors_;
};

}  // namespace cmif_test
