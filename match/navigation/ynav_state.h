// The navigator's state family: the base class `YNavState` of the nine
// state kinds a 'YNav' navigator steers its actor through, their table and
// the two factories. Kinds 0..3 (stand, start, walk, stop) take turns as the
// navigator's current state; kinds 4..8 (command, hold, locomotion, cancel,
// pad reaction) hold their slots for the navigator's life. Every state lives
// in the last heap. Game thread (the owning task's update).
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class TaskBase;
class YNavNavigator;

inline constexpr int32_t kYNavStateKinds = 9;

// A state's level or weight held to [0, 1]; a NaN stays NaN (the walk's
// hand-over tests treat it as reached).
inline float YNavClampUnit(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

// A position's point (its w dropped), as the distance and yaw helpers take it.
inline Vector3 YNavPoint(const Vector4& p) { return Vector3{p.x, p.y, p.z}; }

class YNavState {
 public:
  // ConstructYNavState: the navigator and the kind.
  YNavState(YNavNavigator* navigator, int32_t kind) : navigator(navigator), kind(kind) {}
  // DestroyYNavState.
  virtual ~YNavState() = default;
  // Slot 1: the kind's starting values again.
  virtual void Reset() {}
  // Slot 2: the kind's frame; non-zero lets the navigator's chain go on.
  virtual int32_t Update(TaskBase* task) {
    (void)task;
    return 1;
  }
  // Slot 3 (current state only): the state to hand over to, or null to stay.
  virtual YNavState* NextState() { return nullptr; }

  YNavState(const YNavState&) = delete;
  YNavState& operator=(const YNavState&) = delete;

  YNavNavigator* navigator;
  int32_t kind;
};

// The kinds, each constructed from (navigator, predecessor): the state the
// new one replaces (null when not made by a hand-over), read during
// construction only.

// The stand state (kind 0): the navigator's motion fully blended on the
// first layer, the actor held on the spot it came to rest on; hands over to
// the start state once the stick is pushed.
class YNavStandState : public YNavState {
 public:
  YNavStandState(YNavNavigator* navigator, const YNavState* predecessor);
  // Clears the actor's idle word.
  ~YNavStandState() override;
  void Reset() override { anchored = 0; }
  int32_t Update(TaskBase* task) override;
  YNavState* NextState() override;
  void EnterFrom(const YNavState* predecessor);

  Vector4 anchorPosition{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t anchored = 0;
};

// The start state (kind 1): the navigator's motion restarted with the two
// direction codes on the first two layers while the third, undirected one
// falls from full weight; hands over to the walk state at 0.
class YNavStartState : public YNavState {
 public:
  YNavStartState(YNavNavigator* navigator, const YNavState* predecessor);
  int32_t Update(TaskBase* task) override;
  YNavState* NextState() override;
  void EnterFrom(const YNavState* predecessor);

  float savedBlendPosition = 0.0f;
  float savedDirectionBlend = 0.0f;
  float startLevel = 0.0f;
  float fallStep;
  int32_t savedDirectionCode = 0;
  int32_t savedNextDirectionCode = 0;
  int32_t savedDirectionOffset = 0;
};

// The walk state (kind 2): follows the direction codes while the stick is
// pushed, counts the walked distance; hands over to the stop state after
// five idle updates in a row.
class YNavWalkState : public YNavState {
 public:
  YNavWalkState(YNavNavigator* navigator, const YNavState* predecessor);
  int32_t Update(TaskBase* task) override;
  YNavState* NextState() override;
  void EnterFrom(const YNavState* predecessor);

  int32_t idleFrames = 0;
  float savedBlendPosition = 0.0f;
  float savedDirectionBlend = 0.0f;
  float walkLevel = 0.0f;
  int32_t savedDirectionCode = 0;
  int32_t savedNextDirectionCode = 0;
  int32_t savedDirectionOffset = 0;
  Vector4 lastPosition{0.0f, 0.0f, 0.0f, 0.0f};
};

// The stop state (kind 3): raises the undirected third layer to full weight,
// then hands back to the stand state; a stick pushed for four updates in a
// row hands over to the start state first.
class YNavStopState : public YNavState {
 public:
  YNavStopState(YNavNavigator* navigator, const YNavState* predecessor);
  int32_t Update(TaskBase* task) override;
  YNavState* NextState() override;
  // Repeats the entry on an existing state (the fields are not reset).
  void EnterFrom(const YNavState* predecessor);

  float riseStep;
  float stopLevel = 0.0f;
  int32_t driveFrames = 0;
};

// The command state (kind 4, second layer): a free actor's ready direction
// command becomes action 2020 and stops the chain for the frame.
class YNavCommandState : public YNavState {
 public:
  YNavCommandState(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 4) {
    (void)predecessor;
  }
  // 0 when it requested action 2020, else 1.
  int32_t Update(TaskBase* task) override;
};

// The hold state (kind 5, first layer): while the pad holds command 43 the
// three layers play the hold motions (20503 against a near attack, else
// 20502); released, they go back to the actor's base motion.
class YNavHoldState : public YNavState {
 public:
  YNavHoldState(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 5) {
    (void)predecessor;
  }
  int32_t Update(TaskBase* task) override;
};

// The locomotion state (kind 6, third layer): the smoothed stick direction
// against the view and the facing picks the two neighbouring direction
// moves and their blend, the locomotion weight follows the pad's speed, and
// the actor's walk/run and direction-sector words are written.
class YNavLocomotionState : public YNavState {
 public:
  YNavLocomotionState(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 6) {
    (void)predecessor;
  }
  // The construction's values again.
  void Reset() override;
  int32_t Update(TaskBase* task) override;

  float moveWeight = 0.0f;
  int32_t settled = 0;
  int32_t graceFrames = 0;
  int32_t subIndexA = 10;
  int32_t subIndexB = 10;
  float pairWeightA = 0.0f;
  float pairWeightB = 0.0f;
  float dirX = 0.0f;
  float dirY = 0.0f;
  float dirZ = 0.0f;
  float dirW = 1.0f;
};

// The cancel state (kind 7), the navigator's outside state: while an attack
// runs, the pad may cut it short inside the attack's cancel window and put
// the actor straight into the navigator's motion, its blending re-armed for
// the stand.
class YNavCancelState : public YNavState {
 public:
  YNavCancelState(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 7) {
    (void)predecessor;
  }
  // 0 when the cancel fired in this call, else 1.
  int32_t Update(TaskBase* task) override;
};

// The pad reaction state (kind 8), the closing state: the first row of the
// reaction table whose pad test holds requests its action (see
// ynav_reactions.h).
class YNavPadReactionState : public YNavState {
 public:
  YNavPadReactionState(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 8) {
    (void)predecessor;
  }
  // Always 1.
  int32_t Update(TaskBase* task) override;
};

// `CreateYNavState`: a state of the kind without predecessor, in the last
// heap; null for a kind above 8 (unsigned) or a failed allocation. The
// caller's heap selection is restored on every path.
YNavState* CreateYNavState(int32_t kind, YNavNavigator* navigator);
// `CreateNextYNavState`: a state of the kind for the current state's
// navigator, with the current state as predecessor.
YNavState* CreateNextYNavState(int32_t kind, YNavState* current);
// `DeleteYNavState`: bit 0 of flags frees the object.
YNavState* DeleteYNavState(YNavState* state, uint32_t flags);
