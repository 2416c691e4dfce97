// The gated word: the game root's third word, held back while the keyed
// record store exists without a signed-in profile taken into use.
#include "engine/records/gated_word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/root_parts.h"

namespace {

TEST(GatedWord, TheStoresFlagGatesTheRootsThirdWord) {
  engine_test::ArenaHeaps heaps{size_t(1) << 20};
  EXPECT_EQ(AreSystemServicesUsable(nullptr), 0u);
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
    EXPECT_EQ(AreSystemServicesUsable(root.get()), c.answer) << c.store << " " << c.flag;
    DestroyKeyedRecordRootSingleton();
  }
  EXPECT_EQ(gKeyedRecordRoot, nullptr);
}

}  // namespace

namespace {

TEST(GatedWord, TheHeadStartsWithNoPadsAndTheServicesUsable) {
  RootHead head;
  for (uint32_t& w : head.words) w = 0x55;
  InitGameRootHead(&head);
  for (int32_t i = 0; i < int32_t(std::size(head.words)); ++i) {
    uint32_t expected = 0;
    if (i == RootHeadWord::kActiveUser || i == RootHeadWord::kLoadedUser) expected = kRootHeadNoPad;
    if (i == RootHeadWord::kGated || i == 5) expected = 1;  // and head word 5
    EXPECT_EQ(head.words[i], expected) << i;
  }
  GameRoot root{};
  InitGameRootHead(&root.head);
  EXPECT_EQ(AreSystemServicesUsable(&root), 1u);
  EXPECT_EQ(GetActiveUser(&root), -1);
  DisableSystemServices(&root);
  EXPECT_EQ(AreSystemServicesUsable(&root), 0u);
  EnableSystemServices(&root);
  EXPECT_EQ(AreSystemServicesUsable(&root), 1u);
}

}  // namespace

namespace {

TEST(RootServicePart, TheSixRecordsStartWithTheirDefaults) {
  auto part = std::make_unique<RootServicePart>();
  std::memset(part.get(), 0x55, sizeof(RootServicePart));
  ConstructRootServicePart(part.get());
  std::vector<uint8_t> expected(sizeof(part->variantPart), 0xAA);
  ResetRootVariantPart(expected.data());
  EXPECT_EQ(std::memcmp(part->variantPart, expected.data(), expected.size()), 0);
  for (uint32_t w : part->words) EXPECT_EQ(w, 0u);
  // Every record's first id word is the recurring default.
  for (size_t r = 0; r < 6; ++r) EXPECT_EQ(LoadBE32(part->variantPart + r * 60 + 8), kDefaultSlotId) << r;
}

// The entry area: 20 zero bytes, then six entries that carry their own
// index and the flag 1; the table: leading word 0, record 0's first word
// 11 and every other record's 0, "none" (-1) and the recurring default.
TEST(RootServicePart, TheEntriesAndTheTableStartWithTheirDefaults) {
  auto part = std::make_unique<RootServicePart>();
  std::memset(part.get(), 0x55, sizeof(RootServicePart));
  ConstructRootServicePart(part.get());
  const uint8_t* area = part->variantPart + kRootVariantRecordsBytes;
  for (size_t i = 0; i < kRootEntryAreaLead; ++i) EXPECT_EQ(area[i], 0u) << i;
  for (size_t k = 0; k < kRootEntryCount; ++k) {
    SCOPED_TRACE(k);
    const uint8_t* e = area + kRootEntryAreaLead + k * kRootEntryBytes;
    EXPECT_EQ(LoadBE32(e), kDefaultSlotId);
    const uint8_t bytes[8] = {0, 0, 0, uint8_t(k), 0, 1, 0, 0};
    EXPECT_EQ(std::memcmp(e + 4, bytes, sizeof bytes), 0);
  }
  const uint8_t* table = area + kRootEntryAreaBytes;
  EXPECT_EQ(LoadBE32(table), 0u);
  for (size_t r = 0; r < kRootTableRecordCount; ++r) {
    SCOPED_TRACE(r);
    const uint8_t* c = table + 4 + r * kRootTableRecordBytes;
    EXPECT_EQ(LoadBE32(c), r == 0 ? 11u : 0u);
    EXPECT_EQ(LoadBE32(c + 4), 0xFFFFFFFFu);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(LoadBE32(c + 8 + 4 * i), 0u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(LoadBE32(c + 72 + 4 * i), kDefaultSlotId);
      EXPECT_EQ(LoadBE32(c + 96 + 4 * i), 0xFFFFFFFFu);
    }
  }
  // A slot commit's reset writes the same block again.
  std::vector<uint8_t> again(sizeof(part->variantPart), 0x33);
  ResetRootVariantPart(again.data());
  EXPECT_EQ(std::memcmp(again.data(), part->variantPart, again.size()), 0);
}

}  // namespace

namespace {

// The registry's first four entries answer these controller statuses; only
// an answer of exactly 1 takes part.
struct SlotFlagsCase {
  uint32_t onlineWord;
  bool registry;
  uint32_t statuses[4];
  uint32_t flags[RootHeadWord::kSlotFlagCount];
};

TEST(RootSlotFlags, TheRefreshRewritesTheHeadsSlotWordsAndFlags) {
  const SlotFlagsCase cases[] = {
      {0, true, {1, 2, 0, 1}, {1, 0, 0, 1, 0, 0, 0, 0}},
      {0, true, {0, 1, 1, 1}, {0, 1, 1, 1, 0, 0, 0, 0}},
      // On the online layer only slot 0 takes part, whatever the registry says.
      {1, true, {0, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {0, false, {1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {2, false, {0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const SlotFlagsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.onlineWord << " " << c.registry << " " << c.statuses[0]);
    auto root = std::make_unique<GameRoot>();
    InitGameRootHead(&root->head);
    root->lastPart.sharedFrameMode = c.onlineWord;
    for (uint32_t& w : root->head.words) w = 9;
    ButtonState entries[4];
    ButtonState* list[4] = {&entries[0], &entries[1], &entries[2], &entries[3]};
    for (int32_t i = 0; i < 4; ++i) entries[i].status = c.statuses[i];
    IndexedRegistry registry(nullptr);
    registry.entries = list;
    registry.config.count = 4;
    gIndexedRegistry = c.registry ? &registry : nullptr;
    gGameRoot = root.get();
    RefreshControllerPresence(GetGameRoot());
    gGameRoot = nullptr;
    gIndexedRegistry = nullptr;
    registry.entries = nullptr;
    EXPECT_EQ(root->head.words[RootHeadWord::kSlotWordA], 0u);
    EXPECT_EQ(root->head.words[RootHeadWord::kSlotWordB], 0u);
    for (int32_t i = 0; i < RootHeadWord::kSlotFlagCount; ++i)
      EXPECT_EQ(root->head.words[RootHeadWord::kSlotFlags + i], c.flags[i]) << i;
    // The other head words are left alone.
    EXPECT_EQ(root->head.words[RootHeadWord::kGated], 9u);
    EXPECT_EQ(root->head.words[RootHeadWord::kSlotFlags + RootHeadWord::kSlotFlagCount], 9u);
  }
  RefreshRootSlotFlags(nullptr);
  RefreshControllerPresence(nullptr);
}

TEST(RootCyclePart, TheFirstWordCyclesFromZeroToEleven) {
  RootWordPair part{};
  for (uint32_t expected = 1; expected <= uint32_t(kRootCycleLast); ++expected) {
    AdvanceRootCycle(&part);
    EXPECT_EQ(part.words[0], expected);
  }
  AdvanceRootCycle(&part);
  EXPECT_EQ(part.words[0], 0u);
  EXPECT_EQ(part.words[1], 0u);
  // A word outside the cycle comes back to 0 as well.
  part.words[0] = 40;
  AdvanceRootCycle(&part);
  EXPECT_EQ(part.words[0], 0u);
  AdvanceRootCycle(nullptr);
  AdvanceBannerVariant(nullptr);
}

}  // namespace
