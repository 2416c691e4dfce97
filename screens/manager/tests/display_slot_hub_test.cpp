/*
 * Checks the hub that keeps a 2D object and a scene table per display slot: opening, closing,
 * loading, readiness and rebuilding. Most tests create the global hub on the manager heap, then
 * feed it generated packs through Deliver or put objects straight into its slot arrays. Slot 0 is
 * the base that the others lean on, filled from the hub's own pack and built by a separate step.
 * Objects that log their own destruction show the order of teardown, which differs between closing
 * a slot and releasing or reloading it.
 */
#include "screens/manager/display_slot_hub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/heap_indices.h"
#include "runtime/xapi/xdevice.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/tests/manager_test_support.h"
#include "tools/fixtures/hub_pack_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

namespace md = manager_data;
using manager_test::Deliver;

// Stands in for a slot's 2D object and reports its destruction: the shared counter goes up and its
// id joins the shared list, so a test can read both how many died and in which order.
struct TrackedObject final : Object2D {
  TrackedObject(int* deaths, std::vector<int>* order, int id)
      : Object2D(0), deaths_(deaths), order_(order), id_(id) {}
  ~TrackedObject() override {
    ++*deaths_;
    order_->push_back(id_);
  }
  // Counter and list belong to the test body and are written from the destructor, so they must
  // outlive the object. A tracked object left in a slot past the end of its test would write
  // through dangling pointers.
  int* deaths_;
  std::vector<int>* order_;
  int id_;
};

// The same probe for the table half of a slot. It shares counter and list with the object probe,
// so one list shows the interleaving of both kinds.
struct TrackedTable final : Scene2DResource {
  TrackedTable(int* deaths, std::vector<int>* order, int id)
      : Scene2DResource(0, 0), deaths_(deaths), order_(order), id_(id) {}
  ~TrackedTable() override {
    ++*deaths_;
    order_->push_back(id_);
  }
  int* deaths_;
  std::vector<int>* order_;
  int id_;
};

class DisplaySlotHubTest : public manager_test::ManagerFixture {};

TEST_F(DisplaySlotHubTest, SlotsOpenCloseAndRelease) {
  // Creation leaves the hub in the global; nothing is returned, so the tests pick it up from
  // there.
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  // After construction every slot but 0 is closed.
  EXPECT_EQ(DisplaySlotIsOpen(hub, 0), 1);
  for (int32_t s = 1; s < kDisplaySlotCount; ++s) EXPECT_EQ(DisplaySlotIsOpen(hub, s), 0);
  int deaths = 0;
  std::vector<int> order;
  // Objects get 100 plus the slot and tables 200 plus the slot, so slot 5 logs 105 and 205.
  // Whatever the slots held is deleted first, since the assignment would otherwise lose it.
  for (int s : {2, 5}) {
    DeleteHeapObject(hub->slotObject[s], 1);
    DeleteHeapObject(hub->slotTable[s], 1);
    hub->slotObject[s] = NewHeapObject<TrackedObject>(&deaths, &order, 100 + s);
    hub->slotTable[s] = NewHeapObject<TrackedTable>(&deaths, &order, 200 + s);
  }
  // Slot 7 gets an object but no table. That half-filled state counts as closed, yet the object
  // can still be fetched and must still be freed on release.
  hub->slotObject[7] = NewHeapObject<TrackedObject>(&deaths, &order, 107);
  EXPECT_EQ(DisplaySlotIsOpen(hub, -1), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 13), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 7), 0);
  EXPECT_EQ(DisplaySlotIsOpen(hub, 2), 1);
  EXPECT_EQ(GetDisplaySlotObject(hub, 13), nullptr);
  EXPECT_EQ(GetDisplaySlotObject(hub, 7), hub->slotObject[7]);
  DisplaySlotClose(hub, 2);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(order, (std::vector<int>{202, 102}));  // the table, then the 2D object
  // Closing again, closing without a hub and closing a slot out of range must all do nothing. The
  // count staying at 2 shows that the first close left no stale pointers to delete twice.
  DisplaySlotClose(hub, 2);
  DisplaySlotClose(nullptr, 2);
  DisplaySlotClose(hub, 13);
  EXPECT_EQ(deaths, 2);
  // The list restarts but the counter runs on: 2 from the close plus slot 5's pair and slot 7's
  // lone object make 5.
  order.clear();
  ReleaseDisplaySlots(hub);
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(order, (std::vector<int>{105, 205, 107}));  // each 2D object, then its table
  // The release spares slot 0; the base goes away with the hub.
  EXPECT_EQ(DisplaySlotIsOpen(hub, 0), 1);
  DestroyDisplaySlotHub();
  EXPECT_EQ(gDisplaySlotHub, nullptr);
  DestroyDisplaySlotHub();
}

TEST_F(DisplaySlotHubTest, CreatingTwiceKeepsTheFirstHub) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* first = gDisplaySlotHub;
  CreateDisplaySlotHub(ManagerHeapIndex());
  EXPECT_EQ(gDisplaySlotHub, first);
  EXPECT_EQ(first->heapIndex, ManagerHeapIndex());
  // Both halves of the base slot must come from the heap passed at creation, not from a default
  // one.
  EXPECT_EQ(HeapIndexOfBlock(first->slotObject[0]), uint32_t(ManagerHeapIndex()));
  EXPECT_EQ(HeapIndexOfBlock(first->slotTable[0]), uint32_t(ManagerHeapIndex()));
  // Slot 0's text slots hold the root's text resource (none without a root).
  for (const md::SlotPairBinding& b : md::kBaseSlotPairs) {
    EXPECT_EQ(first->slotObject[0]->textRecordIndices[b.pair], b.channel) << b.pair;
    EXPECT_EQ(first->slotObject[0]->textGapValues[b.pair], b.variant) << b.pair;
  }
}

TEST_F(DisplaySlotHubTest, ReadinessNeedsTheTableAndTheObjectsData) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  EXPECT_EQ(IsDisplaySlotReady(hub, 13), 0);
  EXPECT_EQ(IsDisplaySlotReady(hub, -1), 0);
  // Slot 0 is open from creation, but open is not ready: its pack has not been delivered yet.
  EXPECT_EQ(IsDisplaySlotReady(hub, 0), 0);
  LoadChoiceSlotScene(hub);
  Object2D* object = hub->slotObject[10];
  ASSERT_NE(object, nullptr);
  // The object's data and the table arrive separately, and either may come first. Here the object
  // is served first to show that its data alone is not enough.
  Deliver(object, fixtures::WriteScenePack(4, 2));
  EXPECT_EQ(IsDisplaySlotReady(hub, 10), 0);  // the table has not loaded
  Deliver(&hub->slotTable[10]->file, fixtures::WriteSceneTablePack());
  EXPECT_EQ(IsDisplaySlotReady(hub, 10), 1);
  // A loaded slot's object is linked to the base object, so slot 0 has to exist before another
  // slot loads.
  EXPECT_EQ(object->link, hub->slotObject[0]);
  EXPECT_EQ(hub->slotObject[0]->imageList, hub->slotTable[0]);
  // The pack's 4 plain elements are followed by the states of its 2 parts, kScenePartStates for
  // each part.
  EXPECT_EQ(object->elementCount, int32_t(4 + 2 * fixtures::kScenePartStates));
}

TEST_F(DisplaySlotHubTest, BaseSlotLoadsFromTheHubPack) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  Deliver(hub, fixtures::WriteHubPack({}));
  // Ready means the data is there; the built word stays 0 until the build step runs.
  EXPECT_EQ(IsDisplaySlotReady(hub, 0), 1);
  EXPECT_EQ(GetBaseSlotBuilt(hub), 0u);
  BuildBaseSlotWhenReady(hub);  // no root: built at once
  EXPECT_EQ(GetBaseSlotBuilt(hub), 1u);
  // A default recipe has the same numbers as the empty one written into the pack above, so the
  // expected counts can be taken from it.
  const fixtures::HubPackSpec recipe;
  EXPECT_EQ(hub->slotObject[0]->elementCount,
            int32_t(recipe.elementCount + recipe.partCount * recipe.partStates));
  // Part p's states are the elements of the group node p owns.
  EXPECT_EQ(Object2DPartState(hub->slotObject[0], 3, 1),
            Object2DElement(hub->slotObject[0], int32_t(recipe.elementCount + 3 * recipe.partStates + 1)));
  // States count from 0, so partStates itself is one past the last and gives null, not the first
  // state of the next part.
  EXPECT_EQ(Object2DPartState(hub->slotObject[0], 3, int32_t(recipe.partStates)), nullptr);
  EXPECT_EQ(Object2DPartState(hub->slotObject[0], int32_t(recipe.partCount) + 1, 0),
            nullptr);  // a plain node
}

// Every front-end screen waits for the base scene: a pack without it is a
// damaged disc (the console's screen is shown); no pack at all leaves slot 0
// empty as a missing file does.
TEST_F(DisplaySlotHubTest, PackWithoutSceneLeavesSlotZeroEmptyAndCallsTheDiscDamaged) {
  int damagedScreens = 0;
  // The handler replaces the console's damaged-disc screen with a counter. It holds a reference to
  // a local, so it must be removed before the test returns.
  zorn::xapi::SetDirtyDiscHandler([&](DWORD) { ++damagedScreens; });
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  fixtures::HubPackSpec recipe;
  recipe.withScene = false;
  Deliver(hub, fixtures::WriteHubPack(recipe));
  EXPECT_EQ(hub->slotTable[0]->built.load(), 1u);  // the table still loads
  EXPECT_EQ(IsDisplaySlotReady(hub, 0), 0);
  // The build step refuses a base slot that is not ready, so the built word stays 0 and callers
  // waiting on it keep waiting.
  BuildBaseSlotWhenReady(hub);
  EXPECT_EQ(GetBaseSlotBuilt(hub), 0u);
  EXPECT_EQ(damagedScreens, 1);
  // No pack at all (none on the disc) is no such fault.
  EXPECT_EQ(LoadBaseSlot(hub, nullptr, 0), 0u);
  EXPECT_EQ(damagedScreens, 1);
  zorn::xapi::SetDirtyDiscHandler(nullptr);
}

TEST_F(DisplaySlotHubTest, LoadersFillTheirSlotsAndReloadReplaces) {
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  // The loaders stand in the order of the manager's scene tables: one index m picks the loader,
  // its slot, its name record and its expansion mode. Reordering one list alone breaks the match.
  void (*loaders[])(DisplaySlotHub*) = {&LoadFrontEndSlotScene,  &LoadOverlaySlotScene, &LoadSetASlotScene,
                                        &LoadSetBSlotScene,      &LoadChoiceSlotScene,  &LoadResultsSlotScene,
                                        &LoadOnlineMenuSlotScene};
  for (int32_t m = 0; m < 7; ++m) {
    const int32_t slot = md::kSceneSlots[m];
    loaders[m](hub);
    EXPECT_EQ(DisplaySlotIsOpen(hub, slot), 1) << slot;
    EXPECT_EQ(hub->slotObject[slot]->entryKey, 0u);
    EXPECT_EQ(hub->slotObject[slot]->expansionMode, md::kSceneLoadLastArgument[m]);
    EXPECT_STREQ(hub->slotObject[slot]->name.text, md::kSceneNameRecords[m].resourceName);
    EXPECT_EQ(hub->slotObject[slot]->textGapValues[1], md::kSceneSlotPairs[1].variant);
    EXPECT_EQ(hub->slotObject[slot]->imageList, hub->slotTable[slot]) << slot;  // it draws from its scene
  }
  int deaths = 0;
  std::vector<int> order;
  // Slot 8 is the one LoadSetASlotScene fills. Its freshly loaded pair is swapped for probes so
  // that the second load shows what it frees.
  DeleteHeapObject(hub->slotObject[8], 1);
  DeleteHeapObject(hub->slotTable[8], 1);
  hub->slotObject[8] = NewHeapObject<TrackedObject>(&deaths, &order, 1);
  hub->slotTable[8] = NewHeapObject<TrackedTable>(&deaths, &order, 2);
  LoadSetASlotScene(hub);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));  // the 2D object before the table
  EXPECT_EQ(DisplaySlotIsOpen(hub, 8), 1);
}

TEST_F(DisplaySlotHubTest, SceneNamesTakeTheLanguageInfixOrThePlainName) {
  char name[md::kSceneNameBytes] = {};
  ResolveSceneName("FERC", name);
  EXPECT_STREQ(name, "FE/FERC");               // no file of the language's name: the plain name
  // The buffer still holds the name from the call before, so an empty result proves that a refusal
  // clears it.
  ResolveSceneName("ABCDEFGHIJKLMNOP", name);  // longer than 11 characters: refused, no stale name
  EXPECT_STREQ(name, "");
}

// The rebuild builds every filled slot again, and records 4, 5 and 6 of
// the current display object keep their hidden word, alpha and content,
// while their number-shown word is cleared; other records are left alone.
TEST_F(DisplaySlotHubTest, TheRebuildKeepsTheCurrentDisplaysLayoutFields) {
  RebuildDisplaySlots();  // no hub: nothing
  CreateDisplaySlotHub(ManagerHeapIndex());
  DisplaySlotHub* hub = gDisplaySlotHub;
  ASSERT_NE(hub, nullptr);
  for (int s : {4, 9}) hub->slotObject[s] = NewHeapObject<Object2D>(0);
  // The flag is set by hand on the filled slots; finding it 0 afterwards shows that the rebuild
  // reached them.
  for (int s : {0, 4, 9}) hub->slotObject[s]->builtFlag = 1;
  // Without a current display object the slots are still rebuilt.
  RebuildDisplaySlots();
  for (int s : {0, 4, 9}) EXPECT_EQ(hub->slotObject[s]->builtFlag, 0u) << s;
  std::vector<Scene2DElement> records(8);
  static const char* const kTexts[8] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  // Values differ from record to record, so one restored from the wrong neighbour would show:
  // record 5 is hidden with alpha 0.625. Multiples of 0.125 are exact in a float, which allows the
  // plain equality checks below.
  for (size_t r = 0; r < records.size(); ++r) {
    records[r].hidden = uint32_t(r % 2);
    records[r].tint[3] = 0.125f * float(r);
    records[r].content = kTexts[r];
    records[r].numberShown = 1;
    records[r].positionX = float(r);
  }
  Object2D display(0);
  display.elementTable = records.data();
  display.elementCount = int32_t(records.size());
  hub->currentDisplay = &display;
  for (int s : {0, 4, 9}) hub->slotObject[s]->builtFlag = 1;
  RebuildDisplaySlots();
  for (int s : {0, 4, 9}) EXPECT_EQ(hub->slotObject[s]->builtFlag, 0u) << s;
  for (size_t r = 0; r < records.size(); ++r) {
    SCOPED_TRACE(r);
    // Inside the kept range the number-shown word ends at 0, outside it stays 1: record 3 keeps
    // its 1, record 4 loses it.
    const bool kept = r >= size_t(md::kFirstKeptDisplayRecord) &&
                      r < size_t(md::kFirstKeptDisplayRecord + md::kKeptDisplayRecordCount);
    EXPECT_EQ(records[r].hidden, uint32_t(r % 2));
    EXPECT_EQ(records[r].tint[3], 0.125f * float(r));
    EXPECT_EQ(records[r].content, kTexts[r]);
    EXPECT_EQ(records[r].numberShown, kept ? 0u : 1u);
    EXPECT_EQ(records[r].positionX, float(r));
  }
  // A display object with fewer records: only those it has are touched.
  display.elementCount = 5;
  // The rebuild before cleared both words, so they are set again to tell touched from untouched.
  records[4].numberShown = 1;
  records[5].numberShown = 1;
  RebuildDisplaySlots();
  EXPECT_EQ(records[4].numberShown, 0u);
  // With 5 records the last index is 4; record 5 lies past the count although the vector still has
  // it.
  EXPECT_EQ(records[5].numberShown, 1u);
  // The hub points at a local object, and that object borrows the vector's memory. Both links are
  // cut before the hub and the object are destroyed, so neither can reach or free what it does not
  // own.
  hub->currentDisplay = nullptr;
  display.elementTable = nullptr;
  display.elementCount = 0;
  DestroyDisplaySlotHub();
}

// The fields set here are spread over the record, from id to number value, so a copy that stops
// early or skips a group is noticed.
TEST(DisplayRecords, TheCopyTakesTheWholeRecord) {
  Scene2DElement source;
  source.id = 7;
  source.positionY = 2.5f;
  // The text has 19 characters; the 20th byte is its terminator.
  std::memcpy(source.longName, "a long element name", 20);
  source.clipRect[2] = 40;
  source.layerNumber = 3;
  source.animatedScale.y = 4.0f;
  source.hidden = 1;
  source.tint[3] = 0.5f;
  source.caseMode = 2;
  source.numberValue = 99;
  Scene2DElement destination;
  CopyDisplayRecord(&destination, &source);
  EXPECT_EQ(destination.id, 7u);
  EXPECT_EQ(destination.positionY, 2.5f);
  EXPECT_STREQ(destination.longName, "a long element name");
  EXPECT_EQ(destination.clipRect[2], 40u);
  EXPECT_EQ(destination.layerNumber, 3u);
  EXPECT_EQ(destination.animatedScale.y, 4.0f);
  EXPECT_EQ(destination.hidden, 1u);
  EXPECT_EQ(destination.tint[3], 0.5f);
  EXPECT_EQ(destination.caseMode, 2);
  EXPECT_EQ(destination.numberValue, 99);
  // A null on either side makes the copy a no-op, and the destination keeps its earlier content.
  CopyDisplayRecord(&destination, nullptr);
  CopyDisplayRecord(nullptr, &source);
  EXPECT_EQ(destination.id, 7u);
}

}  // namespace
