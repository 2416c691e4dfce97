// The renderer's frame surfaces: the surfaces in the GPU's embedded frame
// memory a frame is drawn into when the display arguments ask for
// multisampling, the tile layout that splits a frame too large for
// embedded memory into tiles, the resolves of the frame into textures, and
// the full-screen texture every frame is resolved into and presented from.
// Begin, end and present run on the render thread; creation and release
// where the renderer calls them (its construction, its present step, the
// mode change). The record has no lock.
//
// Per frame: frameBegun 0 -> 1 at begin, frameEnded 0 -> 1 at end, both
// back to 0 at present.
#pragma once

#include <cstdint>

#include "sdk/d3d/d3d_types.h"

struct Renderer;

// A tile layout record: the size and multisample type it is for and up to
// fifteen tile rectangles.
inline constexpr uint32_t kMaxLayoutTiles = 15;
struct TileLayout {
  uint32_t width;
  uint32_t height;
  uint32_t multisampleType;
  uint32_t tileCount;
  d3d::Rect tiles[kMaxLayoutTiles];
};
static_assert(sizeof(TileLayout) == 256, "a tile layout record is 256 bytes");

// Bytes of one tile of embedded frame memory.
inline constexpr uint32_t kEmbeddedTileBytes = 5120;

struct FrameSurfaces {
  uint32_t heapCategory;     // heap the surfaces are created on
  uint32_t multisampleType;  // 0: none
  uint32_t layoutSelector;   // which table of layout presets
  TileLayout tileLayout;
  d3d::Texture* fullScreenTexture;  // every frame is resolved into it before present
  d3d::Surface* colourSurface;      // embedded-memory colour surface
  d3d::Surface* depthSurface;       // embedded-memory depth-stencil surface
  d3d::Texture* resolveTarget;      // set by the renderer's target set, only cleared here
  d3d::Texture* tileResolveTarget;  // likewise, for the tiles of a frame
  uint32_t frameBegun;
  uint32_t frameEnded;
};
// The renderer core's name for the same object.

// Stores the heap; clears the multisample type, the selector and the seven
// words from the full-screen texture on.
void InitFrameSurfaces(FrameSurfaces* surfaces, uint32_t heapCategory);
// Releases the full-screen texture and both surfaces; clears both resolve
// targets without releasing them.
void ReleaseFrameSurfaces(FrameSurfaces* surfaces);
// Releases everything, then creates the full-screen texture at the display
// size of the renderer (on the record's heap).
void CreateFullScreenTexture(FrameSurfaces* surfaces, Renderer* renderer);
// Releases both surfaces, unbinds every resource, finds the tile layout and
// the surface size for the display size and creates the colour and depth
// surfaces when the multisample type is not 0 (the depth surface right
// after the colour surface in embedded memory); stores both arguments.
void CreateFrameTargets(FrameSurfaces* surfaces, uint32_t multisampleType, uint32_t layoutSelector,
                        Renderer* renderer);
// The first preset of the selector's table for this size and multisample
// type, else a single tile over the whole size. Mended: a selector past the
// two tables has no presets (logged) instead of reading past them.
void FindTileLayout(uint32_t width, uint32_t height, uint32_t multisampleType, uint32_t selector,
                    TileLayout* layout);
// The surface size a layout needs: the layout's size for fewer than two
// tiles, else the largest tile rounded up to the tile grid of its
// multisample type; then both up to a multiple of 32.
void ComputeTiledSurfaceSize(const TileLayout* layout, uint32_t* outWidth, uint32_t* outHeight);
// The largest width and height of the layout's tiles.
void MaxTileExtent(const TileLayout* layout, uint32_t out[2]);
// Bytes a surface of this size, format and multisample type takes in
// embedded memory (whole tiles).
uint32_t EmbeddedSurfaceBytes(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType);

// Render thread. Begin: when a resolve target is set, binds both surfaces
// and clears them (or begins tiled rendering over the layout's tiles).
void BeginFrameSurfaces(FrameSurfaces* surfaces);
// Resolves the tiles and the frame, unbinds everything and binds the
// renderer's own surfaces again.
void EndFrameSurfaces(FrameSurfaces* surfaces);
// Ends a begun frame that was not ended, resolves into the full-screen
// texture and presents it.
void PresentFrameSurfaces(FrameSurfaces* surfaces);
