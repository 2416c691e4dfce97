// The arena parts builder: the stage objects' models (one per pack key
// 0..398), their links into the node trees, the 'TRIP' shape index data
// (key 995) and the animated objects (keys 60010-60025). Runs inside
// BuildArena on the thread that builds the stage.
#pragma once

#include <cstdint>

#include "base/blob.h"

class TaskgSTG;
struct PachHandle;

void BuildArenaParts(TaskgSTG* stage, const PachHandle* pack);
// The ring's models, then the ring and the ropes when the ring base model
// was loaded (`ringBuilt` 1).
void BuildRingParts(TaskgSTG* stage, const PachHandle* pack);
// The shape data: the 'TRIP' task of key 996 (task_trip.h) and the
// index data of key 995 in the machine's order; its second table is set
// only when the data reaches past its start.
void BuildTripShapes(TaskgSTG* stage, const PachHandle* pack);
// 1 when the name is one of the listed names (whole, case-sensitive).
int32_t IsListedPartName(const char* name);
// The id and value pairs of an animated object's text (at most 511
// characters read, up to 24 pairs): answers the number of complete pairs.
int32_t ScanAnimObjectPairs(ByteView text, int32_t* ids, int32_t* values);

// Makes nodeA[h] and nodeB[h] of the stage from the unpacked entry h
// (holding the graphics device); false when nothing was made. Null: the
// stage's own loader (LoadStageObjectModel). The stage tests and benchmarks
// set their own, which builds stub nodes.
inline bool (*gStageObjectModelLoader)(TaskgSTG* stage, int32_t h, const uint8_t* bytes,
                                       uint32_t size) = nullptr;
