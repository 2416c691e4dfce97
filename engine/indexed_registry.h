// The indexed registry: a boot-created frame-phase object that owns a
// numbered set of entries and a driver, and hands the frame to the driver
// once per frame (at the frame's start).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class IndexedRegistry;

// The driver of the registry (the front end's input layer derives from it).
class RegistryDriver {
 public:
  virtual ~RegistryDriver() = default;
  // Once at the end of each configuration.
  virtual void Start() {}
  // The per-frame work.
  virtual void Step() {}

  IndexedRegistry* registry = nullptr;
  uint32_t word = 0;
};

// An entry of the registry (the text and drawing layer derives from it).
class RegistryEntry {
 public:
  virtual ~RegistryEntry() = default;
  // Called once right after the entry is created.
  virtual void AttachToRegistry(IndexedRegistry* registry) { (void)registry; }
};

// The creators of drivers and entries. They default to the plain base
// classes; the layers that own the real classes install their own.
using RegistryDriverCreator = RegistryDriver* (*)();
using RegistryEntryCreator = RegistryEntry* (*)();
extern RegistryDriverCreator CreateRegistryDriver;
extern RegistryEntryCreator CreateRegistryEntry;
RegistryDriver* CreateBaseRegistryDriver();
RegistryEntry* CreateBaseRegistryEntry();

struct RegistryConfig {
  uint32_t count;
  uint16_t values[4];
};
void InitIoParamBlock(RegistryConfig* config);

class IndexedRegistry final : public FramePhaseHandler {
 public:
  IndexedRegistry(RegistryDriver* driver);
  ~IndexedRegistry() override;  // DestroyIndexedRegistry
  // RegistryPhaseForward.
  void OnFrameStart() override;

  RegistryDriver* driver;
  RegistryEntry** entries = nullptr;
  RegistryConfig config;
  uint32_t lastWord = 0;
};

extern IndexedRegistry* gIndexedRegistry;

IndexedRegistry* CreateIndexedRegistry();
void ConfigureIndexedRegistry(IndexedRegistry* registry, const RegistryConfig& block);
void ClearRegistryEntries(IndexedRegistry* registry);
// Null for an index outside the configured count or without a registry.
RegistryEntry* GetRegistryEntry(uint32_t index);
RegistryEntry* RegistryEntryAt(IndexedRegistry* registry, uint32_t index);
IndexedRegistry* DeleteIndexedRegistry(IndexedRegistry* registry, uint32_t flags);
void RegistryPhaseForward(IndexedRegistry* registry);
