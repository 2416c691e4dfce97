// The parts of a record screen that the player record session works on:
// the screen's entries (each with its id, step word and ready word and the
// two notifications of its content), the panel (its caption mode, value
// words, item flags, text slots and statistics), the list visual's marks
// and the detail object. Least form: the record screen's entry pages, panel
// and detail are still to come; these are the words they will keep, which
// the screen's driver (or a test) sets and the session's calls record.
#pragma once

#include <cstdint>

inline constexpr int32_t kRecordScreenEntryRoom = 2;
inline constexpr int32_t kRecordPanelTextBytes = 97;
inline constexpr int32_t kRecordPanelStatCount = 6;

struct RecordScreenEntryPart {
  int32_t id = 0;
  int32_t stepWord = 0;   // 6 once the entry is done
  int32_t readyWord = 0;  // 2 once the entry is ready
  int32_t notifiedA = 0;
  int32_t notifiedB = 0;
  int32_t selects = 0;
};

struct RecordPanelPart {
  int32_t modeWord = 1;  // 1 or 2: which caption it shows
  int32_t captionText = 0;
  int32_t values[2] = {};
  int32_t itemFlagsA[kRecordScreenEntryRoom] = {};
  int32_t itemFlagsB[kRecordScreenEntryRoom] = {};
  int32_t itemWords[kRecordScreenEntryRoom] = {};
  char texts[kRecordScreenEntryRoom][kRecordPanelTextBytes] = {};
  uint32_t textHidden[kRecordScreenEntryRoom] = {};
  int32_t refreshes = 0;
  int32_t statsWhich = -1;
  int32_t stats[kRecordPanelStatCount] = {};
};

struct RecordScreenSessionParts {
  RecordScreenEntryPart entries[kRecordScreenEntryRoom] = {{0}, {1}};
  int32_t reloads = 0;
  int32_t hasPanel = 1;
  RecordPanelPart panel;
  int32_t listMarks[kRecordScreenEntryRoom] = {};
  int32_t hasDetail = 1;
  int32_t detailReady = 0;
  int32_t detailValue = 0;
  int32_t detailResets = 0;
  int32_t itemUpdates[kRecordScreenEntryRoom] = {};
  int32_t shownUserValue[kRecordScreenEntryRoom] = {};
};

class RecordScreen;

// The entry with that id (null when none).
RecordScreenEntryPart* RecordScreenFindEntry(RecordScreen* screen, int32_t id);
// 1 when the entry with that id has step word 6 / ready word 2.
int32_t RecordScreenEntryDone(RecordScreen* screen, int32_t id);
int32_t RecordScreenEntryReady(RecordScreen* screen, int32_t id);
void RecordScreenEntryNotifyA(RecordScreen* screen, int32_t id);
void RecordScreenEntryNotifyB(RecordScreen* screen, int32_t id);
// Rebuilds the list; selects an entry (the screen's state goes to 2).
void RecordScreenReload(RecordScreen* screen);
void RecordScreenSelectEntry(RecordScreen* screen, int32_t id);
void RecordScreenResetDetail(RecordScreen* screen);
int32_t RecordScreenDetailValue(const RecordScreen* screen);
void RecordScreenClearListMark(RecordScreen* screen, int32_t item);
void RecordScreenSetListMark(RecordScreen* screen, int32_t item);
void RecordScreenUpdateItem(RecordScreen* screen, int32_t item, int32_t flag);
void RecordScreenShowUserRecord(RecordScreen* screen, int32_t user, int32_t a, int32_t b, int32_t value);
// The panel, null when the screen has none.
RecordPanelPart* RecordScreenPanel(RecordScreen* screen);
void RecordPanelToggleCaption(RecordPanelPart* panel);
void RecordPanelSetValue(RecordPanelPart* panel, int32_t value);
void RecordPanelSetItemFlagA(RecordPanelPart* panel, int32_t item, int32_t flag);
void RecordPanelSetItemFlagB(RecordPanelPart* panel, int32_t item, int32_t flag);
void RecordPanelClearText(RecordPanelPart* panel, int32_t slot);
void RecordPanelHideText(RecordPanelPart* panel, int32_t slot);
// Writes a text into a slot (at most 96 characters).
void RecordPanelSetText(RecordPanelPart* panel, int32_t slot, const char* text);
void RecordPanelRefresh(RecordPanelPart* panel);
void RecordPanelShowStats(RecordPanelPart* panel, int32_t which, const int32_t stats[kRecordPanelStatCount]);
void RecordPanelSetItemWord(RecordPanelPart* panel, int32_t item, int32_t value);
