/*
 * Tests the bank set without a sound pack: cue id arithmetic, the cue records, the name table and
 * a bank buffer, then the engine accessors and the stop callback. The set tests create and delete
 * their set in the test body, while the fixture's heaps still exist.
 */
#include "engine/boot/sound/sound_bank_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/boot/boot_data.h"
#include "engine/boot/sound/sound_engines.h"
#include "engine/core/tests/test_heaps.h"

namespace {

TEST(CueIds, ValidityAndIndexFollowTheRemainderRule) {
  struct Case {
    int32_t id;
    uint32_t valid;
    uint32_t index;
  };
  // The remainder of an id by 10000 is its index when it lies in 0 to 221, otherwise the index is
  // 222: 30083 gives 83, 5000 and -1 give 222. Validity also needs a non-negative id, so -20000
  // has index 0 but is not valid.
  for (const Case c : {Case{0, 1, 0}, Case{221, 1, 221}, Case{222, 0, 222}, Case{9999, 0, 222},
                       Case{10221, 1, 221}, Case{10222, 0, 222}, Case{-1, 0, 222}, Case{-5, 0, 222},
                       Case{30083, 1, 83}, Case{5000, 0, 222}, Case{-20000, 0, 0}}) {
    EXPECT_EQ(IsValidCueId(c.id), c.valid) << c.id;
    EXPECT_EQ(CueIdToIndex(c.id), c.index) << c.id;
  }
}

class SoundBankSetTest : public ::testing::Test {
 protected:
  engine_test::ArenaHeaps heaps{size_t(4) << 20, 1, 1024};
};

TEST_F(SoundBankSetTest, RecordsAreAllocatedLowestFirstAndComeBackClean) {
  SoundBankSet* set = CreateSoundBankSet();
  ASSERT_NE(set, nullptr);
  for (uint32_t i = 0; i < kCueRecordCount; ++i) EXPECT_EQ(set->AllocateCueRecord(), i);
  EXPECT_EQ(set->AllocateCueRecord(), kNoCueHandle);
  CueRecord* r = GetCueRecord(set, 37);
  r->level = 3.0f;
  r->lastVolume = 7;
  r->stopNotification.type = 3;
  // Clearing active is what frees a record. The others are still taken, so 37 is the one handle
  // that can come back, and allocating it must reset the values changed above.
  r->active = 0;
  EXPECT_EQ(set->AllocateCueRecord(), 37);
  EXPECT_EQ(r->level, boot_data::kLevelFull);
  EXPECT_EQ(r->lastVolume, 100);
  EXPECT_EQ(r->stopNotification.type, 0);
  EXPECT_EQ(r->fadeTime, 1000);
  EXPECT_EQ(r->cueIndex, kNoCueHandle);
  EXPECT_EQ(GetCueRecord(set, 100), nullptr);
  EXPECT_EQ(GetCueRecord(set, kNoCueHandle), nullptr);
  SoundBankSetDelete(set, 1);
}

TEST_F(SoundBankSetTest, NamesOfThirtyTwoCharactersLeaveTheirSlotEmpty) {
  SoundBankSet* set = CreateSoundBankSet();
  std::vector<uint8_t> names(3 * kCueNameSlotBytes, 0);
  const std::string n31(31, 'a'), n32(32, 'b');
  std::memcpy(names.data(), n31.data(), 31);
  // Slots are 32 bytes apart: 31 characters leave room for the terminating zero, while 32 fill the
  // slot without one.
  std::memcpy(names.data() + 32, n32.data(), 32);
  std::memcpy(names.data() + 64, "short", 5);
  ASSERT_EQ(SetCueNameTable(set, names.data(), 3, 0), 1u);
  EXPECT_EQ(set->cueNameCount, 3u);
  EXPECT_EQ(std::string(set->cueNames[0]), n31);
  EXPECT_EQ(std::string(set->cueNames[1]), "");
  EXPECT_EQ(std::string(set->cueNames[2]), "short");
  // 0x8000000 slots of 32 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic. The refusal also
  // drops the count of the earlier table.
  EXPECT_EQ(SetCueNameTable(set, names.data(), 0x8000000u, 0), 0u);  // no wrap: refused
  EXPECT_EQ(set->cueNameCount, 0u);
  SoundBankSetDelete(set, 1);
}

TEST_F(SoundBankSetTest, BankBuffersAreAlignedAndOnTheirHeap) {
  SoundBankSet* set = CreateSoundBankSet();
  uint8_t* b = AllocSoundBankBuffer(set, 100, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 2048, 0u);
  EXPECT_EQ(HeapIndexOfBlock(b), 1u);
  // Heap 1 is selected for the allocation only; the thread is back on heap 0 afterwards.
  EXPECT_EQ(GetThreadHeap(), 0u);
  EXPECT_EQ(set->soundBankBuffer, b);
  SoundBankSetDelete(set, 1);
}

TEST(SoundEngines, AccessorsAndTheStopCallback) {
  SoundEngineMembers m;
  xaudio::IXACT3Engine* engine = nullptr;
  EXPECT_EQ(GetCueEngine(&m, &engine), 0u);
  StartAudioEngines(&m);
  EXPECT_EQ(GetCueEngine(&m, nullptr), 0u);
  EXPECT_EQ(GetCueEngine(&m, &engine), 1u);
  EXPECT_EQ(engine, m.cueEngine);
  CueEngineWork(&m);  // before the settings loaded: nothing
  CueRecord record;
  ResetCueRecord(&record);
  record.state = 3;
  xaudio::XACT_NOTIFICATION n{};
  // The callback finds the record to change through pvContext.
  n.pvContext = &record;
  for (uint8_t type : {1, 2}) {
    n.type = type;
    SoundNotificationCallback(&n);
    EXPECT_EQ(record.state, 3u);
  }
  // Type 3 moves the record to state 6, but not while it is paused; types 1 and 2 leave the state
  // alone.
  n.type = 3;
  record.paused = 1;
  SoundNotificationCallback(&n);
  EXPECT_EQ(record.state, 3u);
  record.paused = 0;
  SoundNotificationCallback(&n);
  EXPECT_EQ(record.state, 6u);
  EXPECT_EQ(InitCueEngine(&m, nullptr), 1u);
  EXPECT_EQ(m.enginesReady.load(), 1u);
  ShutDownSoundEngines(&m);
  EXPECT_EQ(m.cueEngine, nullptr);
  EXPECT_EQ(m.audioEngine, nullptr);
}

}  // namespace
