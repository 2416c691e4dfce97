/*
 * Builds the fixture that the screen set tests run in and tears it down again. SetUp fills the
 * record store, catalogue, item table, resource table, display slot 8 and pad 0 in that order, and
 * the globals it sets point into the fixture's own members, so TearDown clears them before those
 * members go. A test then asks for the set's objects and a panel host, and drives the panels with
 * Frame, which scripts the pad and calls RunFrame. The RunUntil helpers repeat Frame until the
 * current panel is in state 2 with its input listening. Numbers written into the data are derived
 * from their position, so a wrong lookup shows up as a recognisable wrong value.
 */
#include "screens/set_a/tests/set_a_world.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/dispatcher.h"
#include "engine/core/heap_object.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_init.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_table.h"
#include "match/actor_table.h"
#include "match/actors/figure_resource_table.h"
#include "match/actors/param_record.h"
#include "match/motion/presented/presented_actor_block.h"
#include "match/state/game_state_singleton.h"
#include "match/state/participant_state_block.h"
#include "match/state/state_module.h"
#include "match/state/tests/state_test_support.h"
#include "render/display_timing.h"
#include "runtime/xapi/xinput.h"
#include "screens/controller_registry_item.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/set_a/companion.h"
#include "screens/set_a/panel_host.h"
#include "screens/set_a/screen_set_a_controller.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_a/set_a_data.h"
#include "screens/set_common/model_view.h"
#include "screens/set_common/panel_elements.h"
#include "tools/fixtures/catalogue_writer.h"
#include "tools/fixtures/screen_set_a_scene_writer.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/scene2d_records.h"
#include "ui/input/controller_device.h"
#include "ui/input/pad_input_boot.h"
#include "ui/scene2d/scene2d_resource.h"

namespace set_a_test {

namespace sad = set_a_data;
using RL = RecordStoreInitLayout;

namespace {

// The colour block in the file's order: word 6c + b is column (b % 2) * 10
// + c of row b / 2.
std::vector<uint32_t> BlockWords() {
  std::vector<uint32_t> words(kCatalogueBlockWords);
  for (uint32_t w = 0; w < kCatalogueBlockWords; ++w) {
    const int32_t c = int32_t(w / 6), b = int32_t(w % 6);
    const int32_t row = b / 2, column = (b % 2) * 10 + c;
    const uint8_t bytes[4] = {0xFF, BlockRed(row, column), BlockGreen(row, column), BlockBlue(row, column)};
    // The lead byte lands in the low bits whatever the host's byte order. For w = 7, c and b are
    // both 1, giving row 0 and column 11; the bytes are FF, 11, 111, 200 and the word is
    // 0xC86F0BFF.
    words[w] =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  }
  return words;
}

fixtures::CatalogueItemSpec CatalogueItem(uint16_t id, int32_t slot, int32_t k, int32_t row) {
  fixtures::CatalogueItemSpec item;
  item.id = id;
  item.words = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};  // no packs to load
  for (size_t i = 0; i < 12; ++i) item.lead[i] = 0;
  item.lead[8] = 0xFF;
  // Only row 0 carries further parts, for k 0 and k 2; a row 1 item has 0 here whatever its k.
  item.partFlag = row == 0 ? kItemFurtherPart[k] : 0;
  item.groupFlag = 1;
  // Both numbers are the id plus a fixed offset, so a test can tell from either which item was
  // used: id 302 gives name text 30302 and target 17302.
  item.nameTextId = uint32_t(ItemNameText(id));
  item.hmclTarget = uint32_t(ItemTarget(id));
  (void)slot;
  return item;
}

// The extra record of an item: its part bytes, then colours and levels
// that name their position.
std::array<uint8_t, 40> CatalogueExtra(int32_t slot, int32_t k) {
  std::array<uint8_t, 40> e{};
  // The sum is cut to 8 bits. Slot 3, k 1, byte 5 gives 48 + 1 + 5 = 54, while slot 20, k 0, byte
  // 0 gives 320, stored as 64.
  for (size_t i = 0; i < e.size(); ++i) e[i] = uint8_t(slot * 16 + k + i);
  // Overwrites four bytes of the pattern above. InstallCatalogue passes row 1 as slots 11 to 20,
  // so those records get zero part numbers, meaning no parts.
  for (size_t i = 0; i < 4; ++i)
    e[CatalogueExtraLayout::kPartNumbers + i] = slot <= 10 ? kItemParts[k][i] : 0;
  return e;
}

}  // namespace

// Builds twenty cells, row 0 slots 1 to 10 and then row 1 slots 1 to 10, each with three items and
// three extras pushed in step so that position k in one list matches position k in the other.
void SetAWorld::InstallCatalogue() {
  std::vector<fixtures::CatalogueCellSpec> cells;
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t slot = 1; slot <= 10; ++slot) {
      fixtures::CatalogueCellSpec cell;
      cell.row = row;
      cell.slot = slot;
      for (int32_t k = 0; k < 3; ++k) {
        const uint16_t id = row == 0 ? ItemId(slot, k) : RowOneId(slot, k);
        cell.items.push_back(CatalogueItem(id, slot, k, row));
        cell.extras.push_back(CatalogueExtra(slot + 10 * row, k));
      }
      cells.push_back(cell);
    }
  // Any catalogue left from before is removed first, so the one loaded below is the only one
  // installed.
  DestroySlotCatalogueSingleton();
  const std::vector<uint32_t> block = BlockWords();
  const std::vector<uint8_t> blob =
      fixtures::WriteCatalogueBlob({fixtures::WriteCataloguePack(cells, &block)});
  LoadSlotCatalogue(blob.data(), uint32_t(blob.size()));
}

// Fills the item records and points the game's table global at the fixture's own tables. Nothing
// is allocated here: the cells, value table and rate rows all refer to members, which must outlive
// every use of gSlotDataTables.
void SetAWorld::InstallItemTable() {
  for (int32_t slot = 1; slot <= 10; ++slot) {
    for (int32_t k = 0; k < 3; ++k) {
      SlotItemRecord& r = items_[slot][k];
      r = SlotItemRecord{};
      r.gradeIndex = uint8_t(k);
      // Grade and quantity both follow k: k 0, 1 and 2 have grade values 200, 400 and 600 through
      // the value table, and quantities 1000, 2000 and 3000.
      r.baseQuantity = 1000 * (k + 1);
    }
    for (int32_t row = 0; row < 2; ++row) {
      // Both rows' cells share the same three records, so a test that changes a record through
      // TableItem(slot, k) changes it for row 1 as well as row 0.
      SlotCell* cell = SlotCellAddress(&tables_.itemTable, row, slot);
      cell->count = 3;
      cell->records = items_[slot];
    }
  }
  valueTable_ = SlotDataTable<int32_t>{0, 5, kGradeValues};
  tables_.valueTable = &valueTable_;
  for (int32_t g = 0; g < 5; ++g) rateRow_.bytes[2 + g] = uint8_t(kPointRates[g]);
  // The row is raw bytes with its text id stored big-endian: 13790 is 0x35DE, so byte 12 is 0x35
  // and byte 13 is 0xDE. The five rates sit in bytes 2 to 6.
  StoreBE16(rateRow_.bytes + 12, uint16_t(kPointsNameText));
  rateRows_ = SlotRateRows{1, &rateRow_};
  tables_.rateRows = &rateRows_;
  gSlotDataTables = &tables_;
}

// Takes effect at once after SetUp, because gSlotDataTables already points at tables_. A later
// call with another rate rewrites the same single record.
void SetAWorld::UseLevelRates(float rate) {
  levelRecord_.threshold = 100;
  for (float& v : levelRecord_.values) v = rate;
  levelRecords_ = SlotDataTable<LevelModifierRecord>{0, 1, &levelRecord_};
  tables_.levelModifiers = &levelRecords_;
}

// The base fixture goes first because the steps below use the display slot hub that it brings up.
// An ASSERT that fails here leaves SetUp at that point, so TearDown has to cope with a partly
// built world, hence its null checks on the sequence tracker and the registry.
void SetAWorld::SetUp() {
  MenuSceneFixture::SetUp();
  SetScreenSetScenePort(&scenes_);
  SetThreadHeap(0);
  // The store as the boot's initialisers leave it: the id table empty, the
  // player records with empty slots, the saved sets and colours made.
  CreatePlayerRecordStore();
  ConstructItemInventory(GetRecordStoreBase());
  ConstructPlayerRecordArray();
  ConstructRecordStoreSideBlocks();
  InstallCatalogue();
  ASSERT_NE(gSlotCatalogue, nullptr);
  InstallItemTable();
  CreateActorSetupTable();
  CreateFigureResourceTable();
  ConstructAsyncJobQueue(&queue_, 0, 0);
  // The vector gets its full size before its data pointer is handed to SetResourceTable; resizing
  // it afterwards could leave that pointer dangling.
  records_.assign(kResourceRecords, ResourceRecord{});
  for (int32_t i = 0; i < kResourceRecords; ++i)
    for (int32_t c = 0; c < 3; ++c) StoreBE32(records_[size_t(i)].bytes + 4 * c, uint32_t(3 * i + c + 1));
  SetResourceTable(records_.data(), kResourceRecords);
  holder_.done = 1;
  gMatchDataHolder = &holder_;
  static_cast<JobHandler&>(pass_).enabled = 0;
  gDepthRangeObject = &pass_;
  gDisplayTiming.displaySelector = 0;
  panel_elements::ResetLogged();
  // The set's scene in display slot 8 as its loader leaves it once both
  // files arrived.
  LoadSetASlotScene(gDisplaySlotHub);
  Object2D* scene = SetAScene();
  ASSERT_NE(scene, nullptr);
  Scene2DResource* table = gDisplaySlotHub->slotTable[sad::kDisplaySlot];
  ASSERT_NE(table, nullptr);
  const std::vector<uint8_t> pack = fixtures::WriteScreenSetAScenePack();
  // One pack serves for both files. It is delivered to the scene object and to the slot's own
  // file, and the slot has to report ready afterwards.
  manager_test::Deliver(scene, pack);
  manager_test::Deliver(&table->file, pack);
  ASSERT_EQ(IsDisplaySlotReady(gDisplaySlotHub, sad::kDisplaySlot), 1);
  // The pads as the boot makes them: pad 0 connected, nothing held.
  zorn::xapi::ResetInputForTests();
  // Pad 0 is scripted with no buttons, and heldPad_ is set to match, before the input boot runs.
  // heldPad_ must agree with the scripted pad at all times, since Frame works out from it which
  // buttons to let go.
  zorn::xapi::SetScriptedPad(0, XINPUT_GAMEPAD{});
  heldPad_ = 0;
  InstallRegistryItem();
  BootPadInput();
  ASSERT_NE(gIndexedRegistry, nullptr);
}

void SetAWorld::TearDown() {
  // A sequence still current (a scene the test left running) goes first,
  // then whatever of the set's objects it or the test made.
  if (SequenceTrackerRef != nullptr && SequenceTrackerRef->current != nullptr) {
    DeleteHeapObject(SequenceTrackerRef->current, 1);
  }
  // Forces the release below past its guard: a scene that ran by itself may have made the set's
  // objects without MakeSetObjects ever setting the flag.
  setObjects_ = true;
  ReleaseSetObjects();
  while (queue_.cursor) RunAsyncJob(&queue_);
  // The queue is emptied by the loop above before it is destroyed, so jobs queued by the deletions
  // just made still get to run.
  DestroyAsyncJobQueue(&queue_);
  DestroyFigureResourceTableSingleton();
  DestroyActorSetupTableSingleton();
  gSlotDataTables = nullptr;
  DestroySlotCatalogueSingleton();
  DestroyPlayerRecordStore();
  ClearActorTable();
  gMatchDataHolder = nullptr;
  gDepthRangeObject = nullptr;
  ReleasePadHolders();
  if (gIndexedRegistry != nullptr) DeleteIndexedRegistry(gIndexedRegistry, 1);
  SetRegistryItemType(nullptr);
  zorn::xapi::ResetInputForTests();
  SetScreenSetScenePort(nullptr);
  MenuSceneFixture::TearDown();
  // records_ is a member and is still alive here, so the table pointer stays valid right through
  // the base fixture's teardown and is dropped only after it.
  SetResourceTable(nullptr, 0);
}

Object2D* SetAWorld::SetAScene() { return GetDisplaySlotObject(gDisplaySlotHub, sad::kDisplaySlot); }

// A missing element is reported as a test failure with its number, and the test goes on with an
// empty static element instead of dereferencing null. EXPECT is used because ASSERT cannot appear
// in a function that returns a value.
Scene2DElement& SetAWorld::E(int32_t n) {
  Scene2DElement* e = panel_elements::Element(SetAScene(), n);
  EXPECT_NE(e, nullptr) << n;
  static Scene2DElement none;
  return e != nullptr ? *e : none;
}

Scene2DNode& SetAWorld::G(int32_t n) {
  Scene2DNode* g = panel_elements::Group(SetAScene(), n);
  EXPECT_NE(g, nullptr) << n;
  static Scene2DNode none;
  return g != nullptr ? *g : none;
}

// Follows the dependencies: the 2D object, the presented actor, the game state, then the model
// view, the companion and the controller. Each ASSERT returns from this function only, so a
// failure leaves the later objects unmade and setObjects_ false; TearDown still releases what
// exists. The scene heap stays the thread's heap for the whole function.
void SetAWorld::MakeSetObjects(int32_t player, int32_t route) {
  ScopedThreadHeap heap{uint32_t(sad::kSceneHeap)};
  Build2DObjectFromResource(SetAScene(), 0, 0);
  SetUpPresentedActor(0, 0);
  ASSERT_NE(CurrentPresentedActorBlock, nullptr);
  CurrentPresentedActorBlock->mode = 3;
  GameStateSingleton* singleton = CreateGameStateSingleton();
  ASSERT_NE(singleton, nullptr);
  // The state becomes ready only by stages: the skin pack reaches the builder, one module frame is
  // run, then one frame of the singleton. The readiness check comes after all three.
  ASSERT_TRUE(state_test::DeliverSkinPack(singleton->StateModule->ModuleBuilder));
  StateModuleFrameRun(singleton->StateModule);
  GameStateSingletonRun(singleton);
  ASSERT_EQ(IsGameStateReady(), 1u);
  CurrentPresentedActorBlock->OnFrameStart();
  ASSERT_EQ(IsPresentedActorActive(), 1u);
  CreateScreenSetAModelView();
  RefreshModelViewLinks(gScreenSetAModelView);
  if (gScreenSetAModelView != nullptr) gScreenSetAModelView->useStateSlot = 1;
  CreateScreenSetACompanion(sad::kSceneHeap);
  CreateScreenSetAController();
  ASSERT_NE(gScreenSetAController, nullptr);
  gScreenSetAController->playerIndex = player;
  gScreenSetAController->routeWord = route;
  setObjects_ = true;
}

// The host is deleted before the guard, so it goes even when the set's objects were never made,
// and before the companion and the globals. Clearing the flag first makes a second call stop after
// the host step.
void SetAWorld::ReleaseSetObjects() {
  DeleteHeapObject(host_, 1);
  host_ = nullptr;
  if (!setObjects_) return;
  setObjects_ = false;
  DeleteScreenSetACompanion();
  DeleteScreenSetAGlobals();
}

void SetAWorld::SetStateItem(int32_t entry, int32_t slot, int32_t k) {
  GameStateSingleton* s = gGameStateSingleton;
  ASSERT_NE(s, nullptr);
  // Slot 4 with k 2 gives id 402. The catalogue must hold that id in row 0, otherwise the test
  // fails here before anything is written to the state.
  const uint16_t id = ItemId(slot, k);
  ASSERT_NE(FindRecord12At(gSlotCatalogue, 0, slot, id), nullptr);
  // The record the state composes for a chosen item (from the catalogue
  // listing the slot, as the list panels leave it).
  BuildCatalogueListing(gSlotCatalogue, 0, slot, 0, 2);
  ItemRecord r;
  ComposeItemRecord(s->StateModule, r.data(), slot, id, 0, 0, 0);
  // The composed record is copied straight into the current participant's item table, past the
  // state module, so the module's entries have to be refreshed afterwards to take it up.
  uint8_t* table = s->StateRecordBlock->currentParticipant.data() + StateItemTableLayout::kItems;
  std::memcpy(ItemRecordAt(table, size_t(entry)), r.data(), ItemRecordLayout::kSize);
  RefreshStateModuleEntries(s->StateModule);
}

// Runs a fixed 20 module frames, and does nothing when there is no game state.
void SetAWorld::SettleState() {
  if (gGameStateSingleton == nullptr) return;
  for (int32_t i = 0; i < 20; ++i) StateModuleFrameRun(gGameStateSingleton->StateModule);
}

void SetAWorld::MakeSetObjectsHoldingFirstItems() {
  MakeSetObjects();
  for (int32_t slot = 1; slot <= 10; ++slot) SetStateItem(slot - 1, slot, 0);
  SettleState();
}

// Takes the first free entry, so indexes count up from 0 in a table that starts empty. A full
// table gives -1 and is left unchanged.
int32_t SetAWorld::AddOwnedItem(int32_t slot, uint16_t itemId, int32_t level) {
  for (int32_t i = 0; i < kIdTableEntries; ++i) {
    uint8_t* e = IdTableEntryAddress(i);
    // A slot word of 0xFFFF marks a free entry. All four words of an entry are 16-bit big-endian.
    if (LoadBE16(e) != 0xFFFF) continue;
    StoreBE16(e, uint16_t(slot));
    StoreBE16(e + 2, itemId);
    StoreBE16(e + 4, uint16_t(level));
    StoreBE16(e + 6, 0);
    return i;
  }
  return -1;
}

uint8_t* SetAWorld::IdTableEntryAddress(int32_t i) {
  return GetRecordStoreBase() + RL::kItemEntries + RL::kItemEntrySize * size_t(i);
}

void SetAWorld::UsePlayer(int32_t n, const char* name) {
  uint8_t* r = GetPlayerRecord(n);
  ASSERT_NE(r, nullptr);
  std::strcpy(reinterpret_cast<char*>(r + IdRecordLayout::kName), name);
  // Its saved data: a sound stored set.
  uint8_t* saved = GetPlayerSavedData(n);
  ASSERT_NE(saved, nullptr);
  InitPlayerStateRecord(saved);
  // The checksum comes after the initialisation so that it matches the bytes just written. A test
  // that edits the saved data later has to compute it again for the record to stay consistent.
  ComputePlayerStateRecordChecksum(saved, 1);
}

ScreenSetAPanelHost* SetAWorld::MakeHost() {
  ScopedThreadHeap heap{uint32_t(sad::kSceneHeap)};
  PanelRequest request;
  InitPanelRequest(&request);
  // The former host goes before the new one is made, so there is at most one at a time and
  // pointers to the old host's panels are no longer valid.
  DeleteHeapObject(host_, 1);
  host_ = NewHeapObject<ScreenSetAPanelHost>(&request);
  return host_;
}

// Moves on the way a panel does itself: it fills in the request for the next panel, marks the move
// as forward and closes the current one. The returned pointer is fetched again after the frames,
// since the panel that was closed is not the one that opens.
ScreenSetAPanel* SetAWorld::OpenPanel(int32_t kind) {
  if (host_ == nullptr && MakeHost() == nullptr) return nullptr;
  ScreenSetAPanel* p = Panel();
  if (p == nullptr) return nullptr;
  p->nextRequest.kind = kind;
  p->nextRequest.direction = 0;
  p->movedForward = 1;
  p->ClosePanel();
  return RunUntilKind(kind) ? Panel() : nullptr;
}

ScreenSetAPanel* SetAWorld::Panel() const { return host_ != nullptr ? host_->currentPanel : nullptr; }

int32_t SetAWorld::PanelKind() const {
  const ScreenSetAPanel* p = Panel();
  return p != nullptr ? p->kind : -1;
}

void SetAWorld::Frame(uint16_t pad) {
  // Runs an extra frame when a wanted button is already down. With 0x1001 held and 0x1000 asked
  // for, the first frame holds 0x0001 and the second 0x1000, so confirm is pressed anew. One call
  // can therefore advance the game by two frames.
  if ((pad & heldPad_) != 0) {
    XINPUT_GAMEPAD released;
    released.wButtons = uint16_t(heldPad_ & ~pad);
    zorn::xapi::SetScriptedPad(0, released);
    heldPad_ = released.wButtons;
    RunFrame();
  }
  XINPUT_GAMEPAD held;
  held.wButtons = pad;
  zorn::xapi::SetScriptedPad(0, held);
  heldPad_ = pad;
  RunFrame();
}

// The file jobs are run to the end after the update, so whatever this frame asked to load has been
// handled before the next frame begins. An override is called for the release frame of Frame too.
void SetAWorld::RunFrame() {
  EngineUpdate();
  while (queue_.cursor) RunAsyncJob(&queue_);
}

bool SetAWorld::Listening(const ScreenSetAPanel* p) { return p->input.listenState == 2; }

// The check comes before the frame, so a panel that is already live returns true with no frame
// run. Frame is called without buttons, so waiting also lets go of whatever the test held.
bool SetAWorld::RunUntilLive(int32_t limit) {
  for (int32_t i = 0; i < limit; ++i) {
    const ScreenSetAPanel* p = Panel();
    if (p != nullptr && p->state == 2 && Listening(p)) return true;
    Frame();
  }
  return false;
}

bool SetAWorld::RunUntilKind(int32_t kind, int32_t limit) {
  for (int32_t i = 0; i < limit; ++i) {
    const ScreenSetAPanel* p = Panel();
    if (p != nullptr && p->kind == kind && p->state == 2 && Listening(p)) return true;
    Frame();
  }
  return false;
}

void SetAWorld::AnswerHub(bool accepted) {
  RequestHub* hub = gRequestHub;
  ASSERT_NE(hub, nullptr);
  // The answer is put in place before the dialog closes, both in the service's result word and in
  // the hub's own flag, so that it is there for whoever reads it once the dialog has gone.
  SetServiceResultWord(hub, accepted ? 1 : 0);
  hub->stateFlag = accepted ? 1 : 0;
  // The dialog closes as the hub's closing step closes it: done, the
  // manager's state and mode back, the pads given back.
  CloseRequestHubDialog(hub);
}

bool SetAWorld::HubShowsText(int32_t textId) {
  const RequestHub* hub = gRequestHub;
  // States 0 and 5 do not count as showing, so a text id left over from an earlier dialog gives
  // false.
  return hub != nullptr && hub->state != 0 && hub->state != 5 && hub->textId == textId;
}

}  // namespace set_a_test
