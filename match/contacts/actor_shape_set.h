// The actor's shape set, most-derived layer: the actor's 'CATA' task with the
// contact state of the current contact, the contact listeners and the
// resolution of a contact. When the attack test ('ACTL') finds that an
// actor's attack touches another fighter, it calls ContactBegin and then
// NotifyContactListeners on the attacker's task with the touched fighter's
// 'CATA' task. ContactBegin records the touched actor as the partner and,
// when the contact may be resolved now, resolves it: a paired motion for
// both, or the partner's reaction chosen by the chain of contact deciders
// (the throw decider, the hit resolution), a guard that cancels it, and the
// partner's motion request with the chosen action.
//
// The contact input word is the first word of the contact record, its bytes
// in record order: byte n is bits 31-8n..24-8n. Byte 1 is the attack kind,
// byte 2 the contact kind (values 0, 1, 4, 5, 6, 8, 9 and 12 occur).
#pragma once

#include <cstdint>

#include "match/collision/shape_set.h"
#include "match/match_scene_data.h"
#include "match/shapes/actor_shape_set_base.h"

class Actor;
class TaskCHP;
struct PairBlock;
struct ShapeSet;

inline constexpr uint32_t kContactKindByte = 2;
inline constexpr uint32_t kAttackKindByte = 1;

// What a contact listener is told: the attacker, then the touched
// character.
struct ContactNotice {
  Actor* attacker;
  Actor* touched;
};
using ContactListener = void (*)(ContactNotice* notice);
inline constexpr uint32_t kContactListenerCount = 5;

// Action ids the contact code chooses or tests.
inline constexpr int32_t kReactionBack = 2160;           // a hit from behind
inline constexpr int32_t kReactionFinishBase = 2130;     // a throw or hit that finishes: + the last digit
inline constexpr int32_t kReactionGuardBase = 2150;      // + the side code
inline constexpr int32_t kReactionPartLeftBase = 2154;   // part reaction 20
inline constexpr int32_t kReactionPartRightBase = 2156;  // part reaction 21
inline constexpr int32_t kGuardCancelled = 60;           // GuardOrApply's answer for a cancelled contact

class ActorShapeSet : public ActorShapeSetBase {
 public:
  // ConstructActorShapeSet: the shape-set layer for the actor, then the
  // contact fields cleared, `inputPtr` at `inputStore`.
  explicit ActorShapeSet(Actor* actor);
  // DestroyActorShapeSet's body: the shape-set layer and its bases.
  ~ActorShapeSet() override;

  int32_t ContactBegin(int32_t ignored, TaskBase* member, const uint32_t* input,
                       const ShapeSet* shapes) override;
  int32_t NotifyContactListeners(TaskBase* member) override;

  Actor* contactPartner = nullptr;  // the actor on the other side of the last contact
  uint32_t inputStore = 0;          // the contact input word's storage
  uint32_t* inputPtr;               // where the current contact's input word is kept
  int32_t decision = 0;             // the partner's chosen action; -1 when no rule decided
  int32_t requestArgA = 0;          // handed with the decision to the partner's request
  int32_t requestArgB = 0;
  ContactListener listeners[kContactListenerCount] = {};
  int32_t listenerCount = 0;
};

// The query every contact decider gets (built for one resolution).
struct ContactQuery {
  Actor* partnerActor;
  Actor* ownerActor;
  TaskCHP* partnerChp;
  TaskCHP* ownerChp;
  const PairBlock* ownerPairBlock;
  uint32_t reserved;
  const Vector4* anchorPtr;
  uint32_t* inputCopyPtr;
  Vector4 anchor;  // (0, height, 0, 1)
  ContactSizeRecord sizeRecord;
  const ContactSizeRecord* sizeRecordPtr;
};
// A contact decider: an action id for the task's actor, or -1.
using ContactDecider = int32_t (*)(ActorShapeSet* task, ContactQuery* query);

ActorShapeSet* ConstructActorShapeSet(void* storage, Actor* actor);
// Deleting destructor: bit 0 of flags frees the task.
ActorShapeSet* DestroyActorShapeSet(ActorShapeSet* set, uint32_t flags);
// The actor shape set found from list by 'CATA', or null (also when the
// 'CATA' task found is not one).
ActorShapeSet* GetActorShapeSet(TaskBase* list);

// `IsHitGuarded`: 1 when the owner's `finishArmed` is set and its partner's
// action is not in 2700..2799 (no partner counts as outside); otherwise 1
// only when the owner's action is in 2300..2799, the kind record's stance is
// 1 or 3, the attack kind's part mask has a bit of 0x600 and the contact
// kind's a bit of 0x180.
int32_t ActorShapeSetTest(const ActorShapeSet* set, const PairBlock* kindRecord, const uint32_t* codes);

// --- contact state ---------------------------------------------------------
// The hit list, the contact fields and the listeners cleared; `inputPtr`
// stays.
void ResetContactState(ActorShapeSet* task);
// 0 when five listeners are in; otherwise the listener goes after the
// others; 1.
int32_t AddContactListener(ActorShapeSet* task, ContactListener listener);
// See the class. Nothing without a member whose tree has a 'CHAR' task (0);
// otherwise each non-null listener, first to last, with (actor, touched); 1.
int32_t NotifyContactListeners(ActorShapeSet* task, TaskBase* member);
int32_t ContactBegin(ActorShapeSet* task, int32_t ignored, TaskBase* member, const uint32_t* input,
                     const ShapeSet* shapes);
// A decider that never decides: -1.
int32_t ContactNoDecision(ActorShapeSet* task, ContactQuery* query);

// --- contact resolution ----------------------------------------------------
// 1 after a paired motion; otherwise the deciders' decision for the partner
// (none without a partner or its 'CATA' task) and, when there is one, the
// guard or its application. A self contact without a decision is not
// applied (1).
int32_t ResolveContact(ActorShapeSet* task, int32_t selfContact);
int32_t TryPairedMotion(ActorShapeSet* task);
int32_t AskContactDeciders(ActorShapeSet* partnerTask, int32_t ignored, const PairBlock* ownerPairBlock,
                           Actor* owner);
int32_t DecideThrowId(ActorShapeSet* task, ContactQuery* query);
int32_t GuardOrApply(ActorShapeSet* task);
int32_t ApplyContactDecision(ActorShapeSet* task);

// --- hit resolution ----------------------------------------------------------
// The side of a hit on owner by partner, 0..4095 a full turn (0 straight
// ahead).
int32_t HitAngle12(const Actor* owner, const Actor* partner);
// The side code of angle12 (front 0, or 3 when the partner's action is
// marked; first side 1; second side 2; back 0) and the kind weight of the
// query's contact kind (kind 5: 1; 0 and 4: 0; 1 and 6: 2; others 1).
void ClassifyHit(const Actor* partner, const ContactQuery* query, int32_t angle12, int32_t* sideCode,
                 int32_t* kindWeight);
// The hit owner (the task's actor) takes from partner (its contact
// partner): its reaction action id, or -1 when the hit is applied another
// way. -1 without a partner or an owner 'CHP ' task.
int32_t ResolveHit(ActorShapeSet* task, ContactQuery* query);
