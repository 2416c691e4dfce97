// What a front-end scene draws, seen from inside the 2D layer: a picture
// element that draws through its own recording view, placed as the only
// child of a layer node, so that a test sees the alpha the layer's draw
// gives it (the layer's alpha factor times the element's full colour).
#pragma once

#include <cstdint>
#include <vector>

#include "render/views/sprite_view.h"
#include "ui/draw2d/scene2d_records.h"

namespace scene_probe {

// Keeps the colour alpha (0..255) of every draw.
class RecordingSpriteView : public SpriteView {
 public:
  void Draw() override { alphas.push_back(colour[3]); }
  std::vector<int32_t> alphas;
};

// A full-colour picture element (kind 3) that draws through `view`.
struct PictureProbe {
  PictureProbe() {
    node.kind = 3;
    element.node = &node;
    element.attachedView = &view;
    element.scaleX = element.scaleY = 1.0f;
    for (float& c : element.colour) c = 1.0f;
  }
  PictureProbe(const PictureProbe&) = delete;
  PictureProbe& operator=(const PictureProbe&) = delete;

  // Makes `layer` a layer node whose one child is the picture.
  void PlaceIn(Scene2DNode& layer) {
    layer.kind = kScene2DNodeLayer;
    layer.children = &element;
    layer.childCount = 1;
  }

  Scene2DNode node;
  Scene2DElement element;
  RecordingSpriteView view;
};

}  // namespace scene_probe
