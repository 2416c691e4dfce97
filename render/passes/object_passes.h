// The batch passes that draw one pass object (a model render node) batch by
// batch, each batch with its variant flags, variant payload and bone
// palette, under one program record of the object:
//   - the context-scoped pass (program record A, one begin-by-name record,
//     four render-context words kept and given back);
//   - the flagged pass (program record B, begin-by-index records with the
//     caller's flag whenever the effect or the pass key changes);
//   - the own-key pass (program record C, begin records carrying the
//     object's pass key, registers 189 and 190 set first).
// Batches whose program does not resolve, and (mended) batches whose bones
// or variant payload the object does not have, are skipped.
//
// They run on the recording thread, write its command buffer and render
// context, and take no lock.
#pragma once

#include <cstdint>

class ModelRenderNode;

// 0 without a render object A on the thread or when program record A does
// not resolve (nothing written); else 1.
uint32_t DrawPassObjectContextScoped(ModelRenderNode* node);
// Always 1.
uint32_t DrawPassObjectFlagged(ModelRenderNode* node, uint32_t flag);
// Always 1.
uint32_t DrawPassObjectOwnKey(ModelRenderNode* node);
