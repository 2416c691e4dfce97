#include "ui/scene2d/scene2d_material.h"

#include "render/render_passes.h"
#include "render/views/view_object.h"

Scene2DMaterial::~Scene2DMaterial() = default;

void Scene2DMaterial::Step() {
  AlignedView* view = Material();
  for (int k = 0; k < 4; ++k) view->colour[k] = colour[k];
  // The channel's world matrix, its position (the last row) and the depth
  // of that position's z.
  view->world = matrix;
  view->position = Vector4{matrix.m[12], matrix.m[13], matrix.m[14], matrix.m[15]};
  view->depth = ViewDepthFromZ(view->position.z);
  DrawMaterial();
}

void Scene2DMaterial::SetVertexColour(uint32_t vertex, const int32_t* colour) {
  if (vertex < 4) Material()->SetCornerColour(vertex, colour);
}

template <>
void Scene2DMaterialOf<SpriteView>::DrawMaterial() {
  RunRenderPassJobB(&material);
}
template <>
void Scene2DMaterialOf<ShaderMaterial>::DrawMaterial() {
  RunRenderPassJobA(&material);
}
template <>
void Scene2DMaterialOf<CornerColourMaterial>::DrawMaterial() {
  RunRenderPassJobC(&material);
}
template <>
void Scene2DMaterialOf<FiveSlotMaterial>::DrawMaterial() {
  RunRenderPassJobD(&material);
}
template <>
void Scene2DMaterialOf<SixSlotMaterial>::DrawMaterial() {
  RunRenderPassJobE(&material);
}
// No pass draws a corner-coloured textured quad of its own: the material
// takes the channel and keeps it for whoever draws it.
template <>
void Scene2DMaterialOf<CornerColourTexturedMaterial>::DrawMaterial() {}

template class Scene2DMaterialOf<SpriteView>;
template class Scene2DMaterialOf<CornerColourTexturedMaterial>;
template class Scene2DMaterialOf<ShaderMaterial>;
template class Scene2DMaterialOf<CornerColourMaterial>;
template class Scene2DMaterialOf<FiveSlotMaterial>;
template class Scene2DMaterialOf<SixSlotMaterial>;
