/*
 * Runs the real boot once and then the three shutdown stages, checking the global pointers after
 * each one. The test itself makes the core singletons, the region settings and the frame barrier
 * before the boot, and removes them after the last stage. Between stages it checks both what has
 * gone and what must still be there, which is how the order is pinned down. A change that moves an
 * object to another stage shows up here as a pointer that is null too early or too late.
 */
#include <gtest/gtest.h>

#include "engine/async_job_queue.h"
#include "engine/dispatcher.h"
#include "engine/effects/effect_commands.h"
#include "engine/effects/effect_ports.h"
#include "engine/effects/effect_request_queue.h"
#include "engine/effects/effect_slot_manager.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/table_a.h"
#include "engine/text/text_table.h"
#include "engine/frame_barrier.h"
#include "engine/game_root.h"
#include "engine/heap_object.h"
#include "engine/indexed_registry.h"
#include "engine/job_worker.h"
#include "engine/random.h"
#include "engine/region_settings.h"
#include "engine/title/boot_sequence.h"
#include "engine/title/game_root_boot.h"
#include "engine/title/notification_pump.h"
#include "engine/title/pending_neighbours.h"
#include "engine/title/tests/title_test_support.h"
#include "engine/storage/storage_manager.h"
#include "render/handle_table.h"
#include "render/render_support.h"
#include "render/render_thread.h"
#include "render/renderer.h"
#include "ui/system_services.h"

namespace {

// The boot creates its singletons; the shutdown destroys the services
// first, then the video side, then the subsystems.
TEST(BootAndShutdown, SingletonsComeAndGoInOrder) {
  SetUpTitleHeapsOnce();
  CreateCoreSingletons();
  CreateRegionSettings();
  FrameBarrier* barrier = NewHeapObject<FrameBarrier>();
  ASSERT_NE(barrier, nullptr);
  // Heap 7 is set only to see it come back; the test returns to heap 0 right after the check.
  SetThreadHeap(7);
  // An assertion rather than an expectation, because the checks below read through pointers that
  // the boot fills in.
  ASSERT_EQ(BootSequence(), 1u);
  EXPECT_EQ(GetThreadHeap(), 7u);  // the boot restores the caller's heap
  SetThreadHeap(0);

  EXPECT_NE(gEventDispatcher, nullptr);
  EXPECT_EQ(gEventDispatcher->jobGroupEnable.load(), 0u);  // held until the boot file is handed over
  EXPECT_NE(gJobWorkerPool, nullptr);
  EXPECT_EQ(gJobWorkerPool->inlineFirst, 1u);
  EXPECT_NE(gAsyncJobQueue, nullptr);
  EXPECT_NE(RandomLock, nullptr);
  EXPECT_EQ(RandomInitialised, 1u);
  ASSERT_NE(gIndexedRegistry, nullptr);
  EXPECT_EQ(gIndexedRegistry->config.count, 8u);
  ASSERT_NE(RegionFlagSetPointer, nullptr);
  EXPECT_EQ(RegionFlagSetPointer->flags[2], 1u);  // the game's region codes 2 and 6
  EXPECT_EQ(RegionFlagSetPointer->flags[6], 1u);
  // Code 0 is the counter-check: a boot that switched on every region flag would pass the two
  // lines above but fail here.
  EXPECT_EQ(RegionFlagSetPointer->flags[0], 0u);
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
  // Slots 0 and 1 have ids of their own, while 2 and 32 are samples of the slots that share the
  // default id.
  EXPECT_EQ(GetRootSlot(0)->U32(SlotDataLayout::kVariantCode), kSlot0DefaultId);
  EXPECT_EQ(GetRootSlot(1)->U32(SlotDataLayout::kVariantCode), kSlot1DefaultId);
  EXPECT_EQ(GetRootSlot(2)->U32(SlotDataLayout::kVariantCode), kDefaultSlotId);
  EXPECT_EQ(GetRootSlot(32)->U32(SlotDataLayout::kVariantCode), kDefaultSlotId);
  EXPECT_EQ(GetRootSlot(1)->U8(SlotDataLayout::kSide), 1);
  EXPECT_EQ(GetGameStatics()->U32(GameStaticsLayout::kDefaultsFlag), 1u);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kClosingByte), 1);
  // The numbers are byte offsets from the start of the default record, so a change to its layout
  // must be carried over here.
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 44), 1);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 31), 2);
  EXPECT_EQ(GetGameStatics()->U8(GameStaticsLayout::kDefaultRecord + 36), 2);

  // The dispatcher goes in this stage and takes its registered handlers with it, so their globals
  // must be null as well.
  ShutdownServices();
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
  // The slot manager outlives the effect queue and draw settings that were just removed; it goes
  // with the subsystems.
  EXPECT_NE(gEffectSlotManager, nullptr);
  EXPECT_NE(gRenderThread.load(), nullptr);  // the video side is next

  ShutdownVideo();
  EXPECT_EQ(gRenderThread.load(), nullptr);
  EXPECT_EQ(gRenderer.load(), nullptr);
  EXPECT_EQ(gDisplayEffect, nullptr);
  EXPECT_EQ(gRenderItemTable.load(), nullptr);
  EXPECT_EQ(gEffectHandleTable.load(), nullptr);
  EXPECT_EQ(gRegistryHandleTable.load(), nullptr);

  // Storage must survive the video stage and is removed only by the next one.
  EXPECT_NE(gStorageManager, nullptr);
  ShutdownSubsystems();
  EXPECT_EQ(gStorageManager, nullptr);
  EXPECT_EQ(gTableA, nullptr);
  EXPECT_EQ(gEntryCache16, nullptr);
  EXPECT_EQ(gTextTable, nullptr);
  EXPECT_EQ(gListenerLists, nullptr);
  EXPECT_EQ(gEffectSlotManager, nullptr);
  // The file source and the render port are not looked at between stages; the test only requires
  // them to be gone by this point.
  EXPECT_EQ(gEffectFileSource, nullptr);
  EXPECT_EQ(gEffectRenderPort, nullptr);
  // The region settings and the root were made by the test, not by the boot, so no shutdown stage
  // is relied on to remove them.
  DestroyRegionSettings();
  DestroyGameRoot();
  DeleteFrameBarrier(barrier, 1);
}

}  // namespace
