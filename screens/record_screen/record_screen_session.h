// The record screen as the player record session sees it: the session
// works on the screen's participant entries (found by their side), its
// side panel, its side selection marker (the list marks), its option list
// (the detail whose value is the chosen option) and the actors and fighter
// slots behind the screen. Each call here is one of the screen's holder
// operations or one of the side panel's, under the name the session knows
// it by.
#pragma once

#include <cstdint>

class RecordEntry;
class RecordScreen;
class RecordSidePanel;

inline constexpr int32_t kRecordPanelStatCount = 6;

// The entry of side `id` (null when none).
RecordEntry* RecordScreenFindEntry(RecordScreen* screen, int32_t id);
// 1 when the entry of side `id` has locked its choice / is choosing.
int32_t RecordScreenEntryDone(RecordScreen* screen, int32_t id);
int32_t RecordScreenEntryReady(RecordScreen* screen, int32_t id);
// The entry's input off (A) and on again (B).
void RecordScreenEntryNotifyA(RecordScreen* screen, int32_t id);
void RecordScreenEntryNotifyB(RecordScreen* screen, int32_t id);
// Opens the first participant's entry from the screen's first user and
// side; selects an entry: its input off and the screen back at its
// choosing phase.
void RecordScreenReload(RecordScreen* screen);
void RecordScreenSelectEntry(RecordScreen* screen, int32_t id);
// Hides the option list (the detail); the detail's value: the option id of
// the option list's current row.
void RecordScreenResetDetail(RecordScreen* screen);
int32_t RecordScreenDetailValue(RecordScreen* screen);
// The side selection marker of the side off (clear) or on (set).
void RecordScreenClearListMark(RecordScreen* screen, int32_t item);
void RecordScreenSetListMark(RecordScreen* screen, int32_t item);
// The actor of the slot shown (flag 0) or hidden (flag non-zero).
void RecordScreenUpdateItem(RecordScreen* screen, int32_t item, int32_t flag);
// The fighter slot of the user asked for motion a of kind 1 with the value.
void RecordScreenShowUserRecord(RecordScreen* screen, int32_t user, int32_t a, int32_t b, int32_t value);
// The side panel, null when the screen has none.
RecordSidePanel* RecordScreenPanel(RecordScreen* screen);
// Every panel call below ignores a null panel.
void RecordPanelToggleCaption(RecordSidePanel* panel);
// The panel's two markers hidden (value non-zero) or shown.
void RecordPanelSetValue(RecordSidePanel* panel, int32_t value);
// The side's record values (A) and its names (B) hidden or shown.
void RecordPanelSetItemFlagA(RecordSidePanel* panel, int32_t item, int32_t flag);
void RecordPanelSetItemFlagB(RecordSidePanel* panel, int32_t item, int32_t flag);
// The side's own name becomes the text (at most 96 characters; a longer
// one leaves the name as it was) and its name line shows it.
void RecordPanelSetText(RecordSidePanel* panel, int32_t slot, const char* text);
// The side filled from a player record image; context: the id its values
// are read for.
void RecordPanelRefresh(RecordSidePanel* panel, int32_t side, int32_t context, const uint8_t* record);
void RecordPanelShowStats(RecordSidePanel* panel, int32_t which, const int32_t stats[kRecordPanelStatCount]);
// The value word of node `item` of the panel's 2D object.
void RecordPanelSetItemWord(RecordSidePanel* panel, int32_t item, int32_t value);
