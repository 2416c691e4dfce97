// The object table of a front-end 2D scene: the table that names the
// images a scene's 2D object draws, loaded from two entries of a pack (by
// name, or from a pack already open). Its loaded word becomes 1 once both
// entries were found. Nothing here reads the entries' contents: the graphics
// registry in which the scene's image names are looked up is set by the
// table's owner.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/files/resource_handle.h"
#include "render/resources/handle_table.h"

class GraphicsResource;
struct PachHandle;

// The table's service slots: what a screen binds to the attachments of its
// 2D object's elements (a 16-byte name, a 64-bit value and the target
// attachment). The table itself does not read them yet; filling one marks
// the table pending.
inline constexpr int32_t kObjectTableServiceSlots = 20;
inline constexpr int32_t kServiceSlotNameBytes = 16;
struct ObjectTableServiceSlot {
  char name[kServiceSlotNameBytes];
  HandleRef value;
  uint32_t target;
};

class ObjectTable {
 public:
  // BuildObjectTable (table, heap, flag): nothing loaded.
  ObjectTable(int32_t heapIndex, uint32_t flag);
  virtual ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  int32_t heapIndex;
  uint32_t flag;
  uint32_t firstId = 0;
  uint32_t secondId = 0;
  std::atomic<uint32_t> loaded{0};
  // The graphics registry the scene's image names are looked up in; null
  // until the table's owner builds it from the loaded entries.
  GraphicsResource* graphicsRegistry = nullptr;
  ObjectTableServiceSlot serviceSlots[kObjectTableServiceSlots] = {};
  uint32_t servicePending = 0;

  // The handle of a load by name.
  class FileHandle final : public ResourceHandle {
   public:
    explicit FileHandle(ObjectTable* owner) : owner(owner) {}
    ~FileHandle() override { ResourceHandleDestroy(this); }
    uint32_t OnData(uint8_t* buffer, uint32_t size) override;
    ObjectTable* owner;
  };
  FileHandle file{this};
};

// Looks the two entries up in the open pack; loaded := 1 when both are there.
void LoadObjectTableFromPack(ObjectTable* table, const PachHandle* pack, uint32_t firstId, uint32_t secondId);
// Loads the named file as a pack in the background; once it arrives the
// entries are looked up as LoadObjectTableFromPack does. The last two words
// are not read.
void LoadObjectTableByName(ObjectTable* table, const char* fileName, uint32_t firstId, uint32_t secondId,
                           uint32_t, uint32_t);
// The scene loaders' name for the same load of an object table.
inline void SetObjectWordsAAnd56(ObjectTable* table, const char* name, uint32_t a, uint32_t b, uint32_t c,
                                 uint32_t d) {
  LoadObjectTableByName(table, name, a, b, c, d);
}

// Builds the image reference of a scene image name: the name is cut to 15
// characters and lowered, then looked up in the table's graphics registry.
// A missing table, registry or name gives the empty reference {0, null}.
void CopyName16Pair(HandleRef* out, const ObjectTable* holder, const char* name);

// FillServiceSlot (service, slot, name, value, target): slot 0..19 is reset
// and, when a name is given, takes the name (cut to 15 characters), the
// value and the target; the table is then pending. Other slots and a null
// table are ignored.
void FillServiceSlot(ObjectTable* service, int32_t slot, const char* name, const HandleRef& value,
                     uint32_t target);
