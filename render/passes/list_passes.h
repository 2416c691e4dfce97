// The batch passes that draw a list of pass objects (model render nodes)
// and one object's batches of a group, and their drivers:
//   - DrawPassObjectBatches (the full list pass): per batch the handle
//     record of the array the thread's render words choose, begin records
//     by pass key, the shared parameter step after each, variant flags and
//     payload, the batch's named parameters (reserved names skipped), the
//     bone palette and the draw with overlay; objects below the visibility
//     threshold are not drawn;
//   - DrawPassObjectBatchesFixedPass (the variant-D list pass): every
//     batch under its object's fixed handle record and one fixed pass
//     name; only reserved named parameters; nothing when the first
//     object present's alternate-mode word (altSelect) is 0;
//   - DrawPassObjectGroup and its fixed-pass twin: one object's batches
//     whose group id equals the group, with an optional second draw with a
//     second view product in register 54;
//   - RunPassObjectGroupDraw and DrawPassObjectDefaultGroup: the group
//     drivers.
// Batches whose binding does not resolve are skipped; so are (mended)
// batches whose bones or variant payload the object does not have, and
// null entries of a list.
//
// All run on the recording thread and give the render context's words 16,
// 8, 12 and A back at the end.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class ModelRenderNode;

void DrawPassObjectBatches(ModelRenderNode* const* list, uint32_t count);
void DrawPassObjectBatchesFixedPass(ModelRenderNode* const* list, uint32_t count);

// Both answer 1.
uint32_t DrawPassObjectGroup(ModelRenderNode* node, uint32_t group, const Matrix4* matrices, float value);
uint32_t DrawPassObjectGroupFixedPass(ModelRenderNode* node, uint32_t group, const Matrix4* matrices);

// Without a render object A on the thread 0. Render word B: the mode-B
// group pass; else word D clear: DrawPassObjectGroup with the node's skin
// matrices and float setting; else, when altSelect is set, the fixed-pass
// twin; else 0.
uint32_t RunPassObjectGroupDraw(ModelRenderNode* node, uint32_t group);
// DrawPassObjectGroup for group 0 with the caller's matrices and value.
uint32_t DrawPassObjectDefaultGroup(ModelRenderNode* node, const Matrix4* matrices, float value);
