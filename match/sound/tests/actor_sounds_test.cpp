#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/flow_statics.h"
#include "match/sound/actor_sound_table.h"
#include "match/sound/event_cues.h"
#include "match/sound/tests/sound_test_support.h"
#include "match/tasks/match_state_words.h"
#include "match/tasks/shared_record_block_b.h"
#include "render/display_timing.h"

namespace {

using sound_test::SoundTest;

// How often the trace starts cue index `index`.
size_t Plays(const std::vector<std::string>& trace, uint32_t index) {
  const std::string prefix = "Play cue=" + std::to_string(index) + " ";
  size_t n = 0;
  for (const std::string& line : trace) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

class ActorSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    s = LoadTones();
    actor.statusRecord.bodyPresent = 1;
    actor.actionId = 2079;
    SetActorTableEntry(0, &actor);
    StartActorSounds();
    table = s->actorSounds;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->enabled, 1u);
  }
  void TearDown() override {
    gSharedRecordBlockB = nullptr;
    MatchStateWords[0] = MatchStateWords[1] = 0;
    MatchClockFrames = 0;
    GetGameStatics()->SetU8(GameStaticsLayout::kRoundLengthByte, 0);
    SoundTest::TearDown();
  }
  void Step(int32_t action) {
    actor.actionId = action;
    Frame(s);
  }
  SoundSystem* s = nullptr;
  ActorSoundTable* table = nullptr;
  Actor actor;
};

TEST_F(ActorSoundsTest, The2080LoopStartsAndStopsInTheUpdateThatSeesIt) {
  Step(2079);
  xaudio::ClearAudioCallTrace();
  Step(2080);
  const ActorSoundRecord& r = table->records[0];
  EXPECT_EQ(r.trigLoopB, 1u);
  EXPECT_EQ(r.keepLoopB, 1u);
  ASSERT_NE(r.loopB, kNoCue);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), 92), 1u);
  const uint32_t handle = r.loopB;
  Step(2081);
  EXPECT_EQ(r.keepLoopB, 0u);
  EXPECT_EQ(r.loopB, kNoCue);  // stopped in the same update
  EXPECT_EQ(GetCueRecord(s->bankSet, handle)->state, kCueStateFadingToStop);
}

TEST_F(ActorSoundsTest, EnteringA2155GuardPlaysItsTwoOneShotsOnce) {
  Step(2079);
  xaudio::ClearAudioCallTrace();
  for (int i = 0; i < 5; ++i) Step(2155);
  const std::vector<std::string> trace = xaudio::AudioCallTrace();
  EXPECT_EQ(Plays(trace, 83), 1u);  // trigA: 30083
  EXPECT_EQ(Plays(trace, 85), 1u);  // trigC: 30085
  EXPECT_EQ(Plays(trace, 84), 0u);
}

// Loop D follows the actor's walk/run word (`holdWordB`).
TEST_F(ActorSoundsTest, HoldWordBStartsLoopDOnceHoldWordCRestartsIt) {
  Step(2079);
  actor.frameBlock.wordD = 1;
  Step(2079);
  const ActorSoundRecord& r = table->records[0];
  const uint32_t first = r.loopD;
  EXPECT_NE(first, kNoCue);
  Step(2079);
  EXPECT_EQ(r.keepLoopD, 0u);
  EXPECT_EQ(r.loopD, kNoCue);
  actor.holdWordC = 1;
  xaudio::ClearAudioCallTrace();
  Step(2079);
  Step(2079);
  // Key 401 selects loop D's cue (the event table's row of 401).
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), uint32_t(SelectCue(nullptr, 401, nullptr) % 10000)), 2u);
}

// The key-300 pair follows the actor's hold word (`holdWordA`): key 300's
// cue once as the hold begins, key 301's once as it ends.
TEST_F(ActorSoundsTest, AHoldPlaysKey300AsItBeginsAndKey301AsItEnds) {
  Step(2079);
  const uint32_t begins = uint32_t(SelectCue(nullptr, 300, nullptr) % 10000);
  const uint32_t ends = uint32_t(SelectCue(nullptr, 301, nullptr) % 10000);
  ASSERT_NE(begins, ends);
  xaudio::ClearAudioCallTrace();
  actor.frameBlock.wordC = 1;
  for (int i = 0; i < 3; ++i) Step(2079);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), begins), 1u);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), ends), 0u);
  actor.frameBlock.wordC = 0;
  for (int i = 0; i < 3; ++i) Step(2079);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), begins), 1u);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), ends), 1u);
}

// The round's time is up once the fight's round clock reaches the round
// length (minutes times the refresh rate times 60): from then on a hold
// starts no loop.
TEST_F(ActorSoundsTest, AHoldStartsNoLoopOnceTheRoundClockReachesTheRoundLength) {
  const uint8_t savedLength = GetGameStatics()->U8(GameStaticsLayout::kRoundLengthByte);
  const uint32_t savedRate = gDisplayTiming.frameRate;
  GetGameStatics()->SetU8(GameStaticsLayout::kRoundLengthByte, 2);
  gDisplayTiming.frameRate = 1;
  const uint32_t length = 2u * 1u * 60u;
  struct Case {
    uint32_t clock;
    bool loopStarts;
  };
  for (const Case& c : {Case{length - 1, true}, Case{length, false}, Case{length + 500, false}}) {
    actor.frameBlock.wordD = 0;
    Step(2079);
    Step(2079);
    MatchClockFrames = c.clock;
    actor.frameBlock.wordD = 1;
    Step(2079);
    EXPECT_EQ(table->records[0].loopD != kNoCue, c.loopStarts) << "clock " << c.clock;
  }
  gDisplayTiming.frameRate = savedRate;
  GetGameStatics()->SetU8(GameStaticsLayout::kRoundLengthByte, savedLength);
}

TEST_F(ActorSoundsTest, AHeavyHitHoldsTheCrowdAndFadesItsLoops) {
  CrowdSetting crowd;
  crowd.loopCount = 2;
  crowd.parameters[17] = 10;  // base level
  crowd.parameters[22] = 1000;
  crowd.parameters[23] = 30;  // hold frames: longer than the loops' fade down
  crowd.parameters[10] = 5;
  crowd.thresholds[0][0] = 0;
  crowd.thresholds[0][1] = 30;
  crowd.thresholds[1][0] = 20;
  crowd.thresholds[1][1] = 60;
  SharedRecordBlockB block;
  block.crowdSetting = &crowd;
  gSharedRecordBlockB = &block;
  StartActorSounds();
  EXPECT_EQ(table->crowdLevel, 10);
  Step(2079);
  ASSERT_NE(table->crowdHandles[0], kNoCue);  // loop 0 plays below loop 1's band
  EXPECT_EQ(table->crowdHandles[1], kNoCue);
  const uint32_t loop = table->crowdHandles[0];
  MatchStateWords[0] = 1;
  actor.reactionByte = 1;
  Step(2131);
  EXPECT_EQ(table->crowdHold, 29);  // set to 30 and counted down once
  EXPECT_EQ(table->crowdLevel, 15);
  EXPECT_EQ(GetCueRecord(s->bankSet, loop)->state, kCueStateFadingDown);
  for (int i = 0; i < 29; ++i) Step(2131);
  EXPECT_EQ(table->crowdHold, 0);
  EXPECT_EQ(GetCueRecord(s->bankSet, loop)->fadeMode, 2);  // fading back up
  Step(2131);
  EXPECT_EQ(table->crowdHold, -1);
}

// A fight's end stops the actor sounds (StopActorSounds) while the stage's
// crowd setting stays loaded: the crowd loop is stopped and stays silent, and
// no timed loop starts, until the next fight starts them again.
TEST_F(ActorSoundsTest, AfterTheStopTheCrowdAndTheTimedLoopsKeepSilentUntilTheNextStart) {
  CrowdSetting crowd;
  crowd.loopCount = 1;
  crowd.parameters[17] = 10;  // base level
  crowd.parameters[22] = 1000;
  crowd.timers[8] = 600;
  crowd.thresholds[0][0] = 0;
  crowd.thresholds[0][1] = 30;
  SharedRecordBlockB block;
  block.crowdSetting = &crowd;
  gSharedRecordBlockB = &block;
  StartActorSounds();
  Step(2079);
  const uint32_t loop = table->crowdHandles[0];
  ASSERT_NE(loop, kNoCue);
  StopActorSounds();
  EXPECT_EQ(table->enabled, 1u);
  EXPECT_EQ(GetCueRecord(s->bankSet, loop)->state, kCueStateFadingToStop);
  xaudio::ClearAudioCallTrace();
  for (int i = 0; i < 120; ++i) Step(i % 2 == 0 ? 9000 : 9001);  // actions that start timed loop 1
  EXPECT_EQ(table->crowdHandles[0], kNoCue);
  EXPECT_EQ(table->records[0].timedLoops[0].handle, kNoCue);
  const std::vector<std::string> trace = xaudio::AudioCallTrace();
  EXPECT_EQ(Plays(trace, 117) + Plays(trace, 123) + Plays(trace, 124), 0u);
  EXPECT_EQ(ActiveRecords(s), 0u);  // the stopped loop has ended
  StartActorSounds();
  Step(9000);
  EXPECT_NE(table->crowdHandles[0], kNoCue);
  EXPECT_NE(table->records[0].timedLoops[0].handle, kNoCue);
}

TEST_F(ActorSoundsTest, ResetForgetsEveryHandleAndStopsAllQuickly) {
  Step(2079);
  Step(2080);
  const uint32_t h = table->records[0].loopB;
  ASSERT_NE(h, kNoCue);
  ResetActorSounds();
  EXPECT_EQ(table->enabled, 0u);
  EXPECT_EQ(table->records[0].loopB, kNoCue);
  EXPECT_EQ(GetCueRecord(s->bankSet, h)->state, kCueStateFadingToStop);
}

TEST_F(ActorSoundsTest, EventCuesSelectByKey) {
  EXPECT_EQ(SelectCue(nullptr, 9999, &actor), kNoEventCue);
  const int32_t base = SelectCue(nullptr, 5, nullptr);
  EXPECT_EQ(base, boot_data::kEventCueTable.rows[4].baseCue);
  EXPECT_EQ(SelectCue(nullptr, kEventKeyCrowdCall, nullptr), kNoEventCue);  // the statics flag is 0
  xaudio::ClearAudioCallTrace();
  const uint8_t code[3] = {0, 5, 0};
  EXPECT_EQ(PlayEventCueByteKey(&actor, code), -1);
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), uint32_t(base % 10000)), 1u);
  xaudio::ClearAudioCallTrace();
  EXPECT_EQ(PlayActorKindCue(&actor, &actor, 5), -1);  // kind 5: key 600
  EXPECT_EQ(Plays(xaudio::AudioCallTrace(), uint32_t(SelectCue(nullptr, 600, nullptr) % 10000)), 1u);
}

}  // namespace
