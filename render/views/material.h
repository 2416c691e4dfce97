// Material views: the view classes that carry, besides a view's placement
// and colour, the graphics resources their drawing needs, each as a
// HandleRef binding record {key, resolved object} that drawing refreshes:
//   - the named binding: a game effect of the shader library found by a
//     16-character name (FindEffectByName, case ignored);
//   - the shader binding: a vertex declaration of the shader library found
//     by the identity of its element array (FindVertexDeclaration) and made
//     on demand (AddVertexDeclaration);
//   - texture handles: render items (texture objects) of the render-item
//     array, set by the view texture set-up (screen_view.h).
//
// Classes, bases first (fields after those of AlignedView, in order):
//   MaterialView : AlignedView                 (none)
//   ShaderMaterial : MaterialView              named binding, shader binding
//   CornerColourMaterial : AlignedView         four corner colours, named, shader
//   TexturedView : AlignedView                 texture handle, second handle, cull mode
//   TexturedMaterial : TexturedView            three gap words, named, shader
//   CornerColourView : AlignedView             four corner colours, texture, second handle
//   CornerColourTexturedMaterial : CornerColourView   named, shader
//   FiveSlotMaterial : AlignedView             five slots (4 named, 5 shader)
//   SixSlotMaterial : AlignedView              six slots (5 named, 6 shader)
// Handle slots count from 1 after the AlignedView fields (TexturedView:
// slot 1 the texture, slot 2 the second handle).
//
// Every material constructor runs the binding procedure: the named binding
// by the class's binding name, the shader binding by the class's entry of
// the material shader list (views_data.h), created when it does not
// resolve -- for ShaderMaterial and CornerColourMaterial only on the thread
// that holds the graphics device -- and for the corner-colour materials the
// view colour copied into the four corners. Nothing is reference counted:
// destruction releases no binding and no resource, and a binding whose
// resource has gone resolves to null.
#pragma once

#include <cstdint>

#include "render/resources/handle_table.h"
#include "render/views/view_object.h"

class MaterialView : public AlignedView {
 public:
  MaterialView() = default;
  // MaterialViewDestroy.
  ~MaterialView() override;
};

class ShaderMaterial : public MaterialView {
 public:
  // Runs ShaderMaterialInit.
  ShaderMaterial();

  HandleRef namedBinding;
  HandleRef shaderBinding;

 protected:
  // ShaderMaterialInit: bindings cleared, then bound (owner-thread rule).
  void ShaderMaterialInit();
};

class CornerColourMaterial : public AlignedView {
 public:
  // Runs CornerColourMaterialInit.
  CornerColourMaterial();

  void SetCornerColour(uint32_t i, const int32_t colour[4]) override;
  void SetCornerColourWords(uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a) override;
  void SetCornerAlpha(uint32_t i, int32_t a) override;

  int32_t cornerColours[4][4] = {};  // red, green, blue, alpha of corners 0..3
  HandleRef namedBinding;
  HandleRef shaderBinding;

 protected:
  // CornerColourMaterialInit: as ShaderMaterialInit, with the shader
  // list's first entry when its own does not resolve, then the corner
  // colours.
  void CornerColourMaterialInit();
};

class TexturedView : public AlignedView {
 public:
  // Runs TexturedViewInit.
  TexturedView();
  // TexturedViewDestroy.
  ~TexturedView() override;

  HandleRef texture;       // slot 1
  HandleRef secondHandle;  // slot 2
  uint32_t cullMode;       // what ApplyTexturedMaterial sets

 protected:
  // TexturedViewInit: both handles cleared, cull mode 1.
  void TexturedViewInit();
};

// The textured material: the base of the 2D layer's drawables and of the
// text labels (which derive from it and continue its table).
class TexturedMaterial : public TexturedView {
 public:
  // Runs TexturedMaterialInit.
  TexturedMaterial();

  // A type-9 record for the named binding, then the context's cull switch
  // (SetCullEnable) to the cull-mode word.
  virtual void ApplyTexturedMaterial();
  // Prepares a run of bound-texture quads (DrawBoundTextureQuad, the
  // drawable's DrawQuad): false, with nothing recorded, when the named or
  // the shader binding does not resolve; else the named binding's textured
  // pass begun (8), the pixel size (19, register 0) and the shader binding
  // as the vertex declaration (5).
  virtual bool BeginDraw();
  // Ends what BeginDraw began: ApplyTexturedMaterial.
  virtual void EndDraw();

  // The blur filter pass's settings (RenderBlurFilterPass, render/passes/
  // screen_passes.h); all zero draws the texture unfiltered.
  int8_t offsetX = 0;  // sample offset in radius units (either non-zero turns it on)
  int8_t offsetY = 0;
  uint8_t blurMode = 0;   // 1 two-pass axis blur, 2 one-pass rotated blur
  uint8_t radiusA = 0;    // radius of blur mode 1 (0: none)
  uint8_t radiusB = 0;    // radius of blur mode 2 (0: none)
  uint8_t blurAngle = 0;  // direction of blur mode 2
  uint16_t blurSpare = 0;
  float tapSpacing = 0.0f;  // distance between two taps of blur mode 2
  HandleRef namedBinding;
  HandleRef shaderBinding;

 protected:
  // TexturedMaterialInit: bindings cleared, then bound (any thread).
  void TexturedMaterialInit();
};

class CornerColourView : public AlignedView {
 public:
  CornerColourView() = default;
  // CornerColourViewDestroy.
  ~CornerColourView() override;

  void SetCornerColour(uint32_t i, const int32_t colour[4]) override;
  void SetCornerColourWords(uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a) override;
  void SetCornerAlpha(uint32_t i, int32_t a) override;

  int32_t cornerColours[4][4] = {};
  HandleRef texture{0, nullptr};
  HandleRef secondHandle{0, nullptr};
};

class CornerColourTexturedMaterial : public CornerColourView {
 public:
  // Runs CornerColourTexturedMaterialInit.
  CornerColourTexturedMaterial();

  HandleRef namedBinding;
  HandleRef shaderBinding;

 protected:
  // CornerColourTexturedMaterialInit: bindings cleared, bound (any
  // thread), then the corner colours.
  void CornerColourTexturedMaterialInit();
};

class FiveSlotMaterial : public AlignedView {
 public:
  // Runs FiveSlotMaterialInit.
  FiveSlotMaterial();
  // FiveSlotMaterialDestroy.
  ~FiveSlotMaterial() override;

  HandleRef slots[5];  // slots 1..5 at 0..4; 4 is the named binding, 5 the shader binding

 protected:
  // FiveSlotMaterialInit: slots cleared, then bound (any thread).
  void FiveSlotMaterialInit();
};

class SixSlotMaterial : public AlignedView {
 public:
  // Runs SixSlotMaterialInit.
  SixSlotMaterial();
  // SixSlotMaterialDestroy.
  ~SixSlotMaterial() override;

  HandleRef slots[6];  // slots 1..6 at 0..5; 5 is the named binding, 6 the shader binding

 protected:
  // SixSlotMaterialInit: slots cleared, then bound (any thread).
  void SixSlotMaterialInit();
};

// Constructors on storage the caller allocated; each answers the object
// (the class's constructor, which runs its Init step above).
ShaderMaterial* ShaderMaterialInit(void* memory);
CornerColourMaterial* CornerColourMaterialInit(void* memory);
TexturedView* TexturedViewInit(void* memory);
TexturedMaterial* TexturedMaterialInit(void* memory);
CornerColourTexturedMaterial* CornerColourTexturedMaterialInit(void* memory);
FiveSlotMaterial* FiveSlotMaterialInit(void* memory);
SixSlotMaterial* SixSlotMaterialInit(void* memory);

// Destructor bodies (each runs the whole chain of the object's class); the
// owners destroy a ShaderMaterial with MaterialViewDestroy and a
// TexturedMaterial with TexturedViewDestroy.
void MaterialViewDestroy(MaterialView* view);
void TexturedViewDestroy(TexturedView* view);
void CornerColourViewDestroy(CornerColourView* view);
void FiveSlotMaterialDestroy(FiveSlotMaterial* view);
void SixSlotMaterialDestroy(SixSlotMaterial* view);
// Deleting destructors: the body, then HeapFree(view, 1) when bit 0 of
// flags is set; each answers the view.
MaterialView* MaterialViewDelete(MaterialView* view, uint32_t flags);
TexturedView* TexturedViewDelete(TexturedView* view, uint32_t flags);
CornerColourView* CornerColourViewDelete(CornerColourView* view, uint32_t flags);

// Creates the seven vertex declarations of the material shader list, in
// list order, in the shader library (nothing without one). Run once by the
// render thread's start step of the effect materials.
void CreateMaterialShaders();

// The name buffer a material class looks its named binding up by (16
// bytes, zero-padded): filled once, on the class's first use, also when
// that first use happens on several threads at once.
template <typename Material>
const char* MaterialBindingName();

// The handle-slot setters: the record, both words as passed, into the
// view's second handle, or into slot kHandleSlotSecond..kHandleSlotFourth
// (counted from 1; another slot is left alone).
inline constexpr int32_t kHandleSlotSecond = 2;
inline constexpr int32_t kHandleSlotThird = 3;
inline constexpr int32_t kHandleSlotFourth = 4;
void SetSecondHandle(TexturedView* view, HandleRef handle);
void SetHandleSlot(FiveSlotMaterial* view, int32_t slot, HandleRef handle);
void SetHandleSlot(SixSlotMaterial* view, int32_t slot, HandleRef handle);

// The material texture operations, by the names the pooled materials of
// the 2D scenes use: A and B give the one-texture materials their texture
// with its derived size and coordinates (the view texture set-up,
// screen_view.h), First gives a three- or four-texture material its first
// texture the same way; the further handles go through SetHandleSlot.
void SetMaterialTextureA(TexturedView* material, HandleRef handle);
void SetMaterialTextureB(CornerColourView* material, HandleRef handle);
void SetMaterialFirstTexture(FiveSlotMaterial* material, HandleRef handle);
void SetMaterialFirstTexture(SixSlotMaterial* material, HandleRef handle);
