/*
 * Checks that a registry item starts with its word cleared and that the factory follows the
 * installed type. RegistryItemInit builds in the caller's block, CreateRegistryItem on the heap,
 * and dynamic_cast tells the front-end item from the plain one. The installed type is shared
 * state, so the factory test clears it before and after.
 */
#include "screens/controller_registry_item.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/tests/test_heaps.h"

namespace {

TEST(RegistryItemTest, InitClearsTheWordOverOldBytes) {
  alignas(ControllerDevice) unsigned char block[sizeof(ControllerDevice)];
  std::memset(block, 0xAB, sizeof block);
  RegistryDriver* base = RegistryItemInit(block);
  auto* item = dynamic_cast<ControllerDevice*>(base);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->word, 0u);
  // The item lives in a stack buffer, so it is destroyed in place and not deleted.
  item->~ControllerDevice();
}

TEST(RegistryItemTest, EngineFactoryMakesTheFrontEndItemOnceInstalled) {
  engine_test::ArenaHeaps heaps(1u << 20);
  SetRegistryItemType(nullptr);
  EXPECT_FALSE(IsRegistryItemInstalled());
  RegistryDriver* plain = CreateRegistryItem();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<ControllerDevice*>(plain), nullptr);
  DeleteHeapObject(plain, 1);
  InstallRegistryItem();
  EXPECT_TRUE(IsRegistryItemInstalled());
  RegistryDriver* made = CreateRegistryItem();
  ASSERT_NE(made, nullptr);
  auto* item = dynamic_cast<ControllerDevice*>(made);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->word, 0u);
  EXPECT_NE(HeapIndexOfBlock(made), kNoHeapIndex);
  DeleteHeapObject(made, 1);
  SetRegistryItemType(nullptr);
}

}  // namespace
