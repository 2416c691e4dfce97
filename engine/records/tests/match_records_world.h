// What a match set-up reads and writes around it: a fresh record store with
// its default settings and set-up text, a game root with cleared statics and
// the actor entry table, heap 0 current. Stop takes the mode table down too.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/actor_records.h"
#include "engine/records/match_settings.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"

namespace records_test {

struct MatchRecordsWorld {
  void Start() {
    SetThreadHeap(0);
    CreatePlayerRecordStore();
    FillDefaultRecord(GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings, 0);
    FillDefaultNameDigits(GetRecordStoreStatics() + RecordStaticsLayout::kSetupText);
    root = std::make_unique<GameRoot>();
    gGameRoot = root.get();
    *GetGameStatics() = GameStatics{};
    holder = nullptr;
    CreateEntryTable(&holder);
    gActorRecordTableHolder = &holder;
  }
  void Stop() {
    gActorRecordTableHolder = nullptr;
    FreeAndClearPointer(&holder);
    gGameRoot = nullptr;
    DestroyModeTable();
    DestroyPlayerRecordStore();
  }

  std::unique_ptr<GameRoot> root;
  uint8_t* holder = nullptr;
};

}  // namespace records_test
