// The render test world with a shader library of 128 effects, archives of
// compiled effects made from blobs, and effects found by name.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/heap_object.h"
#include "render/resources/effect_technique.h"
#include "render/resources/shader_library.h"
#include "render/tests/render_test_support.h"

class ShaderLibraryWorld : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    library = static_cast<ShaderLibrary*>(AllocHeapBlock(sizeof(ShaderLibrary), kAllocObject));
    InitShaderLibrary(library, 128);
  }
  void TearDown() override {
    DestroyShaderLibrary(library);
    HeapFree(library, kAllocObject);
    RenderWorld::TearDown();
  }
  // An archive over the blob (the library's load consumes it).
  static EffectArchive* MakeArchive(const std::vector<uint8_t>& blob) {
    auto* archive = static_cast<EffectArchive*>(AllocHeapBlock(sizeof(EffectArchive), kAllocObject));
    EffectArchiveInit(archive, blob.data(), uint32_t(blob.size()), 0);
    return archive;
  }
  // The library's effect of the name (any case, its first 15 characters).
  GameEffect* Find(const char* name) {
    char buffer[16] = {};
    std::strncpy(buffer, name, 15);
    HandleRef ref;
    FindEffectByName(&ref, library, buffer);
    return static_cast<GameEffect*>(ref.object);
  }
  ShaderLibrary* library = nullptr;
};
