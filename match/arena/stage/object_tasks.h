// The stage objects' object tasks: 'OBJM' for the objects with an object
// parameter that the shared object records (pack key 30001) know, 'OBJB'
// for the objects with the layout letter b. Steps of BuildArena, after the
// arena parts.
#pragma once

#include <cstdint>

class TaskgSTG;
struct PachHandle;

void BuildObjectModelTasks(TaskgSTG* stage, const PachHandle* pack);
void BuildObjectBodyTasks(TaskgSTG* stage);

// Whether the shared object records hold a record for (key, a, b); installed
// by the records' owner, null until then (no record).
inline int32_t (*gTestRecordThroughA)(const uint8_t* records, uint32_t key, uint32_t a, uint32_t b) = nullptr;
