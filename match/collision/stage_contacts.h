// The tests of one collision element against the stage: the zone table
// (keep-inside and keep-out rectangles on the ground plane), the ring area
// (the element kept inside the ring's square, shrunk by its radius) and the
// whole stage test the collision pass runs for each element (floor, the
// arena's collision objects, the zones, the ring area, the static bands),
// which writes the element's total movement into a correction record.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "match/task_data.h"

class TaskREFL;
struct ShapeElement;

// Writes the corrections the zones ask for into out (x and z); the element
// is not moved. Nothing without an owner or for a table that ends at once.
void TestElementAgainstZoneTable(TaskREFL* body, const ShapeElement* element, Vector4* out,
                                 const task_data::ZoneEntry* table);
// Adds the correction that brings the element back inside the ring square
// to out (x and z), tells the ring area the sides touched and marks the
// owner's 'CHAR' task in ring contact. Nothing without a ring area or a
// 'CHAR' task.
void KeepElementInRingArea(TaskREFL* body, const ShapeElement* element, Vector4* out);
// The whole stage test of one element (nothing without a stage): out.x and
// out.z receive the zone and ring corrections plus the element's movement,
// out.y the element's vertical movement.
void TestElementAgainstStage(TaskREFL* body, ShapeElement* element, Vector4* out);
