// The virtual pad of the computer control: the actor's profile (the pad
// driver), its input record (the command index and pad bits the scripts
// write), the pad nodes (one command object at a time, created by kind, that
// writes the pending pad word once per pass), the translation of command codes
// into pad bits, and the move codes of the script steps.
//
// Pad word (32 bits): level byte in bits 24..31, direction byte in bits
// 16..23, button bits in bits 0..15. The pending pad word is written by the
// pass and read by the game thread (ApplyCmifPadWord): a relaxed atomic.
#pragma once

#include <cstdint>

#include "base/relaxed_atomic.h"

class Actor;
class TaskCMIF;
struct CmifSituation;
struct CmifDataCells;
struct CmifDelayHolder;
struct CmifGateGroup;

// The script engine's input record (owned by the profile).
struct CmifInputRecord {
  int32_t commandIndex;  // the pad node kind the driver plays; 0 = none
  uint32_t padBits;      // the bits the value nodes write
  uint32_t enableWord;   // 1 after InitCmifInputRecord; resets keep it
  int32_t moveCode;      // the last move code issued
  uint32_t idleCount;    // passes with command index 0
  float step;            // unit / rate
  // Moves issued so far (IssueMoveCode); never reset, so that the log can
  // name a move issued again after the same move.
  uint32_t issueCount = 0;
};
void InitCmifInputRecord(CmifInputRecord* record);
void ResetCmifInputRecord(CmifInputRecord* record);

// The one-word pending pad word.
struct CmifPadWord {
  RelaxedAtomic<uint32_t> word;
};

class CmifPadNode;

// A small owned object of a pad node (`childA`, `childB`).
class CmifPadChild {
 public:
  virtual ~CmifPadChild() = default;
};

// The brain's profile: the pad driver of the actor.
struct CmifProfile {
  // ConstructCmifProfile: the level words from the game statics, a new input
  // record and pad word, the command of the record's index.
  CmifProfile();
  // DestroyCmifProfile: frees the record, the pad word and the command.
  virtual ~CmifProfile();
  // The class's factory: a node of the kind's class, or null (kind 50 and
  // above, or a full heap).
  virtual CmifPadNode* CreateCmifPadNode(int32_t kind);

  CmifSituation* situation = nullptr;
  CmifDataCells* dataCells = nullptr;
  CmifInputRecord* profileBlock = nullptr;
  CmifPadWord* profileCell = nullptr;
  CmifPadNode* command = nullptr;
  CmifDelayHolder* delayHolder = nullptr;
  uint32_t level = 0;
  uint32_t defaultLevel = 0;
};

// The game statics' control-level byte (0..4).
uint32_t CmifStaticsLevel();
// `level` := `defaultLevel` := the statics byte; the input record reset; the
// pad word 0.
void ResetCmifProfile(CmifProfile* profile);
void ResetCmifProfileBlock(CmifInputRecord* block);
// Asks the profile's factory (the first of four; the others answer null).
CmifPadNode* CreateCmifPadCommand(CmifProfile* profile, int32_t id);
// Once per decision pass: the idle count, the command for the record's index,
// its step, and the neutral command for a command that finished.
void UpdateCmifPadDriver(CmifProfile* profile);

// --- pad nodes --------------------------------------------------------------
class CmifPadNode {
 public:
  // The base construction: counts 0, `heldOctant` -1, `nodeWord` 128, the
  // owner's situation, pad word and input record; no children.
  CmifPadNode(CmifProfile* owner, int32_t code);
  // DestroyCmifPadNode: deletes `childA`, then `childB`.
  virtual ~CmifPadNode();
  // One pass: clears the pad word, counts the pass, then the class's work.
  virtual void Step();

  uint32_t passCount = 0;
  int32_t holdCount = 0;
  int32_t heldOctant = -1;
  uint32_t nodeWord;
  CmifProfile* owner;
  CmifSituation* situation;
  CmifPadWord* padRecord;
  CmifInputRecord* valueSource;
  CmifPadChild* childA = nullptr;
  CmifPadChild* childB = nullptr;
  int32_t code;

 protected:
  void BeginStep();
  uint32_t Value() const;
};

// Kind 0: clears the pad word only (and the first two words of the record).
class PadNodeClear : public CmifPadNode {
 public:
  explicit PadNodeClear(CmifProfile* owner);
  void Step() override;
};
// Kinds 1..12, 25..29, 35..39: the value once after `delay` steps.
class PadNodeValueOnce : public CmifPadNode {
 public:
  PadNodeValueOnce(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
  int32_t delay = 0;
};
// Kinds 13..24: with the actor's test word B at 2, the value once and then
// finished; otherwise the buttons of code 30 on every pass.
class CmifPadCommandAlternate : public CmifPadNode {
 public:
  CmifPadCommandAlternate(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
  int32_t delay = 0;  // the stage
};
// Kinds 30..34, 40..44, 48: the value on every step from `delay` on.
class PadNodeValueHold : public CmifPadNode {
 public:
  PadNodeValueHold(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
  int32_t delay = 0;
};
// Kind 45: waits for the position test, then holds the value.
class CmifPadCommandWaitThenHold : public CmifPadNode {
 public:
  CmifPadCommandWaitThenHold(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
  int32_t delay = 0;  // the stage
};
// Kind 46 / 47: the direction of the actor's facing / its opposite.
class PadNodeFacing : public CmifPadNode {
 public:
  PadNodeFacing(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
};
class PadNodeFacingAway : public CmifPadNode {
 public:
  PadNodeFacingAway(CmifProfile* owner, int32_t code) : CmifPadNode(owner, code) {}
  void Step() override;
};
// Kind 49: presses the buttons of codes 35 and 34 alternately, one pass
// each, every time its hold time has elapsed (UpdateTimedHold).
class CmifPadCommandTimedHold : public CmifPadNode {
 public:
  CmifPadCommandTimedHold(CmifProfile* owner, int32_t code);
  void Step() override;
  float elapsed;  // the stage: starts at the default float
  float holdTime;
  uint32_t randomPart;
};

// The facing classes' common tail: the held octant against jitter, then the
// pad record's direction of the view-relative octant.
void SteerPadNode(CmifPadNode* node, int32_t octant);
// o -> the direction code (2..9) of the view-relative octant; -1 gives 0.
int32_t OctantToPadCode(int32_t octant);
// The direction code that moves the actor in a world direction (a 12-bit
// angle) as seen from the current view.
int32_t PadDirectionForHeading(uint32_t angle);

// --- codes ------------------------------------------------------------------
// Direction 0..8 and level 0..4 as the pad record's bytes (0 for none).
uint32_t EncodeDirectionByte(uint32_t word, int32_t direction);
uint32_t EncodeLevelByte(uint32_t word, int32_t level);
// Button-set code 1..35: the mask with bits added (some codes draw a byte).
uint32_t PadButtonsFromCode(int32_t code, uint32_t mask);
// Direction code 2..16: the word with its direction byte replaced (0 for
// other codes); some codes draw a byte.
uint32_t PadDirectionFromCode(int32_t code, uint32_t word);
// Level code 1..5, 10, 11: the word with its level byte replaced; other codes
// leave the word as it is.
uint32_t PadLevelFromCode(int32_t code, uint32_t word);
// Codes 2..9 with the directions of PadDirectionFromCode, anything else 0.
void SetPadDirectionFromCode(CmifPadWord* record, int32_t code);
// The button bits of a button-set code added to the pad word.
void AddPadCommandBits(CmifPadWord* padWord, const CmifInputRecord* ignored, int32_t buttonSetCode);
// Pad bits := buttons of byte 0, then the direction of byte 1, then the level
// of byte 2 (each stored after its step).
void ComposePadCommand(CmifInputRecord* record, uint32_t command);
// A script step's move code into the input record (see the move-code table).
void IssueMoveCode(CmifGateGroup* group);

// Game thread: feeds the pending pad word to the actor's input state and
// clears it.
void ApplyCmifPadWord(TaskCMIF* task);
// `ControllerObjectStep`: while the task is active, hands its waiting pad
// word to the actor's pad task (SetPadWord) and clears it.
void ControllerObjectStep(TaskCMIF* task);
