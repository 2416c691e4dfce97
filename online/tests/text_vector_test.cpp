// The vector of texts: growth before the last slot, reservation rounding,
// assignment, and texts that survive growth.
#include "online/text_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/root/online_alloc.h"
#include "online/tests/online_session_support.h"

namespace {

// Checks when a TextVector grows, by how much, and who owns the texts. Push adds through a
// temporary string, and Texts reads the vector back as standard strings, so contents can be
// compared after each growth or copy.
class TextVectorTest : public ::testing::Test {
 protected:
  // The allocation hook is global; restoring it here covers a test that ends while the failing
  // hook is still set.
  ~TextVectorTest() override { SetOnlineAllocHook(OnlineHeapAllocHook); }
  online_test::OnlineHeapFixture fixture_{1u << 20};
};

std::vector<std::string> Texts(const TextVector& v) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < v.count; ++i) out.push_back(v.data[i].data != nullptr ? v.data[i].data : "");
  return out;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void Push(TextVector* v, const char* text) {
  OnlineString s;
  ASSERT_EQ(OnlineStringAssign(&s, text), 1u);
  ASSERT_EQ(TextVectorPushBack(v, &s), 1u);
}

TEST_F(TextVectorTest, SixteenTextsLeaveCapacityThirtyTwoInOrder) {
  TextVector v;
  std::vector<std::string> expected;
  for (int i = 0; i < 16; ++i) {
    const std::string t = "text " + std::to_string(i);
    Push(&v, t.c_str());
    expected.push_back(t);
    if (i == 0) {
      EXPECT_EQ(v.capacity, 16u);
    }
  }
  // Sixteen texts would fit in 16 slots, but the push that would take the last slot grows the
  // vector first, to 16 + 16.
  EXPECT_EQ(v.capacity, 32u);
  EXPECT_EQ(Texts(v), expected);
  EXPECT_STREQ(Entry16Addr(&v, 15)->data, "text 15");
  TextVectorFree(&v);
}

TEST_F(TextVectorTest, ReserveRounding) {
  struct Case {
    uint32_t count, n, capacity;
  };
  // Capacity starts at 16 and grows by n rounded up to the step. With 3 used, 20 more do not fit:
  // 16 + 32 = 48. With 3 + 5 = 8 nothing changes; 14 + 5 = 19 gives 16 + 16 = 32.
  for (const Case c : {Case{3, 20, 48}, Case{3, 5, 16}, Case{14, 5, 32}}) {
    TextVector v;
    ASSERT_EQ(TextVectorGrow(&v, 16), 1u);
    for (uint32_t i = 0; i < c.count; ++i) Push(&v, "x");
    ASSERT_EQ(TextVectorReserve(&v, c.n), 1u);
    EXPECT_EQ(v.capacity, c.capacity) << c.count << " " << c.n;
    TextVectorFree(&v);
  }
}

TEST_F(TextVectorTest, AssignCopiesEveryText) {
  TextVector source;
  // A step of 0 differs from the copy's 16, so the check below shows that assignment leaves the
  // target's step alone.
  source.growthStep = 0;
  ASSERT_EQ(TextVectorGrow(&source, 4), 1u);
  Push(&source, "alpha");
  Push(&source, "beta");
  TextVector copy;
  ASSERT_EQ(TextVectorAssign(&copy, &source), 1u);
  EXPECT_EQ(copy.growthStep, 16u);
  EXPECT_EQ(Texts(copy), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_NE(copy.data[0].data, source.data[0].data);
  EXPECT_EQ(TextVectorAssign(&copy, &copy), 1u);
  EXPECT_EQ(copy.count, 2u);

  TextVector empty;
  // Assigning an empty vector also drops the target's storage, so the copy needs no free of its
  // own.
  ASSERT_EQ(TextVectorAssign(&copy, &empty), 1u);
  EXPECT_EQ(copy.data, nullptr);
  EXPECT_EQ(copy.count, 0u);
  TextVectorFree(&source);
}

TEST_F(TextVectorTest, FailedGrowthKeepsTheTexts) {
  TextVector v;
  Push(&v, "kept");
  SetOnlineAllocHook([](uint32_t, uint32_t, uint32_t) -> void* { return nullptr; });
  // The old array must stay in place until a new one has been obtained, or the text would be lost
  // here.
  EXPECT_EQ(TextVectorGrow(&v, 16), 0u);
  SetOnlineAllocHook(OnlineHeapAllocHook);
  EXPECT_EQ(Texts(v), (std::vector<std::string>{"kept"}));
  TextVectorFree(&v);
}

}  // namespace
