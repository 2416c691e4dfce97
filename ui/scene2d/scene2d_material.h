// The pooled materials of a 2D scene: each holds one render material
// (render/views/material.h) and is the entry object that the scene's
// binding gives an entry of an 'AG2D' instance (the instance's channel word
// of that entry). The instance's draw hands it the entry's channel (colour,
// corner colours, transform); its step takes them into the material and
// draws the material with its class's pass.
//
// The kinds, by the binding that picks them:
//   named entries of kind 0: a sprite view (one texture, SetMaterialTextureA);
//   named entries of kind 1: a corner-coloured textured material (one
//     texture, SetMaterialTextureB);
//   unnamed entries of kind 0 / 1: the untextured shader / corner-colour
//     materials;
//   the special binding: the three- and four-texture materials
//     (SetMaterialFirstTexture, then SetHandleSlot).
#pragma once

#include <cstdint>

#include "render/views/material.h"
#include "render/views/sprite_view.h"
#include "ui/ag2d/ag2d_instance.h"

class Scene2DMaterial : public Ag2dEntryObject {
 public:
  ~Scene2DMaterial() override;
  // The entry's colour and transform into the material, then its pass.
  void Step() override;
  // Corner colours reach the materials that keep them; the others ignore them.
  void SetVertexColour(uint32_t vertex, const int32_t* colour) override;

  // The render material this entry object holds.
  virtual AlignedView* Material() = 0;

 protected:
  virtual void DrawMaterial() = 0;
};

template <typename RenderMaterial>
class Scene2DMaterialOf final : public Scene2DMaterial {
 public:
  AlignedView* Material() override { return &material; }

  RenderMaterial material;

 protected:
  void DrawMaterial() override;
};

using Scene2DTexturedMaterial = Scene2DMaterialOf<SpriteView>;
using Scene2DTexturedCornerMaterial = Scene2DMaterialOf<CornerColourTexturedMaterial>;
using Scene2DUntexturedMaterial = Scene2DMaterialOf<ShaderMaterial>;
using Scene2DUntexturedCornerMaterial = Scene2DMaterialOf<CornerColourMaterial>;
using Scene2DThreeTextureMaterial = Scene2DMaterialOf<FiveSlotMaterial>;
using Scene2DFourTextureMaterial = Scene2DMaterialOf<SixSlotMaterial>;

// The material's mode word, which a binding sets to the scene's material
// word: the view's blend switch.
inline void SetScene2DMaterialMode(Scene2DMaterial* material, uint32_t word) {
  material->Material()->blendSwitch = word;
}
