// The services the effect module reaches in the file layer and the
// renderer, behind two small interfaces so that the module runs headless
// in tests. The file layer and the renderer install their adapters at
// boot; with none installed a set finds no file and drawing emits nothing.
#pragma once

#include <cstdint>

#include "engine/math/math_types.h"
#include "render/resources/handle_table.h"

class EffectSet;

class EffectFileSource {
 public:
  virtual ~EffectFileSource() = default;
  // The directory index knows the name (LookupFileByName).
  virtual bool LookupFileByName(const char* name) = 0;
  // The file service holds the contents already (PreloadedFileReady and
  // FindPreloadedFile); the data stays valid until ReleasePreloadedFile.
  virtual bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) = 0;
  // The set has loaded the contents: the entry goes (deleting destructor,
  // flags 1).
  virtual void ReleasePreloadedFile(const char* name) = 0;
  // Starts the background load: ResourceHandleLoad on the set, whose data
  // operation then loads it.
  virtual void RequestLoad(EffectSet* set, const char* name) = 0;
  // The game's mode word (the second kind-3 file name in mode 2).
  virtual uint32_t GameMode() = 0;
};

class EffectRenderPort {
 public:
  virtual ~EffectRenderPort() = default;
  // The graphics registry of drawable items.
  virtual void RegisterGraphicsItem(const void* item) = 0;
  virtual bool IsGraphicsItemRegistered(const void* item) = 0;
  virtual int32_t FindRegisteredGraphicsItem(const void* item) = 0;
  // Builds graphics resource `index` of the set from an item's graphics data
  // (a resource set of `size` bytes).
  virtual void BuildGraphicsResource(EffectSet* set, uint32_t index, const uint8_t* data, uint32_t size) = 0;
  // The graphics resource loader drops a pending entry at this address
  // (CancelGraphicsLoad); it compares addresses only.
  virtual void CancelGraphicsLoad(uintptr_t address) = 0;
  // The registry forgets an item whose record is being destroyed.
  virtual void UnregisterGraphicsItem(const void* item) = 0;
  // Handle of a named parameter / of the shader (created when missing).
  virtual HandleRef FindParameterByName(const char* name) = 0;
  virtual HandleRef FindShaderHandle(const char* name) = 0;

  // Drawing, on the job worker that draws: false without a render context.
  virtual bool HasRenderContext() = 0;
  // The view transform (product of the context's two matrices), the second
  // matrix, and the four view points of the calling thread's context.
  virtual void ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) = 0;
  // The render command records of the drawing (types 5, 8, 26, 34, 9).
  virtual void EmitShaderBindCommand(const HandleRef& shader) = 0;
  virtual void EmitPassBegin(const HandleRef& param, const char* passName) = 0;
  virtual void EmitShaderConstants(uint32_t startRegister, const Vector4* vectors, uint32_t count) = 0;
  virtual void EmitObjectCall(uint32_t value) = 0;
  virtual void EmitPassEnd(const HandleRef& param) = 0;
  virtual void DrawEffectItem(const void* item) = 0;
};

extern EffectFileSource* gEffectFileSource;
extern EffectRenderPort* gEffectRenderPort;

// The view bounds of the effect drawing's cull test (ViewBounds): two
// signed words the stage keeps (the match's stageTimerA and stageTimerB),
// read where they live. The boot installs their addresses; while a word
// is null the ring set-up's bound (kCtrpDefaultViewBound) serves.
struct EffectViewBounds {
  const uint32_t* horizontal = nullptr;
  const uint32_t* vertical = nullptr;
};
extern EffectViewBounds gEffectViewBounds;
