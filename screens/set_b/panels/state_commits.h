// The set-B panels' commits to the game-state module and their count
// message: a new selection of a column handed to the state once the state
// accepted it, an edited slot record handed over when it changed, and the
// text of a message that names a record and two numbers.
#pragma once

#include <cstdint>

class ScreenSetBPanel;

// 1 when the selection (listing row a, column b, item c, restart word d)
// was handed to the state module; 0 without a ready state or when the
// state refused it.
int32_t CommitStateSelection(ScreenSetBPanel* panel, int32_t a, int32_t b, int32_t c, int32_t d);
// 1 when the state accepted the edit of the shared row's column's slot
// record (handed over only when its 100 bytes changed); 0 without a ready
// state or when refused.
int32_t CommitSlotRecordEdit(ScreenSetBPanel* panel, const uint8_t* edited, int32_t e);
// The count message (`FormatRequirementLine`): text 30254 with its three
// placeholders replaced by the record's name and the two numbers, at most
// 255 characters; a message that does not fit dst leaves it empty; nothing
// without dst.
void FormatCountMessage(ScreenSetBPanel* panel, char* dst, int32_t dstSize, int32_t numberA, int32_t numberB,
                        int32_t nameTextId);
