// Resource packages: a pack entry holding a table of numbered items, in
// binary form (tag, count, 16-byte little-endian entries, the items' data)
// or in text form (a description from which the same table is built with
// the items' names as their data). Packages live in a registry, through
// which callers find an item's data by package key and item number.
//
// Counts, offsets, lengths and name lengths are checked against the bytes
// present, and every item of the binary form must be followed by a zero
// inside the package (items are read as C strings by the text banks); a
// package that breaks them is loaded empty: `loaded` is 1 and it holds no
// items, so a loader waiting for the registry is not kept waiting.
//
// Text form: a markup document (engine/text/text_reader.h) whose first start
// tag carries the item count and the names' total length; then one element
// per field, the current entry being the first until an "entry" end tag
// moves to the next (entries beyond the count fill the last one):
//   <package count="<N>" length="<total bytes of the names>">
//   <entry>
//   <number>item number</number><field1>u16</field1><field2>u16</field2>
//   <length>name length</length><name>name</name>
//   </entry>
//   ...
//   </package>
// A name element takes length + 1 bytes of the names block (the length
// read so far), zero-filled, and receives at most length bytes of its text.
//
// Everything a package allocates lives on its heap: the package object, the
// binary form's data (64-byte aligned, kind 0) and its converted entries
// (kind 2); the text form's table (kind 1), entries (kind 2) and names
// block (kind 2). Without room on that heap the package stays not loaded,
// and so does a package whose pack has no entry of its key
// (ResourcePackageLoadFromPack); a delivered file without that entry makes
// it loaded as it stands (ResourcePackageOnData).
#pragma once

#include <cstdint>

#include "engine/containers/list_object.h"
#include "engine/files/files_data.h"
#include "engine/files/pach.h"
#include "engine/files/resource_handle.h"

struct PackageEntry {
  uint32_t offset;
  uint32_t length;
  int32_t itemNumber;
  // Two 16-bit values kept for the package's users (text keywords field1
  // and field2); the package itself never reads them.
  uint16_t userValueA;
  uint16_t userValueB;
};
static_assert(sizeof(PackageEntry) == 16);

// A package's mode: binary data, or any other value for a text package.
inline constexpr uint32_t kPackageModeBinary = 0;

class ResourcePackage final : public ResourceHandle {
 public:
  ~ResourcePackage() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  uint8_t* data = nullptr;  // binary: the package data; text: the names block
  uint32_t dataSize = 0;
  int32_t heap = 0;
  uint16_t entryKey = 0;
  uint32_t loaded = 0;
  uint32_t mode = kPackageModeBinary;
  uint8_t* table = nullptr;         // tag bytes (cleared where the format says), then the count (LE)
  PackageEntry* entries = nullptr;  // in the program's order
  uint32_t entryCount = 0;
  uint32_t packageKey = 0;
};

// The packages in the order they were added, in a pooled value list.
class PackageRegistry {
 public:
  PackageRegistry();
  virtual ~PackageRegistry();
  PackageRegistry(const PackageRegistry&) = delete;
  PackageRegistry& operator=(const PackageRegistry&) = delete;
  uint32_t word = 0;
  ListObject<ResourcePackage*> list;
};

// Largest item count and names block a package may declare.
inline constexpr uint32_t kMaxPackageItems = 65536;
inline constexpr uint32_t kMaxPackageNamesBytes = 4u * 1024 * 1024;

// Empties the registry (deleting its packages) and sets its list up to take
// nodes in chunks of nodesPerChunk from heapIndex.
void PackageRegistryInit(PackageRegistry* registry, uint32_t heapIndex, uint32_t nodesPerChunk);
// Appends a package (already made) to the list; false when the list has no room.
bool RegistryAppendPackage(PackageRegistry* registry, ResourcePackage* package);
uint32_t RegistryAddPackage(PackageRegistry* registry, const PachHandle* pack, int32_t heap,
                            uint16_t entryKey);
const uint8_t* RegistryFindByKey(PackageRegistry* registry, uint32_t packageKey, int32_t itemNumber);
uint32_t RegistryScanByKey(PackageRegistry* registry, uint32_t packageKey, int32_t itemNumber);
int32_t RegistryAllLoaded(PackageRegistry* registry);
int32_t RegistryDeleteByKey(PackageRegistry* registry, uint32_t packageKey);
void RegistryClear(PackageRegistry* registry);
void PackageRegistryDestroy(PackageRegistry* registry);

// Allocates the package on `heap` (null when it has no room) and loads it.
ResourcePackage* CreateResourcePackage(const PachHandle* pack, int32_t heap, uint16_t entryKey,
                                       uint32_t mode);
// Destroys a package made by CreateResourcePackage and frees its block.
void ResourcePackageDelete(ResourcePackage* package);
void ResourcePackageInit(ResourcePackage* package, const PachHandle* pack, int32_t heap, uint16_t entryKey,
                         uint32_t mode);
void ResourcePackageLoadFromPack(ResourcePackage* package, const PachHandle* pack);
uint32_t ResourcePackageOnData(ResourcePackage* package, uint8_t* file, uint32_t size);
void ResourcePackageDestroy(ResourcePackage* package);
