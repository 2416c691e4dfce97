// The update dispatcher's internals: the operations on its group records
// (registrant lists) and the teardown steps of its handler lists. The
// handler classes and the thread update queues of engine/core use them;
// everybody else goes through engine/core/dispatcher.h.
#pragma once

#include <cstdint>

#include "engine/core/dispatcher.h"

// What a removal leaves in a list until the next compaction.
inline void* const kRemovedEntry = reinterpret_cast<void*>(~uintptr_t(0));

void RemovePhaseHandler(GroupRecord* list, void* object);

// List operations. The deleting forms call the registrant's deleting
// destructor with 1; `kind` says which registrant class the list holds.
enum class RegistrantKind { kPhase, kFrame, kJob, kSerial };
void ReserveWordVector(GroupRecord* record, uint32_t count, RegistrantKind kind);
void ClearGroupRecord(GroupRecord* record, bool deleteObjects, RegistrantKind kind);
void CompactGroupRecord(GroupRecord* record);
// Appends when there is room; 1 when appended.
uint32_t AppendGroupRecord(GroupRecord* record, void* entry);
void ResizeGroupArray(GroupRecordArray* array, uint32_t count, RegistrantKind kind);
void DeleteAllFrameHandlers();
void DeleteAllJobHandlers();
void DeleteJobGroupObjects();
