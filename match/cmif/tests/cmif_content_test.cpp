// The shared data of the computer control: the data store, the content
// table file, the side lists and their entries, the behaviour requests, and
// the binding of the brains to it; hostile files included.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/thread_heap.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_routine.h"
#include "match/cmif/cmif_script.h"
#include "match/cmif/tests/cmif_test_support.h"
#include "tools/fixtures/pack_writer.h"

namespace {

using cmif_test::Deliver;
using cmif_test::World;

class CmifContentTest : public World {
 protected:
  static fixtures::CmifContentTableSpec ThreeByTwo() {
    fixtures::CmifContentTableSpec t;
    t.width = 3;
    t.height = 2;
    t.grid = {0, 1, 0xFFFF, 1, 0, 5};
    t.pairs = {{0, 0}, {1, 1}};
    t.recordsA = {{0, "aaaarout"}, {3, "bbbbrout"}};
    t.recordsB = {{0, "aaaascrp"}, {6, "bbbbscrp"}};
    t.recordsC = {{9, "cccccccc"}};
    return t;
  }
  CmifContentSet* Set() { return GetCmifService()->contentSet; }
};

TEST_F(CmifContentTest, ContentTableFile) {
  CmifContentTable table(0);
  const std::vector<uint8_t> good = fixtures::WriteCmifContentTable(ThreeByTwo());
  ASSERT_EQ(LoadCmifContentTable(&table, good.data(), uint32_t(good.size())), 1u);
  EXPECT_EQ(table.width, 3u);
  EXPECT_EQ(table.height, 2u);
  const uint16_t* row1 = GetContentGridRow(&table, 1);
  ASSERT_NE(row1, nullptr);
  EXPECT_EQ(row1, table.grid + 3);  // the 4th u16 of the grid
  EXPECT_EQ(row1[2], 5);
  EXPECT_EQ(GetContentGridRow(&table, 2), nullptr);
  EXPECT_EQ(GetCmifScriptPair(&table, 1)->second, 1);
  EXPECT_EQ(GetCmifScriptPair(&table, 2), nullptr);
  EXPECT_EQ(GetCmifFileRecord(&table, 1)->kind, 3);
  EXPECT_EQ(GetContentRecordB(&table, 1)->kind, 6);
  EXPECT_EQ(GetContentRecordB(&table, 2), nullptr);
  EXPECT_EQ(table.recordsC[0].chars[7], 'c');

  fixtures::CmifContentTableSpec wrongMagic = ThreeByTwo();
  wrongMagic.magic[0] = 'X';
  fixtures::CmifContentTableSpec version9 = ThreeByTwo();
  version9.version = 9;
  for (const auto& recipe : {wrongMagic, version9}) {
    const std::vector<uint8_t> bytes = fixtures::WriteCmifContentTable(recipe);
    EXPECT_EQ(LoadCmifContentTable(&table, bytes.data(), uint32_t(bytes.size())), 0u);
    EXPECT_EQ(table.width, 0u);
    EXPECT_EQ(table.grid, nullptr);
  }
  // A section count of 0: no array, nothing read.
  fixtures::CmifContentTableSpec empty;
  const std::vector<uint8_t> none = fixtures::WriteCmifContentTable(empty);
  EXPECT_EQ(LoadCmifContentTable(&table, none.data(), uint32_t(none.size())), 1u);
  EXPECT_EQ(table.pairs, nullptr);
  EXPECT_EQ(LoadCmifContentTable(&table, nullptr, 0), 0u);
}

// Every shorter prefix of a good file is refused and leaves an empty table.
TEST_F(CmifContentTest, TruncatedContentTablesAreRefused) {
  const std::vector<uint8_t> good = fixtures::WriteCmifContentTable(ThreeByTwo());
  CmifContentTable table(0);
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_EQ(LoadCmifContentTable(&table, cut.data(), uint32_t(cut.size())), 0u) << n;
    EXPECT_EQ(table.width, 0u);
    EXPECT_EQ(table.recordsC, nullptr);
  }
}

TEST_F(CmifContentTest, EachDeliveryRebuildsTheSideLists) {
  CreateCmifService(0);
  const std::vector<uint8_t> bytes = fixtures::WriteCmifContentTable(ThreeByTwo());
  CmifContentArrived(bytes.data(), uint32_t(bytes.size()));
  CmifContentSet* set = Set();
  ASSERT_NE(set->sides[0], nullptr);
  EXPECT_EQ(set->sides[0]->count, 3u);
  EXPECT_EQ(set->sides[1]->count, 3u);
  CmifContentEntry* first = GetSetSideEntry(set, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetSetSideEntry(set, 2, 0, 0), nullptr);
  EXPECT_EQ(GetSetSideEntry(set, 0, 0, 3), nullptr);
  const uint32_t generation = set->generation;
  const std::vector<uint8_t> bad = {1, 2, 3};
  CmifContentArrived(bad.data(), uint32_t(bad.size()));
  EXPECT_GT(set->generation, generation);
  EXPECT_EQ(set->table->width, 0u);
  EXPECT_EQ(set->sides[0]->count, 0u);
}

TEST_F(CmifContentTest, ContentArrivingFirstMakesTheService) {
  ASSERT_EQ(GetCmifService(), nullptr);
  const std::vector<uint8_t> bytes = fixtures::WriteCmifContentTable(ThreeByTwo());
  CmifContentArrived(bytes.data(), uint32_t(bytes.size()));
  ASSERT_NE(GetCmifService(), nullptr);
  EXPECT_EQ(Set()->table->width, 3u);
}

TEST_F(CmifContentTest, EntryFills) {
  CreateCmifService(0);
  const std::vector<uint8_t> bytes = fixtures::WriteCmifContentTable(ThreeByTwo());
  LoadCmifContentSet(Set(), bytes.data(), uint32_t(bytes.size()));
  CmifContentEntry* e = GetSetSideEntry(Set(), 0, 1, 0);
  CmifContentSource source;
  InitCmifContentSource(&source);
  source.heapIndex = 0;
  std::vector<uint8_t> payload = {1, 2, 3, 4};
  FillCmifEntry(e, &source, payload.data(), 4, 0, 1);
  ASSERT_NE(e->data, nullptr);
  EXPECT_NE(e->data, payload.data());
  EXPECT_EQ(e->valid, 1u);
  // A fill from the entry's own data keeps it.
  FillCmifEntry(e, &source, e->data, e->size, 0, 1);
  EXPECT_EQ(e->data[3], 4);
  // External data is stored as given and never freed.
  FillCmifEntry(e, &source, payload.data(), 4, 1, 0);
  EXPECT_EQ(e->data, payload.data());
  ResetCmifEntry(e);
  EXPECT_EQ(e->data, nullptr);
  EXPECT_EQ(payload[0], 1);
  // A locked entry refuses every fill, even its reset.
  FillCmifEntry(e, &source, payload.data(), 4, 0, 1);
  e->locked = 1;
  FillCmifEntry(e, &source, nullptr, 0, 0, 1);
  EXPECT_NE(e->data, nullptr);
  LockCmifSideEntries(Set(), 0, 0);
  EXPECT_EQ(e->locked, 0u);
  // Another store source than 1 or 2 refills with no data.
  CmifService* service = GetCmifService();
  service->dataStore->state = kCmifDataReady;
  e->source.storeSource = 3;
  RefillCmifEntryFromStore(e);
  EXPECT_EQ(e->data, nullptr);
  EXPECT_EQ(e->size, 0u);
  EXPECT_EQ(e->valid, 1u);
  EXPECT_EQ(IsCmifSideSettled(Set(), 2), 1u);
}

TEST_F(CmifContentTest, AcquireSharesANameAndNeverALoadingEntry) {
  fixtures::CmifSampleSet sample = InstallSample(2);
  CmifContentSet* set = Set();
  RequestAndDeliver(sample, 0, 0);
  CmifContentEntry* source = GetSetSideEntry(set, 0, 0, 0);
  ASSERT_EQ(source->valid, 1u);
  ASSERT_NE(source->data, nullptr);
  // Side 1, row 0: its routine record of kind 3 shares the file side 0 loaded.
  CmifContentRequest request;
  InitCmifContentRequest(&request);
  request.side = 1;
  request.row = 0;
  ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
  CmifContentEntry* shared = GetSetSideEntry(set, 1, 0, 0);
  EXPECT_EQ(shared->valid, 1u);
  EXPECT_EQ(shared->loader, nullptr);
  EXPECT_EQ(shared->size, source->size);
  EXPECT_EQ(std::memcmp(shared->data, source->data, source->size), 0);
  // A name only held by an entry that is still loading is loaded again.
  ReleaseCmifFighterSlot(set, 0);
  ReleaseCmifFighterSlot(set, 1);
  request.side = 0;
  ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
  EXPECT_EQ(IsCmifSideSettled(set, 0), 0u);
  request.side = 1;
  ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
  EXPECT_NE(GetSetSideEntry(set, 1, 0, 0)->loader, nullptr);
}

TEST_F(CmifContentTest, RequestsAndTheirFailures) {
  fixtures::CmifSampleSet sample = InstallSample(2);
  CmifContentSet* set = Set();
  CmifContentRequest request;
  InitCmifContentRequest(&request);
  EXPECT_EQ(request.row, kCmifSourceDefaultContent);
  EXPECT_EQ(request.category, kCmifRequestDefaultCategory);
  request.side = 2;
  EXPECT_EQ(RequestCmifBehaviour(set, &request), 1u);  // another side: nothing to do
  request.side = 0;
  EXPECT_EQ(RequestCmifBehaviour(set, &request), 0u);  // no variant
  request.row = 7;
  EXPECT_EQ(RequestCmifBehaviour(set, &request), 0u);  // no such row
  RequestAndDeliver(sample, 0, 1);
  EXPECT_EQ(IsCmifSideSettled(set, 0), 1u);
  const CmifContentEntry* script = GetSetSideEntry(set, 0, 1, 1);
  // Kind 6: the data comes from the data pack's key 200 when the decider binds.
  EXPECT_EQ(script->source.storeSource, uint32_t(kCmifStoreScript));
  EXPECT_EQ(script->data, nullptr);
  RefreshCmifSideFromStore(set, 0);
  EXPECT_NE(script->data, nullptr);
  SideEntryRecord record{0, 0};
  EXPECT_EQ(HasCmifSideContent(set, &record), 1u);
  record.sideByte = 2;
  EXPECT_EQ(HasCmifSideContent(set, &record), 0u);

  // A script id of 0xFFFF releases the item; an id without a pair stops the
  // request with 0 and keeps what earlier items got.
  CmifContentTable* table = set->table;
  table->grid[0] = 0xFFFF;
  table->grid[1] = 40;
  request.row = 0;
  EXPECT_EQ(RequestCmifBehaviour(set, &request), 0u);
  EXPECT_EQ(GetSetSideEntry(set, 0, 0, 0)->valid, 0u);
  EXPECT_EQ(GetSetSideEntry(set, 0, 1, 1)->source.storeSource, uint32_t(kCmifStoreScript));
}

TEST_F(CmifContentTest, LateLoadsAreDropped) {
  fixtures::CmifSampleSet sample = InstallSample(1);
  CmifContentSet* set = Set();
  CmifContentRequest request;
  InitCmifContentRequest(&request);
  request.row = 0;
  ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
  CmifContentEntry* e = GetSetSideEntry(set, 0, 0, 0);
  ASSERT_NE(e->loader, nullptr);
  // The side is released while the file is on its way: the file is dropped.
  ReleaseCmifFighterSlot(set, 0);
  Deliver(e->loader, sample.files[0].second);
  EXPECT_EQ(e->valid, 0u);
  EXPECT_EQ(e->data, nullptr);
  // Requested again, the new load fills it; a repeated delivery of the same
  // load refills it (the same bytes).
  ASSERT_EQ(RequestCmifBehaviour(set, &request), 1u);
  Deliver(e->loader, sample.files[0].second);
  EXPECT_EQ(e->valid, 1u);
  const uint32_t size = e->size;
  // A rebuild deletes the entries and their loads; nothing dangles.
  LoadCmifContentSet(set, sample.contentTable.data(), uint32_t(sample.contentTable.size()));
  EXPECT_TRUE(set->retired.empty());
  EXPECT_GT(size, 0u);
}

TEST_F(CmifContentTest, BehaviourNames) {
  char name[16];
  const uint8_t chars[8] = {'a', 'b', 'c', 'd', 'w', 'x', 'y', 'z'};
  BuildCmifDataName(name, chars, -1);
  const std::string separator = kCmifDataNameSeparator;
  EXPECT_EQ(std::string(name), "abcd" + separator + "wxyz");
  BuildCmifDataName(name, chars, 12345);
  EXPECT_EQ(std::string(name), "abcd" + separator + "wxyz123");
  const uint8_t shortChars[8] = {'a', 0, 'c', 'd', 'w', 0, 0, 0};
  BuildCmifDataName(name, shortChars, 7);
  EXPECT_EQ(std::string(name), "a" + separator + "w7");
  CmifContentRequest request;
  CmifCharacterRecord character{1207, 1, 3, 8};
  FillCmifBehaviourRequest(&request, &character);
  EXPECT_EQ(request.heapIndex, 8 + kCmifRequestHeapBias);
  EXPECT_EQ(request.category, 12u);
  EXPECT_EQ(request.row, 0u);
  character.fighterSlot = 2;
  FillCmifBehaviourRequest(&request, &character);
  EXPECT_EQ(request.row, kCmifSourceDefaultContent);
}

TEST_F(CmifContentTest, DataStoreStates) {
  CmifService* service = CreateCmifService(0);
  CmifDataStore* store = service->dataStore;
  EXPECT_EQ(IsCmifDataReady(service), 0u);
  RequestCmifDataFromService(service);
  EXPECT_EQ(store->state.load(), uint32_t(kCmifDataRequested));
  CmifDataResource* load = store->resource;
  RequestCmifData(store);  // requested: nothing more
  EXPECT_EQ(store->resource, load);
  // A failed read leaves the store idle, so the next request tries again.
  Deliver(load, {});
  EXPECT_EQ(store->state.load(), uint32_t(kCmifDataIdle));
  RequestCmifData(store);
  EXPECT_EQ(store->state.load(), uint32_t(kCmifDataRequested));
  // A pack without key 100 is ready all the same.
  fixtures::CmifDataPackSpec recipe;
  recipe.delayTable.resize(kCmifDelayTableBytes, 1);
  const std::vector<uint8_t> pack = fixtures::WriteCmifDataPack(recipe);
  Deliver(store->resource, pack);
  EXPECT_EQ(IsCmifDataReady(service), 1u);
  EXPECT_EQ(CmifDataEntry(store, nullptr, nullptr, kCmifKeyRoutine), nullptr);
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_NE(CmifDataEntry(store, &data, &size, kCmifKeyDelayTable), nullptr);
  EXPECT_EQ(size, kCmifDelayTableBytes);
  // A second delivery is ignored: brains point into the first.
  const uint8_t* copy = store->data;
  Deliver(store->resource, pack);
  EXPECT_EQ(store->data, copy);
}

TEST_F(CmifContentTest, BrainsBindToTheDataPackAndAreUnboundWhenItGoes) {
  fixtures::CmifSampleSet sample = InstallSample(2);
  RequestAndDeliver(sample, 0, 0);
  Actor* a = AddFighter(0, 1);
  CmifBrain* brain = FindActorCmifTask(a)->brain;
  EXPECT_EQ(brain->ready, 1u);
  EXPECT_TRUE(brain->dataCells->cellA->present());
  EXPECT_TRUE(brain->dataCells->cellB->present());
  EXPECT_TRUE(brain->delayHolder->record->delayTable.present());
  EXPECT_EQ(DelayTableBase(brain->delayHolder, 1, 2, 3), sample.dataSpec.delayTable[53]);
  EXPECT_EQ(DelayTableCount(brain->delayHolder, 1, 2, 3), sample.dataSpec.delayTable[58]);
  EXPECT_EQ(DelayTableBase(brain->delayHolder, 9, 9, 9), 0);  // past the table
  EXPECT_EQ(CompanionTableRangeByte(brain->delayHolder, 1), sample.dataSpec.companionTable[6]);
  CmifDecider* decider = brain->decider;
  ASSERT_EQ(decider->pairCount, 2u);
  EXPECT_TRUE(decider->pairs[0].routine->tables->triggerTable.present());
  EXPECT_TRUE(decider->pairs[0].routine->tables->commandLists.present());
  // Side 4 binds every pair to nothing; side 9 changes nothing.
  BindCmifDecider(decider, 4);
  EXPECT_FALSE(decider->pairs[0].routine->tables->triggerTable.present());
  BindCmifDecider(decider, 0);
  BindCmifDecider(decider, 9);
  EXPECT_TRUE(decider->pairs[0].routine->tables->triggerTable.present());
  CmifBrainUnbind(brain);
  CmifBrainUnbind(brain);
  EXPECT_FALSE(brain->dataCells->cellA->present());
  EXPECT_FALSE(brain->delayHolder->record->companionTable.present());
  CmifBrainBind(brain);
  EXPECT_TRUE(brain->dataCells->cellA->present());
  DeleteCmifService(GetCmifService(), 1);
  EXPECT_FALSE(brain->dataCells->cellA->present());
  EXPECT_FALSE(brain->delayHolder->record->delayTable.present());
  // Without a data store the holders keep what they hold.
  brain->dataCells->cellA->size = 3;
  CmifBrainBind(brain);
  EXPECT_EQ(brain->dataCells->cellA->size, 3u);
  brain->dataCells->cellA->size = 0;
}

TEST_F(CmifContentTest, ProfileLevelAndItsReset) {
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 2);
  Actor* a = AddFighter(0, 1);
  CmifProfile* profile = FindActorCmifTask(a)->brain->profile;
  EXPECT_EQ(profile->level, 2u);
  SetActorCmifLevel(a, 4);
  EXPECT_EQ(profile->level, 4u);
  EXPECT_EQ(profile->defaultLevel, 2u);
  ResetCmifProfile(profile);
  EXPECT_EQ(profile->level, 2u);
  Actor plain;
  SetActorCmifLevel(&plain, 3);  // no 'CMIF' task: nothing
  GetGameStatics()->SetU8(GameStaticsLayout::kControlLevelByte, 0);
}

TEST_F(CmifContentTest, ReactionDelayFromTheDelayTable) {
  fixtures::CmifSampleSet sample = InstallSample(2);
  Actor* a = AddFighter(0, 1);
  AddFighter(1, 0);
  CmifTakeSnapshot();
  gCmifSnapshot.frameStep = 1.0f;
  CmifSituation* s = FindActorCmifTask(a)->brain->situation;
  CmifProfile* p = s->profile;
  // No 'CHP ' task: class 3; distance below the band: band 0; row 9.
  s->distance = 0.0f;
  p->level = 0;  // count byte 0: the base, no draw
  MersenneTwister before = MainRandom;
  EXPECT_EQ(PickCmifReactionDelay(s), int32_t(sample.dataSpec.delayTable[90]));
  EXPECT_EQ(std::memcmp(&before, &MainRandom, sizeof before), 0);
  p->level = 1;  // count 1: base + draw mod 1
  EXPECT_EQ(PickCmifReactionDelay(s), int32_t(sample.dataSpec.delayTable[91]));
  gCmifSnapshot.frameStep = 2.0f;
  p->level = 0;
  EXPECT_EQ(PickCmifReactionDelay(s), int32_t(sample.dataSpec.delayTable[90]) / 2);
}

}  // namespace

namespace {

// The data store's load lives as long as the store does, so it is made on
// the store's heap: the last heap is re-carved by the front end while the
// store keeps the load, and deleting it from there at the end would read
// whatever the heap holds by then.
TEST(CmifDataLoadHeap, TheLoadIsMadeOnTheStoresHeapNotOnTheLastHeap) {
  engine_test::ArenaHeaps heaps(16u << 20, 1, 4096);
  engine_test::CreateBootEventDispatcher();
  ASSERT_EQ(LastHeapIndex(), 1u);
  CmifService* service = CreateCmifService(0);
  ASSERT_NE(service, nullptr);
  SetThreadHeap(LastHeapIndex());
  RequestCmifDataFromService(service);
  SetThreadHeap(0);
  ASSERT_NE(service->dataStore->resource, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(service->dataStore->resource), 0u);
  DeleteCmifService(service, 1);
  EXPECT_EQ(GetCmifService(), nullptr);
  DestroyEventDispatcher();
}

}  // namespace
