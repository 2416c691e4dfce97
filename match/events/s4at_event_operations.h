// The event operations of the 'S4AT' task: small routines that each take one
// event record and turn its operand bytes into an effect on the fighter (a
// motion request, a word of its control record, a flag or value of the
// actor, a forward to another of its tasks, a change of its partner and
// opponent). match/match_scene_data.h says which opcode reaches which operation.
//
// Plain operations take (task, record); contact operations also take the
// task's `character`. Every operation answers 1 unless its line says
// otherwise. "When X" tests the pointer and does nothing without it; "needs
// X" names a pointer the operation cannot work without: it, too, does
// nothing for the record when the pointer is null (tested here). Operand
// bytes beyond the record read as 0; a data byte that indexes a table is
// checked against the table.
#pragma once

#include <cstdint>

#include "match/events/events_data.h"
#include "match/events/task_s4at.h"

class MotionObject;

// The scene's map of eight slots to actor-table indices (-1: none); null
// while absent. Filled by the scene code.
struct SceneSlotMapTable {
  int32_t slots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
extern SceneSlotMapTable* SceneSlotMap;

// No effect; 1. The always-true switch of the whole game.
int32_t ReturnTrue();

// Motion requests through the 'MCTL' task (nothing without it).
// MctlRequestAction(motionControl, rec[1], 0, 0, 0).
int32_t EventRequestAction(TaskS4AT* task, EventRecord record);
// MctlRequestAction(motionControl, rec[1], 0, 0, 2 x rec[2]).
int32_t EventRequestActionTimed(TaskS4AT* task, EventRecord record);
// MctlRequestAction(motionControl, w(1), rec[3], 0, 2 x rec[4]).
int32_t EventRequestActionWordTimed(TaskS4AT* task, EventRecord record);
// Needs motionControl: its `requestState` = rec[1], its `rampFactor` =
// rec[2] as a float, times kEventRampStep unless it is zero.
int32_t EventSetRequestState(TaskS4AT* task, EventRecord record);
// Needs motionControl: the motion time = w(1) x kEventFramesStep; when the
// character has a linked record, its two timers = the same value and its
// third float = kLinkedPoseValue.
int32_t EventSetActionFrames(TaskS4AT* task, EventRecord record);
// Needs motionControl: motion time zero, sub-state word = rec[1]. When
// character: its previous action id = its action id; one visit of the
// 'SATK' task of its `taskListC` and of its `taskListD` anchor; the motion
// entry = the cached entry of its action; then ApplyPendingTurn(character).
int32_t EventSubStateReset(TaskS4AT* task, EventRecord record);

// The control record.
// Needs actor: control[1] = 1.
int32_t EventRaiseControlFlag(TaskS4AT* task, EventRecord record);
// Needs actor: control[30] = 0; then the task's S4atActorEvent(character,
// eventTarget, record).
int32_t EventClearControlBits(TaskS4AT* task, EventRecord record);
// When actor: ProcessIndexedEntry(its control record, rec[1], 1).
int32_t EventControlEntry(TaskS4AT* task, EventRecord record);
// When character: control[30] = rec[1], rebuilt with the bit pairs 2/3 and
// 4/5 exchanged (higher bits dropped) while its `requestFlag` is set;
// control[13] = 0; one run of its 'CATA' task's per-frame operation.
// Without character: the event target's control[30] = 1 unless it is 63.
int32_t EventSetControlBits(TaskS4AT* task, EventRecord record);

// The actor and its other tasks.
// ApplyActorParamCode(actor, rec[1]).
int32_t EventActorPreset(TaskS4AT* task, EventRecord record);
// `EventSetRopeHold`: when character, SetGratEntry(character, rec[1], the
// body point rec[2] - 1), the points 0/1 and 2/3 exchanged while the
// character plays mirrored; a point byte outside 1..6 does nothing.
int32_t EventSetGratEntry(TaskS4AT* task, EventRecord record);
// `EventClearRopeHold`: when character, SetGratEntry(character, -1, the
// body point rec[1] - 1 (mapped the same way) + 10), freeing that hold.
int32_t EventClearGratEntry(TaskS4AT* task, EventRecord record);
// When character: ForwardToManageYNavTask(character, 0).
int32_t EventManageYNav(TaskS4AT* task, EventRecord record);
// The task's ApplyEventToActor(record, character, none); its answer.
int32_t EventApplyToSelf(TaskS4AT* task, EventRecord record);
// Needs character. The target: its partner; else the actor-table entry at
// its `focusSlot` (0..8, occupied); else its opponent. No target: 0.
// Otherwise the task's ApplyEventToActor(record, target, character).
int32_t EventApplyToTarget(TaskS4AT* task, EventRecord record);
// slot = rec[1] AND 7. Needs actor: its partner = the actor-table entry at
// slot, or, with a SceneSlotMap, at the map's entry for slot (none for -1).
// When character: its `opponentSlot` = slot, its opponent = that partner.
int32_t EventSetPartnerSlot(TaskS4AT* task, EventRecord record);
// slot = rec[1] AND 7. Needs actor, with T = its partner: when T is an actor
// whose `actionParam` is not slot and T's partner G is an actor whose
// `actionParam` is slot: while the actor's `motionMode` is 1, the 'SYNC'
// tasks of actor, T and G (all three present) leave their groups and G's
// joins the actor's, and G's `frameIndex` = T's, T's = -1; then the actor's
// partner = G and, when character, its `opponentSlot` = slot. Answers 1
// then, else 0 (nothing changed).
int32_t EventPassPartner(TaskS4AT* task, EventRecord record);
// Needs actor: adds 1 to the action word `actionWordD` words after
// `actionWordB` (B, C or D; any other distance changes nothing).
int32_t EventCountRequest(TaskS4AT* task, EventRecord record);
// FacadeActionQuery(task, record) / FacadeActionQueryWord(task, record);
// their answer, -1.
int32_t EventFacadeAction(TaskS4AT* task, EventRecord record);
int32_t EventFacadeActionWord(TaskS4AT* task, EventRecord record);
// RequestTaskEffect(task, rec[1], rec[2], rec[3]): an effect of a bank
// (rec[1], rec[2] its id) hung on the task's character at rec[3].
int32_t EventPostCue(TaskS4AT* task, EventRecord record);
// PostCueRequestAt(task, rec[1], rec[2], rec[3], (s(4), s(6), s(8)) x
// kEventOffsetStep).
int32_t EventPostCueAt(TaskS4AT* task, EventRecord record);
// Needs character: `eventValueSet` = 1, `eventValue` = rec[1].
int32_t EventSetValue(TaskS4AT* task, EventRecord record);
// Needs character: n = rec[1]; n = 1 first clears limb lock 1, n = 2 limb
// lock 0; then for n in 1..4 limb lock n - 1 = 1.
int32_t EventSetSwitch(TaskS4AT* task, EventRecord record);
// Needs character: for n = rec[1] in 1..4, limb lock n - 1 = 0.
int32_t EventClearSwitch(TaskS4AT* task, EventRecord record);
// When character: its pending turn = -s(1) x kTurnStep, brought into
// kHeadingMin..kHeadingMax by one kHeadingPeriod.
int32_t EventSetPendingTurn(TaskS4AT* task, EventRecord record);
// When the task's list has a 'CMOP' task: side = rec[1], v = s(2); while
// the actor's `requestFlag` is set side 1 becomes 2 with v + 200 and side 2
// becomes 1 with v - 200; CmopParamRun(cmop, side, v, -1, 0, 0); then the
// side's delay = 2 x s(4) and its wake flag = 1 (sides 0..3).
int32_t EventCmopParam(TaskS4AT* task, EventRecord record);
// Needs character and its linked record: a pose solve from the linked
// record for the character's action at frame 2 x (rec[1] AND 127), handed
// to the character's 'IKTE' task when it has one.
int32_t EventIkTargetFromData(TaskS4AT* task, EventRecord record);
// Needs character: unless its opponent is set and BodyLevelOrActionTest
// answers non-zero for it, its 'IKTE' task (when present) gets
// IkteOpponentChain(ikte, rec[1], rec[2], (2 x rec[3]) AND 255).
int32_t EventIkOpponentChain(TaskS4AT* task, EventRecord record);
// When character has an 'IKTE' task: IkteTableChain(ikte, rec[1],
// (2 x rec[2]) AND 255).
int32_t EventIkTableChain(TaskS4AT* task, EventRecord record);

// Contact operations (task, character, record).
// When character has a 'CNSP' task: EndContact(cnsp, rec[1] - 1,
// rec[2] + 1 as a float).
int32_t EventEndContact(TaskS4AT* task, Actor* character, EventRecord record);

// The script commands (plain operations with their own operand forms).
// Needs motionControl: motion time = 2 x b1; when character has a linked
// record: its two timers = float(2 x b1), its third float =
// kLinkedPoseValue.
int32_t ScriptSetMotionTime(TaskS4AT* task, EventRecord record);
// MotionRequestFromTable(motionControl, u16(1), b3, 0, 0).
int32_t ScriptRequestMotion(TaskS4AT* task, EventRecord record);
// MotionRequestFromTable(motionControl, u16(1), b3, b4, 0).
int32_t ScriptRequestMotionB(TaskS4AT* task, EventRecord record);
// Needs motionControl: the third action word = b1.
int32_t ScriptSetThirdActionWord(TaskS4AT* task, EventRecord record);
// PostActorEvent(task, 2, b1, b3).
int32_t ScriptPostActorEvent(TaskS4AT* task, EventRecord record);
// When character: AddNotBelowZero(its accumulated float, b1).
int32_t ScriptAddActorFloat(TaskS4AT* task, EventRecord record);
// Needs actor: its owner word = b1.
int32_t ScriptSetOwnerWord(TaskS4AT* task, EventRecord record);
// When character: RequestActorVibration(character, b1).
int32_t ScriptRequestVibration(TaskS4AT* task, EventRecord record);
// Needs character: flag byte A = 1, flag byte B = 0.
int32_t ScriptSetActorFlags(TaskS4AT* task, EventRecord record);
// Needs motionControl: motion time zero, sub-state word + 1; when
// character: one visit of its 'SATK' task and of its `taskListD` anchor,
// and the motion entry = the cached entry of its action; then
// ApplyPendingTurn(character).
int32_t ScriptRestartMotion(TaskS4AT* task, EventRecord record);
// FloatKernelQ(the 'SARA' task found from the task, or null,
// kScriptSaraHeight).
int32_t ScriptSaraStep(TaskS4AT* task, EventRecord record);
// When the 'CMOP' task is found from the task: side = b1, value = s16(2),
// exchanged as EventCmopParam does while the actor's `requestFlag` is set;
// CmopParamRun(cmop, side, value, -1, 0, 0).
int32_t ScriptCmopParam(TaskS4AT* task, EventRecord record);
// When the 'CMOP' task is found: sides 0, 1, 2 get s16(1) and, for 1 and 2,
// s16(3) and s16(5) (mirrored: s16(5) - 200 and s16(3) + 200); then the
// delays of sides 1 and 2 = float(2 x b7) and their wake flags = 1.
int32_t ScriptCmopParams(TaskS4AT* task, EventRecord record);
// When the 'CMOP' task is found: SetCmopMode(cmop, b1).
int32_t ScriptCmopSelect(TaskS4AT* task, EventRecord record);
// When the character's 'SUBM' task is found: SetSubModelFollowById /
// SetSubModelEnabledByKey(subm, u16(1), b3).
int32_t ScriptSetSubModelFollow(TaskS4AT* task, EventRecord record);
int32_t ScriptSetSubModelVisible(TaskS4AT* task, EventRecord record);
// When character has an 'IKTE' task: FloatKernelH(ikte, b1, b2).
int32_t ScriptIkteStep(TaskS4AT* task, EventRecord record);
// BuildCobl of a descriptor: rates zero, scale = b1 x K1 + one (one fused
// multiply-add), rate A = K2 / b2 and rate B = K2 / b3 when non-zero, link
// word = b4 (-1 for 255), values b5, b6, b7, flag word 128, the
// character's table index or -1 (the scene's list).
int32_t ScriptSpawnCobl(TaskS4AT* task, EventRecord record);

// Routines of the operations.
// When the actor is set and its pending turn is not zero: the turn update
// (MoHoS3mwUpdate) with it, then the pending turn = zero.
void ApplyPendingTurn(Actor* actor);
// The match class's reaction on the event target: unless the target's
// action is a keyed reaction while it has a partner and its 'SYNC' task is
// in a group, its `reactionSlot` = its table index, RegisterJudgedReaction
// and its `reactionMark` = 1; then, with an 'SFXE' task, the partner cue.
// 1 (also for a null target, which changes nothing).
int32_t ApplyTargetReaction(Actor* target);
