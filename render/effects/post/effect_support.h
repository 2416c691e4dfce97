// What the post effects share: binding a shader parameter by name, the
// back buffer's size, the textures behind the frame capture's references,
// the full-screen rectangle, resolves, the saved-target protocol and the
// creation and deferred release of the effects' own textures and surfaces.
//
// The "renderer device" of the effects is the renderer (gRenderer), the
// "frame capture" the render-target set (gRenderTargetSet), the "draw
// manager" the render interface (gRenderInterface) and the deferred release
// lists the deferred release queue (gDeferredReleaseQueue).
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"
#include "sdk/d3d/d3d_types.h"

class PostEffectStage;
struct RenderTargetSet;
class GraphicsObject;

// CopyName16 of the name, then FindParameterByName on the shader library:
// the record, or {0, null} when no effect has that name.
void BindEffectParameter(HandleRef* out, const char* name);
// GetGraphicsArrayEntry on the record: true while its effect exists.
bool RefreshEffectHandle(HandleRef* handle);

// The renderer's back-buffer width and height as signed words (0 without a
// renderer).
int32_t BackBufferWidth();
int32_t BackBufferHeight();

// The graphics object a frame-capture reference names (its cached word),
// its texture (the object's operation 2) and its size words. Null or 0
// when the reference names no object.
GraphicsObject* ReferenceObject(const HandleRef& reference);
d3d::Texture* ReferenceTexture(const HandleRef& reference);

// RecordScreenQuad over the whole screen: (0, 0) to (1, 1).
void DrawFullScreenRect(PostEffectStage* owner);

// A type-53 resolve of render target 0 into the texture: flags 0, the
// source rectangle given or none, no point, level 0, slice 0, no clear
// colour, the clear depth, stencil 0, no parameters.
void EmitResolveInto(d3d::Texture* texture, float clearDepth, const d3d::Rect* sourceRect = nullptr);

// The saved-target pair. The render thread stores into the two words when
// it replays the fetch records and reads them when it replays the restore
// and release records; a reader on another thread goes through an atomic
// access.
d3d::Surface* LoadSavedSurface(d3d::Surface* const& word);
// Type 37 (render target 0, address of the colour word), type 40 (address
// of the depth word).
void SaveCurrentTargets(d3d::Surface** colourWord, d3d::Surface** depthWord);
// Type 36 and type 39 from the two words, then a type-49 release of each:
// the references the same draw's fetches take go back in its own replay.
void RestoreSavedTargets(d3d::Surface** colourWord, d3d::Surface** depthWord);

// A one-level 2D texture of the effects (usage, pool and type of
// post_effect_data.h); null for a zero size, without a device, or when the
// device fails.
d3d::Texture* CreateEffectTexture(int32_t width, int32_t height, uint32_t format);
// A render-target surface with a zeroed parameter block and no
// multisampling; null as above.
d3d::Surface* CreateEffectSurface(int32_t width, int32_t height, uint32_t format);
// Hand a texture (list A) or a surface (list B) to the deferred release
// lists; without the lists (no render thread) it is released at once. Null
// does nothing.
void DeferTextureRelease(d3d::Texture* texture);
void DeferSurfaceRelease(d3d::Surface* surface);

// Scratch storage the record writers take as their first argument.
struct alignas(16) EffectScratch {
  uint8_t bytes[96];
};
