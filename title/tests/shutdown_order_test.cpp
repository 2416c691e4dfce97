#include <gtest/gtest.h>

#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/core/dispatcher.h"
#include "engine/core/engine_heap.h"
#include "engine/core/frame_barrier.h"
#include "engine/core/heap_object.h"
#include "engine/core/job_worker.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/table_a.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/random.h"
#include "engine/records/actor_records.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/match_setup.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_store_ports.h"
#include "engine/records/slot_record_holder.h"
#include "engine/region_settings.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_data_tables.h"
#include "engine/storage/storage_manager.h"
#include "engine/text/text_table.h"
#include "match/actor_system.h"
#include "match/actors/param_record.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/light_set_registry.h"
#include "match/match_request_queue.h"
#include "match/match_statics.h"
#include "match/navigation/placement_set.h"
#include "match/ring/front_end_link.h"
#include "match/scene_load_director.h"
#include "match/sound/sound_system.h"
#include "match/stage_task_root.h"
#include "match/tasks/scene_hold.h"
#include "match/tasks/shared_record_block_b.h"
#include "match/view/managed_object_host.h"
#include "match/view_update_job.h"
#include "online/front_end_state.h"
#include "online/frontend/online_layer.h"
#include "render/draw_service.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_request_queue.h"
#include "render/effects/effect_slot_manager.h"
#include "render/render_pools.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "render/resources/handle_table.h"
#include "render/resources/shader_library.h"
#include "render/services/aux_texture_service.h"
#include "render/services/render_event_set.h"
#include "render/services/scene_param_tables.h"
#include "render/services/services_data.h"
#include "render/services/shader_resource_service.h"
#include "render/views/display_mode_object.h"
#include "render/views/main_view.h"
#include "render/views/material_set.h"
#include "render/views/view_param_block.h"
#include "runtime/xapi/xui.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/flow_words.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame_screens/elements/flow_resource_holder.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_root.h"
#include "screens/profile/profile_manager.h"
#include "screens/profile/profile_services.h"
#include "screens/registry_object_table.h"
#include "screens/services/device_service.h"
#include "screens/services/notification_service.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "screens/services/system_phase_handler.h"
#include "screens/services/system_service_run_object.h"
#include "screens/services/system_services.h"
#include "screens/services/system_task_manager.h"
#include "title/boot_seams.h"
#include "title/boot_sequence.h"
#include "title/game_root_boot.h"
#include "title/notification_pump.h"
#include "title/tests/title_test_support.h"
#include "ui/draw2d/empty_boot_object.h"
#include "ui/input/vibration_module.h"
#include "ui/text/font_data.h"
#include "ui/text/font_texture.h"
#include "ui/text/language_table.h"

namespace {

// What the boot made: its singletons and services, the video boot's and
// the subsystems' objects, each set up as the boot leaves it.
void ExpectTheBootsObjects() {
  EXPECT_NE(gEventDispatcher, nullptr);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 0u);  // held until the boot file is handed over
  EXPECT_NE(gJobWorkerPool, nullptr);
  EXPECT_EQ(gJobWorkerPool->inlineFirst, 1u);
  EXPECT_NE(gAsyncJobQueue, nullptr);
  EXPECT_NE(RandomLock, nullptr);
  EXPECT_EQ(RandomInitialised, 1u);
  ASSERT_NE(gIndexedRegistry, nullptr);
  EXPECT_EQ(gIndexedRegistry->config.count, 8u);
  ASSERT_NE(gLanguageTable, nullptr);
  EXPECT_EQ(gLanguageTable->available[2], 1u);  // the game's region codes 2 and 6
  EXPECT_EQ(gLanguageTable->available[6], 1u);
  EXPECT_EQ(gLanguageTable->available[0], 0u);
  EXPECT_EQ(gLanguageTable->currentLanguage, 0u);
  EXPECT_NE(gSystemServiceHub, nullptr);
  EXPECT_NE(gSystemNotificationPump, nullptr);
  EXPECT_NE(gRenderThread.load(), nullptr);
  EXPECT_NE(gStorageManager, nullptr);
  EXPECT_NE(gTableA, nullptr);
  EXPECT_NE(gEntryCache16, nullptr);
  EXPECT_NE(gTextTable, nullptr);
  EXPECT_NE(gListenerLists, nullptr);
  // The effect slot manager and its companions, before the listener lists.
  EXPECT_NE(gEffectSlotManager, nullptr);
  EXPECT_NE(gEffectRequestQueue, nullptr);
  EXPECT_NE(gEffectDrawSettings, nullptr);
  EXPECT_NE(gEffectFileSource, nullptr);
  EXPECT_NE(gEffectRenderPort, nullptr);
  ASSERT_NE(gTextTable, nullptr);
  EXPECT_NE(gTextTable->registry, nullptr);
  EXPECT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode), kSlot0DefaultId);
  EXPECT_EQ(GetRootSlot(1)->U32(SlotDataLayout::kVariantCode), kSlot1DefaultId);
  EXPECT_EQ(GetRootSlot(2)->U32(SlotDataLayout::kVariantCode), kDefaultSlotId);
  EXPECT_EQ(GetRootSlot(32)->U32(SlotDataLayout::kVariantCode), kDefaultSlotId);
  EXPECT_EQ(GetRootSlot(1)->U8(SlotDataLayout::kSide), 1);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kDefaultsFlag), 1u);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kClosingByte), 1);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 44), 1);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 31), 2);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 36), 2);

  // Objects of the service boot.
  ASSERT_NE(gVibrationModule, nullptr);
  for (int32_t word : gVibrationState.enabled) EXPECT_EQ(word, 1);
  EXPECT_NE(gDisplayModeObject, nullptr);
  EXPECT_EQ(gMatchStatics.ready, 1u);
  // Objects of the video boot: the shader resource service with its pool
  // and name table.
  EXPECT_NE(gShaderResourceService, nullptr);
  ASSERT_NE(gShaderResourcePool.load(), nullptr);
  EXPECT_EQ(gShaderResourcePool.load()->capacity, kShaderResourcePoolCapacity);
  ASSERT_NE(gShaderLibrary.load(), nullptr);
  EXPECT_EQ(gShaderLibrary.load()->declarationCount, kShaderResourceTableEntries);
  // The render pools are the renderer's handle tables.
  ASSERT_NE(gRenderItemTable.load(), nullptr);
  EXPECT_EQ(gRenderItemTable.load()->capacity, 1400u);
  ASSERT_NE(gRegistryHandleTable.load(), nullptr);
  EXPECT_EQ(gRegistryHandleTable.load()->capacity, 60u);
  ASSERT_NE(gEffectHandleTable.load(), nullptr);
  EXPECT_EQ(gEffectHandleTable.load()->capacity, 60u);
  ASSERT_NE(gFontTexturePool.load(), nullptr);
  EXPECT_EQ(gFontTexturePool.load()->capacity, font_data::kFontTexturePoolCapacity);
  ASSERT_NE(gMainView, nullptr);
  ASSERT_NE(gMainView->part, nullptr);
  EXPECT_EQ(gMainView->part->mode, 2u);
  EXPECT_NE(gViewParamBlock, nullptr);
  ASSERT_NE(gSoundSystem, nullptr);
  EXPECT_EQ(gSoundSystem->heapCategory, 5u);
  EXPECT_EQ(HeapIndexOfBlock(gSoundSystem), 5u);
  ASSERT_NE(gCueService, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(gCueService), 5u);
  // Objects of the subsystems' boot.
  EXPECT_NE(gSystemPhaseHandler, nullptr);
  ASSERT_NE(ActorSetupTable, nullptr);
  EXPECT_EQ(GetShortParamRecord(ActorSetupTable, 5)->slot, 5u);
  EXPECT_EQ(GetParamRecord(ActorSetupTable, 8)->index, 8u);
  EXPECT_NE(gSharedRecordBlockA, nullptr);
  EXPECT_NE(gSharedRecordBlockB, nullptr);
  EXPECT_NE(gSlotDataTables, nullptr);
  EXPECT_NE(gDrawService, nullptr);
  ASSERT_NE(gAuxTextureService.load(), nullptr);
  EXPECT_EQ(gAuxTextureService.load()->enable, 0u);  // off until a match's fighters are drawn
  EXPECT_NE(gActorSystem, nullptr);
  EXPECT_NE(gActorSlotManager, nullptr);
  EXPECT_NE(gStageTaskRoot, nullptr);
  EXPECT_NE(gDeviceService, nullptr);
  EXPECT_NE(gMatchRequestQueue, nullptr);
  EXPECT_EQ(GameModeWord, 1u);
  ASSERT_NE(gFlowWordA, nullptr);
  EXPECT_EQ(gFlowWordA->word, 0u);
  ASSERT_NE(gFlowWordB, nullptr);
  EXPECT_EQ(gFlowWordB->word, 0u);
  EXPECT_NE(gPlayerRecordStore, nullptr);
  ASSERT_NE(gRegistryObjectTable, nullptr);
  const uint32_t sizes[6] = {64, 16, 512, 1024, 4096, 8192};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(gRegistryObjectTable->config[i], sizes[i]) << i;
  EXPECT_NE(gLightSetRegistry, nullptr);
  EXPECT_NE(gSceneParamTables, nullptr);
  ASSERT_NE(gViewUpdateJob, nullptr);
  EXPECT_EQ(gViewUpdateJob->group, 0);
  ASSERT_NE(gProfileManager, nullptr);
  EXPECT_EQ(gProfileManager->group, 0);
  ASSERT_NE(gProfileManager->handler, nullptr);
}

// The boot creates its singletons; the shutdown destroys the services
// first, then the video side, then the subsystems.
TEST(BootAndShutdown, SingletonsComeAndGoInOrder) {
  SetUpTitleHeapsOnce();
  CreateCoreSingletons();
  CreateRegionSettings();
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  ASSERT_NE(barrier, nullptr);
  // The video boot's heap (the sound system and the cue-state service).
  HeapInfo heap5Before{};
  ASSERT_NE(GetHeapInfo(5, &heap5Before), 0u);
  SetThreadHeap(7);
  ASSERT_EQ(BootSequence(), 1u);
  EXPECT_EQ(GetThreadHeap(), 7u);  // the boot restores the caller's heap
  SetThreadHeap(0);

  ASSERT_NO_FATAL_FAILURE(ExpectTheBootsObjects());

  // The platform's party functions were found at start-up: the party list
  // says the user is in no party, and the handler's party requests reach
  // the system.
  {
    std::vector<uint8_t> list(zorn::xapi::kPartyListBytes);
    EXPECT_EQ(XamPartyGetUserList(1, list.data()), zorn::xapi::kPartyListNoParty);
    EXPECT_EQ(gProfileManager->handler->PartyRequestOnSignIn(0), 1u);
    ASSERT_FALSE(zorn::xapi::RecordedPartyCalls().empty());
    EXPECT_EQ(zorn::xapi::RecordedPartyCalls().back().entry, 773u);
  }
  ASSERT_NE(gProfileManager->handler->achievements, nullptr);
  EXPECT_EQ(gProfileManager->handler->achievements->count, 12);
  ASSERT_NE(gProfileManager->handler->presence, nullptr);
  EXPECT_EQ(gProfileManager->handler->presence->count, 5);
  ASSERT_NE(gOnlineLayer, nullptr);
  EXPECT_EQ(OnlineLayerPresent(), 1u);
  // A fresh layer waits for its link; with the library never started the
  // end of the frame loop finishes it at once.
  ASSERT_NE(gFrontEndState, nullptr);
  EXPECT_EQ(gFrontEndState->stateWord, kOnlineWaitingForLink);
  EXPECT_EQ(PollOnlineLayerIdle(), 0u);
  OnlineStatePump();
  EXPECT_EQ(PollOnlineLayerIdle(), 1u);
  EXPECT_NE(gEmptyBootObject, nullptr);
  EXPECT_NE(gServiceScratch, nullptr);
  EXPECT_NE(gKeyedRecordRoot, nullptr);
  EXPECT_NE(gSystemTaskManager, nullptr);
  EXPECT_NE(gNotificationService, nullptr);
  EXPECT_NE(gSceneLoadDirector, nullptr);
  EXPECT_NE(gCameraManager, nullptr);  // the view director
  EXPECT_NE(gPlacementSet, nullptr);   // the actor placement set, still empty
  EXPECT_EQ(gPlacementSet->recordCount, 0);
  // The record locator (the text table) has its registry and its file side.
  ASSERT_NE(gTextTable, nullptr);
  EXPECT_NE(gTextTable->registry, nullptr);
  EXPECT_NE(gTextTable->loader, nullptr);
  EXPECT_NE(gServicePhaseHandler, nullptr);
  EXPECT_NE(gSlotRecordHolder, nullptr);
  EXPECT_NE(gMatchSetup, nullptr);
  ASSERT_NE(gActorRecordTableHolder, nullptr);
  EXPECT_NE(*gActorRecordTableHolder, nullptr);
  // What the record store asks of the match and the front end.
  EXPECT_NE(GetVariantFileNameHook(), nullptr);
  EXPECT_NE(GetRecordLocatorTextHook(), nullptr);
  EXPECT_NE(GetActorResultHook(), nullptr);
  EXPECT_NE(GetUnlockNoticeWriter(), nullptr);

  // A match leaves the in-game flow's holder with its linked flow task.
  FlowResourceHolder* flowHolder = CreateFlowResourceHolder();
  ASSERT_NE(flowHolder, nullptr);
  LinkInGameFlowTask(flowHolder);
  ASSERT_NE(flowHolder->inGameFlow, nullptr);

  // The game manager's root a front end made and set up (its display slot
  // hub with it) is still there at a player's close.
  EnsureHmclRoot(1);
  ASSERT_NE(gHmclRoot, nullptr);
  CreateDisplaySlotHub(gHmclRoot->params.heapIndex);
  ASSERT_NE(gDisplaySlotHub, nullptr);

  ShutdownServices();
  // The root went with the dispatcher, and its display slot hub after it.
  EXPECT_EQ(gHmclRoot, nullptr);
  EXPECT_EQ(gDisplaySlotHub, nullptr);
  // The holder and its task went before the dispatcher.
  EXPECT_EQ(FlowResourceHolderGlobal, nullptr);
  EXPECT_EQ(InGameFlowHolder, nullptr);
  EXPECT_EQ(gDisplayModeObject, nullptr);
  // The handlers among the boot's objects went with the dispatcher.
  EXPECT_EQ(gVibrationModule, nullptr);
  EXPECT_EQ(gSystemPhaseHandler, nullptr);
  EXPECT_EQ(gDeviceService, nullptr);
  EXPECT_EQ(gLightSetRegistry, nullptr);
  EXPECT_EQ(gNotificationService, nullptr);
  EXPECT_EQ(gSceneLoadDirector, nullptr);
  EXPECT_EQ(gCameraManager, nullptr);
  EXPECT_EQ(gServicePhaseHandler, nullptr);
  EXPECT_NE(gShaderResourceService, nullptr);  // the video side is next
  EXPECT_EQ(gEventDispatcher, nullptr);
  EXPECT_EQ(gJobWorkerPool, nullptr);
  EXPECT_EQ(gAsyncJobQueue, nullptr);
  EXPECT_EQ(RandomLock, nullptr);
  // Phase and frame handlers went with the dispatcher.
  EXPECT_EQ(gIndexedRegistry, nullptr);
  EXPECT_EQ(gSystemNotificationPump, nullptr);
  EXPECT_EQ(gSystemServiceHub, nullptr);
  // The effect handlers went too; their globals do not dangle.
  EXPECT_EQ(gEffectRequestQueue, nullptr);
  EXPECT_EQ(gEffectDrawSettings, nullptr);
  EXPECT_EQ(gViewUpdateJob, nullptr);
  EXPECT_NE(gEffectSlotManager, nullptr);
  EXPECT_NE(gRenderThread.load(), nullptr);  // the video side is next

  ShutdownVideo();
  EXPECT_EQ(gFontTexturePool.load(), nullptr);
  EXPECT_EQ(gRenderItemTable.load(), nullptr);
  EXPECT_EQ(gRegistryHandleTable.load(), nullptr);
  EXPECT_EQ(gEffectHandleTable.load(), nullptr);
  EXPECT_EQ(gMainView, nullptr);
  EXPECT_EQ(gViewParamBlock, nullptr);
  EXPECT_EQ(gShaderResourceService, nullptr);
  EXPECT_EQ(gShaderResourcePool.load(), nullptr);
  EXPECT_EQ(gShaderLibrary.load(), nullptr);
  EXPECT_EQ(gRenderEventSet, nullptr);
  EXPECT_NE(gSlotRecordHolder, nullptr);  // the subsystems are next
  // The front end's link: there from the boot on, and ready.
  ASSERT_NE(gFrontEndLinkHolder, nullptr);
  EXPECT_EQ(CallSlot5OfHeld(gFrontEndLinkHolder), kFrontEndLinkReady);
  EXPECT_EQ(gRenderThread.load(), nullptr);
  EXPECT_EQ(gRenderer.load(), nullptr);
  EXPECT_EQ(gDisplayEffect, nullptr);
  EXPECT_EQ(gRenderItemTable.load(), nullptr);
  EXPECT_EQ(gEffectHandleTable.load(), nullptr);
  EXPECT_EQ(gRegistryHandleTable.load(), nullptr);

  // Objects the game makes during play; the subsystems' shutdown frees them.
  gMaterialSet = NewHeapObject<MaterialSet>();
  CreateSlotCatalogue();  // the game-state object
  const uint32_t recordsConfig[2] = {0, 0};
  CreateRecordsService(recordsConfig);
  ASSERT_NE(gMaterialSet, nullptr);
  ASSERT_NE(gSlotCatalogue, nullptr);
  ASSERT_NE(gSystemServiceRunObject, nullptr);

  EXPECT_NE(gStorageManager, nullptr);
  ShutdownSubsystems();
  EXPECT_EQ(gMaterialSet, nullptr);
  EXPECT_EQ(gPlacementSet, nullptr);
  EXPECT_EQ(gSlotCatalogue, nullptr);
  EXPECT_EQ(gSystemServiceRunObject, nullptr);
  EXPECT_EQ(gStorageManager, nullptr);
  EXPECT_EQ(gTableA, nullptr);
  EXPECT_EQ(gEntryCache16, nullptr);
  EXPECT_EQ(gTextTable, nullptr);
  EXPECT_EQ(gListenerLists, nullptr);
  EXPECT_EQ(gEffectSlotManager, nullptr);
  EXPECT_EQ(gEffectFileSource, nullptr);
  EXPECT_EQ(gEffectRenderPort, nullptr);
  EXPECT_EQ(gSlotRecordHolder, nullptr);
  EXPECT_EQ(GetVariantFileNameHook(), nullptr);
  EXPECT_EQ(GetRecordLocatorTextHook(), nullptr);
  EXPECT_EQ(GetActorResultHook(), nullptr);
  EXPECT_EQ(GetUnlockNoticeWriter(), nullptr);
  EXPECT_EQ(gEmptyBootObject, nullptr);
  EXPECT_EQ(gSceneParamTables, nullptr);
  EXPECT_EQ(gRegistryObjectTable, nullptr);
  EXPECT_EQ(gMatchRequestQueue, nullptr);
  EXPECT_EQ(gStageTaskRoot, nullptr);
  EXPECT_EQ(gFrontEndLinkHolder, nullptr);
  EXPECT_EQ(gActorSystem, nullptr);
  EXPECT_EQ(gActorSlotManager, nullptr);
  EXPECT_EQ(DrawBufferA, nullptr);
  EXPECT_EQ(DrawBufferB, nullptr);
  EXPECT_EQ(gDrawService, nullptr);
  EXPECT_EQ(gAuxTextureService.load(), nullptr);
  EXPECT_EQ(ActorSetupTable, nullptr);
  EXPECT_EQ(gSharedRecordBlockA, nullptr);
  EXPECT_EQ(gSharedRecordBlockB, nullptr);
  EXPECT_EQ(gSlotDataTables, nullptr);
  EXPECT_EQ(gSoundSystem, nullptr);
  EXPECT_EQ(gCueService, nullptr);
  EXPECT_EQ(gServiceScratch, nullptr);
  EXPECT_EQ(gKeyedRecordRoot, nullptr);
  EXPECT_EQ(gSystemTaskManager, nullptr);
  EXPECT_EQ(gOnlineLayer, nullptr);
  EXPECT_EQ(OnlineLayerPresent(), 0u);
  EXPECT_EQ(gProfileManager, nullptr);
  EXPECT_EQ(gMatchSetup, nullptr);
  EXPECT_EQ(gActorRecordTableHolder, nullptr);
  EXPECT_EQ(gPlayerRecordStore, nullptr);
  // Everything the boot put on the video boot's heap is given back.
  HeapInfo heap5After{};
  ASSERT_NE(GetHeapInfo(5, &heap5After), 0u);
  EXPECT_EQ(heap5After.freeBytes, heap5Before.freeBytes);
  // The last step of the game's own shutdown: the seams the boot installed
  // go too, so no later test of the process finds them.
  RemoveBootSeams();
  EXPECT_EQ(GetStepShownQuery(), nullptr);
  DestroyRegionSettings();
  DestroyGameRoot();
  DeleteFrameBarrier(barrier, 1);
}

}  // namespace
