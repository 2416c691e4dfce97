// The parameter steps the batch passes share: the calling thread's render
// state and the render settings handed to the shaders, the settings
// texture, the reserved parameter names, and the shared step that runs
// after each begin record.
//
// The thread's render state is its record of the render view state
// (render/scene/render_view_state.h): its words AC, AD and AB are the
// record's wordA, wordB and wordC, its thread texture handle the record's
// pair (a render-item handle), its state blocks A and B the light block's
// vectorsA and vectorsB, its state vectors C and D the light block's key
// direction and rim, its thread vectors A to C vectorA to vectorC and its
// thread floats A and B floatA and floatB. Render word AD holds a
// render-item handle; the texture it binds is that item's texture.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"

class ModelRenderNode;

// The view vector to position 122 (when the thread has a render object A);
// then, only while the thread's word AC is set (it is cleared here): the
// constant blocks and state blocks and vectors to positions 155, 107, 106,
// 138, 139, 137, 124 and 125, the thread texture on slot 14 with the three
// thread vectors (registers 196, 194, 195, 196), and word AD's texture on
// slot 13 while word AB is set.
void SetThreadStateParameters(ModelRenderNode* node, HandleRef binding);

// While the thread's word AC is set: float settings C, D, E and thread
// float A as scalars (140, 141, 142, 127), the twelve sample offsets (145)
// and the settings matrices by the matrix mode (0: 119 and 121; 1: 143,
// 119 and 121). Mended: the texture-space matrix takes the sample scale's
// fallback for a zero divisor, as the offsets do.
void UploadRenderSettingParameters(ModelRenderNode* node);

// 1 when the 16-byte name is one of the five reserved parameter names (all
// 16 bytes compared, case counts), else 0.
uint32_t IsReservedParameterName(const char name[16]);

// Texture A or B of the render settings (by setting C) on slot 12, then
// slot 12's sampler operations 25 (2) and 27 (1) whatever was bound.
void BindSettingsTexture();

// The render-settings step, the node's transforms, the thread state and the
// settings texture, then registers 189 and 190 (one) and 191 (the scalar one).
void UploadSharedPassParameters(ModelRenderNode* node, HandleRef binding);
