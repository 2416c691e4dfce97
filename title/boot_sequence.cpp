#include "title/boot_sequence.h"

#include <optional>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/engine_clock.h"
#include "engine/files/file_system.h"
#include "engine/files/resource_package.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/package_text_banks.h"
#include "engine/foundation/record_pack_handle.h"
#include "engine/foundation/resource_table_holder.h"
#include "engine/foundation/table_a.h"
#include "engine/math/angles.h"
#include "engine/random.h"
#include "engine/records/actor_records.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/records_data.h"
#include "engine/records/records_game_data.h"
#include "engine/records/slot_record_holder.h"
#include "engine/region_settings.h"
#include "engine/slots/fighter_data_table.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/text/text_table.h"
#include "match/actor_system.h"
#include "match/actors/param_record.h"
#include "match/arena/bout/scene_services.h"
#include "match/cmif/cmif_data_object.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/match_request_queue.h"
#include "match/match_statics.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/placement_set.h"
#include "match/record_store_match_ports.h"
#include "match/ring/front_end_link.h"
#include "match/scene_load_director.h"
#include "match/sound/sound_system.h"
#include "match/stage_task_root.h"
#include "match/view/managed_object_host.h"
#include "match/view_update_job.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/profile_checks.h"
#include "render/draw_service.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_slot_manager.h"
#include "render/effects/file_layer_effect_source.h"
#include "render/effects/renderer_effect_port.h"
#include "render/render_pools.h"
#include "render/scene/render_view_state.h"
#include "render/scene/scene_data.h"
#include "render/services/aux_texture_service.h"
#include "render/services/render_event_set.h"
#include "render/services/renderer_boot_pack.h"
#include "render/services/scene_param_tables.h"
#include "render/services/shader_resource_service.h"
#include "render/services/stage_tables.h"
#include "render/views/display_mode_object.h"
#include "render/views/main_view.h"
#include "render/views/material_set.h"
#include "render/views/view_param_block.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xthread.h"
#include "runtime/xapi/xtime.h"
#include "runtime/xapi/xui.h"
#include "screens/controller_registry_item.h"
#include "screens/flow_words.h"
#include "screens/frontend/screens/front_end_screen_factory.h"
#include "screens/ingame/flow_host_objects.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_settings_operation.h"
#include "screens/registry_object_table.h"
#include "screens/services/boot/record_store_setup.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/device_service.h"
#include "screens/services/notification_service.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "screens/services/system_files.h"
#include "screens/services/system_phase_handler.h"
#include "screens/services/system_sequence.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_service_run_object.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "screens/text_system.h"
#include "screens/unlock_notice_writer.h"
#include "sdk/crt/crt.h"
#include "title/boot_seams.h"
#include "title/boot_storage.h"
#include "title/game_root_boot.h"
#include "title/notification_pump.h"
#include "title/render_side.h"
#include "title/sequence_switch.h"
#include "title/thread_params.h"
#include "title/title_data.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/input/controller_device.h"
#include "ui/input/vibration_module.h"
#include "ui/text/font_texture.h"
#include "ui/text/language_table.h"

namespace {

constexpr uint32_t kFileRequestBufferBytes = 0x2C000;
constexpr uint32_t kAsyncJobConfiguration = 100;
constexpr uint32_t kRenderPoolACapacity = 1400;
constexpr uint32_t kRenderPoolBCapacity = 60;
constexpr uint32_t kRenderPoolCCapacity = 60;
constexpr uint32_t kMainViewMode = 2;
constexpr uint32_t kRegistryObjectTableSizes[6] = {64, 16, 512, 1024, 4096, 8192};
constexpr uint32_t kProfileManagerArgs[4] = {0, 12, 5, 3};

// The profile manager's answers as the online layer asks them (its two
// admission questions do not depend on the member).
const ProfileChecks kOnlineProfileChecks{
    [] { return gProfileManager != nullptr ? 1u : 0u; },
    [](int32_t user) { return IsProfileUserSignedIn(gProfileManager, user); },
    [](int32_t user) { return IsProfileUserOnLive(gProfileManager, user); },
    [](uint32_t) { return ProfileCanCommunicate(gProfileManager); },
    [](uint32_t) { return ProfileCanCommunicateWithFriends(gProfileManager); },
};

// The text table's banks: the package registry the text packages are
// registered in, and the table's view of it. They live as long as the table.
PackageRegistry* gTextPackages = nullptr;
PackageTextBanks* gTextBanks = nullptr;
// The locator's file side, made with the banks.
RecordPackHandle* gRecordPackHandle = nullptr;

void AttachTextBanks() {
  if (gTextTable == nullptr) return;
  if (CreateHeapSingleton(gTextPackages) == nullptr) return;
  CreateHeapSingleton(gTextBanks, [](void* memory) { return new (memory) PackageTextBanks(gTextPackages); });
  gTextTable->registry = gTextBanks;
  CreateHeapSingleton<RecordPackHandle>(gRecordPackHandle);
  gTextTable->loader = gRecordPackHandle;
}

// Before the table goes: a load under way must not reach a deleted table.
void DetachRecordPackLoader() {
  if (gTextTable != nullptr && gTextTable->loader == gRecordPackHandle) gTextTable->loader = nullptr;
  DestroyHeapSingleton(gRecordPackHandle, &DeleteHeapObject<RecordPackHandle>);
}

void DetachTextBanks() {
  if (gTextTable != nullptr && gTextTable->registry == gTextBanks) gTextTable->registry = nullptr;
  DestroyHeapSingleton(gTextBanks, &DeleteHeapObject<PackageTextBanks>);
  DestroyHeapSingleton(gTextPackages, &DeleteHeapObject<PackageRegistry>);
}

// The effect module's adapters over the file layer and the renderer.
void InstallEffectPorts() {
  CreateHeapSingleton<FileLayerEffectSource>(gEffectFileSource);
  CreateHeapSingleton<RendererEffectPort>(gEffectRenderPort);
}

void RemoveEffectPorts() {
  DestroyHeapSingleton(gEffectRenderPort, &DeleteHeapObject<EffectRenderPort>);
  DestroyHeapSingleton(gEffectFileSource, &DeleteHeapObject<EffectFileSource>);
}

// The match set-up and the holder of the actor record table, made with the
// subsystems and freed after them.
void CreateMatchRecords() {
  CreateHeapSingleton(gMatchSetup, [](void* memory) {
    auto* setup = new (memory) MatchSetup();
    ConstructMatchSetup(setup);
    return setup;
  });
  CreateHeapSingleton(gActorRecordTableHolder, [](void* memory) {
    auto* holder = static_cast<uint8_t**>(memory);
    CreateEntryTable(holder);
    return holder;
  });
}

void DestroyMatchRecords() {
  DestroyHeapSingleton(gMatchSetup, [](MatchSetup* setup, uint32_t flags) {
    DestroyMatchSetup(setup);
    DeleteHeapObject(setup, flags);
  });
  DestroyHeapSingleton(gActorRecordTableHolder, [](uint8_t** holder) { FreeAndClearPointer(holder); });
  // The player-record store the subsystems' boot made.
  DestroyPlayerRecordStore();
}

// The placement data into the placement set; without the file (or with
// data the loader refuses) the set stays empty and a placement run puts the
// actors on the default spots.
void LoadPlacementData() {
  const std::string path = GameDataConsolePath(kPlacementDataFile);
  std::vector<uint8_t> bytes;
  if (!ReadGameDataFile(path.c_str(), records_data::kGameDataFileLimit, &bytes)) {
    EngineLog().warn("placement: the file \"{}\"" LOGLINE_FILE_NOT_READ "; the actors take the default spots",
                     path);
    return;
  }
  // Mended: the loader takes any bytes whose count its records fit, so
  // another file (a pack) in the placement data's place loaded as records:
  // the file is its header and the records its count gives, no byte more.
  const ByteView data(bytes.data(), bytes.size());
  const std::optional<uint32_t> count = data.LE32(4);
  if (!count || data.size() != kPlacementHeaderBytes + uint64_t(*count) * kPlacementRecordBytes ||
      !LoadPlacementRecords(gPlacementSet, data)) {
    EngineLog().warn("placement: the file \"{}\" is damaged; the actors take the default spots", path);
    return;
  }
  EngineLog().debug(LOGLINE_PLACEMENT_LOADED({}), gPlacementSet != nullptr ? gPlacementSet->recordCount : 0);
}

}  // namespace

namespace {
std::string& StopReason() {
  static std::string reason;
  return reason;
}
}  // namespace

uint32_t BootRandomSeed(uint32_t hour, uint32_t minute, uint32_t second, uint32_t milliseconds) {
  return (((hour << 8 | minute) << 8 | second) << 8) | milliseconds;
}

DisplayParams BuildDisplayParams(const XVIDEO_MODE& mode) {
  DisplayParams p{};
  const bool wideOrHd = mode.fIsWideScreen != 0 || mode.fIsHiDef != 0;
  uint32_t code = 2;
  if (mode.fIsInterlaced != 0 && mode.dwDisplayHeight >= 1080) {
    code = 32;
  } else if (mode.dwDisplayHeight >= 720) {
    code = 64;
  } else if (mode.fIsInterlaced != 0 && mode.dwDisplayHeight == 576 && mode.VideoStandard == 3) {
    code = 4;
  }
  p.words[0] = code;
  p.words[1] = ((code == 2 || code == 4) && !wideOrHd) ? 0 : 1;
  p.words[2] = 60;
  p.words[3] = 0;
  p.words[4] = 70;
  p.words[5] = wideOrHd ? 0 : 1;
  p.words[6] = wideOrHd ? 1 : 0;
  p.words[7] = 0;
  return p;
}

uint32_t BootServices() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  const uint32_t seed = BootRandomSeed(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  RandomSystemInit(seed, GetCurrentThreadId());
  RandomByteIndex = static_cast<uint8_t>(time.wMilliseconds & 0xFF);
  SeedRandom(time.wMilliseconds & 0xFF);
  crt::srand(time.wMilliseconds);

  void* requestBuffer = AllocHeapBlock(kFileRequestBufferBytes, kAllocPlain);
  FileSystemParams configuration;
  configuration.spareCount = 512;
  configuration.requestRecords = 128;
  configuration.indexBufferSize = kFileRequestBufferBytes;
  configuration.indexBuffer = static_cast<uint8_t*>(requestBuffer);
  configuration.sectorBias = 8;
  configuration.callerOwned = 1;
  configuration.asyncMode = 0;
  DataCacheParams limits;
  limits.recordCount = 64;
  limits.cacheHeap = 16;
  limits.enabled = 1;
  limits.spare = 0;
  InitFileRequestService(configuration, limits);

  if (CreateEventDispatcher(kPhaseListCapacity) == nullptr) return 0;
  SetJobGroupEnable(0);
  ConfigureEventDispatcher(kFrameGroupCount, kJobGroupCount, kFrameGroupCapacity, kJobGroupCapacity,
                           kSerialListCapacity);
  SetSequenceListener(NewHeapObject<SystemSequenceListener>());
  {
    ScopedThreadHeap onHeapZero(0);
    if (auto* queue = static_cast<AsyncJobQueue*>(AllocHeapBlock(sizeof(AsyncJobQueue), kAllocObject))) {
      ConstructAsyncJobQueue(queue, GetThreadHeap(), kAsyncJobConfiguration);
    }
  }
  BuildSineTable();
  // The input registry's driver is the front end's registry item, the
  // controller device: installed before the pad input boot makes the
  // registry (an engine seam, see title/engine_seams.cpp).
  InstallRegistryItem();
  BootPadInput();
  CreateVibrationModule();
  for (uint32_t i = 0; i < kVibrationControllers; ++i) SetControllerWordA(i, 1);
  CreateDisplayModeObject();
  ResetMatchStatics();

  uint32_t table[9] = {};
  uint32_t count = 0;
  if (RegionSettings* region = GetRegionSettings()) region->ListCodes(table, 9, &count);
  if (auto* set = static_cast<LanguageTable*>(AllocHeapBlock(sizeof(LanguageTable), kAllocObject))) {
    InitLanguageTable(set, table, int32_t(count));
  }
  if (CreateJobWorkerPool(kJobWorkerCount, &WorkerGroupBeginHook, &WorkerGroupEndHook, 1) == nullptr) {
    EngineLog().error("service boot: the job worker pool could not be created");
    return 0;
  }
  return 1;
}

uint32_t BootVideo() {
  SetDebugHook(&TextDebugDrawRoutine);
  XVIDEO_MODE mode;
  XGetVideoMode(&mode);
  const DisplayParams params = BuildDisplayParams(mode);
  SetDisplayParams(params.words);
  CreateShaderResourceService();
  CreateRenderPoolA(kRenderPoolACapacity);
  CreateRenderPoolB(kRenderPoolBCapacity);
  CreateRenderPoolC(kRenderPoolCCapacity);
  CreateFontTexturePool();
  if (BootRenderSide(GetCurrentThreadId()) == 0) return 0;
  CreateMainView(kMainViewMode);
  // The shared view parameter block the scene parameters and the view update
  // job write.
  CreateViewParamBlock();
  // Every recording thread's view record; a state without its records fails the step.
  if (CreateRenderViewState(kRenderViewRecordCount) == nullptr) return 0;
  {
    // The sound system, then the cue-state service beside it, on heap 5.
    ScopedThreadHeap soundHeap(static_cast<uint32_t>(SoundHeapIndex()));
    CreateSoundSystem(static_cast<uint32_t>(SoundHeapIndex()));
    CreateCueStateService(static_cast<uint32_t>(SoundHeapIndex()));
  }
  return 1;
}

namespace {

// The ports and item types the rest of the boot's objects use, before any
// of them is made.
void InstallBootPorts() {
  // The front end's registry item type, before anything makes an item.
  InstallRegistryItem();
  // What the record store asks of the match and the front end, before
  // anything asks the store.
  InstallRecordStoreMatchPorts();
  InstallUnlockNoticeWriter();
  InstallFightSceneHandOvers();
}

// The tables, the actor system and the scene services the match and the
// front end share.
void CreateSharedGameServices() {
  CreateTableA();
  CreateEntryCache16();
  CreateSystemPhaseHandler();
  // The boot record table, then the game data tables beside it.
  CreateActorSetupTable();
  CreateGameDataTables();
  // The fighters' data paths, from the game image.
  InstallFighterDataTable();
  CreateDrawService();
  // The auxiliary texture service the scene post-process composite reads:
  // off until a match's screen effect service hands it the fighters' images.
  CreateAuxTextureService();
  CreateActorSystem();
  // The job that keeps the view parameter block's blend and depth values up
  // with the fighters, once a frame in job group 0.
  CreateViewUpdateJob();
  CreateStageTaskRoot();
  // The scene services holder and its three scene services (the demonstration
  // scene's sub-object set is made from service B).
  CreateSceneServices();
  // The front end's link to the ring and stage side: the front end's first
  // step waits for it.
  CreateFrontEndLinkHolder();
  // The view director lives for the whole run: each scene set-up fills it
  // and clears it, and the match screens wait for it.
  CreateManagedObjectHost();
  // The actor placement set: empty until placement data is loaded into it;
  // a placement run without records puts the actors on the default spots.
  CreatePlacementSet();
  LoadPlacementData();
}

// A file the game cannot be played without came damaged: the boot stops
// and names it.
uint32_t StopOnDamagedFile(const char* what, const std::string& file) {
  EngineLog().error("boot: the game cannot be played on the damaged {} file \"{}\"", what, file);
  StopReason() = LOGLINE_DAMAGED_DATA_FILE + file;
  return 0;
}

// The record store's tables, then the game data tables and the slot
// catalogue, from their data files; 0 when one the game needs is damaged.
uint32_t LoadRequiredGameData() {
  // Unlocks, stages and the modes whose rules the match set-up publishes.
  // On damaged modes a match might never end.
  std::string requiredDamaged;
  LoadRecordGameData(&requiredDamaged);
  if (!requiredDamaged.empty()) return StopOnDamagedFile("table", requiredDamaged);
  // On damaged record tables the ladder has no opponent.
  LoadGameDataFiles(&requiredDamaged);
  if (!requiredDamaged.empty()) return StopOnDamagedFile("data", requiredDamaged);
  return 1;
}

// The effect slots, the registries, the scene parameter and text tables.
void CreateEffectAndTextServices() {
  CreateEffectSlotManager();
  CreateListenerLists();
  InstallEffectPorts();
  uint32_t registrySizes[6];
  ClearSixWords(registrySizes);
  for (uint32_t i = 0; i < 6; ++i) registrySizes[i] = kRegistryObjectTableSizes[i];
  CreateRegistryObjectTable();
  SetRegistryObjectTableSizes(registrySizes);
  CreateLightSetRegistry();
  CreateSceneParamTables();
  CreateTextTable();
  AttachTextBanks();
}

// The profile manager and what asks it: the sign-in prompt's settings
// read, the online layer's checks and the online layer itself.
void CreateProfileAndOnlineServices() {
  // The platform's optional party functions, looked up as the game starts
  // and before the profile handler first asks for the party: this host has
  // them, and its user is in no party.
  zorn::xapi::InstallPartyFunctions({}, 0, zorn::xapi::kPartyListNoParty);
  CreateProfileManager(kProfileManagerArgs[0], kProfileManagerArgs[1], kProfileManagerArgs[2],
                       kProfileManagerArgs[3]);
  // The sign-in prompt's profile operation: the read of the taken player's
  // profile settings.
  InstallProfileSettingsOperation(gProfileManager, int32_t(kProfileManagerArgs[3]));
  // The online layer's sign-in watch and the lobby's admission questions
  // are the profile manager's.
  InstallProfileChecks(&kOnlineProfileChecks);
  OnlineLayerCreate();
}

// The system's services: storage, the service hub and tasks, the
// notifications, the scene-load director and the slot record holder.
void CreateSystemServices() {
  CreateBootStorageManager();
  CreateEmptyBootObject();
  CreateServiceScratch();
  {
    ScopedThreadHeap recordHeap(0);
    CreateKeyedRecordRoot();
  }
  CreateSystemServiceHub();
  CreateSystemTaskManager();
  CreateNotificationService();
  CreateServiceOverlayHolder();
  CreateHeapSingleton(gSystemNotificationPump);
  {
    ScopedThreadHeap phaseHeap(0);
    CreateSceneLoadDirector();
    CreateServicePhaseHandler();
  }
  CreateSlotRecordHolder();
  CreateMatchRecords();
}

}  // namespace

uint32_t BootSubsystems() {
  ScopedThreadHeap onHeapZero(0);
  InstallBootPorts();
  CreateSharedGameServices();
  // The render mode service needs all of its jobs: without them the boot stops.
  if (CreateDeviceService() == 0) return 0;
  CreateMatchRequestQueue();
  ResetFlowStatics();
  ResetSceneGlobals();
  GameModeWord = 1;
  CreateFlowWordA();
  CreateFlowWordB();
  // The record stores' boot set-up (the player record store with it).
  SetUpRecordStores(0);
  InitGameDefaults();
  if (LoadRequiredGameData() == 0) return 0;
  // The stage light table the stage update applies to the shadow maps.
  LoadStageLightData();
  // The patterns the hits play on the pads.
  LoadVibrationData();
  CreateEffectAndTextServices();
  CreateProfileAndOnlineServices();
  // The mode set-up opens the front end's screens through this factory.
  InstallFrontEndScreenFactory();
  CreateSystemServices();
  // Every seam whose provider now exists, last: the providers are made above.
  InstallBootSeams();
  return 1;
}

const std::string& BootStopReason() { return StopReason(); }

uint32_t BootSequence() {
  ScopedThreadHeap onHeapZero(0);
  StopReason().clear();
  if (BootServices() == 0) return 0;
  if (BootVideo() == 0) return 0;
  if (BootSubsystems() == 0) return 0;
  LogBootSeams();
  return 1;
}

void ShutdownServices() {
  DestroyDisplayModeObjectSingleton();
  // The effect sets' handlers are members of the sets: the sets must go
  // before the dispatcher deletes the handlers it still holds.
  ReleaseAllEffectSlotsIfAny();
  // The renderer start step builds the resource table holder and the
  // renderer's start-up pack from the boot pack the loader read.
  JoinBootLoader();
  DestroyResourceTableHolder();
  DestroyRendererPack();
  DestroyHeapSingleton(gJobWorkerPool, &DeleteJobWorkerPool);
  // The in-game flow's holder owns the flow task and its display tree: it
  // must go while the dispatcher still holds the handlers the tree uses.
  DestroyHeapSingleton(FlowResourceHolderGlobal, &DeleteFlowResourceHolder);
  DestroyHeapSingleton(FlowResourceBitCounterGlobal, [](FlowResourceBitCounter* counter, uint32_t flags) {
    DeleteHeapObject(counter, flags);
  });
  DestroyEventDispatcher();
  // The game manager's root went with the dispatcher, unstopped: the display
  // slot hub its start made (the front end's scenes, with their textures)
  // would be left. Nothing that draws from it is left now.
  DestroyDisplaySlotHub();
  // DestroyAsyncJobQueue clears the queue's pointer itself.
  DestroyHeapSingleton(gAsyncJobQueue, &DestroyAsyncJobQueue);
  ShutdownFileRequestService();
  ClearDirectoryIndexReady();
  RandomShutdown();
}

void ShutdownVideo() {
  DestroyViewParamBlock();
  DestroyMainViewSingleton();
  DestroyShaderResourceServiceSingleton();
  ShutdownRenderSide();
  DestroyRenderViewState();
  // The pools (B, A, C) go after the renderer, whose render targets are items
  // of pool A; freeing them first would leave those items behind.
  DestroyRenderPoolBSingleton();
  DestroyRenderPoolASingleton();
  DestroyRenderPoolCSingleton();
  DestroyFontTexturePoolSingleton();
  DestroyRenderEventSetSingleton();
}

void ShutdownSubsystems() {
  DestroySlotRecordHolderSingleton();
  DestroySceneLoadDirector();
  DestroyTableA();
  DestroyEntryCache16Singleton();
  DestroyHeapSingleton(gSystemNotificationPump, &DeleteSystemNotificationPump);
  DestroyEmptyBootObjectSingleton();
  DetachRecordPackLoader();
  DestroyTextTable();
  DetachTextBanks();
  DestroySceneParamTables();
  DestroyLightSetRegistry();
  DestroyRegistryObjectTableSingleton();
  DestroyMaterialSetSingleton();
  ReleaseAllEffectSlotsIfAny();
  DestroyBootEffectObjects();
  DestroyListenerLists();
  RemoveEffectPorts();
  DestroyMatchRequestQueueSingleton();
  DestroyDeviceServiceSingleton();
  DestroyPlacementSet();
  DestroyManagedObjectHostSingleton();
  DestroyFrontEndLinkHolder();
  DestroySceneServices();
  DestroyStageTaskRootSingleton();
  DestroyViewUpdateJob();
  DestroyActorSystemSingleton();
  ReleaseDrawBuffers();
  DestroyDrawServiceSingleton();
  DestroyAuxTextureService();
  DeleteGameDataTables();
  UninstallFighterDataTable();
  DestroyActorSetupTableSingleton();
  DestroyCueStateService();
  DestroySoundSystem();
  DestroySlotCatalogueSingleton();
  DestroySystemServiceRunObjectSingleton();
  DestroyServiceScratchSingleton();
  DestroyKeyedRecordRootSingleton();
  DestroySystemServiceHubSingleton();
  DestroySystemTaskManager();
  DestroyNotificationServiceSingleton();
  // The renderer start step made it.
  DestroyPairedHandlerHost();
  DestroyServiceOverlayHolder();
  // The service start step's objects.
  DestroyCmifDataObject();
  // The demonstration scene's flow objects.
  DestroyFlowHostObjects();
  DestroyBootStorageManager();
  OnlineLayerDestroy(1);
  InstallProfileChecks(nullptr);
  RemoveFrontEndScreenFactory();
  DestroyProfileManager();
  DestroyMatchRecords();
  RemoveUnlockNoticeWriter();
  RemoveRecordStoreMatchPorts();
}

void ShutdownSequence() {
  ShutdownServices();
  ShutdownVideo();
  ShutdownSubsystems();
  RemoveBootSeams();
}
