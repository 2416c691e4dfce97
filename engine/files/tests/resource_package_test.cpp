#include "engine/files/resource_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/engine_heap.h"
#include "engine/core/thread_heap.h"
#include "engine/files/tests/files_test_heaps.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_package_writer.h"

using namespace fixtures;

namespace {

std::vector<uint8_t> V(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(ResourcePackages, BinaryFormAndRegistry) {
  FilesTestHeaps heaps;
  auto pkg = WriteBinaryPackage({{5, 1, 2, V("five")}, {9, 0, 0, V("nine")}}, "sdb\x01");
  auto pack = WritePack({{3, PackEntryKind::Zlib, pkg}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  PackageRegistry registry;
  EXPECT_EQ(RegistryAllLoaded(&registry), 1);
  uint32_t k1 = RegistryAddPackage(&registry, &h, 0, 3);
  uint32_t k2 = RegistryAddPackage(&registry, &h, 0, 3);
  EXPECT_EQ(k2, k1 + 1);
  const uint8_t* item = RegistryFindByKey(&registry, k1, 9);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::memcmp(item, "nine", 4), 0);
  EXPECT_EQ(RegistryScanByKey(&registry, k1, 5), 0u);  // 'sdb' tag cleared
  EXPECT_EQ(RegistryScanByKey(&registry, k1, 6), 255u);
  EXPECT_EQ(RegistryFindByKey(&registry, 9999, 5), nullptr);
  EXPECT_EQ(RegistryDeleteByKey(&registry, 9999), 0);
  EXPECT_EQ(RegistryAllLoaded(&registry), 1);
  EXPECT_EQ(RegistryDeleteByKey(&registry, k1), 1);
  EXPECT_EQ(registry.list.count, 1u);
  // A missing entry leaves the package not loaded.
  RegistryAddPackage(&registry, &h, 0, 77);
  EXPECT_EQ(RegistryAllLoaded(&registry), 0);
}

TEST(ResourcePackages, TextForm) {
  FilesTestHeaps heaps;
  auto text = WriteTextPackage({{1, 0, 0, V("ab")}, {2, 7, 8, V("xyz")}});
  auto pack = WritePack({{4, PackEntryKind::Plain, text}});
  ResourcePackage p;
  ResourcePackageInit(&p, nullptr, 0, 4, 1);
  ResourcePackageOnData(&p, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(p.loaded, 1u);
  EXPECT_EQ(p.dataSize, 7u);
  EXPECT_EQ(std::memcmp(p.data, "ab\0xyz\0", 7), 0);
  PackageRegistry registry;
  ResourcePackage* owned = CreateResourcePackage(nullptr, 0, 4, 1);
  ASSERT_NE(owned, nullptr);
  ResourcePackageOnData(owned, pack.data(), uint32_t(pack.size()));
  RegistryAppendPackage(&registry, owned);
  const uint8_t* name = RegistryFindByKey(&registry, owned->packageKey, 2);
  EXPECT_EQ(name, owned->data + 3);
  EXPECT_EQ(owned->entries[1].userValueB, 8);
}

// The text form's elements: names as element text (entities decoded, a
// leading space kept through the writer's entity), an empty name with a
// place of its own, entries beyond the count filling the last one.
TEST(ResourcePackages, TextFormElements) {
  FilesTestHeaps heaps;
  struct Item {
    int32_t number;
    std::string name;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> text;
    std::vector<Item> items;
  } cases[] = {
      {"escaped names and an empty one",
       WriteTextPackage({{1, 0, 0, V(" a<b>")}, {2, 0, 0, V("")}, {3, 0, 0, V("x&y")}}),
       {{1, " a<b>"}, {2, ""}, {3, "x&y"}}},
      {"a name longer than its length is cut",
       V("<package count=\"1\" length=\"2\"><entry><number>5</number><length>2</length>"
         "<name>abcd</name></entry></package>"),
       {{5, "ab"}}},
      {"a name before its length has no room",
       V("<package count=\"1\" length=\"2\"><entry><name>ab</name><length>2</length>"
         "<number>5</number></entry></package>"),
       {{5, ""}}},
      {"entries beyond the count fill the last",
       V("<package count=\"1\" length=\"4\"><entry><number>1</number><length>1</length><name>a</name>"
         "</entry><entry><number>2</number><length>1</length><name>b</name></entry></package>"),
       {{2, "b"}}},
      {"numbers with blanks around them",
       V("<package count=\"1\" length=\"1\"><entry><number> 7 \n</number><length>1</length>"
         "<name>q</name></entry></package>"),
       {{7, "q"}}},
  };
  for (const Case& c : cases) {
    auto pack = WritePack({{4, PackEntryKind::Plain, c.text}});
    ResourcePackage* p = CreateResourcePackage(nullptr, 0, 4, 1);
    ASSERT_NE(p, nullptr);
    ResourcePackageOnData(p, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(p->loaded, 1u) << c.what;
    PackageRegistry registry;
    RegistryAppendPackage(&registry, p);
    for (const Item& item : c.items) {
      const char* name =
          reinterpret_cast<const char*>(RegistryFindByKey(&registry, p->packageKey, item.number));
      ASSERT_NE(name, nullptr) << c.what << " " << item.number;
      EXPECT_EQ(name, item.name) << c.what << " " << item.number;
    }
  }
}

// A damaged package still counts as loaded, with no items, so that a loader
// waiting for the registry goes on; its look-ups find nothing.
TEST(ResourcePackages, MalformedPackagesLoadEmpty) {
  FilesTestHeaps heaps;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t mode;
  };
  auto bigCount = WriteBinaryPackage({{1, 0, 0, V("a")}});
  bigCount[4] = 0x40;  // 64 entries declared, one present
  auto badOffset = WriteBinaryPackage({{1, 0, 0, V("a")}});
  badOffset[9] = 0x10;
  // Item 1 is "ab" at offset 24 (8 + 16), then its zero: 27 bytes in all.
  auto longItem = WriteBinaryPackage({{1, 0, 0, V("ab")}});
  longItem[12] = 4;  // four bytes from offset 24 end past the 27 present
  auto unterminated = WriteBinaryPackage({{1, 0, 0, V("ab")}});
  unterminated.back() = 'c';  // no zero from offset 24 to the end
  auto atTheEnd = WriteBinaryPackage({{1, 0, 0, V("ab")}});
  atTheEnd[8] = 27;  // starts at the end: no room for its zero
  atTheEnd[12] = 0;
  Case cases[] = {
      {"count beyond the data", bigCount, 0},
      {"offset beyond the data", badOffset, 0},
      {"length beyond the data", longItem, 0},
      {"no terminating zero inside the data", unterminated, 0},
      {"an empty item at the very end", atTheEnd, 0},
      {"shorter than its header", V("RPKG"), 0},
      {"names beyond the names block",
       V("<package count=\"2\" length=\"3\"><entry><length>3</length><name>abc</name></entry>"
         "<entry><length>3</length><name>def</name></entry></package>"),
       1},
      {"length beyond the total", V("<package count=\"1\" length=\"2\"><length>50</length></package>"), 1},
      {"huge count", V("<package count=\"999999999\" length=\"2\"></package>"), 1},
      {"count not a number", V("<package count=\"two\" length=\"2\"></package>"), 1},
      {"no header attributes", V("<entry><name>x</name></entry>"), 1},
      {"no start tag", V("entry name x"), 1},
  };
  for (auto& c : cases) {
    auto pack = WritePack({{1, PackEntryKind::Plain, c.bytes}});
    ResourcePackage* p = CreateResourcePackage(nullptr, 0, 1, c.mode);
    ASSERT_NE(p, nullptr);
    ResourcePackageOnData(p, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(p->loaded, 1u) << c.what;
    EXPECT_EQ(p->entryCount, 0u) << c.what;
    PackageRegistry registry;
    RegistryAppendPackage(&registry, p);
    EXPECT_EQ(RegistryAllLoaded(&registry), 1) << c.what;
    EXPECT_EQ(RegistryFindByKey(&registry, p->packageKey, 1), nullptr) << c.what;
    EXPECT_EQ(RegistryScanByKey(&registry, p->packageKey, 1), 255u) << c.what;
    // The binary form read straight from a pack is loaded empty the same way.
    if (c.mode == 0) {
      PachHandle h;
      PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
      uint32_t key = RegistryAddPackage(&registry, &h, 0, 1);
      ASSERT_NE(key, 0u) << c.what;
      EXPECT_EQ(RegistryAllLoaded(&registry), 1) << c.what;
      EXPECT_EQ(RegistryFindByKey(&registry, key, 1), nullptr) << c.what;
    }
  }
}

TEST(ResourcePackages, ItemsEndInsideThePackage) {
  FilesTestHeaps heaps;
  // The last item's zero is the package's last byte: accepted, and read as a
  // text it ends there.
  auto pkg = WriteBinaryPackage({{1, 0, 0, V("ab")}, {2, 0, 0, V("xyz")}});
  ASSERT_EQ(pkg.back(), 0);
  auto pack = WritePack({{1, PackEntryKind::Plain, pkg}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  PackageRegistry registry;
  uint32_t key = RegistryAddPackage(&registry, &h, 0, 1);
  const char* text = reinterpret_cast<const char*>(RegistryFindByKey(&registry, key, 2));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "xyz");
  // A zero inside an item ends it as a text early; that is inside the
  // package too, so the item is kept.
  auto inner = WriteBinaryPackage({{1, 0, 0, {'a', 0, 'b'}}});
  inner.back() = 'c';
  auto innerPack = WritePack({{1, PackEntryKind::Plain, inner}});
  PachOpen(&h, innerPack.data(), uint32_t(innerPack.size()), 0);
  uint32_t innerKey = RegistryAddPackage(&registry, &h, 0, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(RegistryFindByKey(&registry, innerKey, 1)), "a");
}

TEST(ResourcePackages, ADeliveredFileAlwaysEndsTheWait) {
  FilesTestHeaps heaps;
  // A damaged compressed entry, and a file without the package's entry.
  auto pkg = WriteBinaryPackage({{5, 0, 0, V("five")}});
  auto packed = WritePack({{3, PackEntryKind::Zlib, pkg}});
  packed[packed.size() - 3] ^= 0xFF;
  auto other = WritePack({{4, PackEntryKind::Plain, pkg}});
  for (uint32_t mode : {0u, 1u}) {
    for (const auto* file : {&packed, &other}) {
      ResourcePackage* p = CreateResourcePackage(nullptr, 0, 3, mode);
      ASSERT_NE(p, nullptr);
      PackageRegistry registry;
      RegistryAppendPackage(&registry, p);
      EXPECT_EQ(RegistryAllLoaded(&registry), 0);
      ResourcePackageOnData(p, const_cast<uint8_t*>(file->data()), uint32_t(file->size()));
      EXPECT_EQ(RegistryAllLoaded(&registry), 1) << mode;
      EXPECT_EQ(RegistryFindByKey(&registry, p->packageKey, 5), nullptr) << mode;
    }
  }
}

TEST(ResourcePackages, EverythingLiesOnThePackagesHeap) {
  FilesTestHeaps heaps;
  auto pkg = WriteBinaryPackage({{5, 1, 2, V("five")}, {9, 0, 0, V("nine")}});
  auto pack = WritePack({{3, PackEntryKind::Zlib, pkg}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  for (int32_t heap : {1, 2, 3}) {
    uint32_t freeBefore = HeapFreeBytes(uint32_t(heap));
    uint32_t threadHeap = GetThreadHeap();
    PackageRegistry registry;
    uint32_t key = RegistryAddPackage(&registry, &h, heap, 3);
    ASSERT_NE(key, 0u);
    EXPECT_EQ(GetThreadHeap(), threadHeap);
    ResourcePackage* p = registry.list.tail->value;
    EXPECT_EQ(HeapIndexOfBlock(p), uint32_t(heap));
    EXPECT_EQ(HeapIndexOfBlock(p->data), uint32_t(heap));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p->data) % 64, 0u);
    EXPECT_EQ(HeapIndexOfBlock(p->entries), uint32_t(heap));
    EXPECT_EQ(std::memcmp(RegistryFindByKey(&registry, key, 9), "nine", 4), 0);
    RegistryClear(&registry);
    EXPECT_EQ(HeapFreeBytes(uint32_t(heap)), freeBefore) << heap;
  }
  // The text form: table, entries and names on the heap; the text itself
  // was a temporary.
  auto text = WriteTextPackage({{1, 0, 0, V("ab")}, {2, 7, 8, V("xyz")}});
  auto textPack = WritePack({{4, PackEntryKind::Zlib, text}});
  uint32_t freeBefore = HeapFreeBytes(2);
  ResourcePackage* t = CreateResourcePackage(nullptr, 2, 4, 1);
  ASSERT_NE(t, nullptr);
  ResourcePackageOnData(t, textPack.data(), uint32_t(textPack.size()));
  ASSERT_EQ(t->loaded, 1u);
  for (const void* block : {static_cast<const void*>(t), static_cast<const void*>(t->table),
                            static_cast<const void*>(t->entries), static_cast<const void*>(t->data)})
    EXPECT_EQ(HeapIndexOfBlock(block), 2u);
  EXPECT_EQ(GetThreadAllocFromTop(), 0u);
  ResourcePackageDelete(t);
  EXPECT_EQ(HeapFreeBytes(2), freeBefore);
}

TEST(ResourcePackages, AFullHeapLeavesThePackageAsItWas) {
  FilesTestHeaps heaps;
  auto pkg = WriteBinaryPackage({{5, 1, 2, V("five")}});
  auto other = WriteBinaryPackage({{6, 0, 0, V("six")}});
  auto pack = WritePack({{3, PackEntryKind::Plain, pkg}});
  auto otherPack = WritePack({{3, PackEntryKind::Plain, other}});
  auto textPack = WritePack({{3, PackEntryKind::Plain, WriteTextPackage({{1, 0, 0, V("ab")}})}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  PackageRegistry registry;
  uint32_t key = RegistryAddPackage(&registry, &h, 2, 3);
  ResourcePackage* missing = CreateResourcePackage(nullptr, 2, 3, 0);  // nothing loaded yet
  ResourcePackage* textual = CreateResourcePackage(nullptr, 2, 3, 1);
  ASSERT_NE(missing, nullptr);
  ASSERT_NE(textual, nullptr);
  {
    HeapFiller full(2);
    // No room for the package object: nothing is added.
    EXPECT_EQ(RegistryAddPackage(&registry, &h, 2, 3), 0u);
    EXPECT_EQ(registry.list.count, 1u);
    // No room for the data: new packages stay not loaded...
    ResourcePackageOnData(missing, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(missing->loaded, 0u);
    ResourcePackageOnData(textual, textPack.data(), uint32_t(textPack.size()));
    EXPECT_EQ(textual->loaded, 0u);
    // ...and a loaded one keeps its data.
    ResourcePackage* loaded = registry.list.head->value;
    ResourcePackageOnData(loaded, otherPack.data(), uint32_t(otherPack.size()));
    EXPECT_EQ(loaded->loaded, 1u);
    EXPECT_EQ(std::memcmp(RegistryFindByKey(&registry, key, 5), "five", 4), 0);
    EXPECT_EQ(GetThreadAllocFromTop(), 0u);
  }
  // A heap that does not exist takes nothing either.
  EXPECT_EQ(CreateResourcePackage(&h, 60, 3, 0), nullptr);
  EXPECT_EQ(RegistryAddPackage(&registry, &h, -1, 3), 0u);
  ResourcePackageDelete(missing);
  ResourcePackageDelete(textual);
}

// The registry's list takes its nodes from its own heap; without room there
// a new package is not kept (and not leaked).
TEST(ResourcePackages, AFullListHeapKeepsNoPackage) {
  FilesTestHeaps heaps;
  auto pack = WritePack({{3, PackEntryKind::Plain, WriteBinaryPackage({{5, 0, 0, V("five")}})}});
  PachHandle h;
  PachOpen(&h, pack.data(), uint32_t(pack.size()), 0);
  PackageRegistry registry;
  PackageRegistryInit(&registry, 2, 1);
  uint32_t first = RegistryAddPackage(&registry, &h, 3, 3);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(HeapIndexOfBlock(registry.list.chunks), 2u);
  uint32_t freeBefore = HeapFreeBytes(3);
  {
    HeapFiller full(2);
    EXPECT_EQ(RegistryAddPackage(&registry, &h, 3, 3), 0u);
    EXPECT_EQ(HeapFreeBytes(3), freeBefore);
  }
  EXPECT_EQ(registry.list.count, 1u);
  EXPECT_NE(RegistryFindByKey(&registry, first, 5), nullptr);
  // Init again empties the registry.
  PackageRegistryInit(&registry, 0, 4);
  EXPECT_EQ(registry.list.count, 0u);
  EXPECT_EQ(RegistryFindByKey(&registry, first, 5), nullptr);
}
