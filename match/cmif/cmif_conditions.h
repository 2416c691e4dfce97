// The conditions of the behaviour tables: trigger-condition ids (u8) of the
// trigger records, and the condition codes and parameter tests (u16) of the
// response records. The subject actor of the actor conditions is the
// situation's `snapshotOpponent`.
#pragma once

#include <cstdint>

struct CmifTriggerCursor;
struct CmifResponseCursor;

// Ids 2 (1), 3 (0), 4 (fast timer's phase 0: markTime := now, 1), 5 (phase
// set: markTime := now, the phase); others 0.
uint32_t EvalTriggerCondition(CmifTriggerCursor* cursor, uint32_t id);
// The record of (trigger, slot) through the response index: every condition
// code and every parameter test holds, and there is at least one.
uint32_t EvalResponse(CmifResponseCursor* cursor, int32_t trigger, int32_t slot);
uint32_t EvalSituationCondition(CmifResponseCursor* cursor, uint32_t code);
uint32_t EvalActorCondition(CmifResponseCursor* cursor, uint32_t code);
uint32_t EvalParameterTest(CmifResponseCursor* cursor, uint32_t code, uint32_t value);
