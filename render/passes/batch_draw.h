// The geometry of one batch of a model render node and the draw steps
// around it: the stream records, the indexed strip draw, the draw with an
// overlay and the node's skinned draw; the save and restore of the four
// render-context words that the passes bracket their work with.
//
// All run on the recording thread; they write its command buffer and
// render context and read the node, which must not change meanwhile.
#pragma once

#include <cstdint>

class ModelRenderNode;
struct ShaderParameter;

// Binds stream `stream` of batch b to device stream `slot` with a type-14
// record: the alternative tables when altSelect is set and bit `stream` of
// altMask (none past bit 31), else the primary ones, with that table's
// stride. Mended: a stream the batch does not have, or a table that is
// not there, writes nothing.
void EmitBatchStreamRecord(ModelRenderNode* node, uint32_t b, uint32_t slot, uint32_t stream,
                           uint32_t offset);

// The batch's streams (stream 0, then the extra streams of its stream
// set), its index buffer and one triangle-strip draw of index count - 2
// primitives. Answers 1 when it drew. Mended: an undrawn batch (its data or
// buffers failed) or one of fewer than 3 indices writes nothing and answers
// 0; extra streams are bounded by the batch's streams and the stream sets.
uint32_t EmitPassBatchDraw(ModelRenderNode* node, uint32_t b);

// The four words a pass gives back: 16, 8, 12 and A of the render context.
struct RenderContextStateRecord {
  uint32_t blendMode, alphaBlendEnable, alphaTestEnable, wordA;
};
void SaveRenderContextState(RenderContextStateRecord* record);
// SetBlendMode, 2, 3 and 20 with the saved words, in this order.
void RestoreRenderContextState(const RenderContextStateRecord* record);

// The fixed-register entries of the overlay, the own-key pass and the
// shared step: registers 189 and 190 (data block, both float banks) and
// 191 (float scalar, second float bank). Filled once, on first use, from
// any thread.
struct FixedRegisterEntries {
  const ShaderParameter* a;
  const ShaderParameter* b;
  const ShaderParameter* c;
};
FixedRegisterEntries GetFixedRegisterEntries();

// The batch by its overlay record's mode: 0 plain, 1 overlay, 2 both,
// others nothing. The overlay draw: the colour to registers 189 and 190,
// the record's context word as word A, render state 52 = 37 around the
// draw, then 52 = 0 and word A back. Answers the OR of the draws' results.
uint32_t DrawMeshWithOverlay(ModelRenderNode* node, uint32_t b);

// Batch 0 with its bone palette: the float setting to position 153, the
// palette (three registers a bone) to 126, then the batch. Mended: a bone
// count above 84 (or above the indices the batch table holds) is cut, a
// negative one is 0; a bone of number 0 or past the node's matrices skips
// the draw; a node without batches draws nothing.
void DrawSkinnedBatch(ModelRenderNode* node);
