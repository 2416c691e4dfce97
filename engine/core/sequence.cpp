/*
 * Tracks the current program state through one global tracker pointer: constructing a Sequence
 * installs it there and destroying it takes it out. SequenceTrackerInit must run before the first
 * sequence that is to be tracked; without a tracker a sequence is still built, but never becomes
 * current.
 */
#include "engine/core/sequence.h"

#include <cstring>

#include "engine/core/engine_core_data.h"
#include "engine/core/heap_object.h"

SequenceTracker* SequenceTrackerRef = nullptr;

void SequenceTrackerInit(SequenceTracker* tracker) {
  tracker->current = nullptr;
  tracker->previousId = 0;
  tracker->listener = nullptr;
  SequenceTrackerRef = tracker;
}

void SequenceTrackerTeardown(SequenceTracker* tracker) {
  // Cleared before the deletions, so the current sequence's destructor finds no tracker and writes
  // nothing back into the one being torn down.
  SequenceTrackerRef = nullptr;
  if (tracker->listener != nullptr) DeleteHeapObject(tracker->listener, 1);
  tracker->listener = nullptr;
  if (tracker->current != nullptr) SequenceDelete(tracker->current, 1);
}

void SetSequenceListener(SequenceListener* listener) {
  SequenceTracker* tracker = SequenceTrackerRef;
  if (tracker == nullptr) return;  // no dispatcher: nothing to install into
  // The new listener must be a different object from the installed one, which is deleted before
  // the new one is stored. Null just removes the listener.
  if (tracker->listener != nullptr) DeleteHeapObject(tracker->listener, 1);
  tracker->listener = nullptr;
  tracker->listener = listener;
}

uint32_t NoCurrentSequence() {
  return (SequenceTrackerRef == nullptr || SequenceTrackerRef->current == nullptr) ? 1 : 0;
}

int32_t CurrentSequenceId() {
  if (SequenceTrackerRef == nullptr || SequenceTrackerRef->current == nullptr) return 0;
  return SequenceTrackerRef->current->id;
}

Sequence::Sequence(int32_t id, const char* name) : id(id), previousId(0) {
  std::memset(this->name, 0, sizeof(this->name));
  SequenceTracker* tracker = SequenceTrackerRef;
  if (tracker != nullptr) {
    // With 5 current, a new sequence 7 gets previousId 5; if 5 was destroyed first, the tracker's
    // previousId supplies the same 5.
    previousId = tracker->current != nullptr ? tracker->current->id : tracker->previousId;
  }
  const char* source = name != nullptr ? name : kDefaultSequenceName;
  // A name that does not fit (32 characters or more) leaves the name empty.
  if (std::strlen(source) < kSequenceNameBytes) std::strcpy(this->name, source);
  this->name[kSequenceNameBytes - 1] = '\0';
  if (tracker == nullptr) return;
  // Told while the old sequence is still current, so CurrentSequenceId answers the old id inside
  // the callback.
  if (tracker->listener != nullptr) tracker->listener->OnSequenceChange();
  if (tracker->current != this) {
    if (tracker->current != nullptr) tracker->previousId = tracker->current->id;
    tracker->current = this;
  }
}

Sequence::Sequence(int32_t id) : Sequence(id, nullptr) {}

Sequence::~Sequence() {
  SequenceTracker* tracker = SequenceTrackerRef;
  // Only the current sequence clears the slot: if 7 was constructed before 5 is deleted, deleting
  // 5 leaves 7 current.
  if (tracker != nullptr && tracker->current == this) {
    tracker->previousId = id;
    tracker->current = nullptr;
  }
}

void Sequence::OnFrameStart() {}
void Sequence::OnAfterFrameGroups() {}
void Sequence::OnFrameEnd() {}

uint32_t Sequence::FrameGroupFilter(int32_t group, uint32_t enableWord) {
  return SequenceGroupFilterDefault(this, group, enableWord);
}

uint32_t Sequence::JobGroupFilter(int32_t group, uint32_t enableWord) {
  return SequenceGroupFilterDefault(this, group, enableWord);
}

Sequence* SequenceDelete(Sequence* sequence, uint32_t flags) { return DeleteHeapObject(sequence, flags); }

uint32_t SequenceGroupFilterDefault(Sequence*, int32_t, uint32_t enableWord) { return enableWord; }
