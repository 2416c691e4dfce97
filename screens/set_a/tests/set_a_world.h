// The world the screen sets' tests run in, on the game manager's menu
// fixture (heaps, the game root, the HMCl root and task, the request hub
// and the display slot hub): the player-record store, a slot catalogue of
// three items per cell (row 0 ids 100 x slot + k, row 1 ids 5000 + 100 x
// slot + k, no packs to load) with their extra records and the colour
// block, the game data's item table with one record per catalogue item,
// resource records 0..79, the match data (loaded), and screen set A's 2D
// scene (the fixture writer's) in display slot 8 as its loader leaves it
// once the files arrived. The set's objects (the game state made ready, the
// presented actor, the model view, the companion and the controller) are
// made as the scene's states 3..6 make them when a test asks; a panel host
// runs the panels over real frames of the event dispatcher. The pads are
// the game's: the input registry made by the pad input boot, its driver the
// controller device, reading pad 0 of the console input stand-in, which the
// tests script frame by frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/async_job_queue.h"
#include "engine/records/state_records.h"
#include "engine/slots/slot_data_tables.h"
#include "match/actors/match_data_holder.h"
#include "render/views/depth_range_object.h"
#include "screens/manager/states/tests/menu_scene_support.h"
#include "screens/set_a/screen_set_a_sequence.h"
#include "screens/set_common/screen_set_scene_provider.h"

class ScreenSetAPanel;
class ScreenSetAPanelHost;
struct Scene2DElement;
struct Scene2DNode;

namespace set_a_test {

// The catalogue's items: ids of row 0 and row 1, their name texts and HMCl
// targets.
inline uint16_t ItemId(int32_t slot, int32_t k) { return uint16_t(100 * slot + k); }
inline uint16_t RowOneId(int32_t slot, int32_t k) { return uint16_t(5000 + 100 * slot + k); }
inline int32_t ItemNameText(uint16_t id) { return 30000 + id; }
inline int32_t ItemTarget(uint16_t id) { return 17000 + id; }
// The part numbers of the extra records of row 0 (the item's own parts,
// 1-based; 0 none): k 0 has parts 0 and 1 and the further part,
// k 1 part 2 only, k 2 the further part only.
inline constexpr uint8_t kItemParts[3][4] = {{1, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}};
inline constexpr uint8_t kItemFurtherPart[3] = {1, 0, 1};
// The colour block's word (row, column) as bytes {lead, red, green, blue}.
inline uint8_t BlockRed(int32_t row, int32_t column) { return uint8_t(10 * row + column); }
inline uint8_t BlockGreen(int32_t, int32_t column) { return uint8_t(100 + column); }
inline uint8_t BlockBlue(int32_t row, int32_t) { return uint8_t(200 + row); }
// Resource record i's words: 3i + 1, 3i + 2, 3i + 3.
inline constexpr int32_t kResourceRecords = 80;
// The grade values and the points rates of the item table.
inline constexpr int32_t kGradeValues[5] = {200, 400, 600, 800, 1000};
inline constexpr int8_t kPointRates[5] = {5, 4, 3, 2, 1};
inline constexpr int32_t kPointsNameText = 13790;  // the name of the points (rate row 0)
// The console pad's buttons (its button word) the tests press: the D-pad
// (right and left page the lists), A (confirm), B (back), X (the lists'
// sort) and Y (the second action).
inline constexpr uint16_t kPadUp = 0x0001, kPadDown = 0x0002, kPadLeft = 0x0004, kPadRight = 0x0008;
inline constexpr uint16_t kPadConfirm = 0x1000, kPadBack = 0x2000, kPadSort = 0x4000, kPadSecond = 0x8000;

class SetAWorld : public menu_test::MenuSceneFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The scene's 2D object (display slot 8) and its records.
  static Object2D* SetAScene();
  static Scene2DElement& E(int32_t n);
  static Scene2DNode& G(int32_t n);

  // The set's objects as the scene makes them (the game state ready, the
  // presented actor, the model view, the companion and the controller for
  // the player); released in reverse (also by TearDown).
  void MakeSetObjects(int32_t player = 0, int32_t route = 0);
  void ReleaseSetObjects();
  // The state's item of slot `slot` (1..10): the catalogue item (row 0,
  // position k) as the state holds it, in entry `entry`.
  void SetStateItem(int32_t entry, int32_t slot, int32_t k);
  // Runs the state module until it waits.
  void SettleState();
  // The set's objects made, the state holding the first item of every slot
  // 1..10 (slot s in entry s - 1), settled.
  void MakeSetObjectsHoldingFirstItems();

  // The item table's record of the catalogue item (row 0, slot, k).
  SlotItemRecord& TableItem(int32_t slot, int32_t k) { return items_[slot][k]; }
  // Adds an id-table entry {slot, item id, level, 0}; answers its index.
  int32_t AddOwnedItem(int32_t slot, uint16_t itemId, int32_t level);
  static uint8_t* IdTableEntryAddress(int32_t i);
  // Player record n in use under the name, with sound saved data.
  static void UsePlayer(int32_t n, const char* name);

  // The panel host as the scene's state 7 makes it (its first panel is
  // kind 0); the current panel.
  ScreenSetAPanelHost* MakeHost();
  // The current panel (the host's first one unless a host exists) leaves
  // for the kind; frames until the new panel is live. Null when it does not
  // become live.
  ScreenSetAPanel* OpenPanel(int32_t kind);
  ScreenSetAPanel* Panel() const;
  int32_t PanelKind() const;
  // One frame of the game with pad 0 holding the buttons. A button that
  // was held in the frame before is let go for one frame first, so that
  // every call presses its buttons anew.
  void Frame(uint16_t pad = 0);
  // The frame itself: the engine's update and the file jobs it queued.
  virtual void RunFrame();
  // The panel's input listens (it reads the pads unless a dialog or a flow
  // of the game manager holds them).
  static bool Listening(const ScreenSetAPanel* p);
  // Frames until the current panel is live (state 2, its input listening)
  // or of another kind; false after the limit.
  bool RunUntilLive(int32_t limit = 120);
  bool RunUntilKind(int32_t kind, int32_t limit = 200);
  // The panel's request hub dialog: answered (accepted or not) and closed
  // this frame.
  static void AnswerHub(bool accepted);
  static bool HubShowsText(int32_t textId);

  SlotDataTables& Tables() { return tables_; }
  // One level record for every value, each slot kind's level rate the
  // given one: an owned item is then worth its amount times the rate over
  // 100 (the sale value).
  void UseLevelRates(float rate);

  ScreenSetAPanelHost* host_ = nullptr;
  AsyncJobQueue queue_{};
  // The record chooser's scene objects: set A's (set B's world adds its own).
  ScreenSetSceneProvider scenes_{&ConstructSetAPlayerDataFlow, nullptr};

 private:
  void InstallCatalogue();
  void InstallItemTable();

  SlotDataTables tables_;
  SlotItemRecord items_[11][3] = {};
  SlotDataTable<int32_t> valueTable_{};
  SlotRateRow rateRow_{};
  SlotRateRows rateRows_{};
  LevelModifierRecord levelRecord_{};
  SlotDataTable<LevelModifierRecord> levelRecords_{};
  std::vector<ResourceRecord> records_;
  MatchDataHolder holder_{};
  OffscreenViewPass pass_;
  bool setObjects_ = false;
  uint16_t heldPad_ = 0;  // the buttons pad 0 held in the last frame
};

}  // namespace set_a_test
