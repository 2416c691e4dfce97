/*
 * Builds set B's test world on top of set A's, in stages that depend on each other: the scene goes
 * into its display slot, then the panel world is built from that scene. Files are not read from
 * disk; packs come from the fixture writers and are handed to whichever object waits for them.
 * Frames are run through an override that also supplies what the game state and the overlay would
 * otherwise wait for.
 */
#include "screens/set_b/tests/set_b_world.h"

#include <gtest/gtest.h>

#include "engine/core/thread_heap.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "match/state/state_module.h"
#include "match/state/tests/state_test_support.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/overlay_anim.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/set_b/catalogue/screen_set_b_catalogue.h"
#include "screens/set_b/scene/screen_set_b_controller.h"
#include "screens/set_b/scene/screen_set_b_overlay_root.h"
#include "screens/set_b/set_b_data.h"
#include "tools/fixtures/screen_set_b_scene_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace set_b_test {

namespace sbd = set_b_data;

void SetBWorld::SetUp() {
  SetAWorld::SetUp();
  if (HasFatalFailure()) return;
  SetScreenSetScenePort(&setBScenes_);
  if (loadSceneAtSetUp_) LoadSetBScene();
}

void SetBWorld::RunCatalogueLoads(ScreenSetBCatalogue* c,
                                  const std::vector<fixtures::ItemRecordSpec>& records,
                                  CatalogueLoads until) {
  CatalogueReset(c);
  const auto recordPack = fixtures::WriteItemRecordPack(fixtures::WriteItemRecordFile(records));
  const auto graphics = fixtures::WriteItemGraphicsPack({1, 2});
  // State 5 or later counts as both tables loaded. If 20 runs do not get there the loop just ends,
  // so callers have to check the state themselves.
  auto done = [&] { return until == CatalogueLoads::kSettled ? CatalogueSettled(c) != 0 : c->runState >= 5; };
  for (int32_t f = 0; f < 20 && !done(); ++f) {
    CatalogueRun(c);
    // A pack is handed over only after a run has brought the catalogue to the state that waits for
    // it, and only while its table is not ready; the next run then finds it.
    if (c->runState == 2 && c->table->ready.load() == 0) manager_test::Deliver(c->table, recordPack);
    if (c->runState == 4 && c->pairTable->ready.load() == 0) manager_test::Deliver(c->pairTable, graphics);
  }
}

void SetBWorld::LoadSetBScene() {
  LoadSetBSlotScene(gDisplaySlotHub);
  Object2D* scene = SetBScene();
  ASSERT_NE(scene, nullptr);
  // The tests' heap 0, the hub's, is smaller than the game's: the set's
  // scene, with every record its panels address, is built on the last heap.
  scene->heapIndex = int32_t(LastHeapIndex());
  scene->loadHeapIndex = int32_t(LastHeapIndex());
  Scene2DResource* table = gDisplaySlotHub->slotTable[sbd::kDisplaySlot];
  ASSERT_NE(table, nullptr);
  const std::vector<uint8_t> pack = fixtures::WriteScreenSetBScenePack();
  // The same pack is delivered twice, to the scene object and to the slot's resource table; the
  // slot is asked whether it is ready only after both.
  manager_test::Deliver(scene, pack);
  manager_test::Deliver(&table->file, pack);
  ASSERT_EQ(IsDisplaySlotReady(gDisplaySlotHub, sbd::kDisplaySlot), 1);
}

void SetBWorld::MakeStateWithSlotEntry() {
  MakeSetObjects();
  if (HasFatalFailure()) return;
  // The director takes its slots' entries with its first build request.
  if (StateDirector* d = GetCurrentStateDirector()) {
    RequestDirectorBuild(d);
    d->Run();
  }
  ASSERT_NE(GetSlotEntryWord(GetCurrentStateDirector()), 0u);
}

Object2D* SetBWorld::SetBScene() { return GetDisplaySlotObject(gDisplaySlotHub, sbd::kDisplaySlot); }

void SetBWorld::MakePanelWorld() {
  // The 2D object comes first, from the scene that LoadSetBScene delivered, so a suite that turns
  // off loading at set-up must load the scene before this call.
  Build2DObjectFromResource(SetBScene(), 0, 0);
  CreateScreenSetBOverlayRoot(sbd::kSceneHeap);
  CreateScreenSetBController();
}

void SetBWorld::TakeDownPanelWorld() {
  DeleteOverlayRoot();
  ScreenSetBControllerDelete(gScreenSetBController, 1);
}

void SetBWorld::RunFrame() {
  // The intro is skipped before the base frame runs, so that frame already sees the overlay
  // covering.
  if (gOverlayAnim != nullptr && gOverlayAnim->state == OverlayAnim::kOverlayIntro)
    gOverlayAnim->state = OverlayAnim::kOverlayCovering;
  SetAWorld::RunFrame();
  if (GameStateSingleton* s = gGameStateSingleton; s != nullptr && s->Ready == 0 && !skinDelivered_) {
    // The flag keeps the delivery's own answer, so a delivery that fails is tried again on the
    // next frame.
    skinDelivered_ = state_test::DeliverSkinPack(s->StateModule->ModuleBuilder);
  }
}

}  // namespace set_b_test
