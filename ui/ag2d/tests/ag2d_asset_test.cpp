// 'AG2D' images and their holder: loading and preparing both layouts, the
// entry queries, descriptor strides, and the validation that leaves a
// holder empty for an image whose tables, keys or indices leave it.
#include <functional>

#include "base/blob.h"
#include "engine/foundation/heap_new.h"
#include "ui/ag2d/tests/ag2d_test_support.h"

namespace {

using namespace ag2d_test;
using namespace fixtures;
namespace L = ag2d_layout;

// Three entries over two channels: entry 0 named "frame", entry 1 without
// a name, entry 2 with a name index beyond the names.
Ag2dAssetSpec ThreeEntries(uint16_t version) {
  Ag2dAssetSpec recipe;
  recipe.version = version;
  recipe.endFrame = 30;
  recipe.names = {"frame", "glow"};
  recipe.entries = {{1, 2, 0, 0}, {3, 4, -1, 1}, {5, 6, 2, 1}};
  Ag2dChannelSpec a;
  a.kind = 2;
  Ag2dChannelSpec b;
  b.kind = 1;
  b.parent = 0;
  b.keyForm = 1;
  b.animFlags = ag2d_flags::kSecondCornerColour;
  recipe.channels = {a, b};
  return recipe;
}

Ag2dLegacyAssetSpec LegacyAsset() {
  Ag2dLegacyAssetSpec recipe;
  recipe.endFrame = 12;
  recipe.names = {"legacy"};
  recipe.entries = {{0, 0, 0, 0}, {0, 0, -1, 1}};
  Ag2dLegacyKeySpec corners;
  corners.frame = 4;
  corners.words[0] = ag2d_flags::kPerCornerColours;
  Ag2dLegacyKeySpec plain;
  plain.frame = 0;
  // Channel 0: a flag track with corner colours in its second key; channel
  // 1: the first flag track has none, a second one has (not examined).
  recipe.channels = {{-1, {{16, {plain, corners}}}}, {0, {{16, {plain}}, {16, {corners}}}}};
  return recipe;
}

using AssetTest = Ag2dTest;

TEST_F(AssetTest, BothLayoutsLoadAndAnswerTheirEntries) {
  for (uint16_t version : {0, 1}) {
    Ag2dAssetHolder* holder = Load(WriteAg2dAsset(ThreeEntries(version)));
    ASSERT_EQ(holder->prepared, 1u) << version;
    EXPECT_EQ(holder->owned, 1u);
    EXPECT_EQ(Ag2dEntryCount(holder), 3);
    EXPECT_EQ(Ag2dEntryNameIndex(holder, 0), 0);
    EXPECT_EQ(Ag2dEntryNameIndex(holder, -1), -1);
    EXPECT_EQ(Ag2dEntryNameIndex(holder, 3), -1);
    EXPECT_STREQ(Ag2dEntryLookup(holder, 0), "frame");
    EXPECT_EQ(Ag2dEntryLookup(holder, 1), nullptr);  // name index -1
    EXPECT_EQ(Ag2dEntryLookup(holder, 2), nullptr);  // name index beyond the names
    EXPECT_EQ(Ag2dEntryUsesCornerColours(holder, 0), 0);
    EXPECT_EQ(Ag2dEntryUsesCornerColours(holder, 1), 1);
    EXPECT_EQ(Ag2dEntryUsesCornerColours(holder, 3), 0);
    // Descriptors step by the version's stride.
    const Ag2dImage image(holder);
    const uint32_t table = Ag2dAssetLayout(ThreeEntries(version)).descriptors;
    const uint32_t stride = version == 0 ? 128 : 24;
    EXPECT_EQ(Ag2dGetChannelDescriptor(image, 0), table);
    EXPECT_EQ(Ag2dGetChannelDescriptor(image, 1), table + stride);
    EXPECT_EQ(Ag2dGetChannelDescriptor(image, 2), 0u);
    EXPECT_EQ(Ag2dGetChannelDescriptor(image, -1), 0u);
  }
  Ag2dAssetHolder* legacy = Load(WriteAg2dLegacyAsset(LegacyAsset()));
  ASSERT_EQ(legacy->prepared, 1u);
  EXPECT_FALSE(Ag2dImage(legacy).Magic());
  EXPECT_EQ(Ag2dEntryCount(legacy), 2);
  EXPECT_STREQ(Ag2dEntryLookup(legacy, 0), "legacy");
  EXPECT_EQ(Ag2dEntryUsesCornerColours(legacy, 0), 1);
  EXPECT_EQ(Ag2dEntryUsesCornerColours(legacy, 1), 0);  // only the first flag track counts
}

TEST_F(AssetTest, TheFirstWordAloneChoosesTheLayout) {
  Ag2dLegacyAssetSpec recipe = LegacyAsset();
  recipe.firstWord = 0x41473244;  // a legacy image that happens to begin with 'AG2D'
  const auto bytes = WriteAg2dLegacyAsset(recipe);
  EXPECT_TRUE(Ag2dImage(bytes.data(), uint32_t(bytes.size())).Magic());
  recipe.firstWord = 0x41473245;
  const auto other = WriteAg2dLegacyAsset(recipe);
  EXPECT_FALSE(Ag2dImage(other.data(), uint32_t(other.size())).Magic());
}

TEST_F(AssetTest, AnEmptyHolderAnswersNeutralValues) {
  Ag2dAssetHolder holder;
  EXPECT_EQ(holder.owned, 1u);
  auto bytes = WriteAg2dAsset(ThreeEntries(1));
  holder.data = bytes.data();
  holder.size = uint32_t(bytes.size());
  holder.owned = 0;
  // Data present but not prepared: empty.
  EXPECT_EQ(Ag2dEntryCount(&holder), 0);
  EXPECT_EQ(Ag2dEntryNameIndex(&holder, 0), -1);
  EXPECT_EQ(Ag2dEntryLookup(&holder, 0), nullptr);
  EXPECT_EQ(Ag2dEntryUsesCornerColours(&holder, 1), 0);
  Ag2dAssetPrepare(&holder, uint32_t(bytes.size()));
  EXPECT_EQ(Ag2dEntryCount(&holder), 3);
  // Preparing again validates again and changes nothing.
  const auto before = bytes;
  Ag2dAssetPrepare(&holder, uint32_t(bytes.size()));
  EXPECT_EQ(holder.prepared, 1u);
  EXPECT_EQ(bytes, before);
  Ag2dAssetRelease(&holder);
  EXPECT_EQ(holder.data, nullptr);
  EXPECT_EQ(holder.owned, 0u);  // the owned flag keeps its value
}

TEST_F(AssetTest, LoadingIntoAGivenBufferLeavesItTheCallers) {
  const auto bytes = WriteAg2dAsset(ThreeEntries(0));
  std::vector<uint8_t> buffer(bytes.size() + 16, 0xEE);
  Ag2dAssetHolder holder;
  Ag2dHolderLoad(&holder, bytes.data(), uint32_t(bytes.size()), buffer.data());
  EXPECT_EQ(holder.owned, 0u);
  EXPECT_EQ(holder.data, buffer.data());
  EXPECT_EQ(holder.prepared, 1u);
  Ag2dAssetRelease(&holder);  // must not free the caller's buffer
  EXPECT_EQ(buffer[bytes.size()], 0xEE);
  // A null source or a size of 0 changes nothing.
  Ag2dAssetHolder untouched;
  Ag2dHolderLoad(&untouched, nullptr, 10, nullptr);
  Ag2dHolderLoad(&untouched, bytes.data(), 0, nullptr);
  EXPECT_EQ(untouched.data, nullptr);
  EXPECT_EQ(untouched.owned, 1u);
}

TEST_F(AssetTest, AHeapWithoutRoomLeavesTheHolderEmpty) {
  engine_test::FillableHeaps fillable;
  const auto bytes = WriteAg2dAsset(ThreeEntries(1));
  fillable.Exhaust();
  Ag2dAssetHolder holder;
  Ag2dHolderLoad(&holder, bytes.data(), uint32_t(bytes.size()), nullptr);
  EXPECT_EQ(holder.data, nullptr);
  EXPECT_EQ(holder.prepared, 0u);
  EXPECT_EQ(Ag2dEntryCount(&holder), 0);
}

// Images damaged in one place each: the holder stays empty.
TEST_F(AssetTest, ImagesWhoseTablesKeysOrIndicesLeaveThemAreRejected) {
  Ag2dAssetSpec tracked = OneChannel(1, {});
  tracked.channels[0].kind = 3;
  tracked.channels[0].animFlags = ag2d_flags::kPosition;
  tracked.channels[0].track = {{0, {Ag2dWord(1), Ag2dWord(2)}}, {10, {Ag2dWord(3), Ag2dWord(4)}}};
  const Ag2dLayoutOffsets at = Ag2dAssetLayout(tracked);
  const auto good = WriteAg2dAsset(tracked);
  const uint32_t d = at.descriptors;
  const uint32_t track = at.trackOf[0];
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"cut inside the header", [](auto& b) { b.resize(40); }},
      {"name table beyond the end",
       [&](auto& b) { StoreBE32(b.data() + L::kNameTable, uint32_t(b.size()) - 8); }},
      {"name without a terminator", [&](auto& b) { std::memset(b.data() + at.names, 'x', 16); }},
      {"negative entry count", [](auto& b) { StoreBE32(b.data() + L::kEntryCount, 0xFFFFFFFF); }},
      {"entry table inside the header", [](auto& b) { StoreBE32(b.data() + L::kEntryTable, 8); }},
      {"too many channels for the table", [](auto& b) { StoreBE32(b.data() + L::kChannelCount, 1000); }},
      {"parent index beyond the channels", [&](auto& b) { StoreBE16(b.data() + d + L::kParentIndex, 1); }},
      {"key reference beyond the end",
       [&](auto& b) { StoreBE32(b.data() + d + L::kKeyPairRef, uint32_t(b.size()) - 20); }},
      {"key track outside the image",
       [&](auto& b) { StoreBE32(b.data() + d + L::kChannelData, 0x7FFFFFF0); }},
      {"next-key index pointing back",
       [&](auto& b) { StoreBE32(b.data() + track + 20 + L::kTrackKeyNext, 1); }},
      {"next-key index beyond the end",
       [&](auto& b) { StoreBE32(b.data() + track + L::kTrackKeyNext, uint32_t(b.size())); }},
      {"key values cut", [&](auto& b) { b.resize(track + 20 + 16); }},
  };
  ASSERT_EQ(Load(good)->prepared, 1u);
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    Ag2dAssetHolder* holder = Load(bytes);
    EXPECT_EQ(holder->prepared, 0u) << c.name;
    EXPECT_EQ(Ag2dEntryCount(holder), 0) << c.name;
  }

  const Ag2dLegacyAssetSpec legacySpec = LegacyAsset();
  const auto legacy = WriteAg2dLegacyAsset(legacySpec);
  const uint32_t descriptors = LoadLE32(legacy.data() + L::kLegacyDescriptorTable);
  const uint32_t array = LoadLE32(legacy.data() + descriptors + L::kLegacyTrackArray);
  const Case legacyCases[] = {
      {"track type above 16", [&](auto& b) { StoreLE32(b.data() + array + L::kTrackType, 17); }},
      {"track end beyond the image", [&](auto& b) { StoreLE32(b.data() + array + L::kTrackEnd, 0x10000); }},
      {"track array beyond the image",
       [&](auto& b) { StoreLE32(b.data() + descriptors + L::kLegacyTrackArray, uint32_t(b.size()) - 4); }},
      {"parent index beyond the channels",
       [&](auto& b) { StoreLE32(b.data() + descriptors + 16 + L::kLegacyParentIndex, 2); }},
      {"last key cut", [](auto& b) { b.resize(b.size() - 4); }},
  };
  ASSERT_EQ(Load(legacy)->prepared, 1u);
  for (const Case& c : legacyCases) {
    auto bytes = legacy;
    c.damage(bytes);
    EXPECT_EQ(Load(bytes)->prepared, 0u) << c.name;
  }
}

// Every prefix of a sound image of each layout is read without a fault
// (some prefixes may still be whole images; the full one always is).
TEST_F(AssetTest, EveryPrefixOfAnImageIsSafeToPrepare) {
  Ag2dAssetSpec recipe = ThreeEntries(1);
  recipe.channels[0].kind = 4;
  recipe.channels[0].animFlags = ag2d_flags::kKeyFlagWords | ag2d_flags::kPosition;
  recipe.channels[0].track = {{0, {0, 0, Ag2dWord(1), Ag2dWord(2)}}, {5, {0, 0, Ag2dWord(3), Ag2dWord(4)}}};
  for (const auto& bytes : {WriteAg2dAsset(recipe), WriteAg2dLegacyAsset(LegacyAsset())}) {
    for (size_t n = 0; n < bytes.size(); ++n) {
      std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
      Ag2dAssetHolder* holder = Load(prefix);
      if (holder->prepared) {
        EXPECT_GE(n, size_t(48));
      }
      (void)Ag2dEntryLookup(holder, 0);
    }
    EXPECT_EQ(Load(bytes)->prepared, 1u);
  }
}

}  // namespace
