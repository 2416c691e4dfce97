/*
 * Lets one task at a time occupy the current pointer: the starts fill it, and the advance and poll
 * functions work through it. Nothing here clears it, so a finished task still blocks new starts
 * until the owner sets it to null.
 */
#include "screens/services/tasks/system_task_set.h"

#include <new>

SystemTaskSet* ConstructSystemTaskSet(void* memory) { return new (memory) SystemTaskSet(); }

uint32_t TaskSetStart(SystemTaskSet* set, SystemTask* member) {
  if (set->current != nullptr) return 0;
  // The current pointer is still null here, so a begin that refuses leaves the set free for
  // another start.
  if (SystemTaskReset(member) == 0) return 0;
  set->current = member;
  return 1;
}

uint32_t TaskSetStartScan(SystemTaskSet* set) {
  SetScanOptions(&set->scan, 0, 0);
  return TaskSetStart(set, &set->scan);
}

uint32_t TaskSetStartRescan(SystemTaskSet* set) { return TaskSetStart(set, &set->rescan); }

uint32_t TaskSetStartRelease(SystemTaskSet* set) { return TaskSetStart(set, &set->release); }

int32_t TaskSetAdvanceCurrent(SystemTaskSet* set) {
  return set->current != nullptr ? SystemTaskStart(set->current) : 0;
}

int32_t TaskSetPollCurrent(const SystemTaskSet* set) {
  return set->current != nullptr ? set->current->Poll() : 1;
}

uint32_t TaskSetIsCurrentRunning(const SystemTaskSet* set) {
  return set->current != nullptr && set->current->Poll() == 0 ? 1 : 0;
}
