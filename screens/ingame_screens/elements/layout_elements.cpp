/*
 * Draws the elements of a 2D layout. Each element joins a layout entry, which carries a matrix and
 * a colour, to a drawable base; its Step copies the entry's current values into that base and then
 * draws, so the copying has to come first. Quads and text work out their own placement, while the
 * others hand themselves to a render pass job.
 */
#include "screens/ingame_screens/elements/layout_elements.h"

#include <new>

#include "engine/core/heap_object.h"
#include "match/task_tags.h"
#include "render/render_passes.h"
#include "render/views/screen_view.h"
#include "screens/ingame_screens/screens_data.h"
#include "ui/text/text_label.h"

namespace sd = screens_data;

namespace {

constexpr uint32_t kTagg2DM = FourCC("g2DM");

void TakeColour(int32_t* to, const Ag2dEntryObject* entry) {
  for (int i = 0; i < 4; ++i) to[i] = entry->colour[i];
}

}  // namespace

void TakeChannelTransform(ViewObject* item, const Ag2dEntryObject* entry) {
  item->world = entry->matrix;
  // Elements 12 to 14 of the matrix are its translation and element 15 is taken as w.
  const Vector4 p{entry->matrix.m[12], entry->matrix.m[13], entry->matrix.m[14], entry->matrix.m[15]};
  item->position = p;
  item->depth = ViewDepthFromZ(p.z);
}

LayoutQuadElement::~LayoutQuadElement() = default;

void LayoutQuadElement::RefreshCorners() {
  const Vector4 h = GetHalfExtent();
  const Vector4 S{h.x * scale.x * sd::kHalfExtentWeights[0], h.y * scale.y * sd::kHalfExtentWeights[1],
                  h.z * scale.z * sd::kHalfExtentWeights[2], sd::kUnitConstant};
  const Vector4& P = position;
  const float c = sd::kCornerFactor;
  float x0, y0, x1, y1;
  // The mode decides which point of the quad lies on P. With P = (100, 50), S = (20, 10) and
  // factor c, mode 1 spans x 100 to 100 + 20c and y 50 to 50 + 10c; mode 2 spans x 100 - 20c to
  // 100 with the same y; any other mode centres the quad, x 80 to 120 and y 40 to 60.
  if (anchorMode == 1) {
    x0 = P.x;
    y0 = P.y;
    x1 = P.x + c * S.x;
    y1 = P.y + c * S.y;
  } else if (anchorMode == 2) {
    x0 = P.x - c * S.x;
    y0 = P.y;
    x1 = P.x;
    y1 = P.y + c * S.y;
  } else {
    x0 = P.x - S.x;
    y0 = P.y - S.y;
    x1 = P.x + S.x;
    y1 = P.y + S.y;
  }
  depth = ViewDepthFromZ(P.z);
  const float z = static_cast<float>(depth);
  Vector4 v[4] = {{x0, y0, z, sd::kUnitConstant},
                  {x0, y1, z, sd::kUnitConstant},
                  {x1, y0, z, sd::kUnitConstant},
                  {x1, y1, z, sd::kUnitConstant}};
  TransformCorners(v);
  // The box is read after the transform, from the first and last vertices, which are diagonally
  // opposite; reordering the vertices would break it.
  boxMin = v[0];
  boxMax = v[3];
}

void LayoutQuadElement::Step() {
  // The base is named because the entry has a colour member too.
  TakeColour(AnchoredQuad::colour, this);
  TakeChannelTransform(this, this);
  DrawQuad();
}

LayoutTextElement::LayoutTextElement() { textLayoutModeWord = sd::kTextElementModeWord; }
LayoutTextElement::~LayoutTextElement() = default;

Vector4 LayoutTextElement::GetViewExtents() const {
  Vector4 e = ScreenTextItem::GetViewExtents();
  e.x *= sd::kTextElementExtentA;
  e.y *= sd::kTextElementExtentB;
  return e;
}

void LayoutTextElement::Step() {
  TakeColour(ScreenTextItem::colour, this);
  // Only the translation is taken, with w set to the unit constant; rotation and scale in the
  // matrix do not reach the text through this step.
  Vector4 p{matrix.m[12], matrix.m[13], matrix.m[14], sd::kUnitConstant};
  TextLabelSetCentre(this, &p);
  DrawIfVisible(this);
}

// The payload points back at this object, so the object must stay at its address while the member
// is in use.
Taskg2DM::Taskg2DM() : member(kTagg2DM) { member.payload = this; }

Taskg2DM::~Taskg2DM() {
  if (ownedObject != nullptr) DeleteHeapObject(ownedObject, 1);
  ownedObject = nullptr;
}

void Taskg2DM::Step() {
  TakeColour(TexturedMaterial::colour, this);
  TakeChannelTransform(this, this);
  RunRenderPassJobB(this);
}

LayoutViewElement::LayoutViewElement(HandleRef handle) { ScreenViewSetup(this, handle); }
LayoutViewElement::~LayoutViewElement() = default;

void LayoutViewElement::Step() {
  TakeColour(TexturedMaterial::colour, this);
  TakeChannelTransform(this, this);
  RunRenderPassJobB(this);
}

LayoutPlainElement::~LayoutPlainElement() = default;

void LayoutPlainElement::Step() {
  TakeColour(ShaderMaterial::colour, this);
  TakeChannelTransform(this, this);
  // The job goes with the material base: A for ShaderMaterial, B for the two TexturedMaterial
  // elements, C for CornerColourMaterial.
  RunRenderPassJobA(this);
}

LayoutCornerElement::~LayoutCornerElement() = default;

void LayoutCornerElement::SetVertexColour(uint32_t vertex, const int32_t* c) {
  // A vertex number above 3 is ignored, and so is a negative one, which becomes a large unsigned
  // value.
  if (vertex < 4) CornerColourMaterial::SetCornerColour(vertex, c);
}

void LayoutCornerElement::Step() {
  TakeColour(CornerColourMaterial::colour, this);
  TakeChannelTransform(this, this);
  RunRenderPassJobC(this);
}

// Null passes straight through, so the result of an allocation can be given here untested.
LayoutQuadElement* ConstructLayoutQuadElement(void* memory) {
  return memory != nullptr ? new (memory) LayoutQuadElement() : nullptr;
}

LayoutTextElement* ConstructLayoutTextElement(void* memory) {
  return memory != nullptr ? new (memory) LayoutTextElement() : nullptr;
}

Taskg2DM* ConstructTaskg2DM(void* memory) { return memory != nullptr ? new (memory) Taskg2DM() : nullptr; }

Ag2dEntryObject* DeleteLayoutElement(Ag2dEntryObject* element, uint32_t flags) {
  return DeleteHeapObject(element, flags);
}

LayoutQuadElement* DeleteLayoutQuadElement(LayoutQuadElement* element, uint32_t flags) {
  return DeleteHeapObject(element, flags);
}
LayoutTextElement* DeleteLayoutTextElement(LayoutTextElement* element, uint32_t flags) {
  return DeleteHeapObject(element, flags);
}
Taskg2DM* DeleteTaskg2DM(Taskg2DM* element, uint32_t flags) { return DeleteHeapObject(element, flags); }
