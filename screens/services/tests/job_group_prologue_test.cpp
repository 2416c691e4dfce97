#include <gtest/gtest.h>

#include "engine/core/dispatcher.h"
#include "engine/core/sequence.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "screens/services/system_sequence.h"

namespace {

class JobGroupPrologueTest : public ::testing::Test {
 protected:
  JobGroupPrologueTest() : heaps_(4u << 20, 1, 1024) { engine_test::CreateBootEventDispatcher(); }
  ~JobGroupPrologueTest() override { DestroyEventDispatcher(); }
  static JobGroupObject* Slot(uint32_t g) {
    return static_cast<JobGroupObject*>(gEventDispatcher->jobGroupObjects.begin[g]);
  }
  engine_test::ArenaHeaps heaps_;
};

TEST_F(JobGroupPrologueTest, TheKindTable) {
  using K = JobGroupPrologueKind;
  const struct {
    uint32_t group;
    K kind;
  } cases[] = {{0, K::kA},     {12, K::kA}, {13, K::kB},    {21, K::kB},    {22, K::kA},    {31, K::kNone},
               {32, K::kNone}, {33, K::kA}, {54, K::kA},    {55, K::kB},    {58, K::kA},    {59, K::kB},
               {75, K::kB},    {80, K::kA}, {81, K::kNone}, {82, K::kA},    {83, K::kNone}, {88, K::kA},
               {89, K::kNone}, {90, K::kA}, {91, K::kA},    {92, K::kNone}, {200, K::kNone}};
  for (const auto& c : cases) EXPECT_EQ(JobGroupKind(c.group), c.kind) << c.group;
}

// A sequence change rebuilds the prologues: each group holds at most one,
// of its kind, and a second change replaces the first set.
TEST_F(JobGroupPrologueTest, ASequenceChangeRebuildsThePrologues) {
  SystemSequenceListener listener;
  listener.OnSequenceChange();
  const uint32_t count = GetJobGroupCount();
  ASSERT_EQ(count, kJobGroupCount);
  auto check = [&] {
    for (uint32_t g = 0; g < count; ++g) {
      JobGroupObject* o = Slot(g);
      switch (JobGroupKind(g)) {
        case JobGroupPrologueKind::kA:
          EXPECT_NE(dynamic_cast<GroupPrologueA*>(o), nullptr) << g;
          break;
        case JobGroupPrologueKind::kB:
          EXPECT_NE(dynamic_cast<GroupPrologueB*>(o), nullptr) << g;
          break;
        case JobGroupPrologueKind::kNone:
          EXPECT_EQ(o, nullptr) << g;
          break;
      }
    }
  };
  check();
  listener.OnSequenceChange();  // the first set is deleted (the sanitizer sees a double or a leak)
  check();
  // A prologue runs on a thread without a render context: nothing happens.
  Slot(0)->BeginGroup();
  Slot(13)->BeginGroup();
}

}  // namespace
