/*
 * Connects the effect drawing to the graphics resource loader, the shader library and the drawing
 * thread's render context. An item's address is its loader key, so registering, asking, finding
 * and removing meet only when given the same address. The loader and the library are read from
 * their global instances at each call, not kept.
 */
#include "render/effects/renderer_effect_port.h"

#include <cstring>

#include "engine/text/string_utils.h"
#include "render/effects/ctrp/ctrp_data.h"
#include "render/effects/effect_data.h"
#include "render/effects/effect_set.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/resources/resource_loader.h"
#include "render/resources/shader_library.h"
#include "render/views/effect_view.h"

// The loader's lock guards its keys: sets register from the I/O thread,
// the game thread asks each frame and the job workers draw.
void RendererEffectPort::RegisterGraphicsItem(const void* item) {
  // The search comes before the add so that an item registered twice keeps a single key; a
  // negative slot means the key is absent.
  ResourceLoader* loader = ResourceLoaderInstance.load();
  const auto key = reinterpret_cast<uintptr_t>(item);
  if (loader != nullptr && ResourceLoaderFindSlot(loader, key) < 0) ResourceLoaderAdd(loader, key);
}

bool RendererEffectPort::IsGraphicsItemRegistered(const void* item) {
  return ResourceLoaderRequest(ResourceLoaderInstance.load(), reinterpret_cast<uintptr_t>(item)) != 0;
}

int32_t RendererEffectPort::FindRegisteredGraphicsItem(const void* item) {
  return ResourceLoaderFindSlot(ResourceLoaderInstance.load(), reinterpret_cast<uintptr_t>(item));
}

void RendererEffectPort::BuildGraphicsResource(EffectSet* set, uint32_t index, const uint8_t* data,
                                               uint32_t size) {
  // The index is checked against the fixed capacity of the set's graphics array, not against its
  // item count.
  if (set == nullptr || index >= kEffectSetMaxItems || data == nullptr) return;
  // The set only serves as input to the build and is released here, whether or not the build gave
  // anything.
  GraphicsResourceSet temporary;
  GraphicsResourceSetInit(&temporary, data, size);
  GraphicsResourceBuild(&set->graphics[index], &temporary, 0, 0);
  GraphicsResourceSetRelease(&temporary);
}

void RendererEffectPort::CancelGraphicsLoad(uintptr_t address) {
  ::CancelGraphicsLoad(ResourceLoaderInstance.load(), address);
}

void RendererEffectPort::UnregisterGraphicsItem(const void* item) {
  if (ResourceLoader* loader = ResourceLoaderInstance.load())
    ResourceLoaderRemove(loader, reinterpret_cast<uintptr_t>(item));
}

// Gives the empty handle {0, nullptr} when there is no library or no name. The name goes through a
// Name16 first, and the library is searched with that copy.
HandleRef RendererEffectPort::FindParameterByName(const char* name) {
  HandleRef found{0, nullptr};
  ShaderLibrary* library = gShaderLibrary.load();
  if (library == nullptr || name == nullptr) return found;
  Name16 shortName;
  CopyName16(&shortName, name);
  FindEffectByName(&found, library, shortName.text);
  return found;
}

HandleRef RendererEffectPort::FindShaderHandle(const char* name) {
  HandleRef found{0, nullptr};
  ShaderLibrary* library = gShaderLibrary.load();
  // The effect drawing's one shader: the quads' vertex declaration, which
  // the renderers bind as well.
  if (library == nullptr || name == nullptr || std::strcmp(name, kEffectShaderName) != 0) return found;
  // The declaration is added on first use: if the first search gives a handle that does not
  // resolve, it is added and searched for again, since the add itself fills no handle here.
  FindVertexDeclaration(&found, library, kCtrpQuadShader);
  if (ResolveHandle(&found) == nullptr) {
    AddVertexDeclaration(library, kCtrpQuadShader);
    FindVertexDeclaration(&found, library, kCtrpQuadShader);
  }
  return found;
}

bool RendererEffectPort::HasRenderContext() { return CurrentRenderContext() != nullptr; }

// Both matrices start as the identity; only the first then receives the current view projection,
// so the second leaves as the identity.
void RendererEffectPort::ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) {
  IdentityMatrixInit(transform);
  IdentityMatrixInit(second);
  ComputeCurrentViewProjection(transform);
  FacingOffsetsInit(points);
}

// The pointer must be that of a DataFileLoader, as the cast checks nothing. The const is dropped
// because the port's interface passes items as const.
void RendererEffectPort::DrawEffectItem(const void* item) {
  const_cast<DataFileLoader*>(static_cast<const DataFileLoader*>(item))->DrawEffect();
}
