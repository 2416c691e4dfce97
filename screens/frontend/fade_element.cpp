/*
 * Starts a fade curve on show and on hide and lets the draws read it. The recorded state keeps a
 * repeated call from restarting a curve; the draws ignore that state and go by the curve's current
 * value, so a hiding element is still painted until it falls to the opacity threshold. An element
 * built without Bound starts with no layer; ShowFadeElementText binds one, and without a layer
 * both draws paint nothing.
 */
#include "screens/frontend/fade_element.h"

#include <new>

#include "engine/core/heap_object.h"
#include "screens/frontend/detail/overlay_support.h"

namespace fd = frontend_data;
namespace os = overlay_support;

FadeElement::FadeElement() { os::EnsureOverlayScene(); }

FadeElement::FadeElement(Bound) {
  layer = os::OverlayObject();
  if (layer != nullptr) Build2DObjectFromResource(layer, 0, 0);
}

FadeElement::~FadeElement() = default;

FadeElement* ConstructFadeElement(void* memory) {
  return memory != nullptr ? new (memory) FadeElement() : nullptr;
}

FadeElement* ConstructBoundFadeElement(void* memory) {
  return memory != nullptr ? new (memory) FadeElement(FadeElement::Bound{}) : nullptr;
}

FadeElement* DeleteFadeElement(FadeElement* element, uint32_t flags) {
  if (element == nullptr) return nullptr;
  if ((flags & 1) != 0) return DeleteHeapObject(element, 1);
  element->~FadeElement();
  return element;
}

// The text goes in after the build, since a build clears a caption written earlier. A call on a
// shown element still rebuilds and replaces the text but returns 0, because no new curve was
// started.
int32_t ShowFadeElementText(FadeElement* e, int32_t textId) {
  if (e == nullptr) return 0;
  Object2D* object = os::OverlayObject();
  if (object == nullptr) return 0;
  e->layer = object;
  Build2DObjectFromResource(object, 0, 0);
  FillRecordSlot(object, fd::kFadeElementText, textId);
  if (e->state == FadeElement::kShown) return 0;
  FloatParamInitA(&e->fade);
  e->state = FadeElement::kShown;
  return 1;
}

void ShowFadeElement(FadeElement* e) {
  if (e == nullptr || e->state == FadeElement::kShown) return;
  FloatParamInitA(&e->fade);
  e->state = FadeElement::kShown;
}

// Also takes a hidden element and starts its disappear curve, unlike HideShownFadeElement.
void HideFadeElement(FadeElement* e) {
  if (e == nullptr || e->state == FadeElement::kHiding) return;
  FloatParamInitB(&e->fade);
  e->state = FadeElement::kHiding;
}

void HideShownFadeElement(FadeElement* e) {
  if (e == nullptr || e->state != FadeElement::kShown) return;
  FloatParamInitB(&e->fade);
  e->state = FadeElement::kHiding;
}

// The slot's entry is ready once its scene has come: a caption written
// into it before would be cleared by the build that follows the scene.
int32_t IsFadeLayerReady(const FadeElement*) {
  const Object2D* object = os::OverlayObject();
  return object != nullptr && Object2DBuildReady(object) ? 1 : 0;
}

void DrawFadeElementA(FadeElement* e) {
  if (e == nullptr || os::OverlayObject() == nullptr) return;
  os::DrawFadedOverlayNode(e->layer, fd::kFadeElementNodeA, e->fade.Current());
}

void DrawFadeElementB(FadeElement* e) {
  if (e == nullptr || e->layer == nullptr) return;
  os::DrawFadedOverlayNode(e->layer, fd::kFadeElementNodeB, e->fade.Current());
}
