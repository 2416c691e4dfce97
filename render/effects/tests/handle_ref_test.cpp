#include <gtest/gtest.h>

#include "render/effects/render_command_effect_port.h"
#include "render/effects/tests/effects_test_support.h"
#include "render/resources/handle_table.h"

namespace {

class HandleRefTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRegistryHandleTable(&table, 0, 4, 0); }
  void TearDown() override { RemoveRegistryHandleTable(&table); }
  effects_test::TestHeaps heaps;
  RendererArray table{};
};

TEST_F(HandleRefTest, ResolvesLiveHandlesOnly) {
  int a = 1, b = 2;
  uint32_t ha = 0, hb = 0;
  AllocateHandle(&ha, &table, &a);
  AllocateHandle(&hb, &table, &b);
  HandleRef ref{ha, nullptr};
  EXPECT_EQ(ResolveHandle(&ref), &a);
  EXPECT_EQ(ref.object, &a);
  // The same index with another high half does not resolve.
  HandleRef other{ha ^ 0x10000u, &b};
  EXPECT_EQ(ResolveHandle(&other), nullptr);
  EXPECT_EQ(other.object, nullptr);  // the cached object is overwritten
  // A freed handle goes stale.
  FreeHandle(&table, &ha);
  EXPECT_EQ(ResolveHandle(&ref), nullptr);
  EXPECT_EQ(ref.object, nullptr);
  // An index beyond the slots resolves to null.
  HandleRef beyond{(hb & 0xFFFF0000u) | 0xFFFFu, nullptr};
  EXPECT_EQ(ResolveHandle(&beyond), nullptr);
  HandleRef fresh{0, nullptr};
  EXPECT_EQ(ResolveHandle(&fresh), nullptr);
}

}  // namespace
