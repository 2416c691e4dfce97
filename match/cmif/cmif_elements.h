// The elements of the action set's groups: small polymorphic objects made
// from the codes of the element records. Gate groups (the step groups of a
// sequence node) hold gate counters (from the record's {code, value} pairs)
// and gate waits (from its byte codes); break groups (the branch groups)
// hold break tests and break tasks. Every element has the situation, a
// value or state word and its code.
//
// Operations as the groups call them:
//   gate counter: Update, SetParameter (value), Check (and), AnyCheck (or)
//   gate wait:    Update, AnyCheck (or), Check (and)
//   break test:   Update, SetParameter (value), FireCheck (and), EndCheck (or)
//   break task:   Update, EndCheck (or), FireCheck (and)
// Gate waits finish in kGateWaitDone (kGateWaitAborts is the other terminal
// state); break tasks reach kBreakTaskFired when their condition held (code 1
// starts there).
#pragma once

#include <cstdint>

// A gate wait's state word (the values are the stored ones).
enum CmifGateWaitState : uint32_t {
  kGateWaitStart = 1,
  kGateWaitArmed = 2,      // its first condition held
  kGateWaitExchanged = 6,  // the exchange wait saw the opponent's event
  kGateWaitAborts = 7,     // AnyCheck: the step is abandoned
  kGateWaitDone = 8,       // Check: the wait is over
};

// A break task's state word.
enum CmifBreakTaskState : uint32_t {
  kBreakTaskStart = 1,
  kBreakTaskWaiting = 2,
  kBreakTaskEnded = 3,  // EndCheck: the branch group ends
  kBreakTaskFired = 4,  // FireCheck: its condition held
};

struct CmifProfile;
struct CmifSituation;

class CmifGateCounter {
 public:
  CmifGateCounter(CmifSituation* situation, uint32_t code);
  virtual ~CmifGateCounter() = default;
  virtual void Update() {}
  virtual void SetParameter(uint16_t value);
  virtual uint32_t Check() { return 1; }
  virtual uint32_t AnyCheck() { return 0; }

  CmifSituation* situation;
  int32_t counter = 0;
  float threshold;
  uint32_t code;
};

class CmifGateWait {
 public:
  CmifGateWait(CmifProfile* profile, uint32_t code);
  virtual ~CmifGateWait() = default;
  virtual void Update() {}
  virtual uint32_t AnyCheck();  // GateWaitStateIs7
  virtual uint32_t Check();     // GateWaitStateIs8

  CmifSituation* situation;
  CmifProfile* profile;
  uint32_t code;
  uint32_t state = kGateWaitStart;
};

class CmifBreakTest {
 public:
  CmifBreakTest(CmifSituation* situation, uint32_t code);
  virtual ~CmifBreakTest() = default;
  virtual void Update() {}
  virtual void SetParameter(uint16_t value);
  virtual uint32_t FireCheck() { return 0; }
  virtual uint32_t EndCheck() { return 0; }

  CmifSituation* situation;
  uint32_t word = 0;
  float threshold;
  uint32_t code;
};

class CmifBreakTask {
 public:
  CmifBreakTask(CmifProfile* profile, uint32_t code, uint32_t state);
  virtual ~CmifBreakTask() = default;
  virtual void Update() {}
  virtual uint32_t EndCheck();   // BreakTaskStateIs3
  virtual uint32_t FireCheck();  // BreakTaskStateIs4

  CmifProfile* profile;
  CmifSituation* situation;
  uint32_t code;
  uint32_t state;
};

// Factories (null for a code without a class, or a full heap).
CmifGateCounter* CreateGateCounter(CmifProfile* profile, uint32_t code);
CmifGateWait* CreateGateWait(CmifProfile* profile, uint32_t code);
CmifGateWait* CreateGateWaitLow(CmifProfile* profile, uint32_t code);
CmifGateWait* CreateGateWaitHigh(CmifProfile* profile, uint32_t code);
CmifBreakTest* CreateBreakTest(CmifProfile* profile, uint32_t code);
CmifBreakTask* CreateBreakTask(CmifProfile* profile, uint32_t code);
CmifBreakTask* CreateBreakTaskLow(CmifProfile* profile, uint32_t code);
CmifBreakTask* CreateBreakTaskHigh(CmifProfile* profile, uint32_t code);

// The element operations of the classes (the class of each code puts one
// advancing operation in its Update slot).
void GateWaitProfileEmpty(CmifGateWait* w);
void GateWaitWordA(CmifGateWait* w);
void GateWaitExchange(CmifGateWait* w);
void GateWaitActionMark(CmifGateWait* w);
void GateWaitUntilNeitherFaces(CmifGateWait* w);
void GateWaitUntilNotFacingNarrow(CmifGateWait* w);
void GateWaitWordAToggle(CmifGateWait* w);
void GateWaitLeaveRepeat(CmifGateWait* w);
void GateWaitMarkA(CmifGateWait* w);
uint32_t GateCounterIsZero(const CmifGateCounter* c);
uint32_t GateCounterIsPositive(const CmifGateCounter* c);
uint32_t GateCounterIsNotPositive(const CmifGateCounter* c);
void GateCounterSetThreshold(CmifGateCounter* c, uint16_t value);
// The counting classes' parameter: counter := the value in frames at this rate.
void GateCounterSetCount(CmifGateCounter* c, uint16_t value);
// The bearing classes' parameter: counter := the value (degrees).
void GateCounterSetRaw(CmifGateCounter* c, uint16_t value);
uint32_t GateCounterDistanceAbove(const CmifGateCounter* c);
void GateCounterTick(CmifGateCounter* c);
void GateCounterTickWordA(CmifGateCounter* c);
void GateCounterTickWordAOrB(CmifGateCounter* c);
void GateCounterTickHoldFlags(CmifGateCounter* c);
uint32_t GateCounterBearingTest(const CmifGateCounter* c);
void BreakTaskAwaitWordA(CmifBreakTask* t);
void BreakTaskAwaitCcboA(CmifBreakTask* t);
void BreakTaskAwaitCcboB(CmifBreakTask* t);
uint32_t BreakTestDistanceBelow(const CmifBreakTest* t);
