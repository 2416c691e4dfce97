// The actor class's operations that the scene code calls between rounds and
// when an actor's tasks are taken apart: the round reset (with the 'CMOP'
// parameters), the detach of its tasks (the counterpart of
// SetupActorTasks), the light refresh, the opponent heading, and the
// queries about its role and controller. Also the callback the set-up
// registers with the linked actor's 'CATA' task.
#pragma once

#include <cstdint>

class Actor;
class TaskBase;

// The controller object an actor may hold (the players' controllers of the
// front end): its mode word (StoreWordAt64B).
struct ControllerObject {
  uint32_t modeWord = 0;
};

// With the controller query (IsComputerActor) answering non-zero or role
// 11 or 13: the 'SYNC' links cleared, the saved status record put back,
// the 'MCTL' parameter and the 'SARA' float at their round values (the
// 'SARA' turn run when the float was elsewhere), words 0x88 and B of the
// status record 0, the reaction word -1 after a reaction (and after a hit
// reaction) while the second state word is 0, the 'IKTE' and 'CNSP' tasks
// reset, the round bytes 0 and 1, the third and fourth lists' heads run,
// the cleared word 0, the 'CMOP' parameters (with word B and the 'CMOP'
// enable word set), the limb locks released and the 'CHP ' value handed
// over. Otherwise nothing.
void ResetActorForRound(Actor* actor);
// The 'CMOP' parameters 0..3: 1000; 10 or 1; 210 or 201; 1800 (the first of
// each pair while the action id, read as a signed 16-bit value, lies in
// 20500..21499). Nothing without the 'CMOP' task.
void ResetCmopParams(Actor* actor);
// The detach: the motion list released (opponent index -1), operation 5 of
// '3MFA', 'COPE' and 'CHP ', the limb locks released, the 'SYNC' links
// cleared, the 'SUBM' root's frame handler off, the 'REFL' body out of the
// 'RCTL' list and the 'CATA' task out of the 'ACTL' registry, the third and
// fourth lists' tasks outside their keep tables deleted (never a list's
// head task), the model's stage hook off and the game data's second
// resource object attached. `head` is the actor's task root; null does
// nothing.
void DetachActorTasks(TaskBase* head);
// With the boot registry: the 'LIGX' task takes the parameters of the
// registry entry at the actor's data-list index (when it has any); in every
// case bit 0 of its change flags is set.
void RefreshActorLights(Actor* actor);
// Opponent index -1: the opponent pointer cleared. Without an opponent
// object the heading takes its default; else the yaw from the actor's
// position to the opponent's (wrapped) and the pair value of the two table
// indices. Nothing for null.
void UpdateOpponentHeading(Actor* actor);
// In the fight, each frame: the fighter's wanted facing is the bearing to its
// opponent (the navigator turns a walking fighter toward it), and a fighter on
// its feet turns its facing toward it by kFighterFaceTurnStep; its heading (the
// body, its blows and its walk) turns with its facing. A fighter that is down,
// in a paired action or whose facing is driven elsewhere keeps its facing.
// Nothing without an opponent.
void FaceFighterTowardOpponent(Actor* actor);
// 1 when the task's tag is one of the 27 kept tags; else 0 (also for null).
int32_t KeptTaskTag(const void* ignored, const TaskBase* task);
// 0 for role 3 or 2 in game mode 5 and for roles 10..13; else 1.
int32_t ActorRoleActive(const Actor* actor);
// With the controller query set: the value into the mode word of the
// controller object, or of the 'CMIF' task without one.
void PassToActorController(Actor* actor, uint32_t value);
// 0 when the controller query answers 0; 1 for role 6 or 4; else the mode
// word of the controller object or of the 'CMIF' task, 0 without either.
uint32_t ActorControllerMode(Actor* actor);
// The actor of table entry `index` (role 0 only): ReturnTrue added to its
// 'CATA' task's callbacks (at most five; ReturnTrue,
// match/events/s4at_event_operations.h).
void AddCataCallbackForActor(int32_t index);
// The float of the data's table for two table indices: the game's table
// gives every pair the same value (kPairDefault).
float PairTableValue(int32_t indexA, int32_t indexB);
