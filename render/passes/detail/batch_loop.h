// Helpers of the batch passes' loops: the bracketing and filter state of
// one call, the checks that decide whether a batch can be drawn, and the
// variant flags, variant payload, named parameters and bone palette of a
// batch. Internal to render/passes.
#pragma once

#include <cstdint>

#include "render/passes/node/model_render_node.h"
#include "render/resources/handle_table.h"

namespace pass_detail {

// The filter state of one pass call (nothing survives the call).
struct BatchLoop {
  HandleRef binding{0, nullptr};
  void* lastEffect = nullptr;
  uint32_t lastPassKey = 0xFFFFFFFFu;
  int32_t lastVariant = -1;
  int32_t lastPayload = -1;
  bool effectPending = true;
  bool keyPending = true;
};

// The effect of a binding record resolved in the graphics resource table
// (the fifth word of the bound game effect); the record's object word is
// refreshed. False when the record does not resolve.
bool ResolveBinding(HandleRef* binding, void** effect);

// The begin flags of a node: bit 0 its mode word is 1, bit 1 (withWordC)
// the thread's render word C is set.
uint32_t BeginFlags(const ModelRenderNode* node, bool withWordC);

// The payload index of a batch: its variant number, plus 5 when its variant
// flag is 2 or more and the pass adds it.
int32_t PayloadIndex(const uint8_t* batch, bool upperFive);

// Mended: whether the batch can be drawn by a batch pass: its bones name
// matrices of the array (at most kMaxPaletteBones of them are used), and a
// payload index that would be written lies among the node's ten variant
// payloads. A batch that cannot is skipped like one whose binding does not
// resolve.
bool BatchAcceptable(const ModelRenderNode* node, uint32_t batch, const Matrix4* matrices, int32_t payload,
                     const BatchLoop& loop);

// The four variant flags (positions 128 to 131) when the variant number
// changed.
void UploadVariantFlags(ModelRenderNode* node, int32_t variant, BatchLoop* loop);
// The type-5 record of payload index when it changed.
void EmitVariantPayload(ModelRenderNode* node, int32_t payload, BatchLoop* loop);

enum class NamedFilter { All, SkipReserved, OnlyReserved };
// The batch's named parameters with their override or own value records.
void UploadNamedParameters(ModelRenderNode* node, uint32_t batch, NamedFilter filter);

// The batch's bone palette from matrices (three registers a bone) to
// position 126, also for no bones (count 0).
void UploadBatchPalette(ModelRenderNode* node, uint32_t batch, const Matrix4* matrices);

// Begin/end bracketing: an end record when the effect changes after a
// non-zero one; returns the effect-change flag state in the loop.
void TrackEffect(BatchLoop* loop, void* effect);
// An end record (unless an effect change already asked for a begin) when
// keyChanged; then key pending.
void TrackPassKey(BatchLoop* loop, bool keyChanged);
bool BeginDue(const BatchLoop& loop);
void ClearPending(BatchLoop* loop);
// The closing end record: the binding still resolves and an effect is open.
void CloseBracket(BatchLoop* loop);

void EmitEnd(const HandleRef* binding);

}  // namespace pass_detail
