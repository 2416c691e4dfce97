#include "engine/files/resource_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_package_writer.h"

using namespace fixtures;

namespace {

std::vector<uint8_t> V(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(ResourcePackages, BinaryFormAndRegistry) {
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
  EXPECT_EQ(registry.list.size(), 1u);
  // A missing entry leaves the package not loaded.
  RegistryAddPackage(&registry, &h, 0, 77);
  EXPECT_EQ(RegistryAllLoaded(&registry), 0);
}

TEST(ResourcePackages, TextForm) {
  auto text = WriteTextPackage({{1, 0, 0, V("ab")}, {2, 7, 8, V("xyz")}});
  auto pack = WritePack({{4, PackEntryKind::Plain, text}});
  ResourcePackage p;
  ResourcePackageInit(&p, nullptr, 0, 4, 1);
  ResourcePackageOnData(&p, pack.data(), uint32_t(pack.size()));
  ASSERT_EQ(p.loaded, 1u);
  EXPECT_EQ(p.dataSize, 7u);
  EXPECT_EQ(std::memcmp(p.data, "ab\0xyz\0", 7), 0);
  PackageRegistry registry;
  auto* owned = new ResourcePackage;
  ResourcePackageInit(owned, nullptr, 0, 4, 1);
  ResourcePackageOnData(owned, pack.data(), uint32_t(pack.size()));
  registry.list.push_back(owned);
  const uint8_t* name = RegistryFindByKey(&registry, owned->packageKey, 2);
  EXPECT_EQ(name, owned->data + 3);
  EXPECT_EQ(owned->entries[1].field2, 8);
}

TEST(ResourcePackages, MalformedPackagesAreNotLoaded) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t mode;
  };
  auto bigCount = WriteBinaryPackage({{1, 0, 0, V("a")}});
  bigCount[4] = 0x40;  // 64 entries declared, one present
  auto badOffset = WriteBinaryPackage({{1, 0, 0, V("a")}});
  badOffset[9] = 0x10;
  Case cases[] = {
      {"count beyond the data", bigCount, 0},
      {"offset beyond the data", badOffset, 0},
      {"name longer than the names block", V("package count=1 length=2\nentry\nlength=9\nname=abcdefghi\n"), 1},
      {"length beyond the total", V("package count=1 length=2\nlength=50\n"), 1},
      {"huge count", V("package count=999999999 length=2\n"), 1},
      {"no header", V("entry\nname=x\n"), 1},
  };
  for (auto& c : cases) {
    auto pack = WritePack({{1, PackEntryKind::Plain, c.bytes}});
    ResourcePackage p;
    ResourcePackageInit(&p, nullptr, 0, 1, c.mode);
    ResourcePackageOnData(&p, pack.data(), uint32_t(pack.size()));
    EXPECT_EQ(p.loaded, 0u) << c.what;
  }
}
