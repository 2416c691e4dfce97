// The gated word: the game root's third word, held back while the keyed
// record store exists without a signed-in profile taken into use.
#include "ui/services/gated_word.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"

namespace {

TEST(GatedWord, TheStoresFlagGatesTheRootsThirdWord) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  EXPECT_EQ(GetGatedWord8(nullptr), 0u);
  auto root = std::make_unique<GameRoot>();
  root->head.words[2] = 7;
  struct Case {
    bool store;
    uint32_t flag;
    uint32_t answer;
  };
  // Without a store the word stands as it is; with one, only while its
  // flag bit is set.
  const Case cases[] = {{false, 0, 7}, {true, 0, 0}, {true, 1, 7}, {true, 2, 0}, {true, 3, 7}};
  for (const Case& c : cases) {
    if (c.store) {
      CreateKeyedRecordRoot();
      ASSERT_NE(gKeyedRecordRoot, nullptr);
      SetKeyedRecordStoreFlag(c.flag);
    }
    EXPECT_EQ(GetGatedWord8(root.get()), c.answer) << c.store << " " << c.flag;
    DestroyKeyedRecordRootSingleton();
  }
  EXPECT_EQ(gKeyedRecordRoot, nullptr);
}

}  // namespace
