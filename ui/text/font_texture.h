// Font textures: the glyph pages of a loaded font, held as one graphics
// resource (render/resources/graphics_resource.h; one render item per page,
// in page order) behind a handle of the font texture pool, a handle table
// of its own (render/resources/handle_table.h). A handle to a released
// texture resolves to null.
//
// CreateFontPageTextures is the one step that makes the page textures; the
// rest of the font code only holds, looks up and releases the handle.
#pragma once

#include <atomic>
#include <cstdint>

#include "render/resources/handle_table.h"

struct PachHandle;
class GraphicsResource;

// The pool; null while absent.
extern std::atomic<RendererArray*> gFontTexturePool;

void InstallFontTexturePool(RendererArray* pool, uint32_t heap, uint32_t capacity, uint32_t growth);
// Clears the global while it names this pool, then frees the pool's slots.
void RemoveFontTexturePool(RendererArray* pool);
// Boot step: allocates the pool on the current heap and installs it with
// the font_data values; nothing when there is no room.
void CreateFontTexturePool();
// Shutdown step: removes the installed pool and frees it.
void DestroyFontTexturePoolSingleton();

// out = {new handle of the pool for object, object}; an empty handle {0, 0}
// when there is no pool or it cannot grow.
void CreateFontTextureHandle(HandleRef* out, GraphicsResource* object);
// Resolves the handle, stores the result in its cached word and answers it.
GraphicsResource* LookupFontTexture(HandleRef* handle);
// Releases the handle's entry and deletes its resource (once: a stale or
// empty handle deletes nothing); the cached word becomes null and the handle
// no longer resolves.
void ReleaseFontTexture(HandleRef* handle);

// Makes the glyph-page textures of a font from its page pack (one entry per
// page; null: no pages) on the current heap and issues their handle into
// out. textureOption 1: the pages' entries are unpacked into copies first.
// Without room for the resource, or without a pool, out is the empty handle.
void CreateFontPageTextures(HandleRef* out, const PachHandle* pagePack, uint32_t textureOption);
// The texture handle of glyph page `page` of a font texture, or null when
// the texture does not resolve or has no such page.
HandleRef* FontTexturePage(HandleRef* texture, uint32_t page);
