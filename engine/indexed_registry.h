// The indexed registry: a boot-created frame-phase object that owns a
// numbered set of entries and a driver, and hands the frame to the driver
// once per frame (at the frame's start).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/foundation/button_state.h"
#include "engine/foundation/registry_item.h"

class IndexedRegistry;

// The entries are ButtonStates (engine/foundation/button_state.h): one
// logical input device each.

// The driver is the front end's registry item (CreateRegistryItem,
// engine/foundation/registry_item.h). The creator of entries defaults to the
// plain base class (CreateButtonState); the layer that owns the real class
// installs its own.
using RegistryEntryCreator = ButtonState* (*)();
extern RegistryEntryCreator CreateRegistryEntry;

// Whether the coming frame is one the game holds (an online match waiting
// for the other console): none of the frame's input readers runs on it, so
// the entries are not stepped either. Null: no frame is held.
using RegistryFrameHeldQuery = bool (*)();
extern RegistryFrameHeldQuery RegistryFrameHeld;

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
