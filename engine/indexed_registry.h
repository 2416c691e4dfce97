// The indexed registry: a boot-created frame-phase object that owns a
// numbered set of entries and a driver, and hands the frame to the driver
// once per frame (at the frame's start).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/registry_item.h"

class IndexedRegistry;

// The driver of the registry (the front end's controller device derives
// from it; it is the front end's registry item too).
class RegistryDriver : public RegistryItemBase {
 public:
  ~RegistryDriver() override = default;
  // Once at the end of each configuration.
  virtual void Start() {}
  // The per-frame work.
  virtual void Step() {}

  IndexedRegistry* registry = nullptr;
  uint32_t word = 0;
};

// The entries are ButtonStates (engine/foundation/button_state.h): one
// logical input device each.

// The creators of drivers and entries. They default to the plain base
// classes (CreateBaseRegistryDriver, CreateButtonState); the layers that own
// the real classes install their own.
using RegistryDriverCreator = RegistryDriver* (*)();
using RegistryEntryCreator = ButtonState* (*)();
extern RegistryDriverCreator CreateRegistryDriver;
extern RegistryEntryCreator CreateRegistryEntry;
RegistryDriver* CreateBaseRegistryDriver();

// The input parameter block: the entry count and the four repeat values.
// The registry keeps a copy, and every entry reads its auto-repeat from it.
struct RegistryConfig {
  uint32_t count;
  ButtonRepeatParams repeat;
};
// Fills the block with 1, 4608, 512, 512, 0.
void InitIoParamBlock(RegistryConfig* config);

class IndexedRegistry final : public FramePhaseHandler {
 public:
  IndexedRegistry(RegistryDriver* driver);
  ~IndexedRegistry() override;  // DestroyIndexedRegistry
  // RegistryPhaseForward.
  void OnFrameStart() override;

  RegistryDriver* driver;
  ButtonState** entries = nullptr;
  RegistryConfig config;
  uint32_t lastWord = 0;
};

extern IndexedRegistry* gIndexedRegistry;

IndexedRegistry* CreateIndexedRegistry();
void ConfigureIndexedRegistry(IndexedRegistry* registry, const RegistryConfig& block);
void ClearRegistryEntries(IndexedRegistry* registry);
// Null for an index outside the configured count or without a registry.
ButtonState* GetRegistryEntry(uint32_t index);
ButtonState* RegistryEntryAt(IndexedRegistry* registry, uint32_t index);
IndexedRegistry* DeleteIndexedRegistry(IndexedRegistry* registry, uint32_t flags);
void RegistryPhaseForward(IndexedRegistry* registry);
