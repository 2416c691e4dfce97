// A fighter's behaviour under the computer control: the fighter's side
// (the content its decider binds to) and the behaviour request of its
// character for that side, which fills the side's entries from the content
// set's table (behaviour files load in the background; the deciders rebind
// once they are in).
#pragma once

#include <cstdint>

class Actor;
struct ModelRequestRecord;

// The record word of the fighters' requests: their copies go to heap
// record word + 12, the match's general heap, which no match re-carves.
inline constexpr uint32_t kCmifFighterRecordWord = 0;

// Side 0 or 1: the actor's `cmifSide` := side, its `evaluationEnable` := 1
// and, when it has none, its default opponent (`assignedIndex`) the other
// side; for a computer-controlled actor its character's behaviour is
// requested for the side. Answers the
// request's result (0 also without a service, an actor or a side).
uint32_t RequestFighterCmifContent(Actor* actor, int32_t side, uint32_t characterId);
// 1 while no entry of the side's content waits for its file.
uint32_t IsFighterCmifContentSettled(int32_t side);

// The model builds' requests to the computer control (gModelBuildPorts):
// the built character's behaviour for the request's slot (0 or 1; 0, none
// posted, for another slot), and whether a slot's content waits for no file
// (1 for a slot other than 0 and 1).
int32_t PostModelCmifRequest(const ModelRequestRecord* record);
int32_t IsModelCmifSlotIdle(uint32_t slot);
