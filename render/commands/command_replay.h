// Replay of render command records on the render thread.
#pragma once

#include <cstdint>

#include "render/commands/render_command.h"

// Replays one record. The replay loop has already bounded the record by its
// buffer; variable payloads whose counts do not fit the record are skipped.
void ExecuteCommand(const RenderCommandRecord* record);

// Group mask of a float-constant upload: one bit per group of four
// registers, the most significant bit for registers 0 to 3.
uint64_t FloatConstantGroupMask(uint32_t firstRegister, uint32_t count);

// The last values of the single-register records, per stage (tests); the
// vertex stage's are ConstantShadowTable.
const float* VertexComponentShadow(uint32_t reg);
const float* PixelComponentShadow(uint32_t reg);
void ResetComponentShadows();
// Records the replay refused since start (a count that exceeded its record,
// registers outside their store).
uint64_t RefusedRecordCount();
void CountRefusedRecord();
