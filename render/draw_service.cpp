#include "render/draw_service.h"

#include <new>

#include "engine/core/heap_object.h"

DrawService* gDrawService = nullptr;
void* DrawBufferA = nullptr;
void* DrawBufferB = nullptr;

DrawService* ConstructDrawService(void* memory) { return new (memory) DrawService{0}; }

void DestroyDrawService(DrawService* service) { service->pending = 0; }

void CreateDrawService() { CreateHeapSingleton(gDrawService, &ConstructDrawService); }

void DestroyDrawServiceSingleton() { DestroyHeapSingleton(gDrawService, &DestroyDrawService); }

void ReleaseDrawBuffers() {
  if (DrawBufferA != nullptr) HeapFree(DrawBufferA, kAllocPlain);
  DrawBufferA = nullptr;
  if (DrawBufferB != nullptr) HeapFree(DrawBufferB, kAllocPlain);
  DrawBufferB = nullptr;
}
