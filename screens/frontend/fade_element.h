// One node of the overlay scene faded in and out: show starts the appear
// curve, hide the disappear curve, the draw paints the node with the
// curve's opacity for as long as it is visible. The text form also puts a
// message into the scene first.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/frontend/frontend_data.h"
#include "ui/draw2d/object2d.h"

class FadeElement {
 public:
  // ConstructFadeElement: the fade in frame group 3, hidden; loads the
  // overlay scene when the hub's slot 1 is not open.
  FadeElement();
  // ConstructBoundFadeElement: binds the slot-1 2D object and builds it
  // instead of loading the scene.
  struct Bound {};
  explicit FadeElement(Bound);
  virtual ~FadeElement();

  Object2D* layer = nullptr;  // the hub's slot-1 2D object, not owned
  FloatParam fade{frontend_data::kOverlayFrameGroup};
  enum : int32_t { kHidden = 0, kShown = 1, kHiding = 2 };
  int32_t state = kHidden;
};

FadeElement* ConstructFadeElement(void* memory);
FadeElement* ConstructBoundFadeElement(void* memory);
// Bit 0 of flags frees the block.
FadeElement* DeleteFadeElement(FadeElement* element, uint32_t flags);
// With the slot-1 entry: binds and builds the object, puts the text id into
// element 221, and starts the appear curve unless already shown (1), else 0.
int32_t ShowFadeElementText(FadeElement* element, int32_t textId);
void ShowFadeElement(FadeElement* element);
void HideFadeElement(FadeElement* element);
// Only a shown element starts hiding.
void HideShownFadeElement(FadeElement* element);
int32_t IsFadeLayerReady(const FadeElement* element);
void DrawFadeElementA(FadeElement* element);  // node 74, with the slot-1 entry
void DrawFadeElementB(FadeElement* element);  // node 76, once bound
