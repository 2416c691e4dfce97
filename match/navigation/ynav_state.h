// The navigator's state family: the base class `YNavState` of the nine
// state kinds a 'YNav' navigator steers its actor through, their table and
// the two factories. Kinds 0..3 (stand, start, walk, stop) take turns as the
// navigator's current state; kinds 4..8 (command, hold, locomotion, cancel,
// pad reaction) hold their slots for the navigator's life. Every state lives
// in the last heap. Game thread (the owning task's update).
#pragma once

#include <cstdint>

class TaskBase;
class YNavNavigator;

inline constexpr int32_t kYNavStateKinds = 9;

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
// construction only. Their own fields and frames come with each kind.
template <int32_t Kind>
class YNavStateOfKind : public YNavState {
 public:
  YNavStateOfKind(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, Kind) {
    (void)predecessor;
  }
};
using YNavState0 = YNavStateOfKind<0>;  // stand
using YNavState1 = YNavStateOfKind<1>;  // start
using YNavState2 = YNavStateOfKind<2>;  // walk
using YNavState3 = YNavStateOfKind<3>;  // stop
using YNavState4 = YNavStateOfKind<4>;  // command
using YNavState5 = YNavStateOfKind<5>;  // hold
using YNavState6 = YNavStateOfKind<6>;  // locomotion
using YNavState8 = YNavStateOfKind<8>;  // pad reaction (closing)

// The cancel state, the navigator's outside state: while an attack runs, the
// pad may cut it short inside the attack's cancel window and put the actor
// straight into the navigator's motion, its blending re-armed for the stand.
class YNavState7 : public YNavState {
 public:
  YNavState7(YNavNavigator* navigator, const YNavState* predecessor) : YNavState(navigator, 7) {
    (void)predecessor;
  }
  // 0 when the cancel fired in this call, else 1.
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
