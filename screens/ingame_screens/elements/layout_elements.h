// The element classes of the animated screen layouts (ag2d_screen_layout.h):
// each is a material item of the render layer that is also the object the
// layout's 'AG2D' instance drives (an entry object: the channel's colour
// and transform are handed to it, then its step draws it).
//   - LayoutQuadElement: an anchored quad whose corner refresh keeps the
//     corners in screen space (RefreshScreenCorners);
//   - LayoutTextElement: a screen text item in layout mode 2 whose
//     half-extent query weights the measured text;
//   - Taskg2DM: the 'g2DM' 2D display task, a textured material with a task
//     member tagged 'g2DM' (its payload the task) and an owned object;
//   - LayoutViewElement, LayoutPlainElement, LayoutCornerElement: the
//     textured item of an element record and the plain and corner-coloured
//     items of entries without one.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "render/views/material.h"
#include "screens/ingame_screens/elements/anchored_quad.h"
#include "screens/ingame_screens/elements/screen_text_item.h"
#include "ui/ag2d/ag2d_instance.h"

class LayoutQuadElement : public AnchoredQuad, public Ag2dEntryObject {
 public:
  // ConstructLayoutQuadElement.
  LayoutQuadElement() = default;
  ~LayoutQuadElement() override;
  // RefreshScreenCorners.
  void RefreshCorners() override;
  // The channel's colour and transform taken, then the quad drawn.
  void Step() override;
};

class LayoutTextElement : public ScreenTextItem, public Ag2dEntryObject {
 public:
  // ConstructLayoutTextElement: layout mode word 2.
  LayoutTextElement();
  ~LayoutTextElement() override;
  // TextElementHalfExtent: the measured half size times constants A and B.
  Vector4 GetViewExtents() const override;
  void Step() override;
};

class Taskg2DM : public TexturedMaterial, public Ag2dEntryObject {
 public:
  // ConstructTaskg2DM: the material, the 'g2DM' member with the task as its
  // payload, no owned object.
  Taskg2DM();
  // DestroyTaskg2DM: the owned object deleted, the member unlinked.
  ~Taskg2DM() override;
  void Step() override;

  TaskBase member;
  TaskBase* ownedObject = nullptr;
  uint32_t words[3] = {};
};

class LayoutViewElement : public TexturedMaterial, public Ag2dEntryObject {
 public:
  // MaterialInitE0B0WithView: the material set up on the resolved handle.
  explicit LayoutViewElement(HandleRef handle);
  ~LayoutViewElement() override;
  void Step() override;
};

class LayoutPlainElement : public ShaderMaterial, public Ag2dEntryObject {
 public:
  ~LayoutPlainElement() override;
  void Step() override;
};

class LayoutCornerElement : public CornerColourMaterial, public Ag2dEntryObject {
 public:
  ~LayoutCornerElement() override;
  void SetVertexColour(uint32_t vertex, const int32_t* colour) override;
  void Step() override;
};

LayoutQuadElement* ConstructLayoutQuadElement(void* memory);
LayoutTextElement* ConstructLayoutTextElement(void* memory);
Taskg2DM* ConstructTaskg2DM(void* memory);
// The deleting destructors (bit 0 of flags frees the element).
Ag2dEntryObject* DeleteLayoutElement(Ag2dEntryObject* element, uint32_t flags);
// The classes' own deleting destructors (bit 0 of flags frees the element).
LayoutQuadElement* DeleteLayoutQuadElement(LayoutQuadElement* element, uint32_t flags);
LayoutTextElement* DeleteLayoutTextElement(LayoutTextElement* element, uint32_t flags);
Taskg2DM* DeleteTaskg2DM(Taskg2DM* element, uint32_t flags);

// The transform of an entry object as a material item's: its world matrix,
// its position (the matrix's last row) and its layer.
void TakeChannelTransform(ViewObject* item, const Ag2dEntryObject* entry);
