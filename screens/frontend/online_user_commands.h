// The command object's three starts that hand a record about the active
// user to the online layer: the full user record (command 1), its short
// entry record (command 2) and the join of a chosen target (command 8). The
// first two give the online layer a fresh per-user table first.
#pragma once

#include <cstdint>

class FrontEndCommandObject;
struct SelectionBlock;

// Submits the active user's record from the console's XUID and name and
// the selection block; command 1 pending whatever the layer answered.
int32_t StartUserRecordCommand(FrontEndCommandObject* object, const SelectionBlock* selection);
// Submits the six entries; command 2 pending when the layer took them.
int32_t StartUserEntriesCommand(FrontEndCommandObject* object, const SelectionBlock* selection);
// Joins the target when the layer can; command 8 pending then.
int32_t RequestJoinEntry(FrontEndCommandObject* object, int32_t target);
