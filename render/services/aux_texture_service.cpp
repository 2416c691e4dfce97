/*
 * Creates and deletes the single auxiliary texture service behind an atomic global. A repeated
 * create returns the service already published.
 */
#include "render/services/aux_texture_service.h"

#include "engine/core/heap_object.h"
#include "engine/core/log.h"

std::atomic<AuxTextureService*> gAuxTextureService{nullptr};

AuxTextureService* CreateAuxTextureService() {
  if (AuxTextureService* existing = gAuxTextureService.load()) return existing;
  AuxTextureService* service = NewHeapObject<AuxTextureService>();
  if (service == nullptr) EngineLog().error("auxiliary textures: no room for the service");
  gAuxTextureService.store(service);
  return service;
}

void DestroyAuxTextureService() {
  // The global is emptied before the delete, so a later load finds null and a second destroy does
  // nothing.
  AuxTextureService* service = gAuxTextureService.exchange(nullptr);
  if (service != nullptr) DeleteHeapObject(service, 1);
}
