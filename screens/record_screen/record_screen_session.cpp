/*
 * Carries the session's calls over to the record screen's holder operations and to its side panel.
 * Screen calls pass through to the matching operation, which finds an entry by its side. Panel
 * calls turn flags into 0 or 1 and check some arguments before the panel is touched. No state is
 * kept here: each answer is read from the screen or panel passed in at the time of the call.
 */
#include "screens/record_screen/record_screen_session.h"

#include <cstring>

#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_screen.h"
#include "screens/record_screen/record_side_panel.h"
#include "ui/draw2d/object2d.h"

namespace {

// Node kinds whose word names the element group the node owns; their word
// is no item value.
bool NodeOwnsGroup(uint32_t kind) { return kind == 9 || kind == 10 || kind == 11; }

}  // namespace

RecordEntry* RecordScreenFindEntry(RecordScreen* screen, int32_t id) {
  return RecordScreenSideEntry(screen, id);
}

int32_t RecordScreenEntryDone(RecordScreen* screen, int32_t id) {
  return RecordScreenIsSideConfirmed(screen, id);
}

// A side without an entry also gives 0, so the result alone does not tell a missing participant
// from one that is not choosing.
int32_t RecordScreenEntryReady(RecordScreen* screen, int32_t id) {
  const RecordEntry* entry = RecordScreenSideEntry(screen, id);
  return entry != nullptr && entry->entryState == kRecordEntryChoosing ? 1 : 0;
}

void RecordScreenEntryNotifyA(RecordScreen* screen, int32_t id) { RecordScreenStopSideListening(screen, id); }

void RecordScreenEntryNotifyB(RecordScreen* screen, int32_t id) {
  RecordScreenStartSideListening(screen, id);
}

void RecordScreenReload(RecordScreen* screen) { RecordScreenAddFirstParticipant(screen); }

void RecordScreenSelectEntry(RecordScreen* screen, int32_t id) { RecordScreenSideOp4Resume(screen, id); }

void RecordScreenResetDetail(RecordScreen* screen) { RecordScreenHideOptions(screen); }

int32_t RecordScreenDetailValue(RecordScreen* screen) { return RecordScreenOptionChoice(screen); }

void RecordScreenClearListMark(RecordScreen* screen, int32_t item) { RecordScreenUnmarkSide(screen, item); }

void RecordScreenSetListMark(RecordScreen* screen, int32_t item) { RecordScreenMarkSide(screen, item); }

void RecordScreenUpdateItem(RecordScreen* screen, int32_t item, int32_t flag) {
  SetActorSubBlockWords(screen, item, flag);
}

// The names shift by one on the way down: `user` arrives as the side, `a` as the motion, and `b`
// and `value` as the motion's two arguments. The result of the request is dropped.
void RecordScreenShowUserRecord(RecordScreen* screen, int32_t user, int32_t a, int32_t b, int32_t value) {
  RecordScreenRequestMotion(screen, user, a, b, value);
}

RecordSidePanel* RecordScreenPanel(RecordScreen* screen) {
  return screen != nullptr ? screen->panel : nullptr;
}

void RecordPanelToggleCaption(RecordSidePanel* panel) { ToggleSidePanelCaption(panel); }

void RecordPanelSetValue(RecordSidePanel* panel, int32_t value) {
  SetPanelMarkersHidden(panel, value != 0 ? 1 : 0);
}

void RecordPanelSetItemFlagA(RecordSidePanel* panel, int32_t item, int32_t flag) {
  SetSideStatsHidden(panel, item, flag != 0 ? 1 : 0);
}

void RecordPanelSetItemFlagB(RecordSidePanel* panel, int32_t item, int32_t flag) {
  SetSideNameHidden(panel, item, flag != 0 ? 1 : 0);
}

// A null text clears the name instead of being ignored. The name is stored before its line is
// switched to it.
void RecordPanelSetText(RecordSidePanel* panel, int32_t slot, const char* text) {
  if (panel == nullptr || slot < 0 || slot > 1) return;
  SetSideName(panel, slot, text != nullptr ? text : "");
  ShowSideOwnName(panel, slot);
}

void RecordPanelRefresh(RecordSidePanel* panel, int32_t side, int32_t context, const uint8_t* record) {
  ShowSideFromRecord(panel, side, context, record);
}

// The array size in the parameter is not enforced by the language; the caller must supply all
// kRecordPanelStatCount values.
void RecordPanelShowStats(RecordSidePanel* panel, int32_t which, const int32_t stats[kRecordPanelStatCount]) {
  if (stats != nullptr) ShowSideResults(panel, which, stats);
}

// `item` is a node index here, not a side, and is checked against the node count. Nodes of kinds
// 9, 10 and 11 are skipped, because their word names the group they own and a value written there
// would replace it.
void RecordPanelSetItemWord(RecordSidePanel* panel, int32_t item, int32_t value) {
  if (panel == nullptr || panel->sidePanelLayout == nullptr) return;
  Object2D* layout = panel->sidePanelLayout;
  if (layout->nodeTable == nullptr || item < 0 || item >= layout->nodeCount) return;
  Scene2DNode& node = layout->nodeTable[item];
  if (!NodeOwnsGroup(node.kind)) node.groupIndex = uint32_t(value);
}
