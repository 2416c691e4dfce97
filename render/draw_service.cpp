#include "render/draw_service.h"

#include <new>

#include "engine/core/heap_object.h"

DrawService* gDrawService = nullptr;
void* DrawBufferA = nullptr;
void* DrawBufferB = nullptr;

DrawService* ConstructDrawService(void* memory) { return new (memory) DrawService{0}; }

void DestroyDrawService(DrawService* service) { service->pending = 0; }

void CreateDrawService() {
  void* memory = AllocHeapBlock(sizeof(DrawService), kAllocObject);
  gDrawService = memory != nullptr ? ConstructDrawService(memory) : nullptr;
}

void DestroyDrawServiceSingleton() {
  if (DrawService* service = gDrawService) {
    DestroyDrawService(service);
    HeapFree(service, kAllocObject);
  }
  gDrawService = nullptr;
}

void ReleaseDrawBuffers() {
  if (DrawBufferA != nullptr) HeapFree(DrawBufferA, kAllocPlain);
  DrawBufferA = nullptr;
  if (DrawBufferB != nullptr) HeapFree(DrawBufferB, kAllocPlain);
  DrawBufferB = nullptr;
}
