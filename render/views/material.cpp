/*
 * Builds the material views and finds the resources they draw with. Each constructor runs its Init
 * step, which clears the bindings and calls BindMaterial with the class's row of kClassInfo; the
 * corner-colour classes then copy the view colour into their corners. A binding that fails raises
 * no error: the material exists with an unresolved record. For textured materials BeginDraw
 * resolves the records again and refuses to draw if either is missing. The classes share no common
 * material base, so the corner and slot setters go through common helpers.
 */
#include "render/views/material.h"

#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/text/string_utils.h"
#include "render/commands/render_commands.h"
#include "render/context/render_interface.h"
#include "render/renderer.h"
#include "render/resources/shader_library.h"
#include "render/views/views_data.h"

namespace {

// The concrete material classes, in the order of the material shader list.
enum MaterialClass : uint32_t {
  kClassShader,
  kClassCornerColour,
  kClassTextured,
  kClassCornerColourTextured,
  kClassFiveSlot,
  kClassSixSlot,
};

struct MaterialClassInfo {
  const char* bindingName;                  // the text of the class's name buffer
  const d3d::VertexElement* shader;         // looked up first
  const d3d::VertexElement* createdShader;  // created and looked up again when that fails
  bool ownerThreadOnly;                     // creation only on the thread holding the device
};

// Indexed by MaterialClass, so the rows must stay in the order of the enum; a row out of place
// would give a class another's name and shader.
constexpr MaterialClassInfo kClassInfo[] = {
    {kMaterialBindingNameA, kMaterialShaderNames[0], kMaterialShaderNames[0], true},
    // The corner-colour material falls back to the plain quad's shader.
    {kMaterialBindingNameA, kMaterialShaderNames[1], kMaterialShaderNames[0], true},
    {kMaterialBindingNameB, kMaterialShaderNames[2], kMaterialShaderNames[2], false},
    {kMaterialBindingNameB, kMaterialShaderNames[3], kMaterialShaderNames[3], false},
    {kMaterialBindingNameB, kMaterialShaderNames[4], kMaterialShaderNames[4], false},
    {kMaterialBindingNameB, kMaterialShaderNames[5], kMaterialShaderNames[5], false},
};

// Each class's name buffer, filled by the first construction of the class.
// The fill runs once even when the first materials of a class are built
// on several threads at the same time (a static initialisation).
template <MaterialClass C>
const Name16& ClassNameBuffer() {
  // There is one buffer for each class, even where two classes have the same text, so the
  // addresses differ while the contents match.
  static const Name16 buffer = [] {
    Name16 name;
    CopyName16(&name, kClassInfo[C].bindingName);
    return name;
  }();
  return buffer;
}

bool OnDeviceOwnerThread() { return OwnsGraphicsDevice(gRenderer.load()); }

// The binding procedure of every material constructor.
template <MaterialClass C>
void BindMaterial(HandleRef* named, HandleRef* shader) {
  const MaterialClassInfo& info = kClassInfo[C];
  const Name16& name = ClassNameBuffer<C>();
  // Loaded once, so the lookups and the creation below all work on the same library.
  ShaderLibrary* table = gShaderLibrary.load();
  FindEffectByName(named, table, name.text);
  FindVertexDeclaration(shader, table, info.shader);
  ResolveHandle(shader);
  // Only the shader binding decides whether anything is created; a named binding that was not
  // found is left as it is.
  if (shader->object != nullptr) return;
  // Off the device's thread the two owner-only classes stop here and keep an unresolved shader
  // binding.
  if (info.ownerThreadOnly && !OnDeviceOwnerThread()) return;
  // For CornerColourMaterial the first lookup uses list entry 1; if that does not resolve, entry 0
  // is created and looked up, and the record then refers to entry 0. The second lookup is not
  // checked, so the binding may still be unresolved on return.
  AddVertexDeclaration(table, info.createdShader);
  FindVertexDeclaration(shader, table, info.createdShader);
}

// The view colour into each of the four corners.
void FillCornerColours(int32_t corners[4][4], const int32_t colour[4]) {
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 4; ++c) corners[k][c] = colour[c];
}

// Corner indices are the callers' contract (0..3); one outside it would
// write past the four corners, so it is ignored and logged.
bool CornerIndexValid(uint32_t i) {
  // The index is unsigned, so a caller's -1 arrives as 4294967295 and is rejected too.
  if (i < 4) return true;
  EngineLog().warn("views: corner colour index {} is outside 0..3; ignored", i);
  return false;
}

void SetCorner(int32_t corners[4][4], uint32_t i, const int32_t colour[4]) {
  if (!CornerIndexValid(i)) return;
  for (int c = 0; c < 4; ++c) corners[i][c] = colour[c];
}

void SetCornerWords(int32_t corners[4][4], uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a) {
  const int32_t colour[4] = {r, g, b, a};
  SetCorner(corners, i, colour);
}

// Element 3 is alpha; the corner's red, green and blue stay as they are.
void SetAlpha(int32_t corners[4][4], uint32_t i, int32_t a) {
  if (CornerIndexValid(i)) corners[i][3] = a;
}

}  // namespace

MaterialView::~MaterialView() = default;

ShaderMaterial::ShaderMaterial() { ShaderMaterialInit(); }

void ShaderMaterial::ShaderMaterialInit() {
  namedBinding = shaderBinding = HandleRef{0, nullptr};
  BindMaterial<kClassShader>(&namedBinding, &shaderBinding);
}

CornerColourMaterial::CornerColourMaterial() { CornerColourMaterialInit(); }

void CornerColourMaterial::CornerColourMaterialInit() {
  namedBinding = shaderBinding = HandleRef{0, nullptr};
  BindMaterial<kClassCornerColour>(&namedBinding, &shaderBinding);
  // Runs even when BindMaterial returned early without a shader, so the corners start with the
  // view colour either way.
  FillCornerColours(cornerColours, colour);
}

void CornerColourMaterial::SetCornerColour(uint32_t i, const int32_t c[4]) { SetCorner(cornerColours, i, c); }
void CornerColourMaterial::SetCornerColourWords(uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a) {
  SetCornerWords(cornerColours, i, r, g, b, a);
}
void CornerColourMaterial::SetCornerAlpha(uint32_t i, int32_t a) { SetAlpha(cornerColours, i, a); }

TexturedView::TexturedView() { TexturedViewInit(); }

void TexturedView::TexturedViewInit() {
  texture = secondHandle = HandleRef{0, nullptr};
  // Takes effect when ApplyTexturedMaterial passes it to SetCullEnable.
  cullMode = 1;
}

TexturedView::~TexturedView() = default;

TexturedMaterial::TexturedMaterial() { TexturedMaterialInit(); }

// The TexturedView constructor has already cleared the texture handles and set the cull mode, so
// only the two bindings added by this class are handled here.
void TexturedMaterial::TexturedMaterialInit() {
  namedBinding = shaderBinding = HandleRef{0, nullptr};
  BindMaterial<kClassTextured>(&namedBinding, &shaderBinding);
}

void TexturedMaterial::ApplyTexturedMaterial() {
  HandleRef scratch{0, nullptr};
  EmitEndPass(&scratch, &namedBinding);
  SetCullEnable(gRenderInterface, cullMode);
}

bool TexturedMaterial::BeginDraw() {
  // Both bindings are checked before the first record is emitted, so a false return leaves no pass
  // open and needs no EndDraw.
  if (GetGraphicsArrayEntry(&namedBinding) == nullptr || ResolveHandle(&shaderBinding) == nullptr)
    return false;
  alignas(16) uint8_t scratch[64];
  EmitBeginPassByName(scratch, &namedBinding, kTexturedQuadTechnique, 0, 0);
  const Renderer* renderer = gRenderer.load();
  // The display size is read unsigned, as the view quads read it.
  const uint32_t width = renderer != nullptr ? renderer->targetWidth : 0;
  const uint32_t height = renderer != nullptr ? renderer->targetHeight : 0;
  // The size of one pixel in view units: a 1280 by 720 target gives kViewSpan / 1280 and kViewSpan
  // / 720. The last two components only fill up the register.
  const float pixel[4] = {kViewSpan / float(width), kViewSpan / float(height), kMatrixZero, kMatrixZero};
  EmitVertexFloatConstants(scratch, 0, pixel, 1);
  // Copied after the ResolveHandle call above, so the command gets the refreshed record.
  const HandleRef declaration = shaderBinding;
  EmitSetVertexDeclaration(scratch, &declaration);
  return true;
}

// A virtual call: a derived class that overrides ApplyTexturedMaterial also changes how its draws
// end.
void TexturedMaterial::EndDraw() { ApplyTexturedMaterial(); }

CornerColourView::~CornerColourView() = default;

// CornerColourView and CornerColourMaterial are related only through AlignedView, so each has its
// own overrides; the shared helpers keep the index rule the same in both.
void CornerColourView::SetCornerColour(uint32_t i, const int32_t c[4]) { SetCorner(cornerColours, i, c); }
void CornerColourView::SetCornerColourWords(uint32_t i, int32_t r, int32_t g, int32_t b, int32_t a) {
  SetCornerWords(cornerColours, i, r, g, b, a);
}
void CornerColourView::SetCornerAlpha(uint32_t i, int32_t a) { SetAlpha(cornerColours, i, a); }

CornerColourTexturedMaterial::CornerColourTexturedMaterial() { CornerColourTexturedMaterialInit(); }

void CornerColourTexturedMaterial::CornerColourTexturedMaterialInit() {
  namedBinding = shaderBinding = HandleRef{0, nullptr};
  BindMaterial<kClassCornerColourTextured>(&namedBinding, &shaderBinding);
  // CornerColourView by itself leaves the corners at zero; they get the view colour only here.
  FillCornerColours(cornerColours, colour);
}

FiveSlotMaterial::FiveSlotMaterial() { FiveSlotMaterialInit(); }

void FiveSlotMaterial::FiveSlotMaterialInit() {
  for (HandleRef& slot : slots) slot = HandleRef{0, nullptr};
  // Indices 3 and 4 are slots 4 and 5 when counted from 1.
  BindMaterial<kClassFiveSlot>(&slots[3], &slots[4]);
}
FiveSlotMaterial::~FiveSlotMaterial() = default;

SixSlotMaterial::SixSlotMaterial() { SixSlotMaterialInit(); }

void SixSlotMaterial::SixSlotMaterialInit() {
  for (HandleRef& slot : slots) slot = HandleRef{0, nullptr};
  // One place further on than in FiveSlotMaterial, as this class has one more slot ahead of its
  // bindings.
  BindMaterial<kClassSixSlot>(&slots[4], &slots[5]);
}
SixSlotMaterial::~SixSlotMaterial() = default;

// These functions construct in place and allocate nothing: the memory must be large enough and
// aligned for the class, and remains the caller's to free.
ShaderMaterial* ShaderMaterialInit(void* memory) { return new (memory) ShaderMaterial(); }
CornerColourMaterial* CornerColourMaterialInit(void* memory) { return new (memory) CornerColourMaterial(); }
TexturedView* TexturedViewInit(void* memory) { return new (memory) TexturedView(); }
TexturedMaterial* TexturedMaterialInit(void* memory) { return new (memory) TexturedMaterial(); }
CornerColourTexturedMaterial* CornerColourTexturedMaterialInit(void* memory) {
  return new (memory) CornerColourTexturedMaterial();
}
FiveSlotMaterial* FiveSlotMaterialInit(void* memory) { return new (memory) FiveSlotMaterial(); }
SixSlotMaterial* SixSlotMaterialInit(void* memory) { return new (memory) SixSlotMaterial(); }

// The destructors are virtual, so a call through a base pointer runs the derived class's
// destructor as well. The storage is not freed, and the view must not be null.
void MaterialViewDestroy(MaterialView* view) { view->~MaterialView(); }
void TexturedViewDestroy(TexturedView* view) { view->~TexturedView(); }
void CornerColourViewDestroy(CornerColourView* view) { view->~CornerColourView(); }
void FiveSlotMaterialDestroy(FiveSlotMaterial* view) { view->~FiveSlotMaterial(); }
void SixSlotMaterialDestroy(SixSlotMaterial* view) { view->~SixSlotMaterial(); }

MaterialView* MaterialViewDelete(MaterialView* view, uint32_t flags) { return DeleteHeapObject(view, flags); }
TexturedView* TexturedViewDelete(TexturedView* view, uint32_t flags) { return DeleteHeapObject(view, flags); }
CornerColourView* CornerColourViewDelete(CornerColourView* view, uint32_t flags) {
  return DeleteHeapObject(view, flags);
}

// Once these declarations exist, BindMaterial can find them at its first lookup. That matters most
// for ShaderMaterial and CornerColourMaterial, which cannot create their own away from the
// device's thread.
void CreateMaterialShaders() {
  ShaderLibrary* table = gShaderLibrary.load();
  if (table == nullptr) return;
  for (const d3d::VertexElement* name : kMaterialShaderNames) AddVertexDeclaration(table, name);
}

// Asking for a name counts as first use and fills the buffer even if no material of the class has
// been built; later calls return the same pointer. The template has no general definition, so a
// new material class needs its own specialisation here to link.
template <>
const char* MaterialBindingName<ShaderMaterial>() {
  return ClassNameBuffer<kClassShader>().text;
}
template <>
const char* MaterialBindingName<CornerColourMaterial>() {
  return ClassNameBuffer<kClassCornerColour>().text;
}
template <>
const char* MaterialBindingName<TexturedMaterial>() {
  return ClassNameBuffer<kClassTextured>().text;
}
template <>
const char* MaterialBindingName<CornerColourTexturedMaterial>() {
  return ClassNameBuffer<kClassCornerColourTextured>().text;
}
template <>
const char* MaterialBindingName<FiveSlotMaterial>() {
  return ClassNameBuffer<kClassFiveSlot>().text;
}
template <>
const char* MaterialBindingName<SixSlotMaterial>() {
  return ClassNameBuffer<kClassSixSlot>().text;
}

// Only stores the record; nothing is resolved and no size or coordinates are derived from it.
void SetSecondHandle(TexturedView* view, HandleRef handle) { view->secondHandle = handle; }

namespace {
template <typename Material>
void StoreHandleSlot(Material* view, int32_t slot, HandleRef handle) {
  // Slots count from 1 and the array from 0: slot 2 goes to slots[1] and slot 4 to slots[3]. Slot
  // 1, the first texture, is refused here because it is set through SetMaterialFirstTexture.
  if (slot < kHandleSlotSecond || slot > kHandleSlotFourth) return;
  view->slots[slot - 1] = handle;
}
}  // namespace

void SetHandleSlot(FiveSlotMaterial* view, int32_t slot, HandleRef handle) {
  StoreHandleSlot(view, slot, handle);
}
void SetHandleSlot(SixSlotMaterial* view, int32_t slot, HandleRef handle) {
  StoreHandleSlot(view, slot, handle);
}
