// The hooked resource: a resource handle that loads one named file and,
// when its data arrives, hands it to the subclass's two hooks, then either
// deletes itself or stays. Four configuration words decide that: process
// the data, delete when loaded, the load option, and a fourth kept word.
// The stage resource, a task-side resource and the scene load director's
// child resources are hooked resources.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

inline constexpr uint32_t kHookedFileNameBytes = 16;

class HookedResource : public ResourceHandle {
 public:
  HookedResource();  // defaults: process 1, delete 1, option 0, reserved 0
  ~HookedResource() override;

  // Stores data and size; with processData, HandleData then AfterData.
  // Answers 0, so the completion marks the handle loaded.
  uint32_t OnData(uint8_t* data, uint32_t size) override;
  // OnLoaded: with deleteWhenLoaded the object deletes itself (its block
  // freed); it must be a heap object then.
  void OnReady() override;
  virtual void HandleData(uint8_t* data, uint32_t size);
  virtual void AfterData();

  uint32_t processData = 1;
  uint32_t deleteWhenLoaded = 1;
  uint32_t loadOption = 0;
  uint32_t reserved = 0;
  uint8_t* data = nullptr;  // as last handed to OnData (freed after it when the handle owned it)
  uint32_t dataSize = 0;
  char fileName[kHookedFileNameBytes] = {};
};

// Copies the four words into processData, deleteWhenLoaded, loadOption and
// reserved (null: all four 0).
void SetConfig(HookedResource* resource, const uint32_t words[4]);
// Loads the named file (the handle's load with loadOption), then keeps the
// name when it fits 15 characters (a longer name leaves fileName as it was).
void LoadFile(HookedResource* resource, const char* name);
HookedResource* DeleteHookedResource(HookedResource* resource, uint32_t flags);
