// The first top-level sequence (id 2): runs a table of screens, one at a
// time, moving through the table by each finished screen's result.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

// A screen of the table; owned by the sequence while its entry is current.
class Screen {
 public:
  virtual ~Screen() = default;
  // 0 while the screen still runs.
  virtual uint32_t IsDone() = 0;
  virtual uint32_t GetResult() = 0;
};

struct ScreenTableEntry {
  Screen* (*create)();     // null: no screen
  uint32_t nextWhenDone;   // also taken when there is no screen
  uint32_t nextOtherwise;  // when the finished screen's result is 0
  uint32_t (*leave)();     // null, or called on leaving; 1 ends the step
};

inline constexpr uint32_t kScreenVisitedFlags = 64;
inline constexpr int32_t kScreenTableSequenceId = 2;

// The table in use and its length (the title's, or a test's).
extern const ScreenTableEntry* ScreenTable;
extern uint32_t ScreenTableLength;
extern int32_t ScreenIndex;
extern uint8_t ScreenVisited[kScreenVisitedFlags];

// The object the holder owns, one of the system services' (none puts one
// there yet); the id-2 sequence's destructor deletes it through its virtual
// destructor.
class ScreenTableHeldObject {
 public:
  virtual ~ScreenTableHeldObject() = default;
};

struct ScreenTableHolder {
  ScreenTableHeldObject* owned;
};
extern ScreenTableHolder* gScreenTableHolder;

class ScreenTableSequence final : public Sequence {
 public:
  ScreenTableSequence();            // ConstructScreenTableSequence
  ~ScreenTableSequence() override;  // DestroyScreenTableSequence
  // The table runs after the frame-handler groups.
  void OnAfterFrameGroups() override;
  // Ends the sequence (deletes it) when its table asked for the end.
  void OnFrameEnd() override;

  Screen* currentScreen = nullptr;
  uint32_t endRequested = 0;
};

// The id-2 sequence global (null when none or the allocation failed).
extern ScreenTableSequence* gScreenTableSequence;

ScreenTableSequence* ConstructScreenTableSequence(void* memory);
void EnterScreenEntry(ScreenTableSequence* sequence);
void ScreenTableStep(ScreenTableSequence* sequence);
ScreenTableSequence* DeleteScreenTableSequence(ScreenTableSequence* sequence, uint32_t flags);
void CreateScreenTableHolder();
// A leave function of the table: asks the running id-2 sequence to end at
// the end of this frame, with nothing after it. Answers 1.
uint32_t EndScreenTable();
