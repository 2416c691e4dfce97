// Sequences: the game's top-level program states. Exactly one is current
// at a time; constructing one makes it current, destroying the current one
// leaves none, and the frame loop runs while one is current.
#pragma once

#include <cstdint>

class Sequence;

// Hears every sequence change, just before the new sequence becomes current.
class SequenceListener {
 public:
  virtual ~SequenceListener() = default;
  virtual void OnSequenceChange() = 0;
};

// Embedded in the update dispatcher. Owns its listener; at teardown also
// the sequence still current.
struct SequenceTracker {
  Sequence* current;
  int32_t previousId;
  SequenceListener* listener;
};

// The one tracker while it exists, else null.
extern SequenceTracker* SequenceTrackerRef;

void SequenceTrackerInit(SequenceTracker* tracker);
void SequenceTrackerTeardown(SequenceTracker* tracker);
// Deletes the installed listener (deleting destructor with 1) and installs
// the new one.
void SetSequenceListener(SequenceListener* listener);
uint32_t NoCurrentSequence();
int32_t CurrentSequenceId();

inline constexpr uint32_t kSequenceNameBytes = 32;

class Sequence {
 public:
  // SequenceInit: a null name selects the default name; a name of 32
  // characters or more leaves the name empty.
  Sequence(int32_t id, const char* name);
  // SequenceInitDefaultName.
  explicit Sequence(int32_t id);
  // SequenceDestroy.
  virtual ~Sequence();

  virtual void OnFrameStart();
  virtual void OnAfterFrameGroups();
  virtual void OnFrameEnd();
  // 0 skips the group this frame; the default answers the enable word.
  virtual uint32_t FrameGroupFilter(int32_t group, uint32_t enableWord);
  virtual uint32_t JobGroupFilter(int32_t group, uint32_t enableWord);

  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  char name[kSequenceNameBytes];
  int32_t id;
  int32_t previousId;
};

// Deleting destructor; bit 0 of flags frees the object's block.
Sequence* SequenceDelete(Sequence* sequence, uint32_t flags);
uint32_t SequenceGroupFilterDefault(Sequence* sequence, int32_t group, uint32_t enableWord);
