// The screens' seams: what the boot installs and what stays empty.
#include <iterator>

#include "engine/boot/sound/sound_pack_resource.h"
#include "engine/core/engine_heap.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_records.h"
#include "engine/records/state_records.h"
#include "engine/records/unlock_items.h"
#include "engine/storage/storage_manager.h"
#include "match/actors/actor_runs.h"
#include "match/actors/actor_slot_manager.h"
#include "match/actors/match_data_holder.h"
#include "match/arena/bout/match_clock.h"
#include "match/arena/bout/scene_services.h"
#include "match/camera/camera_object.h"
#include "match/camera/ring_camera.h"
#include "match/cmif/cmif_data_object.h"
#include "match/data/rule_choices.h"
#include "match/flow_statics.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/motion/scene_resync.h"
#include "match/scene_load_director.h"
#include "match/sound/cue_state_service.h"
#include "match/sound/record_host.h"
#include "match/sound/sound_system.h"
#include "match/state/game_state_data.h"
#include "match/steps/front_end_overlay_port.h"
#include "match/steps/front_end_services.h"
#include "match/steps/in_game_flow_port.h"
#include "match/steps/screen_services_port.h"
#include "screens/fighters/fighter_placement.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/flow_request/paired_host_display.h"
#include "screens/frontend/front_end_controller.h"
#include "screens/ingame/flow_host_objects.h"
#include "screens/ingame/in_game_flow_provider.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/front_end_overlay_provider.h"
#include "screens/manager/hmcl_root.h"
#include "screens/manager/load_repair.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/save_image.h"
#include "screens/manager/screen_services_provider.h"
#include "screens/manager/states/entry_list_filler.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/manager/states/ligx_data_loader.h"
#include "screens/manager/states/menu_side_screens.h"
#include "screens/manager/states/owner_pack_loader.h"
#include "screens/manager/states/preview_camera.h"
#include "screens/manager/states/screen_set_scene.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/modesetup/leaderboard_screen.h"
#include "screens/services/boot/status_indicator.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/records_service.h"
#include "screens/services/service_data.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/system_sequence.h"
#include "screens/services/tasks/content_tasks.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_b/catalogue/title_catalogue_lister.h"
#include "screens/set_b/screen_set_b_sequence.h"
#include "screens/set_common/screen_set_scene_provider.h"
#include "title/boot_seams.h"
#include "title/fighter_side_host.h"
#include "title/screen_table_sequence.h"
#include "title/sequence_switch.h"

namespace {

const BootSeam kScreenSeams[] = {
    {"SetStorageServices", [] { return StorageServicesInstalled(); }, nullptr},
    {"SetInGameFlowPort", [] { return InGameFlowPortInstalled(); }, nullptr},
    {"SetFrontEndOverlayPort", [] { return FrontEndOverlayPortInstalled(); }, nullptr},
    {"SetScreenServicesPort", [] { return ScreenServicesPortInstalled(); }, nullptr},
    {"SetScreenSetScenePort", [] { return ScreenSetScenePortInstalled(); }, nullptr},
    {"SetMenuSideScreens", [] { return GetMenuSideScreens().makeStatisticsPage != nullptr; }, nullptr},
    {"InstallTableASelectability", [] { return TableASelectabilityInstalled(); }, nullptr},
    {"SetRepairPlayerRecordHook", [] { return GetRepairPlayerRecordHook() != nullptr; }, nullptr},
    {"SetPlacementResourceHooks", [] { return GetPlacementResourceHooks().make != nullptr; }, nullptr},
    {"SetFighterCompanionHooks", [] { return GetFighterCompanionHooks().makePointsTarget != nullptr; },
     nullptr},
    {"FighterCompanionHooks.makeCompanion",
     [] { return GetFighterCompanionHooks().makeCompanion != nullptr; }, nullptr},
    {"SetFighterSideHost", [] { return FighterSideHostInstalled(); }, nullptr},
    {"SetKeyedRecordQuery", [] { return KeyedRecordQueryInstalled(); }, nullptr},
    {"gCatalogueEntryLister", [] { return gCatalogueEntryLister != nullptr; }, nullptr},
    {"gMatchSequenceCreators", [] { return gMatchSequenceCreators.createScreenTableSequence != nullptr; },
     nullptr},
    {"gMatchPreparationHooks", [] { return gMatchPreparationHooks.setupMatchParticipants != nullptr; },
     nullptr},
    {"gMatchPreparationHooks.postSceneRequest",
     [] { return gMatchPreparationHooks.postSceneRequest != nullptr; }, nullptr},
    {"gMatchPreparationHooks.sceneEntriesReady",
     [] { return gMatchPreparationHooks.sceneEntriesReady != nullptr; }, nullptr},
    {"gMatchPreparationHooks.takeFighterActors",
     [] { return gMatchPreparationHooks.takeFighterActors != nullptr; }, nullptr},
    {"gMatchPreparationHooks.sceneSubObjects",
     [] { return gMatchPreparationHooks.sceneSubObjectsReady != nullptr; }, nullptr},
    {"gMatchPreparationHooks.ensureFlowObjects",
     [] { return gMatchPreparationHooks.ensureFlowObjects != nullptr; }, nullptr},
    {"gMatchPreparationHooks.markStageObject",
     [] { return gMatchPreparationHooks.markStageObject != nullptr; }, nullptr},
    {"SetStatusIndicatorHooks", [] { return GetStatusIndicatorHooks().ready != nullptr; }, nullptr},
    {"SetRecordHostStateQuery", [] { return GetRecordHostStateQuery() != nullptr; }, nullptr},
    {"SetRecordsServiceHooks", [] { return GetRecordsServiceHooks().setPercentSlot != nullptr; }, nullptr},
    {"SetStepShownQuery", [] { return GetStepShownQuery() != nullptr; }, nullptr},
    {"SetSequenceSelectHooks", [] { return GetSequenceSelectHooks().managerListLoaded != nullptr; }, nullptr},
    {"SetSequenceSelectTable", [] { return SequenceSelectCount != 0; }, nullptr},
    {"SetPrimaryHandlerMaker", [] { return GetPrimaryHandlerMaker() != nullptr; }, nullptr},
};

// The record chooser makes the scene object of the screen set its mode
// belongs to.
ScreenSetSceneProvider gScreenSetScenes{&ConstructSetAPlayerDataFlow, &ConstructSetBPlayerDataFlow};

// The game manager's menus open the front end's statistics page (the
// category menu) and match control's leaderboard (the item menu) beside
// themselves.
MenuSideScreens MenuSideScreenMakers() {
  MenuSideScreens screens;
  screens.makeStatisticsPage = &CreateFrontEndController;
  screens.isStatisticsPageDone = &IsFrontEndControllerDone;
  screens.deleteStatisticsPage = &DeleteFrontEndController;
  screens.makeModeSetupStep = &MakeModeSetupStep;
  screens.isModeSetupStepDone = &IsModeSetupStepDone;
  screens.drawModeSetupStep = &DrawModeSetupStep;
  screens.deleteModeSetupStep = &DeleteLeaderboardScreen;
  return screens;
}

// The content tasks' status indicator reloads the game manager's two
// display members and is ready once the text manager has its banks and
// both members have their data (a game manager not yet made counts as
// ready: there is nothing of it to wait for).
void StartIndicatorMembers(int32_t) {
  HmclRootBase* root = gHmclRoot;
  if (root == nullptr) return;
  LoadHmclPairA(root->pairHolderA, manager_data::kPairNameA);
  LoadHmclPairB(root->pairHolderB, manager_data::kPairNameB);
}

uint32_t IndicatorMembersReady() {
  uint32_t ready = IsManagerListNonEmpty() != 0 ? 1 : 0;
  if (const HmclRootBase* root = gHmclRoot) {
    ready &= GetLoaderDataWord(root->pairHolderA) != 0 ? 1 : 0;
    ready &= GetLoaderDataWord(root->pairHolderB) != 0 ? 1 : 0;
  }
  return ready;
}

// The record host is the sound system; its activity is the sound data load.
int32_t SoundSystemHostState() {
  const SoundSystem* host = GetRecordHost();
  if (host == nullptr) return kRecordHostAbsent;
  return IsSoundDataLoaded(host->dataLoader) != 0 ? kRecordHostDone : kRecordHostBusy;
}

// The fighters' placement pack is loaded by an owner pack loader made on
// heap 0, from its top, so it does not split the front end's blocks.
void* MakeFighterPlacementResource(FighterSlotController* controller) {
  ScopedThreadHeap onHeap{0};
  void* memory = HeapAllocFromTop(uint32_t((sizeof(OwnerPackLoader) + 15) / 16), kAllocObject);
  return ConstructOwnerPackLoader(memory, controller, &TakePlacementPayload, &TakeBufferGroupPayload);
}

void DestroyFighterPlacementResource(void* resource) {
  DestroyOwnerPackLoader(static_cast<OwnerPackLoader*>(resource), 1);
}

// The fighters' points object is the front end's preview camera, made on
// the controller's heap; the ring's manager object is the ring camera.
PlacementPointsTarget* MakeFighterPointsTarget() { return NewHeapObject<PreviewCamera>(); }

// The fighters' companion is the preview's light data loader, made on the
// controller's heap: the controller is ready once the light data reached
// the light host (the light-set registry's special set), and it wakes the
// host every frame.
void* MakeFighterCompanion(FighterSlotController* controller, int32_t heapIndex) {
  return NewHeapObject<LigxDataLoader>(controller, heapIndex);
}

void DestroyFighterCompanion(void* companion) {
  DestroyLigxDataLoader(static_cast<LigxDataLoader*>(companion), 1);
}

int32_t FighterCompanionReady(void* companion) {
  return IsLigxDataReady(static_cast<const LigxDataLoader*>(companion));
}

void StepFighterCompanion(void* companion) { KickLigxHost(static_cast<const LigxDataLoader*>(companion)); }

int32_t RingManagerMode() {
  const RingCamera* ring = RingListQuery();
  return ring != nullptr ? int32_t(ring->mode) : -1;
}

void StepRingManager(int32_t mode) { ManagerObjectStep(RingListQuery(), uint32_t(mode)); }

}  // namespace

std::span<const BootSeam> ScreenSeams() { return kScreenSeams; }

void InstallScreenSeams() {
  // The storage library's own services: its saved state records are
  // checked by the state module's full check it keeps itself, a save's new
  // file by the save image's own checks.
  StorageServices storage;
  storage.mainSaveCheck = [](const uint8_t* image, uint32_t size) { return IsWholeSaveImage(image, size); };
  SetStorageServices(storage);
  // The match asks the in-game flow through its port.
  SetInGameFlowPort(InGameFlowProvider());
  SetFrontEndOverlayPort(FrontEndOverlayProvider());
  // ... and the game manager's and the front end's services through theirs.
  SetScreenServicesPort(ScreenServicesProvider());
  SetScreenSetScenePort(&gScreenSetScenes);
  SetMenuSideScreens(MenuSideScreenMakers());
  InstallTableASelectability();
  SetRepairPlayerRecordHook(&RepairPlayerRecord);
  // The category menu's entry lists come from the rule set's record tables.
  SetEntryListFiller(&FillRuleEntryList);
  PlacementResourceHooks placement;
  placement.make = &MakeFighterPlacementResource;
  placement.destroy = &DestroyFighterPlacementResource;
  SetPlacementResourceHooks(placement);
  // The fighters' points object, companion and ring step.
  FighterCompanionHooks companions;
  companions.makePointsTarget = &MakeFighterPointsTarget;
  companions.makeCompanion = &MakeFighterCompanion;
  companions.destroyCompanion = &DestroyFighterCompanion;
  companions.isCompanionReady = &FighterCompanionReady;
  companions.stepCompanion = &StepFighterCompanion;
  companions.ringManagerMode = &RingManagerMode;
  companions.stepRingManager = &StepRingManager;
  SetFighterCompanionHooks(companions);
  InstallFighterSideHost();
  // Set B's catalogue lists the title's catalogue file in title storage;
  // seams installed again keep the lister they made (their removal deletes it).
  if (gCatalogueEntryLister == nullptr) gCatalogueEntryLister = new TitleCatalogueLister();
  // Match control hands over to the title's sequences.
  MatchSequenceCreators creators;
  creators.createScreenTableSequence = &CreateScreenTableSequence;
  creators.createIntroTransition = &CreateIntroTransition;
  creators.createOnlineMenuTransitionOnSequenceHeap = &CreateOnlineMenuTransitionOnDefaultHeap;
  creators.returnToMainFrontEnd = &CreateFrontEndSequenceE;
  SetMatchSequenceCreators(creators);
  // The service phase handler follows the scene loads of the scene load
  // director (the boot registry), the actor slot manager, the match data
  // holder (the item list) and the CMIF data object; the director takes the
  // demonstration's scene request, and its slots are ready once their
  // figure data records are in use.
  MatchPreparationHooks hooks;
  hooks.sceneRequestBusy = [] { return IsStagePending(); };
  hooks.sceneEntriesReady = [] { return AllSlotsReady(); };
  hooks.postSceneRequest = [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
    RequestScene(a, b, c, d, e, f, g);
  };
  hooks.postActorBuilds = [] { RebuildAllActors(); };
  hooks.setUpEntriesForMatch = [] { RefreshAllSlots(); };
  hooks.actorSlotsReady = [] { return AreActorSlotsReady(gActorSlotManager); };
  hooks.takeFighterActors = [] { TakeFighterActors(gActorSlotManager); };
  hooks.itemListAuxWord = &GetItemListAuxWord;
  hooks.releaseItemList = [] { ReleaseItemList(gMatchDataHolder); };
  hooks.ensureAuxObject = [] { EnsureStagedPackLoader(); };
  // The scene sub-object set is made from scene service B.
  hooks.sceneSubObjectsReady = &SceneSubObjectsReady;
  hooks.createSceneSubObjects = [] { CreateSubObjects4c(SceneServiceBInstance, 1); };
  hooks.cmifDataLoaded = [] { return IsCmifDataLoaded(gCmifDataObject); };
  hooks.ensureFlowObjects = &EnsureFlowObjects;
  hooks.flowStateBusy = &FlowStateHolderBusy;
  hooks.setPairedHostMode = [](int32_t mode) { SetPairedHostMode(mode); };
  hooks.notifyPairedHandlers = [](int32_t value) { NotifyPairedHandlers(value); };
  hooks.setupFighterParams = &SetupFighterParams;
  hooks.setupMatchParticipants = &SetupMatchParticipants;
  hooks.enterMatchMode = [] { GameModeWord = service_phase_data::kDemoInGameMode; };
  hooks.markStageObject = [] { MarkStageObject(gStageObject); };
  hooks.setDemoCueState = [] {
    if (CueStateService* cue = GetCueService()) SetCueState(cue, service_phase_data::kDemoCueState);
  };
  gMatchPreparationHooks = hooks;
  StatusIndicatorHooks indicator;
  indicator.start = &StartIndicatorMembers;
  indicator.ready = &IndicatorMembersReady;
  indicator.rebuildDisplaySlots = &RebuildDisplaySlots;
  SetStatusIndicatorHooks(indicator);
  SetRecordHostStateQuery(&SoundSystemHostState);
  // The records service writes the record host's percentages and resets the
  // game manager's globals.
  RecordsServiceHooks records;
  records.resetManagerGlobals = &ResetManagerGlobals;
  records.setPercentSlot = [](uint32_t slot, uint32_t value) { SetPercentSlot(gRecordHost, slot, value); };
  // The game data's lists for the records rebuild: none until their owner
  // loads the game-state data object.
  records.gameStateData = []() -> const GameStateDataObject* { return gGameStateDataObject; };
  SetRecordsServiceHooks(records);
  // The sequence-select menu reads the text manager's banks, tells the
  // paired handlers it is up, finishes the front end's overlay, and offers
  // the front end, the restart and the automatic match.
  SequenceSelectHooks select;
  select.managerListLoaded = &IsManagerListNonEmpty;
  select.notifyPairedHandlers = [](int32_t value) { NotifyPairedHandlers(value); };
  select.finishOverlay = [] {
    if (gOverlayAnim != nullptr) FinishOverlay(gOverlayAnim);
  };
  SetSequenceSelectHooks(select);
  static constexpr SequenceSelectEntry kSelectEntries[] = {
      {0, 1, [](void*) { CreateFrontEndSequence(); }},
      {0, 1, [](void*) { CreateRestartSequence(); }},
      {0, 1, [](void*) { StartAutomaticMatch(); }},
  };
  SetSequenceSelectTable(kSelectEntries, uint32_t(std::size(kSelectEntries)));
  // A step's constructor asks whether its entry of the screen table was
  // shown before (the table marks an entry once its creator has run).
  // The paired handler host's primary handler is the system services'
  // display: the host's mode changes open it and its notices close it.
  SetPrimaryHandlerMaker(&MakePairedHostDisplay);
  SetStepShownQuery([]() -> uint32_t {
    return ScreenIndex >= 0 && uint32_t(ScreenIndex) < kScreenVisitedFlags && ScreenVisited[ScreenIndex] != 0
               ? 1
               : 0;
  });
}

void RemoveScreenSeams() {
  SetPrimaryHandlerMaker(nullptr);
  SetSequenceSelectTable(nullptr, 0);
  SetSequenceSelectHooks(SequenceSelectHooks{});
  SetStepShownQuery(nullptr);
  SetRecordsServiceHooks(RecordsServiceHooks{});
  SetRecordHostStateQuery(nullptr);
  SetStatusIndicatorHooks(StatusIndicatorHooks{});
  gMatchPreparationHooks = MatchPreparationHooks{};
  SetMatchSequenceCreators(MatchSequenceCreators{});
  RemoveTableASelectability();
  RemoveFighterSideHost();
  delete gCatalogueEntryLister;
  gCatalogueEntryLister = nullptr;
  SetFighterCompanionHooks(FighterCompanionHooks{});
  SetPlacementResourceHooks(PlacementResourceHooks{});
  SetRepairPlayerRecordHook(nullptr);
  SetMenuSideScreens(MenuSideScreens{});
  SetScreenSetScenePort(nullptr);
  SetScreenServicesPort(nullptr);
  SetFrontEndOverlayPort(nullptr);
  SetInGameFlowPort(nullptr);
  ResetStorageServices();
}
