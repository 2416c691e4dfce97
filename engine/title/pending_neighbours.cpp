/*
 * Supplies small operations that the boot, the frame loop and the relaunch call: the font
 * registry's set-up, the reset of game state, the loading of the directory index, and queries on
 * service objects. The index functions share one atomic flag, which lets one thread load the index
 * and others learn that it is there.
 */
#include "engine/title/pending_neighbours.h"

#include <atomic>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_system.h"
#include "engine/game_root.h"
#include "engine/heap_object.h"
#include "engine/indexed_registry.h"
#include "engine/log.h"
#include "engine/records/player_record_store.h"
#include "engine/slots/record_store_init.h"
#include "engine/thread_heap.h"
#include "engine/title/title_data.h"
#include "ui/notification_service.h"
#include "ui/profile_manager.h"
#include "ui/system_services.h"

namespace {
// Stored with release and read with acquire, so a thread that reads 1 also sees what the loader
// wrote before it.
std::atomic<uint32_t> gIndexReady{0};
}  // namespace

SystemSequence8::SystemSequence8() : Sequence(8) {}

void ConstructSequence8(void* memory) { new (memory) SystemSequence8(); }



void InitFontRegistry() {
  IndexedRegistry* registry = CreateIndexedRegistry();
  // A failed creation is passed over quietly; the boot is not told.
  if (registry == nullptr) return;
  RegistryConfig config;
  InitIoParamBlock(&config);
  config.count = 8;
  ConfigureIndexedRegistry(registry, config);
}


void ResetGameState(uint32_t) {
  // The player-record store, made once and set to its start values; the
  // shutdown frees it after the match records.
  CreatePlayerRecordStore();
  RunRecordStoreInitialisers();
  *GetGameStatics() = GameStatics{};
  // The statics are replaced as a whole, so values set by InitGameDefaults are lost if this runs
  // after it.
  if (GameRootPointer != nullptr) ClearRootPart(GetGameRootPart());
}



uint32_t PrepareSystemFiles() { return gIndexReady.load(std::memory_order_acquire); }

void SetUpSystemFiles() {
  // Makes repeated calls harmless; the index is loaded again only after ClearDirectoryIndexReady.
  if (gIndexReady.load(std::memory_order_acquire) != 0) return;
  DirectoryIndexLoadAtBoot(GetDirectoryIndex(), kAlternativeIndexNames);
  const DirectoryIndex* index = GetDirectoryIndex();
  EngineLog().info("boot loader: directory index loaded, {} index files",
                    index != nullptr && index->nodes != nullptr ? index->nodes->count : 0u);
  // Must stay last, since readers take 1 as leave to use the index. It is set even when the log
  // reports 0 index files.
  gIndexReady.store(1, std::memory_order_release);
}

uint32_t DirectoryIndexReady() { return gIndexReady.load(std::memory_order_acquire); }
void ClearDirectoryIndexReady() { gIndexReady.store(0, std::memory_order_release); }

uint32_t SystemServiceAlert() {
  // The hub has no alert object yet: nothing to report while it exists either.
  if (gSystemServiceHub == nullptr) return 0;
  return 0;
}
uint32_t NotificationServiceWord() { return GetWord28(gNotificationService); }
// Calls the overload that takes the manager, not itself.
uint32_t ProfileActiveUser() { return ProfileActiveUser(gProfileManager); }


