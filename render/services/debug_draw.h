// Debug drawing of the overlays: line strips of 3D points in one colour
// through the line effect, and plain screen rectangles placed from the
// display's centre.
//
// DrawDebugLineStrip binds the line effect and the line shader (found by
// name and element array in the shader resource table, services_data.h),
// loads the transformation (the calling thread's matrix block, after the
// given matrix) and the colour into vertex-shader constants and writes the
// points as line-strip records (type 18). A point whose w is 0 starts a new
// strip; a strip gathers at most kLineScratchPoints points on the caller's
// stack, and a longer one goes on in a further record from its last point,
// so the line stays joined. The three render-context words it changes are
// restored. It records into the calling thread's command buffer and takes
// no lock: any thread with a buffer may draw.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "sdk/d3d/d3d_types.h"

// The element array of the line shader (one position of four floats), by
// whose address the table finds the shader.
const d3d::VertexElement* LineShaderDeclaration();

// points: count points of four floats; matrix: applied before the thread's
// matrix block, or null. Nothing without the line effect.
void DrawDebugLineStrip(const Vector4* points, int32_t count, uint32_t colour, const Matrix4* matrix);

// A filled rectangle w x h of one colour (bytes 0-3: red, green, blue,
// alpha), its position (x, y) counted from the display's centre, drawn with
// a plain coloured material on the stack (pass A); owner is not used.
void DrawScreenRect(void* owner, float x, float y, float w, float h, uint32_t colour);

// Creates the line shader in the shader resource table (once, at boot, on
// the thread that holds the device); nothing without a table.
void CreateLineShader();
