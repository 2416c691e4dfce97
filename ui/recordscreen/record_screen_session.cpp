/*
 * Reads and writes the session words of a record screen for the player record session. Entries are
 * found by comparing ids, while list marks, item words and text slots are indexed directly; an
 * unknown id or an index out of range changes no entry, mark or slot. The panel is obtained
 * through RecordScreenPanel, and the panel functions accept its null answer, so a screen without a
 * panel needs no separate check.
 */
#include "ui/recordscreen/record_screen_session.h"

#include <cstring>

#include "ui/recordscreen/record_entry.h"
#include "ui/recordscreen/record_screen.h"

namespace {

// Guards the arrays sized by kRecordScreenEntryRoom: with room for 2, items 0 and 1 pass while -1
// and 2 are refused.
bool ItemInRange(int32_t item) { return item >= 0 && item < kRecordScreenEntryRoom; }

// The screen's entry of a participant that has joined on side `side`; null
// when no participant has.
const RecordEntry* JoinedSideEntry(RecordScreen* screen, int32_t side) {
  const RecordEntry* entry = RecordScreenSideEntry(screen, side);
  return entry != nullptr && IsRecordEntryActive(entry) != 0 ? entry : nullptr;
}

}  // namespace

RecordScreenEntryPart* RecordScreenFindEntry(RecordScreen* screen, int32_t id) {
  if (screen == nullptr) return nullptr;
  // The id is a field, not the position, though the entries start with ids 0 and 1. Should two
  // entries share an id, the first one answers.
  for (RecordScreenEntryPart& entry : screen->session.entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

int32_t RecordScreenEntryDone(RecordScreen* screen, int32_t id) {
  // The participant of that side, once it has joined, is done when its own
  // entry has locked its choice.
  if (const RecordEntry* joined = JoinedSideEntry(screen, id))
    return joined->entryState == kRecordEntryDone ? 1 : 0;
  const RecordScreenEntryPart* entry = RecordScreenFindEntry(screen, id);
  return entry != nullptr && entry->stepWord == 6 ? 1 : 0;
}

int32_t RecordScreenEntryReady(RecordScreen* screen, int32_t id) {
  const RecordScreenEntryPart* entry = RecordScreenFindEntry(screen, id);
  // Unlike the done test, this reads only the entry part; a joined participant's own entry has no
  // say.
  return entry != nullptr && entry->readyWord == 2 ? 1 : 0;
}

void RecordScreenEntryNotifyA(RecordScreen* screen, int32_t id) {
  if (RecordScreenEntryPart* entry = RecordScreenFindEntry(screen, id)) ++entry->notifiedA;
}

void RecordScreenEntryNotifyB(RecordScreen* screen, int32_t id) {
  if (RecordScreenEntryPart* entry = RecordScreenFindEntry(screen, id)) ++entry->notifiedB;
}

void RecordScreenReload(RecordScreen* screen) {
  if (screen != nullptr) ++screen->session.reloads;
}

void RecordScreenSelectEntry(RecordScreen* screen, int32_t id) {
  if (screen == nullptr) return;
  if (RecordScreenEntryPart* entry = RecordScreenFindEntry(screen, id)) ++entry->selects;
  // The state changes even when no entry carries the id; only the select count depends on a match.
  screen->state = 2;
}

void RecordScreenResetDetail(RecordScreen* screen) {
  // Without a detail object neither word changes, so detailResets counts only the resets that took
  // effect.
  if (screen == nullptr || screen->session.hasDetail == 0) return;
  screen->session.detailReady = 0;
  ++screen->session.detailResets;
}

int32_t RecordScreenDetailValue(const RecordScreen* screen) {
  return screen != nullptr ? screen->session.detailValue : 0;
}

void RecordScreenClearListMark(RecordScreen* screen, int32_t item) {
  if (screen != nullptr && ItemInRange(item)) screen->session.listMarks[item] = 0;
}

void RecordScreenSetListMark(RecordScreen* screen, int32_t item) {
  if (screen != nullptr && ItemInRange(item)) screen->session.listMarks[item] = 1;
}

void RecordScreenUpdateItem(RecordScreen* screen, int32_t item, int32_t flag) {
  // A non-zero flag is stored as 1, so 8 reads back as 1; the panel's item flags keep the value as
  // given.
  if (screen != nullptr && ItemInRange(item)) screen->session.itemUpdates[item] = flag != 0 ? 1 : 0;
}

// The two unnamed words are ignored, and the user serves directly as the array index.
void RecordScreenShowUserRecord(RecordScreen* screen, int32_t user, int32_t, int32_t, int32_t value) {
  if (screen != nullptr && ItemInRange(user)) screen->session.shownUserValue[user] = value;
}

RecordPanelPart* RecordScreenPanel(RecordScreen* screen) {
  return screen != nullptr && screen->session.hasPanel != 0 ? &screen->session.panel : nullptr;
}

void RecordPanelToggleCaption(RecordPanelPart* panel) {
  if (panel == nullptr) return;
  // From the initial mode 1 the first call gives mode 2 with text 16100 and the next gives mode 1
  // with 16101. A mode word other than 1 also goes to 1.
  if (panel->modeWord == 1) {
    panel->modeWord = 2;
    panel->captionText = 16100;
  } else {
    panel->modeWord = 1;
    panel->captionText = 16101;
  }
}

void RecordPanelSetValue(RecordPanelPart* panel, int32_t value) {
  if (panel == nullptr) return;
  panel->values[0] = value;
  panel->values[1] = value;
}

void RecordPanelSetItemFlagA(RecordPanelPart* panel, int32_t item, int32_t flag) {
  if (panel != nullptr && ItemInRange(item)) panel->itemFlagsA[item] = flag;
}

void RecordPanelSetItemFlagB(RecordPanelPart* panel, int32_t item, int32_t flag) {
  if (panel != nullptr && ItemInRange(item)) panel->itemFlagsB[item] = flag;
}

void RecordPanelClearText(RecordPanelPart* panel, int32_t slot) {
  // Clears the characters only; the slot's hidden word stays as it was.
  if (panel != nullptr && ItemInRange(slot)) std::memset(panel->texts[slot], 0, kRecordPanelTextBytes);
}

void RecordPanelHideText(RecordPanelPart* panel, int32_t slot) {
  if (panel != nullptr && ItemInRange(slot)) panel->textHidden[slot] = 1;
}

void RecordPanelSetText(RecordPanelPart* panel, int32_t slot, const char* text) {
  if (panel == nullptr || !ItemInRange(slot)) return;
  // Zeroing all 97 bytes and then copying at most 96 keeps the last byte 0, which matters because
  // strncpy adds no terminator when it cuts: a 120-character text keeps its first 96. A null text
  // leaves the slot empty but visible. The text must not point into this slot, which is cleared
  // before the copy.
  std::memset(panel->texts[slot], 0, kRecordPanelTextBytes);
  if (text != nullptr) std::strncpy(panel->texts[slot], text, kRecordPanelTextBytes - 1);
  panel->textHidden[slot] = 0;
}

void RecordPanelRefresh(RecordPanelPart* panel) {
  if (panel != nullptr) ++panel->refreshes;
}

void RecordPanelShowStats(RecordPanelPart* panel, int32_t which, const int32_t stats[kRecordPanelStatCount]) {
  if (panel == nullptr) return;
  panel->statsWhich = which;
  // The caller must supply kRecordPanelStatCount values, since the language does not enforce the
  // array size in the parameter.
  for (int32_t i = 0; i < kRecordPanelStatCount; ++i) panel->stats[i] = stats[i];
}

void RecordPanelSetItemWord(RecordPanelPart* panel, int32_t item, int32_t value) {
  if (panel != nullptr && ItemInRange(item)) panel->itemWords[item] = value;
}
