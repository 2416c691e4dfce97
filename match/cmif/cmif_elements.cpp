/*
 * Supplies the small condition objects that are polled to learn whether a wait is done, a step
 * aborts or a break fires. Each factory maps a numeric code to a class stamped from a template,
 * whose behaviour comes from plain functions given as template arguments. Waits and tasks advance
 * a state word in Update and their checks only read it, while counters and tests compare a stored
 * value with the situation at the moment of the check. A counter or test therefore needs its
 * parameter set before its answer means anything, and a wait or counting object needs Update
 * called once per pass.
 */
#include "match/cmif/cmif_elements.h"

#include <cmath>

#include "engine/core/heap_object.h"
#include "match/cmif/cmif_data.h"
#include "match/cmif/cmif_pad.h"
#include "match/cmif/cmif_predicates.h"
#include "match/cmif/cmif_situation.h"
#include "match/cmif/cmif_snapshot.h"

namespace {

// ActorOf reads the situation's own snapshot and SubjectOf the one named by its snapshotOpponent.
// Both can give null, which the helpers below turn into false.
CmifActorSnapshot* ActorOf(const CmifSituation* s) { return s != nullptr ? CmifSituationSnap(s) : nullptr; }
CmifActorSnapshot* SubjectOf(const CmifSituation* s) {
  return s != nullptr ? CmifSnapshotOf(s->snapshotOpponent) : nullptr;
}
bool WordA(const CmifActorSnapshot* a) { return a != nullptr && a->wordA != 0; }
bool WordB(const CmifActorSnapshot* a) { return a != nullptr && a->wordB != 0; }
bool Test(const CmifActorSnapshot* a, uint32_t bit) { return a != nullptr && (a->tests & bit) != 0; }
void CountDown(int32_t* counter) {
  // Stops at 0, so a finished count stays finished however often it is updated.
  if (*counter > 0) --*counter;
}

// One class per code: its Update, and for counters the parameter, the
// done check and the abort check.
using WaitStep = void (*)(CmifGateWait*);
// The step is a template argument, so each object carries no function pointer. Check and AnyCheck
// stay those of CmifGateWait, which means a step can report its result only through the state
// word.
template <WaitStep U>
class GateWaitOf final : public CmifGateWait {
 public:
  using CmifGateWait::CmifGateWait;
  void Update() override { U(this); }
};

using CounterStep = void (*)(CmifGateCounter*);
using CounterSet = void (*)(CmifGateCounter*, uint16_t);
using CounterCheck = uint32_t (*)(const CmifGateCounter*);
// Always and Never fill the check that a code does not use: Always as the done check leaves only
// the abort check to decide, Never as the abort check makes a counter that can only finish.
uint32_t Always(const CmifGateCounter*) { return 1; }
uint32_t Never(const CmifGateCounter*) { return 0; }
void Idle(CmifGateCounter*) {}
// The order is step, parameter, done check, abort check. The last two share one type, so swapping
// them still compiles and turns finishing into aborting.
template <CounterStep U, CounterSet P, CounterCheck C, CounterCheck A>
class GateCounterOf final : public CmifGateCounter {
 public:
  using CmifGateCounter::CmifGateCounter;
  void Update() override { U(this); }
  void SetParameter(uint16_t value) override { P(this, value); }
  uint32_t Check() override { return C(this); }
  uint32_t AnyCheck() override { return A(this); }
};

using BreakTestCheck = uint32_t (*)(const CmifBreakTest*);
uint32_t TestNever(const CmifBreakTest*) { return 0; }
uint32_t BreakTestDistanceAbove(const CmifBreakTest* t) {
  return SituationDistanceAbove(t->situation, t->threshold);
}
template <BreakTestCheck F>
class BreakTestOf final : public CmifBreakTest {
 public:
  using CmifBreakTest::CmifBreakTest;
  uint32_t FireCheck() override { return F(this); }
  // Break tests can fire but do not end by themselves.
  uint32_t EndCheck() override { return TestNever(this); }
};

using TaskStep = void (*)(CmifBreakTask*);
template <TaskStep U>
class BreakTaskOf final : public CmifBreakTask {
 public:
  using CmifBreakTask::CmifBreakTask;
  void Update() override { U(this); }
};
void TaskIdle(CmifBreakTask*) {}

template <typename T, typename... Args>
T* Make(Args... args) {
  // Gives null when there is no room, so a caller of the factories can get null for a known code
  // as well as for an unknown one.
  return NewHeapObject<T>(args...);
}

}  // namespace

CmifGateCounter::CmifGateCounter(CmifSituation* s, uint32_t c)
    : situation(s), threshold(kDefaultGateThreshold), code(c) {}
void CmifGateCounter::SetParameter(uint16_t value) { GateCounterSetThreshold(this, value); }

// A null profile gives a null situation; the object is still made, and the steps then see no
// actor.
CmifGateWait::CmifGateWait(CmifProfile* p, uint32_t c)
    : situation(p != nullptr ? p->situation : nullptr), profile(p), code(c) {}
// Each check compares the state with a single value, so a wait in any other state answers 0 to
// both and goes on.
uint32_t CmifGateWait::AnyCheck() { return state == kGateWaitAborts ? 1u : 0u; }
uint32_t CmifGateWait::Check() { return state == kGateWaitDone ? 1u : 0u; }

CmifBreakTest::CmifBreakTest(CmifSituation* s, uint32_t c)
    : situation(s), threshold(kDefaultGateThreshold), code(c) {}
void CmifBreakTest::SetParameter(uint16_t value) { threshold = float(value); }

// The starting state is passed in because one code has to begin as fired already.
CmifBreakTask::CmifBreakTask(CmifProfile* p, uint32_t c, uint32_t s)
    : profile(p), situation(p != nullptr ? p->situation : nullptr), code(c), state(s) {}
uint32_t CmifBreakTask::EndCheck() { return state == kBreakTaskEnded ? 1u : 0u; }
uint32_t CmifBreakTask::FireCheck() { return state == kBreakTaskFired ? 1u : 0u; }

// --- gate waits -------------------------------------------------------------------

void GateWaitProfileEmpty(CmifGateWait* w) {
  const CmifInputRecord* block = w->profile != nullptr ? w->profile->profileBlock : nullptr;
  // A missing profile or block keeps the wait going rather than ending it.
  if (block != nullptr && block->commandIndex == 0) w->state = kGateWaitDone;
}

void GateWaitWordA(CmifGateWait* w) {
  // The result latches: if word A falls back to 0 on a later update, the wait stays done.
  if (WordA(ActorOf(w->situation))) w->state = kGateWaitDone;
}

void GateWaitExchange(CmifGateWait* w) {
  const CmifActorSnapshot* a = ActorOf(w->situation);
  const bool inRanges = Test(a, kCmifTestInRanges);
  if (a == nullptr) return;
  // The stages are chained with else, so each update moves at most one stage and the wait takes
  // three updates or more. The ranges matter only for leaving the first stage; stepping out of
  // them later does not undo it.
  if (w->state == kGateWaitStart) {
    if (inRanges) w->state = kGateWaitArmed;
  } else if (w->state == kGateWaitArmed) {
    if (OpponentEventFromActor(w->situation, a) != 0) w->state = kGateWaitExchanged;
  } else if (w->state == kGateWaitExchanged) {
    if (CheckActorCcboStateA(w->situation, a) != 0) {
      w->state = kGateWaitDone;
    } else if (CheckActorCcboStateB(w->situation, a) != 0) {
      w->state = kGateWaitDone;
    }
  }
}

void GateWaitActionMark(CmifGateWait* w) {
  const CmifActorSnapshot* a = ActorOf(w->situation);
  if (a == nullptr) return;
  if (w->state == kGateWaitStart && a->testWordB == 2) w->state = kGateWaitArmed;
  // A separate if, not an else: a wait armed on the line above can finish in the same update. Once
  // armed, it no longer matters whether testWordB is still 2.
  if (w->state == kGateWaitArmed) {
    const CmifActorSnapshot* subject = SubjectOf(w->situation);
    // Arming looks at the situation's own actor, but the mark is tested on the opponent's
    // snapshot.
    if (subject != nullptr && IsActorPastActionMark(w->situation, subject) != 0) w->state = kGateWaitDone;
  }
}

void GateWaitUntilNeitherFaces(CmifGateWait* w) {
  const CmifActorSnapshot* subject = SubjectOf(w->situation);
  if (w->state != kGateWaitStart || subject == nullptr) return;
  // Both facings must be clear in the same update; one clearing now and the other later does not
  // add up. A missing opponent snapshot keeps the wait going.
  if (IsFacedByOpponent(w->situation, subject) == 0 && IsFacingOpponentWide(w->situation, subject) == 0)
    w->state = kGateWaitDone;
}

void GateWaitUntilNotFacingNarrow(CmifGateWait* w) {
  const CmifActorSnapshot* subject = SubjectOf(w->situation);
  if (w->state != kGateWaitStart || subject == nullptr) return;
  // Both arcs must be left in the same update, as in the wait above.
  if (IsFacingOpponentNarrowest(w->situation, subject) == 0 &&
      IsFacingOpponentNarrow(w->situation, subject) == 0)
    w->state = kGateWaitDone;
}

void GateWaitWordAToggle(CmifGateWait* w) {
  const bool set = WordA(ActorOf(w->situation));
  // Word A has to be seen clear before a set one counts, so a word already set at the start does
  // not finish the wait. With word A reading 1, 1, 0, 1 over four updates, the third arms it and
  // the fourth finishes it. A missing actor reads as clear and arms it too.
  if (w->state == kGateWaitStart) {
    if (!set) w->state = kGateWaitArmed;
  } else if (w->state == kGateWaitArmed) {
    if (set) w->state = kGateWaitDone;
  }
}

void GateWaitLeaveRepeat(CmifGateWait* w) {
  // A missing actor has no test bits, so this wait finishes at once without one, whereas the next
  // wait keeps waiting.
  if (!Test(ActorOf(w->situation), kCmifTestRepeat)) w->state = kGateWaitDone;
}

void GateWaitMarkA(CmifGateWait* w) {
  if (w->state == kGateWaitStart && Test(ActorOf(w->situation), kCmifTestIdle)) w->state = kGateWaitDone;
}

// --- gate counters ------------------------------------------------------------------

uint32_t GateCounterIsZero(const CmifGateCounter* c) { return c->counter == 0 ? 1u : 0u; }
uint32_t GateCounterIsPositive(const CmifGateCounter* c) { return c->counter > 0 ? 1u : 0u; }
// Also true for a negative count, where GateCounterIsZero is not.
uint32_t GateCounterIsNotPositive(const CmifGateCounter* c) { return c->counter <= 0 ? 1u : 0u; }
void GateCounterSetThreshold(CmifGateCounter* c, uint16_t value) { c->threshold = float(value); }
// The value is turned into frames for the running rate, so a wait lasts as long at one frame rate
// as at another.
void GateCounterSetCount(CmifGateCounter* c, uint16_t value) { c->counter = CmifFramesForRate(value); }
// Stored unconverted because the bearing test reads it as an angle, not as a time.
void GateCounterSetRaw(CmifGateCounter* c, uint16_t value) { c->counter = value; }
uint32_t GateCounterDistanceAbove(const CmifGateCounter* c) {
  return SituationDistanceAbove(c->situation, c->threshold);
}
void GateCounterTick(CmifGateCounter* c) { CountDown(&c->counter); }
void GateCounterTickWordA(CmifGateCounter* c) {
  // The count pauses while word A is 0 and does not start over. From 3, with word A reading 1, 0,
  // 1, 1, it goes 2, 2, 1, 0.
  if (WordA(ActorOf(c->situation))) CountDown(&c->counter);
}
void GateCounterTickWordAOrB(CmifGateCounter* c) {
  const CmifActorSnapshot* a = ActorOf(c->situation);
  // Takes off one count per update even when both words are set.
  if (WordA(a) || WordB(a)) CountDown(&c->counter);
}
void GateCounterTickHoldFlags(CmifGateCounter* c) {
  const CmifActorSnapshot* a = ActorOf(c->situation);
  if (a != nullptr && ActorHoldFlagsSet(c->situation, a) != 0) CountDown(&c->counter);
}
uint32_t GateCounterBearingTest(const CmifGateCounter* c) {
  const CmifActorSnapshot* a = ActorOf(c->situation);
  // Without an actor the bearing falls back to kOriginValue and the test still gives an answer.
  const float b = a != nullptr ? GetBearingFromOpponentFacing(c->situation, a) : kOriginValue;
  const float scaled = float(c->counter) * kBearingScale;
  // The fused form rounds once; a separate multiply and subtract could move m by its last bit and
  // flip the answer for a bearing right at the edge.
  const float m = std::fma(scaled, kBearingFactor, -kBearingBias);
  // True when b lies outside the band from -m to m, edges excluded: with m at 0.5, b at -0.7 gives
  // 1 and b at 0.5 gives 0. A negative m leaves no band, so every ordinary bearing gives 1.
  return (-m > b || m > b) ? 1u : 0u;
}

// --- break tasks and tests ------------------------------------------------------------

void BreakTaskAwaitWordA(CmifBreakTask* t) {
  // The state is set back to waiting on every update, so fired describes the latest update only.
  // If word A is 1 and then 0, the task fires and then waits again, unlike the gate waits, which
  // latch.
  t->state = kBreakTaskWaiting;
  if (WordA(ActorOf(t->situation))) t->state = kBreakTaskFired;
}
void BreakTaskAwaitCcboA(CmifBreakTask* t) {
  t->state = kBreakTaskWaiting;
  // Without an actor the task stays waiting.
  const CmifActorSnapshot* a = ActorOf(t->situation);
  if (a != nullptr && CheckActorCcboStateA(t->situation, a) != 0) t->state = kBreakTaskFired;
}
void BreakTaskAwaitCcboB(CmifBreakTask* t) {
  t->state = kBreakTaskWaiting;
  const CmifActorSnapshot* a = ActorOf(t->situation);
  if (a != nullptr && CheckActorCcboStateB(t->situation, a) != 0) t->state = kBreakTaskFired;
}
uint32_t BreakTestDistanceBelow(const CmifBreakTest* t) {
  return SituationDistanceBelow(t->situation, t->threshold);
}

// --- factories -------------------------------------------------------------------------

// Gate counters by code: 1..4 wait their count (in frames at this rate) down,
// plainly, while word A, while word A or B, while the hold flags are set; 5
// aborts the step beyond the threshold distance; 6 is done beyond it; 7 is
// done within the bearing arc of its value (degrees), 8 aborts within it; 9
// aborts the step when its count has run down.
CmifGateCounter* CreateGateCounter(CmifProfile* profile, uint32_t code) {
  // Counters keep only the situation, not the profile.
  CmifSituation* s = profile != nullptr ? profile->situation : nullptr;
  switch (code) {
    case kGateCountDown:
      // A count of 0 is done at the first check, before any update.
      return Make<GateCounterOf<GateCounterTick, GateCounterSetCount, GateCounterIsNotPositive, Never>>(s,
                                                                                                        code);
    case kGateCountDownWordA:
      return Make<GateCounterOf<GateCounterTickWordA, GateCounterSetCount, GateCounterIsNotPositive, Never>>(
          s, code);
    case kGateCountDownWordAOrB:
      return Make<
          GateCounterOf<GateCounterTickWordAOrB, GateCounterSetCount, GateCounterIsNotPositive, Never>>(s,
                                                                                                        code);
    case kGateCountDownHoldFlags:
      return Make<
          GateCounterOf<GateCounterTickHoldFlags, GateCounterSetCount, GateCounterIsNotPositive, Never>>(
          s, code);
    case kGateAbortBeyondDistance:
      // Reports done at every check, so it holds nothing up; only the distance can abort the step.
      // The next case puts the same distance check in the done place instead.
      return Make<GateCounterOf<Idle, GateCounterSetThreshold, Always, GateCounterDistanceAbove>>(s, code);
    case kGateDoneBeyondDistance:
      return Make<GateCounterOf<Idle, GateCounterSetThreshold, GateCounterDistanceAbove, Never>>(s, code);
    case kGateDoneWithinBearing:
      return Make<GateCounterOf<Idle, GateCounterSetRaw, GateCounterBearingTest, Never>>(s, code);
    case kGateAbortWithinBearing:
      return Make<GateCounterOf<Idle, GateCounterSetRaw, Always, GateCounterBearingTest>>(s, code);
    case kGateAbortCountedDown:
      // A count of 0 frames aborts at the first check, since the zero test does not wait for an
      // update.
      return Make<GateCounterOf<GateCounterTick, GateCounterSetCount, Always, GateCounterIsZero>>(s, code);
    default:
      return nullptr;
  }
}

CmifGateWait* CreateGateWaitLow(CmifProfile* profile, uint32_t code) {
  switch (code) {
    case kGateWaitCodeProfileEmpty:
      return Make<GateWaitOf<GateWaitProfileEmpty>>(profile, code);
    case kGateWaitCodeWordA:
      return Make<GateWaitOf<GateWaitWordA>>(profile, code);
    case kGateWaitCodeWordAToggle:
      return Make<GateWaitOf<GateWaitWordAToggle>>(profile, code);
    case kGateWaitCodeExchange:
      return Make<GateWaitOf<GateWaitExchange>>(profile, code);
    case kGateWaitCodeActionMark:
      return Make<GateWaitOf<GateWaitActionMark>>(profile, code);
    case kGateWaitCodeUntilNeitherFaces:
      return Make<GateWaitOf<GateWaitUntilNeitherFaces>>(profile, code);
    case kGateWaitCodeUntilNotFacingNarrow:
      return Make<GateWaitOf<GateWaitUntilNotFacingNarrow>>(profile, code);
    default:
      return nullptr;
  }
}

CmifGateWait* CreateGateWaitHigh(CmifProfile* profile, uint32_t code) {
  switch (code) {
    case kGateWaitCodeLeaveRepeat:
      return Make<GateWaitOf<GateWaitLeaveRepeat>>(profile, code);
    case kGateWaitCodeMarkA:
      return Make<GateWaitOf<GateWaitMarkA>>(profile, code);
    default:
      return nullptr;
  }
}

CmifGateWait* CreateGateWait(CmifProfile* profile, uint32_t code) {
  // The code is split by range before the lookup. A new wait must go into the factory on its own
  // side of kGateWaitHighFirst, or it will not be reached from here.
  if (code < kGateWaitHighFirst) return CreateGateWaitLow(profile, code);
  if (code < kCmifElementCodesEnd) return CreateGateWaitHigh(profile, code);
  return nullptr;
}

// Break tests: code 1 fires within the threshold distance, code 2 beyond it.
CmifBreakTest* CreateBreakTest(CmifProfile* profile, uint32_t code) {
  CmifSituation* s = profile != nullptr ? profile->situation : nullptr;
  // The answer is worked out afresh at each check, so a test stops firing as soon as the distance
  // no longer fits.
  if (code == kBreakTestWithinDistance) return Make<BreakTestOf<BreakTestDistanceBelow>>(s, code);
  if (code == kBreakTestBeyondDistance) return Make<BreakTestOf<BreakTestDistanceAbove>>(s, code);
  return nullptr;
}

CmifBreakTask* CreateBreakTaskLow(CmifProfile* profile, uint32_t code) {
  // Created as fired with a step that leaves the state alone, so it fires at the first check
  // without needing an update.
  if (code == kBreakTaskCodeIdle) return Make<BreakTaskOf<TaskIdle>>(profile, code, kBreakTaskFired);
  return nullptr;
}

CmifBreakTask* CreateBreakTaskHigh(CmifProfile* profile, uint32_t code) {
  switch (code) {
    case kBreakTaskCodeAwaitWordA:
      // These tasks begin in the start state, so they can fire only after their first update.
      return Make<BreakTaskOf<BreakTaskAwaitWordA>>(profile, code, kBreakTaskStart);
    case kBreakTaskCodeAwaitCcboA:
      return Make<BreakTaskOf<BreakTaskAwaitCcboA>>(profile, code, kBreakTaskStart);
    case kBreakTaskCodeAwaitCcboB:
      return Make<BreakTaskOf<BreakTaskAwaitCcboB>>(profile, code, kBreakTaskStart);
    default:
      return nullptr;
  }
}

CmifBreakTask* CreateBreakTask(CmifProfile* profile, uint32_t code) {
  // Uses the same kind of range split as CreateGateWait, with its own boundary; codes from
  // kCmifElementCodesEnd up give null.
  if (code < kBreakTaskHighFirst) return CreateBreakTaskLow(profile, code);
  if (code < kCmifElementCodesEnd) return CreateBreakTaskHigh(profile, code);
  return nullptr;
}
