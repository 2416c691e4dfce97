#include "engine/files/resource_package.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/files_data.h"
#include "engine/text/text_reader.h"
#include "engine/text/text_reader_data.h"

namespace {

std::atomic<uint32_t> gPackageCounter{1};

constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kPackageHeaderSize = 8;

// What reading a package's entry came to: the form is set; the entry is
// missing; its bytes are damaged (the package is then loaded empty); or the
// heap has no room (the package stays not loaded).
enum class FormResult { kSet, kMissing, kDamaged, kNoRoom };

// The package's form: its table, its data and the entries over them.
void SetForm(ResourcePackage* p, uint8_t* table, uint8_t* data, uint32_t dataSize, PackageEntry* entries,
             uint32_t entryCount) {
  p->table = table;
  p->data = data;
  p->dataSize = dataSize;
  p->entries = entries;
  p->entryCount = entryCount;
  p->loaded = entries ? 1 : 0;
}

void FreeForm(ResourcePackage* p) {
  if (p->mode == kPackageModeBinary) {
    // The binary form's table is the start of its data.
    HeapFree(p->data, kAllocPlain);
  } else {
    HeapFree(p->table, kAllocObject);
    HeapFree(p->data, kAllocArray);
  }
  HeapFree(p->entries, kAllocArray);
  SetForm(p, nullptr, nullptr, 0, nullptr, 0);
}

PackageEntry* NewEntryArray(uint32_t n) {
  auto* entries =
      static_cast<PackageEntry*>(AllocHeapBlock(std::max<uint32_t>(n, 1) * kEntrySize, kAllocArray));
  if (entries) std::fill_n(entries, std::max<uint32_t>(n, 1), PackageEntry{0, 0, 0, 0, 0});
  return entries;
}

// Binary form over an unpacked entry the package now owns.
bool LoadBinary(ResourcePackage* p, uint8_t* data, uint32_t size) {
  ByteView view(data, size);
  if (size < kPackageHeaderSize) return false;
  uint32_t n = view.LE32(4).value_or(0);
  if (n > kMaxPackageItems || uint64_t(kPackageHeaderSize) + uint64_t(n) * kEntrySize > size) return false;
  PackageEntry* entries = NewEntryArray(n);
  if (!entries) return false;
  ByteReader r(view, kPackageHeaderSize);
  for (uint32_t i = 0; i < n; ++i) {
    PackageEntry& e = entries[i];
    e.offset = r.LE32();
    e.length = r.LE32();
    e.itemNumber = r.SLE32();
    e.userValueA = r.LE16();
    e.userValueB = r.LE16();
    // An item's bytes, and the zero that ends it when it is read as a text
    // (text banks hand items to C-string readers), must lie inside the package.
    if (e.offset > size || e.length > size - e.offset || !std::memchr(data + e.offset, 0, size - e.offset)) {
      HeapFree(entries, kAllocArray);
      return false;
    }
  }
  if (!r.ok()) {
    HeapFree(entries, kAllocArray);
    return false;
  }
  if (data[0] == 0xFF || (data[0] == 's' && data[1] == 'd' && data[2] == 'b')) std::memset(data, 0, 4);
  SetForm(p, data, data, size, entries, n);
  return true;
}

bool ParseNumber(const char* chars, int64_t* out) {
  if (!chars) return false;
  std::string_view text(chars);
  while (!text.empty() && uint8_t(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && uint8_t(text.back()) <= 0x20) text.remove_suffix(1);
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  *out = v;
  return true;
}

// The entry fields of the text form, one element each.
enum class TextField { kNone, kNumber, kUserValueA, kUserValueB, kLength, kName };

TextField FieldOf(const char* name) {
  namespace trd = text_reader_data;
  if (std::strcmp(name, trd::kPackageItemNumberKeyword) == 0) return TextField::kNumber;
  if (std::strcmp(name, trd::kPackageUserValueAKeyword) == 0) return TextField::kUserValueA;
  if (std::strcmp(name, trd::kPackageUserValueBKeyword) == 0) return TextField::kUserValueB;
  if (std::strcmp(name, trd::kPackageLengthKeyword) == 0) return TextField::kLength;
  if (std::strcmp(name, trd::kPackageNameKeyword) == 0) return TextField::kName;
  return TextField::kNone;
}

FormResult LoadText(ResourcePackage* p, const uint8_t* bytes, uint32_t size) {
  namespace trd = text_reader_data;
  TextReader reader;
  TextReaderOpen(&reader, bytes, size);
  struct CloseOnExit {
    TextReader* reader;
    ~CloseOnExit() { TextReaderClose(reader); }
  } close{&reader};
  // The first start tag carries the count and the names' total length.
  while (TextReaderNext(&reader) && reader.nodeKind != TextNodeStartTag) {
  }
  if (reader.nodeKind != TextNodeStartTag) return FormResult::kDamaged;
  int64_t count = 0, total = 0;
  if (!ParseNumber(TextReaderGetAttribute(&reader, trd::kPackageCountKeyword), &count) ||
      !ParseNumber(TextReaderGetAttribute(&reader, trd::kPackageNamesLengthKeyword), &total))
    return FormResult::kDamaged;
  // The declared count and names size are bounded before anything is allocated.
  if (count < 0 || count > kMaxPackageItems || total < 0 || total > kMaxPackageNamesBytes)
    return FormResult::kDamaged;
  uint32_t n = uint32_t(count);
  uint32_t blockSize = n + uint32_t(total);
  auto* table = static_cast<uint8_t*>(AllocHeapBlock(kPackageHeaderSize, kAllocObject));
  PackageEntry* entries = NewEntryArray(n);
  auto* block = static_cast<uint8_t*>(AllocHeapBlock(std::max<uint32_t>(blockSize, 1), kAllocArray));
  auto release = [&] {
    HeapFree(table, kAllocObject);
    HeapFree(entries, kAllocArray);
    HeapFree(block, kAllocArray);
  };
  if (!table || !entries || !block) {
    release();
    return FormResult::kNoRoom;
  }
  std::memset(block, 0, std::max<uint32_t>(blockSize, 1));
  uint32_t cursor = 0;
  uint32_t current = 0;
  TextField open = TextField::kNone;
  uint32_t nameSlot = 0;  // the open name element's room in the names block
  while (TextReaderNext(&reader)) {
    if (reader.nodeKind == TextNodeEndTag) {
      open = TextField::kNone;
      // The end of an entry moves to the next one, when there is one.
      if (std::strcmp(reader.name, trd::kPackageEntryKeyword) == 0 && current + 1 < n) {
        ++current;
        entries[current].length = 0;
      }
      continue;
    }
    if (n == 0) continue;
    PackageEntry& e = entries[current];
    if (reader.nodeKind == TextNodeStartTag) {
      open = FieldOf(reader.name);
      if (open == TextField::kName) {
        // The name takes length + 1 bytes of the names block, also when
        // the element holds no text.
        if (uint64_t(cursor) + e.length + 1 > blockSize) {
          release();
          return FormResult::kDamaged;
        }
        e.offset = cursor;
        nameSlot = e.length;
        cursor += e.length + 1;
      }
      continue;
    }
    if (reader.nodeKind != TextNodeText || open == TextField::kNone) continue;
    if (open == TextField::kName) {
      std::memcpy(block + e.offset, reader.text, std::min<size_t>(std::strlen(reader.text), nameSlot));
      continue;
    }
    int64_t v = 0;
    if (!ParseNumber(reader.text, &v)) continue;
    if (open == TextField::kNumber) {
      e.itemNumber = int32_t(v);
    } else if (open == TextField::kUserValueA) {
      e.userValueA = uint16_t(v);
    } else if (open == TextField::kUserValueB) {
      e.userValueB = uint16_t(v);
    } else if (open == TextField::kLength) {
      if (v < 0 || v > total) {
        release();
        return FormResult::kDamaged;
      }
      e.length = uint32_t(v);
    }
  }
  std::memset(table, 0, kPackageHeaderSize);
  StoreLE32(table + 4, n);
  SetForm(p, table, block, blockSize, entries, n);
  return FormResult::kSet;
}

// The package's entry in a pack, its index and unpacked size: kMissing
// where the pack has none, kDamaged (the form dropped) where the size
// cannot be a form's, otherwise kSet.
FormResult FindSizedEntry(ResourcePackage* p, const PachHandle* pack, int32_t& index, uint32_t& size) {
  index = PachFindEntry(pack, p->entryKey);
  if (index < 0) return FormResult::kMissing;
  size = PachEntryUnpackedSize(pack, index);
  if (size == 0 || size > files_data::kMaxUnpackedEntrySize) {
    FreeForm(p);
    return FormResult::kDamaged;
  }
  return FormResult::kSet;
}

// The binary form from the package's entry of a pack, on the current heap.
FormResult LoadBinaryEntry(ResourcePackage* p, const PachHandle* pack) {
  int32_t index = 0;
  uint32_t size = 0;
  if (FormResult found = FindSizedEntry(p, pack, index, size); found != FormResult::kSet) return found;
  auto* data = static_cast<uint8_t*>(HeapAllocAligned(size, 64, kAllocPlain));
  if (!data) return FormResult::kNoRoom;
  FreeForm(p);
  if (PachUnpackEntry(pack, data, index, size) && LoadBinary(p, data, size)) return FormResult::kSet;
  HeapFree(data, kAllocPlain);
  return FormResult::kDamaged;
}

// The text form from the package's entry of a pack; the text itself is a
// temporary, taken from the top of the heap, away from what stays.
FormResult LoadTextEntry(ResourcePackage* p, const PachHandle* pack) {
  int32_t index = 0;
  uint32_t size = 0;
  if (FormResult found = FindSizedEntry(p, pack, index, size); found != FormResult::kSet) return found;
  SetHeapAllocMode(1);
  auto* text = static_cast<uint8_t*>(AllocHeapBlock(size, kAllocPlain));
  SetHeapAllocMode(0);
  if (!text) return FormResult::kNoRoom;
  FreeForm(p);
  FormResult result =
      PachUnpackEntry(pack, text, index, size) ? LoadText(p, text, size) : FormResult::kDamaged;
  HeapFree(text, kAllocPlain);
  return result;
}

const PackageEntry* FindItem(const ResourcePackage* p, int32_t item) {
  int32_t lo = 0, hi = int32_t(p->entryCount) - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int32_t k = p->entries[mid].itemNumber;
    if (k == item) return &p->entries[mid];
    if (item < k)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return nullptr;
}

}  // namespace

ResourcePackage::~ResourcePackage() {
  // The request goes first, so no completion reaches a half-destroyed package.
  ResourceHandleDestroy(this);
  FreeForm(this);
}

uint32_t ResourcePackage::OnData(uint8_t* buffer, uint32_t size) {
  return ResourcePackageOnData(this, buffer, size);
}

PackageRegistry::PackageRegistry()
    : list(files_data::kPackageRegistryListHeap, files_data::kPackageRegistryNodesPerChunk) {}

PackageRegistry::~PackageRegistry() { PackageRegistryDestroy(this); }

void ResourcePackageInit(ResourcePackage* package, const PachHandle* pack, int32_t heap, uint16_t entryKey,
                         uint32_t mode) {
  SetForm(package, nullptr, nullptr, 0, nullptr, 0);
  package->packageKey = gPackageCounter++;
  package->entryKey = entryKey;
  package->heap = heap;
  package->mode = mode;
  ResourcePackageLoadFromPack(package, pack);
}

ResourcePackage* CreateResourcePackage(const PachHandle* pack, int32_t heap, uint16_t entryKey,
                                       uint32_t mode) {
  // A heap that does not exist takes nothing.
  if (heap < 0) return nullptr;
  ResourcePackage* p = nullptr;
  {
    ScopedThreadHeap scope(static_cast<uint32_t>(heap));
    if (!scope.Selected()) return nullptr;
    p = NewHeapObject<ResourcePackage>();
  }
  if (p) ResourcePackageInit(p, pack, heap, entryKey, mode);
  return p;
}

void ResourcePackageDelete(ResourcePackage* package) { DeleteHeapObject(package, 1); }

void ResourcePackageLoadFromPack(ResourcePackage* package, const PachHandle* pack) {
  if (!package || !pack || package->mode != kPackageModeBinary || package->heap < 0) return;
  ScopedThreadHeap scope(uint32_t(package->heap));
  if (!scope.Selected()) return;
  // A damaged package counts as loaded, with no items, so that nothing
  // waits for it for ever; a missing entry leaves it not loaded.
  if (LoadBinaryEntry(package, pack) == FormResult::kDamaged) package->loaded = 1;
}

uint32_t ResourcePackageOnData(ResourcePackage* package, uint8_t* file, uint32_t size) {
  if (!package) return 0;
  if (file) {
    PachHandle pack;
    PachOpen(&pack, file, size, 0);
    // A heap that does not exist takes nothing: the package stays as it is.
    if (package->heap >= 0) {
      ScopedThreadHeap scope(uint32_t(package->heap));
      if (scope.Selected()) {
        SetHeapAllocMode(0);
        FormResult result = package->mode == kPackageModeBinary ? LoadBinaryEntry(package, &pack)
                                                                : LoadTextEntry(package, &pack);
        // A delivered file makes the package loaded in either form, with no
        // items when its entry is damaged; only a heap without room leaves it
        // not loaded.
        if (result != FormResult::kNoRoom) package->loaded = 1;
      }
    }
    PachRelease(&pack);
    if (package->ownsLoadedBuffer) HeapFree(file, kAllocPlain);
  }
  return 0;
}

void ResourcePackageDestroy(ResourcePackage* package) {
  if (!package) return;
  ResourceHandleDestroy(package);
  FreeForm(package);
}

void PackageRegistryInit(PackageRegistry* registry, uint32_t heapIndex, uint32_t nodesPerChunk) {
  if (!registry) return;
  RegistryClear(registry);
  ListObjectInit(&registry->list, heapIndex, nodesPerChunk);
}

bool RegistryAppendPackage(PackageRegistry* registry, ResourcePackage* package) {
  return registry && package && ListObjectAppend(&registry->list, package) != nullptr;
}

uint32_t RegistryAddPackage(PackageRegistry* registry, const PachHandle* pack, int32_t heap,
                            uint16_t entryKey) {
  if (!registry) return 0;
  ResourcePackage* p = CreateResourcePackage(pack, heap, entryKey, 0);
  if (!p) return 0;
  // A package the list has no room for is not kept.
  if (!RegistryAppendPackage(registry, p)) {
    ResourcePackageDelete(p);
    return 0;
  }
  return p->packageKey;
}

const uint8_t* RegistryFindByKey(PackageRegistry* registry, uint32_t key, int32_t item) {
  if (!registry) return nullptr;
  for (ListNode<ResourcePackage*>* n = registry->list.head; n; n = n->next) {
    ResourcePackage* p = n->value;
    if (p->packageKey != key) continue;
    if (!p->table) return nullptr;
    if (const PackageEntry* e = FindItem(p, item)) return p->data + e->offset;
  }
  return nullptr;
}

uint32_t RegistryScanByKey(PackageRegistry* registry, uint32_t key, int32_t item) {
  if (!registry) return 255;
  for (ListNode<ResourcePackage*>* n = registry->list.head; n; n = n->next) {
    ResourcePackage* p = n->value;
    if (p->packageKey != key) continue;
    if (!p->table) return 255;
    if (FindItem(p, item)) return p->table[0];
  }
  return 255;
}

int32_t RegistryAllLoaded(PackageRegistry* registry) {
  if (!registry) return 1;
  for (ListNode<ResourcePackage*>* n = registry->list.head; n; n = n->next)
    if (!n->value->loaded) return 0;
  return 1;
}

int32_t RegistryDeleteByKey(PackageRegistry* registry, uint32_t key) {
  if (!registry) return 0;
  for (ListNode<ResourcePackage*>* n = registry->list.head; n; n = n->next) {
    if (n->value->packageKey == key) {
      ResourcePackage* p = n->value;
      ListObjectRemove(&registry->list, n);
      ResourcePackageDelete(p);
      return 1;
    }
  }
  return 0;
}

void RegistryClear(PackageRegistry* registry) {
  if (!registry) return;
  while (ListNode<ResourcePackage*>* n = registry->list.head) {
    ResourcePackage* p = n->value;
    ListObjectRemove(&registry->list, n);
    ResourcePackageDelete(p);
  }
}

void PackageRegistryDestroy(PackageRegistry* registry) {
  RegistryClear(registry);
  if (registry) ListObjectClear(&registry->list);
}
