// The one rule by which every pass hands a shader parameter to the render
// thread, and the node's transforms and render-settings values that the
// passes upload before they draw a model.
//
// An upload names an entry of the shader parameter table (its first
// register, register count, value form and kind) and a value. The kind
// picks the records: 1 type 19, 3 type 26, 5 both (float registers), 2
// type 25, 4 type 32, 6 both (boolean registers), 7 a texture binding of
// the node's texture list (type 34 and sampler operations 25 and 27); other
// kinds and an entry whose register is 0xFFFF write nothing. Value forms 1
// and 2 of the float kinds widen one float or integer to (v, 0, 0, 0).
//
// A value carries its size: the rule never reads past it. A count larger
// than the value holds is cut to the registers the value holds; a value
// shorter than one register, and every scalar form, goes in a zeroed
// vector of one register.
//
// Everything runs on the recording thread and writes only its command
// buffer and render context; nothing locks.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"

class ModelRenderNode;
struct ShaderParameter;

// The upload's value: where it lies and how many bytes can be read.
struct ParameterValue {
  const void* data;
  uint32_t bytes;
};
inline ParameterValue ScalarValue(const void* word) { return ParameterValue{word, 4}; }
inline ParameterValue VectorValue(const void* vectors, uint32_t registers = 1) {
  return ParameterValue{vectors, 16 * registers};
}
inline ParameterValue MatrixValue(const Matrix4* m) { return ParameterValue{m, 64}; }

// The upload rule (UploadShaderParameter = BindShaderParameter). node
// serves kind 7 (its texture list and sampler word) and may be null for the
// other kinds.
void UploadShaderParameter(ModelRenderNode* node, const ShaderParameter* entry, ParameterValue value,
                           uint32_t count);
// The same with the entry's own register count; nothing for a null entry.
void UploadParameter(ModelRenderNode* node, const ShaderParameter* entry, ParameterValue value);

// The three transforms of a draw, each transposed: the thread's matrix
// block to position 118, the second matrix of the thread's render object A
// to 117, the node matrix to 126 with a register count of 3.
// Mended: without a render object A position 117 is skipped.
void UploadNodeTransforms(ModelRenderNode* node);

// While the thread's render counter is 0: the render settings' matrix (the
// shadow warp matrix, transposed) to position 120, their first float to 141 and their second
// to 142, then the node's transforms.
void UploadRenderSettingsParameters(ModelRenderNode* node);
