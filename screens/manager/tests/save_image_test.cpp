// The saved-data image: built from the record store, checked (header,
// checksum, state records of the players in use, the services' consistency)
// and applied back; the stored options applied to the display level and the
// cue volumes.
#include "screens/manager/save_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/blob.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "engine/records/record_store_blocks.h"
#include "engine/records/record_store_image.h"
#include "engine/storage/storage_manager.h"
#include "match/sound/record_host.h"
#include "render/views/display_mode_object.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/manager/tests/manager_test_support.h"
#include "screens/services/system_service_hub.h"
#include "screens/services/system_services.h"
#include "screens/services/tasks/content_entry.h"
#include "tools/fixtures/save_image_writer.h"

namespace {

namespace md = manager_data;

// Fixture for the save image tests. FillStore writes a byte pattern derived from a seed into the
// store, and Build serialises the store into a fresh image. Most checks compare two builds: equal
// images mean the store holds the same saved state, so a refused load is proved by an unchanged
// build and an applied one by a build equal to the loaded image.
class SaveImageTest : public manager_test::ManagerFixture {
 protected:
  // The state records are zeroed here because FillStore does not write them; without this, builds
  // could carry bytes left by an earlier test. The side block pointer is aimed at the fixture's
  // own array, which FillStore fills.
  void SetUp() override {
    ManagerFixture::SetUp();
    CreatePlayerRecordStore();
    savedServices_ = GetStorageServices();
    gRecordStoreSideBlock = side_;
    std::memset(side_, 0, sizeof side_);
    std::memset(GetPlayerStateRecords(), 0, PlayerStateRecordLayout::kCount * PlayerStateRecordLayout::kSize);
  }
  // The global side block pointer is cleared first because side_ dies with the fixture. The
  // storage services are put back because a test installs a callback that captures its own locals.
  // The hub and the sound system are destroyed after every test, also when the test created
  // neither, and the base fixture goes last, in the reverse order of SetUp.
  void TearDown() override {
    gRecordStoreSideBlock = nullptr;
    SetStorageServices(savedServices_);
    DestroySystemServiceHubSingleton();
    DestroySoundSystem();
    DestroyPlayerRecordStore();
    ManagerFixture::TearDown();
  }

  // A recognisable store: head words, inventory, records, statics, side block.
  void FillStore(uint8_t seed) {
    PlayerRecordStoreData* s = gPlayerRecordStore;
    // Values wrap at 256, and a different seed gives different bytes: seed 5 starts the head words
    // with 5, 6, 7 and seed 90 with 90, 91, 92.
    for (size_t i = 0; i < s->headWords.size(); ++i) s->headWords[i] = uint8_t(seed + i);
    for (size_t i = 0; i < RecordStoreBaseLayout::kSize; ++i) s->base.data()[i] = uint8_t(seed * 3 + i);
    for (auto& p : s->players) {
      for (size_t i = 0; i < PlayerRecordLayout::kSize; ++i) p.data()[i] = uint8_t(seed + 7 * i);
      // The pattern would otherwise leave an arbitrary value in the in-use byte, and a player in
      // use makes the check ask for a valid state record. Tests that want such a player set the
      // byte themselves after filling.
      p.data()[SaveImageLayout::kPlayerInUseByte] = 0;
    }
    uint8_t* statics = GetRecordStoreStatics();
    // This also covers the two service words, so the key stamp has to be stored after the loop.
    for (size_t i = 0; i < SaveImageLayout::kStaticsSize; ++i) statics[i] = uint8_t(seed ^ i);
    // Saved with no content installed: an empty key stamp of level 1.
    StoreBE32(statics + RecordStaticsLayout::kServiceWords, 0);
    StoreBE32(statics + RecordStaticsLayout::kServiceWords + 4, 1);
    for (size_t i = 0; i < sizeof side_; ++i) side_[i] = uint8_t(seed + 100 + i);
  }

  // The image with another content key stamp in its statics, summed again.
  static std::vector<uint8_t> Stamped(std::vector<uint8_t> image, uint32_t mask, uint32_t level) {
    // The image is taken by value, so the caller's copy keeps its old stamp. The first word is the
    // package mask, the second the level, both big-endian.
    uint8_t* words = image.data() + SaveImageLayout::kStatics + RecordStaticsLayout::kServiceWords;
    StoreBE32(words, mask);
    StoreBE32(words + 4, level);
    // The stamp lies in the summed data. With the old sum the image would be refused as damaged
    // before the stamp could give the inconsistent answer.
    StoreBE32(image.data() + SaveImageLayout::kChecksum, SaveImageChecksum(image.data(), image.size()));
    return image;
  }

  std::vector<uint8_t> Build() {
    // The vector starts zeroed, so two builds of the same state can be compared whole.
    std::vector<uint8_t> image(SaveImageLayout::kSize);
    BuildSaveImageInto(image.data());
    return image;
  }

  uint8_t side_[kRecordStoreSideBlockBytes];
  // The services found at SetUp: restored in TearDown, and the base a test copies before it
  // replaces one callback.
  StorageServices savedServices_;
};

TEST_F(SaveImageTest, TheHeaderCarriesTheSectionLengthsTheVersionAndTheChecksum) {
  FillStore(3);
  const std::vector<uint8_t> image = Build();
  ByteView v(image.data(), image.size());
  EXPECT_EQ(v.BE32(SaveImageLayout::kStoreBlockLength), SaveImageLayout::kStoreBlockSize);
  EXPECT_EQ(v.BE32(SaveImageLayout::kStaticsLength), SaveImageLayout::kStaticsSize);
  EXPECT_EQ(v.BE32(SaveImageLayout::kSideBlockLength), SaveImageLayout::kSideBlockSize);
  EXPECT_EQ(v.BE32(SaveImageLayout::kVersion), md::kSaveImageVersion);
  EXPECT_EQ(v.BE32(SaveImageLayout::kWordOne), 1u);
  EXPECT_EQ(v.BE32(SaveImageLayout::kWordTwo), 1u);
  // The checksum is the plain sum of all bytes after the header, modulo 2^32. The header is
  // outside it, so the length and version words need checks of their own.
  uint32_t sum = 0;
  for (size_t i = SaveImageLayout::kHeaderSize; i < image.size(); ++i) sum += image[i];
  EXPECT_EQ(v.BE32(SaveImageLayout::kChecksum), sum);
  // Sections: the store's parts at their offsets, the statics, the side block.
  EXPECT_EQ(
      0, std::memcmp(image.data() + SaveImageLayout::kStoreBlock, gPlayerRecordStore->headWords.data(), 28));
  EXPECT_EQ(0, std::memcmp(image.data() + SaveImageLayout::kStoreBlock + RecordStoreSectionLayout::kBase,
                           gPlayerRecordStore->base.data(), RecordStoreBaseLayout::kSize));
  // Compares seven records in one run from the first, which relies on the player records lying
  // next to each other in the store.
  EXPECT_EQ(0, std::memcmp(image.data() + SaveImageLayout::kStoreBlock + SaveImageLayout::kPlayerRecords,
                           gPlayerRecordStore->players[0].data(), 7 * PlayerRecordLayout::kSize));
  EXPECT_EQ(0, std::memcmp(image.data() + SaveImageLayout::kStatics, GetRecordStoreStatics(),
                           SaveImageLayout::kStaticsSize));
  EXPECT_EQ(0, std::memcmp(image.data() + SaveImageLayout::kSideBlock, side_, sizeof side_));
  // Accepted with no player in use and an empty key stamp, so neither state records nor installed
  // content can stand in the way.
  EXPECT_EQ(CheckSaveImage(image.data(), image.size()), kSaveImageApplied);
  // One state gives one image.
  EXPECT_EQ(Build(), image);
}

TEST_F(SaveImageTest, AnImageAppliedBringsTheStoreBack) {
  FillStore(5);
  const std::vector<uint8_t> image = Build();
  // Overwrites the store with another pattern; the assertion below proves that it differs, so
  // equality after the load can only come from the apply.
  FillStore(90);
  ASSERT_NE(Build(), image);
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), kSaveImageApplied);
  // The rebuilt stamp is still mask 0, level 1, because no content is installed that could make it
  // grow.
  EXPECT_EQ(Build(), image);
}

// The saved key stamp against the installed content: a package the save
// needs that is missing, or a higher level, refuses the image with the
// inconsistent answer and leaves the store; after a load the stored stamp
// grows to the installed content.
TEST_F(SaveImageTest, TheContentKeyStampIsCheckedBeforeAndRefreshedAfterALoad) {
  FillStore(6);
  const std::vector<uint8_t> empty = Build();
  CreateSystemServiceHub();
  ASSERT_NE(gSystemServiceHub, nullptr);
  // Order key 3 answers to bit 3 of the stamp's mask, so this one entry satisfies a mask of 0x08
  // up to level 2.
  ContentEntry installed;
  installed.catalog.orderKey = 3;
  installed.catalog.level = 2;
  gSystemServiceHub->entryTable[0] = &installed;
  struct Case {
    const char* name;
    uint32_t mask;
    uint32_t level;
    uint32_t answer;
  };
  // The third row asks for mask 0x18 while only 0x08 is installed, so bit 4 is missing. The fourth
  // asks for the installed package but at level 3, above the installed 2.
  const Case cases[] = {
      {"nothing needed", 0, 1, kSaveImageApplied},
      {"the installed package", 1u << 3, 2, kSaveImageApplied},
      {"a missing package", (1u << 3) | (1u << 4), 2, kSaveImageInconsistent},
      {"a higher level", 1u << 3, 3, kSaveImageInconsistent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The images carry seed 6 and the store now seed 60, so an apply that should have been refused
    // would show in the next build.
    FillStore(60);
    const std::vector<uint8_t> before = Build();
    const std::vector<uint8_t> image = Stamped(empty, c.mask, c.level);
    EXPECT_EQ(CheckSaveImage(image.data(), image.size()), c.answer);
    EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), c.answer);
    if (c.answer != kSaveImageApplied) {
      EXPECT_EQ(Build(), before);
      continue;
    }
    // Applied: the stamp now names the installed content (a strict
    // superset of the empty stamp); an equal stamp stays as it was.
    EXPECT_EQ(Build(), Stamped(image, 1u << 3, 2));
  }
  // The entry is a local of this test, so the hub must drop its pointer before the entry goes out
  // of scope and TearDown destroys the hub.
  gSystemServiceHub->entryTable[0] = nullptr;
}

TEST_F(SaveImageTest, DamagedImagesAreRefusedAndLeaveTheStore) {
  FillStore(7);
  const std::vector<uint8_t> good = Build();
  // The store differs from the good image, so any part of a refused image that reached it would
  // change the build.
  FillStore(8);
  const std::vector<uint8_t> current = Build();
  struct Case {
    const char* name;
    size_t offset;  // the byte changed (SIZE_MAX: the image cut short)
  };
  // Words are big-endian: offset 3 is a word's lowest byte and offset 0 its highest. The first
  // five rows cover the header and the start of the data, the sixth the end of the data.
  const Case cases[] = {
      {"section length", SaveImageLayout::kStoreBlockLength + 3},
      {"version", SaveImageLayout::kVersion + 3},
      {"word one", SaveImageLayout::kWordOne},
      {"checksum", SaveImageLayout::kChecksum + 2},
      {"first data byte", SaveImageLayout::kStoreBlock},
      {"last byte", SaveImageLayout::kSize - 1},
      {"short image", SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = good;
    size_t size = image.size();
    if (c.offset == SIZE_MAX) {
      // Only the size passed on shrinks; the bytes are all intact, so the refusal comes from the
      // length alone.
      size -= 1;
    } else {
      // Flipping bits 6 and 0 moves the byte's value by 63 or 65 up or down, never by zero, so a
      // changed data byte always changes the sum.
      image[c.offset] ^= 0x41;
    }
    EXPECT_EQ(CheckSaveImage(image.data(), size), kSaveImageDamaged);
    EXPECT_EQ(ApplySaveImageBytes(image.data(), size, 1), kSaveImageDamaged);
    EXPECT_EQ(Build(), current);
  }
  EXPECT_EQ(CheckSaveImage(nullptr, SaveImageLayout::kSize), kSaveImageDamaged);
  // A null image is refused even when validation is switched off.
  EXPECT_EQ(ApplySaveImageBytes(nullptr, SaveImageLayout::kSize, 0), kSaveImageDamaged);
}

TEST_F(SaveImageTest, PlayersInUseNeedStateRecordsThatPassTheirCheck) {
  FillStore(9);
  gPlayerRecordStore->players[2].data()[SaveImageLayout::kPlayerInUseByte] = 1;
  std::vector<const uint8_t*> checked;
  StorageServices services = savedServices_;
  // The callback reads this by reference, so setting it later changes the answer without
  // installing the services again.
  bool accept = false;
  services.stateRecordCheck = [&](const uint8_t* record, uint32_t size) {
    EXPECT_EQ(size, SaveImageLayout::kStateRecordSize);
    checked.push_back(record);
    return accept;
  };
  SetStorageServices(services);
  const std::vector<uint8_t> image = Build();
  EXPECT_EQ(CheckSaveImage(image.data(), image.size()), kSaveImageDamaged);
  // One call for the one player in use; the records of the others are not checked.
  ASSERT_EQ(checked.size(), 1u);
  // Applied, the refused image changes nothing of the store.
  FillStore(10);
  const std::vector<uint8_t> before = Build();
  EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), kSaveImageDamaged);
  EXPECT_EQ(Build(), before);
  checked.clear();
  EXPECT_EQ(checked[0], image.data() + SaveImageLayout::kStoreBlock + SaveImageLayout::kStateRecords +
                            2 * SaveImageLayout::kStateRecordSize);
  accept = true;
  EXPECT_EQ(CheckSaveImage(image.data(), image.size()), kSaveImageApplied);
  // The services' consistency check answers 3 before the records are looked at.
  CreateSystemServiceHub();
  const std::vector<uint8_t> missing = Stamped(image, 1u << 4, 1);
  EXPECT_EQ(CheckSaveImage(missing.data(), missing.size()), kSaveImageInconsistent);
  const std::vector<uint8_t> kept = Build();
  EXPECT_EQ(ApplySaveImageBytes(missing.data(), missing.size(), 1), kSaveImageInconsistent);
  EXPECT_EQ(Build(), kept);
  // Without validation the image is applied as it is.
  EXPECT_EQ(ApplySaveImageBytes(missing.data(), missing.size(), 0), kSaveImageApplied);
  // The store takes over the stamp with bit 4 as it stands, although no such package is installed.
  EXPECT_EQ(Build(), missing);
}

TEST_F(SaveImageTest, TheControllersBufferIsBuiltAndApplied) {
  FillStore(11);
  SystemFlowController controller;
  EXPECT_EQ(ApplySaveImage(&controller, 0), kSaveImageDamaged);  // no buffer
  BuildSaveImage(&controller);                                   // nothing without a buffer
  std::vector<uint8_t> buffer(SaveImageLayout::kSize);
  controller.buffer = buffer.data();
  // Fills the controller's buffer with the image of the current store, which the comparison below
  // checks against a separate build.
  controller.PrepareData();
  const std::vector<uint8_t> image = Build();
  EXPECT_EQ(buffer, image);
  FillStore(12);
  // Validates the buffer and applies it too: the store held seed 12 and afterwards builds the seed
  // 11 image again.
  EXPECT_EQ(controller.ValidateLoadedData(1), kSaveImageApplied);
  EXPECT_EQ(controller.ValidateLoadedData(0), 0u);
  EXPECT_EQ(Build(), image);
  // The vector is declared after the controller and so is destroyed before it; clearing the
  // pointer keeps the controller from holding a freed buffer.
  controller.buffer = nullptr;
}

TEST_F(SaveImageTest, StoredOptionsSetTheDisplayLevelAndThePercentages) {
  CreateSoundSystem(0);
  ASSERT_NE(gRecordHost, nullptr);
  struct Case {
    uint8_t level, slot0, slot1, slots23;
    bool levelApplied;
    uint32_t expect[4];
  };
  // Scales in float and then truncates towards zero, so that the expected values are rounded as
  // whole percentages.
  const auto pct = [](uint8_t byte) {
    return uint32_t(int32_t(float(byte) * md::kOptionScaleA * md::kOptionScaleB));
  };
  // The rows run in order and build on each other: the third expects the percentages 3, 7, 9, 9
  // left by the second. One stored byte feeds both slot 2 and slot 3.
  const Case cases[] = {
      {0, 10, 5, 0, true, {pct(10), pct(5), pct(0), pct(0)}},
      {4, 3, 7, 9, true, {pct(3), pct(7), pct(9), pct(9)}},
      // Byte 72 outside the table is ignored; bytes above 127 read unsigned
      // give percentages over 100, which the host refuses (slots kept).
      {uint8_t(std::size(md::kDisplayLevels)), 200, 128, 255, false, {pct(3), pct(7), pct(9), pct(9)}},
      {255, 1, 2, 3, false, {pct(1), pct(2), pct(3), pct(3)}},
  };
  // The level last applied. It starts at -1 and is carried from row to row, so a row whose level
  // byte is out of range must leave it as it was.
  float level = -1.0f;
  for (const Case& c : cases) {
    uint8_t* settings = GetRecordStoreStatics() + RecordStaticsLayout::kDefaultSettings;
    settings[md::kOptionByteDisplayLevel] = c.level;
    settings[md::kOptionByteFirstLevel] = c.slot0;
    settings[md::kOptionByteSecondLevel] = c.slot1;
    settings[md::kOptionByteLaterLevels] = c.slots23;
    // Resetting the object clears its changed flag, so a flag of 1 afterwards comes from this
    // row's apply.
    gDisplayLevelObject = DisplayLevelObject{};
    gDisplayLevelObject.value = level;
    ApplyStoredOptions(nullptr);
    if (c.levelApplied) {
      EXPECT_EQ(gDisplayLevelObject.value, md::kDisplayLevels[c.level]);
      EXPECT_EQ(gDisplayLevelObject.changed, 1u);
      level = gDisplayLevelObject.value;
    } else {
      EXPECT_EQ(gDisplayLevelObject.value, level);
      EXPECT_EQ(gDisplayLevelObject.changed, 0u);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gRecordHost->userPercent[i], c.expect[i]) << i;
  }
  ApplyOptionsRecord(nullptr);  // harmless
  // The object is global, so it is reset for the tests that follow.
  gDisplayLevelObject = DisplayLevelObject{};
}

TEST_F(SaveImageTest, ImagesOfTheWriterAreTheImagesTheGameBuildsAndChecks) {
  FillStore(21);
  const std::vector<uint8_t> built = Build();
  fixtures::SaveImageSpec recipe;
  // The three sections lie one after another up to the end of the image. The header is left out of
  // the recipe, so the equality below also proves that the writer produces the same lengths,
  // version and checksum as the game.
  recipe.storeBlock.assign(built.begin() + SaveImageLayout::kStoreBlock,
                           built.begin() + SaveImageLayout::kStatics);
  recipe.statics.assign(built.begin() + SaveImageLayout::kStatics,
                        built.begin() + SaveImageLayout::kSideBlock);
  recipe.sideBlock.assign(built.begin() + SaveImageLayout::kSideBlock, built.end());
  EXPECT_EQ(fixtures::WriteSaveImage(recipe), built);
  struct Case {
    fixtures::SaveImageDamage damage;
    uint32_t answer;
  };
  const Case cases[] = {
      {fixtures::SaveImageDamage::kNone, kSaveImageApplied},
      {fixtures::SaveImageDamage::kChecksum, kSaveImageDamaged},
      {fixtures::SaveImageDamage::kVersion, kSaveImageDamaged},
      {fixtures::SaveImageDamage::kLength, kSaveImageDamaged},
      {fixtures::SaveImageDamage::kDataByte, kSaveImageDamaged},
      {fixtures::SaveImageDamage::kShort, kSaveImageDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.damage));
    fixtures::SaveImageSpec damaged = recipe;
    damaged.damage = c.damage;
    const std::vector<uint8_t> image = fixtures::WriteSaveImage(damaged);
    FillStore(22);
    const std::vector<uint8_t> before = Build();
    EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), c.answer);
    // An accepted image brings back the seed 21 store; a refused one leaves seed 22.
    EXPECT_EQ(Build(), c.answer == kSaveImageApplied ? built : before);
  }
}

TEST_F(SaveImageTest, AStaticsSizeOf7539IsRefusedEvenWithAMatchingChecksum) {
  FillStore(31);
  std::vector<uint8_t> image = Build();
  FillStore(32);
  const std::vector<uint8_t> before = Build();
  // The size word is one less; the checksum covers only the data, so it
  // still matches.
  StoreBE32(image.data() + SaveImageLayout::kStaticsLength, 7539);
  ASSERT_EQ(SaveImageChecksum(image.data(), image.size()),
            LoadBE32(image.data() + SaveImageLayout::kChecksum));
  EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), kSaveImageDamaged);
  EXPECT_EQ(Build(), before);
  // A checksum off by exactly one is refused too.
  image = Build();
  // The image now holds seed 32 and the store seed 33, so applying it by mistake would be visible.
  FillStore(33);
  const std::vector<uint8_t> current = Build();
  StoreBE32(image.data() + SaveImageLayout::kChecksum,
            LoadBE32(image.data() + SaveImageLayout::kChecksum) + 1);
  EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), kSaveImageDamaged);
  EXPECT_EQ(Build(), current);
}

TEST_F(SaveImageTest, TheBootsSideBlockTravelsWithTheImage) {
  // The boot set-up gives the store its side block through the handle; a
  // save and a load carry it.
  gRecordStoreSideBlock = nullptr;
  // With the fixture's pointer cleared, the side block reached through the handle is the one this
  // set-up provides, not side_.
  InitPlayerRecordStore();
  StoreSideBlockHandle* handle = nullptr;
  ASSERT_EQ(GetSideBlockHandle(&handle), 1);
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->sideBlock, nullptr);
  for (size_t i = 0; i < kRecordStoreSideBlockBytes; ++i) handle->sideBlock[i] = uint8_t(0xA0 + i);
  const std::vector<uint8_t> image = Build();
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + SaveImageLayout::kSideBlock, image.end()),
            std::vector<uint8_t>(handle->sideBlock, handle->sideBlock + kRecordStoreSideBlockBytes));
  // Clears the block so that its bytes can only come back from the image.
  std::memset(handle->sideBlock, 0, kRecordStoreSideBlockBytes);
  EXPECT_EQ(ApplySaveImageBytes(image.data(), image.size(), 1), kSaveImageApplied);
  // Byte 27 was written as 0xA0 + 27 = 187, which still fits a byte without wrapping.
  EXPECT_EQ(handle->sideBlock[27], 0xA0 + 27);
  EXPECT_EQ(Build(), image);
}

}  // namespace
