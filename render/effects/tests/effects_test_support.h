// Heaps, a fake file source and a recording render port for the effect tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "render/effects/ctrp/ctrp_records.h"
#include "render/effects/effect_commands.h"
#include "render/effects/effect_ports.h"
#include "render/effects/effect_set.h"
#include "render/effects/effect_slot_manager.h"
#include "tools/fixtures/ctrp_writer.h"
#include "tools/fixtures/pack_writer.h"

namespace effects_test {

// 48 heaps of 128 KB each (the last one takes the rest of the arena).
class TestHeaps : public engine_test::ArenaHeaps {
 public:
  TestHeaps() : ArenaHeaps(16u << 20, 47, 128) {}
};

class FakeFiles : public EffectFileSource {
 public:
  std::map<std::string, std::vector<uint8_t>> preloaded;
  std::vector<std::string> known;
  std::vector<std::string> requested;
  uint32_t mode = 0;
  bool LookupFileByName(const char* name) override {
    for (const std::string& k : known)
      if (k == name) return true;
    return preloaded.count(name) != 0;
  }
  bool FindPreloadedFile(const char* name, const uint8_t** data, uint32_t* size) override {
    auto it = preloaded.find(name);
    if (it == preloaded.end()) return false;
    *data = it->second.data();
    *size = uint32_t(it->second.size());
    return true;
  }
  void ReleasePreloadedFile(const char*) override {}
  void RequestLoad(EffectSet*, const char* name) override { requested.push_back(name); }
  uint32_t GameMode() override { return mode; }
};

class RecordingPort : public EffectRenderPort {
 public:
  std::vector<std::string> trace;
  std::vector<const void*> registered;
  bool context = true;
  void RegisterGraphicsItem(const void* item) override { registered.push_back(item); }
  bool IsGraphicsItemRegistered(const void* item) override { return FindRegisteredGraphicsItem(item) >= 0; }
  int32_t FindRegisteredGraphicsItem(const void* item) override {
    for (size_t i = 0; i < registered.size(); ++i)
      if (registered[i] == item) return int32_t(i);
    return -1;
  }
  void BuildGraphicsResource(EffectSet*, uint32_t index, const uint8_t*, uint32_t) override {
    trace.push_back("build " + std::to_string(index));
  }
  // Teardown calls: the cancelled addresses, and "unregister" per record.
  std::vector<uintptr_t> cancelled;
  std::vector<const void*> unregistered;
  std::string teardownOrder;  // 'c' per cancel, 'u' per unregistered record
  void CancelGraphicsLoad(uintptr_t address) override {
    cancelled.push_back(address);
    teardownOrder += 'c';
  }
  void UnregisterGraphicsItem(const void* item) override {
    unregistered.push_back(item);
    teardownOrder += 'u';
    std::erase(registered, item);
  }
  HandleRef FindParameterByName(const char*) override { return {7, nullptr}; }
  HandleRef FindShaderHandle(const char*) override { return {9, nullptr}; }
  bool HasRenderContext() override { return context; }
  void ComputeView(Matrix4* transform, Matrix4* second, Vector4 points[4]) override {
    for (int i = 0; i < 16; ++i) transform->m[i] = second->m[i] = float(i);
    for (int i = 0; i < 4; ++i) points[i] = {float(i), 0, 0, 1};
  }
  void EmitShaderBindCommand(const HandleRef& shader) override {
    trace.push_back("5:" + std::to_string(shader.handle));
  }
  void EmitPassBegin(const HandleRef&, const char* pass) override {
    trace.push_back(std::string("8:") + pass);
  }
  void EmitShaderConstants(uint32_t start, const Vector4*, uint32_t count) override {
    trace.push_back("26:" + std::to_string(start) + "x" + std::to_string(count));
  }
  void EmitObjectCall(uint32_t value) override { trace.push_back("34:" + std::to_string(value)); }
  void EmitPassEnd(const HandleRef&) override { trace.push_back("9"); }
  void DrawEffectItem(const void*) override { trace.push_back("draw"); }
};

// The effect module set up over the fake files and the recording port,
// and taken down again.
inline void SetUpEffectServices(FakeFiles& files, RecordingPort& port) {
  gEffectFileSource = &files;
  gEffectRenderPort = &port;
  CreateEffectSlotManager();
  CreateListenerLists();
}
inline void TakeDownEffectServices() {
  ReleaseAllEffectSlotsIfAny();
  DestroyBootEffectObjects();
  DestroyListenerLists();
  gEffectFileSource = nullptr;
  gEffectRenderPort = nullptr;
}

// The effect module on whatever heaps the binary has, for each test.
class EffectsServices : public ::testing::Test {
 protected:
  void SetUp() override { SetUpEffectServices(files, port); }
  void TearDown() override { TakeDownEffectServices(); }
  FakeFiles files;
  RecordingPort port;
};

// The same over test heaps of its own, withdrawn after each test.
class EffectsWorld : public EffectsServices {
 protected:
  TestHeaps heaps;
};

// An item definition: one camera-facing group of four items with an
// emitter over frames 0 to emitEnd (two items a frame, each living two
// frames) and one resource name.
inline std::vector<uint8_t> PlainDefinition(uint32_t emitEnd = 3) {
  fixtures::CtrpFileSpec plan;
  fixtures::CtrpGroupSpec g;
  g.itemCapacity = 4;
  g.elements = {fixtures::CtrpElement(0, 0, emitEnd, {2, 0, 2})};
  plan.groups = {g};
  plan.resourceNames = {"spark.tga"};
  return fixtures::WriteCtrp(plan);
}

// The item's game block and its first group.
inline const EffectFrameBlock& GameBlockOf(const DataFileLoader& item) { return item.GameBlock(); }
inline EffectGroup* FirstGroup(const DataFileLoader& item) { return RootGroup(item.root, 0); }

// Loads set number `slot` into that slot through `files`: `itemCount` items,
// each with the plain definition. Answers the slot's set (null on failure).
inline EffectSet* LoadPlainItemSet(FakeFiles& files, uint32_t slot, uint16_t itemCount) {
  std::vector<uint8_t> item = fixtures::WritePack({{0, fixtures::PackEntryKind::Plain, PlainDefinition()}});
  std::vector<fixtures::PackEntrySpec> items;
  for (uint16_t k = 0; k < itemCount; ++k) items.push_back({k, fixtures::PackEntryKind::Plain, item});
  EffectSetDescriptor d;
  FillEffectSetDescriptor(&d, 0, int32_t(slot), 0, 30, 39, -1);  // the last heap, the largest
  char name[64];
  BuildEffectSetFileName(name, sizeof name, d);
  files.preloaded[name] = fixtures::WritePack(items);
  LoadEffectSetIntoSlot(d, slot);
  return GetEffectSlotSet(slot);
}

}  // namespace effects_test
