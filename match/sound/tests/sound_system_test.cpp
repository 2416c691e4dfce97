#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/cue_service.h"
#include "match/sound/cue_state_data.h"
#include "match/sound/cue_state_service.h"
#include "match/sound/feedback_cues.h"
#include "match/sound/named_sound_cue.h"
#include "match/sound/tests/sound_test_support.h"

namespace {

using sound_test::SoundTest;
namespace bd = boot_data;

// The volume variable writes of the trace ("Cue::SetVariable <cue> 7=...").
size_t VolumeWrites(const std::vector<std::string>& trace) {
  size_t n = 0;
  for (const std::string& line : trace)
    if (line.rfind("Cue::SetVariable", 0) == 0 && line.find(" 7=") != std::string::npos) ++n;
  return n;
}

// A tone pack (two tones, no release) whose cues are unnamed but for the
// given ones.
fixtures::SoundPackSpec NamedTonePack(const std::vector<uint16_t>& loops,
                                      const std::vector<std::pair<uint32_t, std::string>>& names) {
  fixtures::SoundPackSpec plan =
      fixtures::ToneSoundPack(sound_test::kPackCues, 2, 0, loops, sound_test::kToneFrames);
  plan.cueNames.assign(sound_test::kPackCues, "");
  for (const auto& [cue, name] : names) plan.cueNames[cue] = name;
  return plan;
}

TEST_F(SoundTest, ConstructionPublishesTheFeedbackCuesAndThePercentages) {
  CreateSoundSystem(sound_test::kSoundHeap);
  SoundSystem* s = GetSoundSystem();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(HeapIndexOfBlock(s), sound_test::kSoundHeap);
  const int32_t expected[kFeedbackIdCount] = {10000, 10001, 10003, 10002, 10004, 10005, 10006, 10015, 10016};
  for (uint32_t i = 0; i < kFeedbackIdCount; ++i) EXPECT_EQ(FeedbackIdTable[i], expected[i]) << i;
  EXPECT_EQ(FeedbackCueCallback, &PlayFeedbackCue);
  EXPECT_NE(s->cursorPanel, nullptr);
  EXPECT_EQ(s->musicHandle, kNoCue);
  EXPECT_EQ(SetUserPercent(s, 4, 50), 0u);
  EXPECT_EQ(SetUserPercent(s, 0, 101), 0u);
  EXPECT_EQ(s->userPercent[0], kUserPercentStart);
  EXPECT_EQ(SetUserPercent(s, 3, 100), 1u);
  EXPECT_EQ(GetScenePercent(s, 4), 0u);
  EXPECT_EQ(ScaledUserPercentAt(s, 4), 0u);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ScaledUserPercent(s, i, 7), 0u);
  DestroySoundSystem();
  EXPECT_EQ(FeedbackCueCallback, nullptr);
}

TEST_F(SoundTest, CueIdClasses) {
  struct Case {
    int32_t id, block, category;
  };
  for (const Case c : {Case{10000, 0, 0}, Case{29999, 1, 0}, Case{35000, 2, 0}, Case{45000, 3, 3},
                       Case{55000, 4, 0}, Case{65000, 5, 2}, Case{79999, 6, 1}, Case{80000, 0, 0}}) {
    EXPECT_EQ(CueBlock(c.id), c.block) << c.id;
    EXPECT_EQ(CueCategory(c.id), c.category) << c.id;
  }
}

TEST_F(SoundTest, WithoutTheSystemEveryFacadeAnswersItsNoResult) {
  EXPECT_EQ(PlayCue(10000), kNoCue);
  EXPECT_EQ(IsCueActive(0), kNoCue);
  EXPECT_EQ(RequestMusic(10000, 1), 0u);
  EXPECT_EQ(CancelMusic(), 0u);
  EXPECT_EQ(StartActorSounds(), 0u);
  EXPECT_EQ(PlayEventCueByteKey(nullptr, nullptr), -1);
}

TEST_F(SoundTest, AOneShotMusicRequestEndsARepeatingOneRestarts) {
  SoundSystem* s = LoadTones();
  ASSERT_NE(s->bankSet->soundBank.load(), nullptr);
  RequestMusic(10000, 0);  // a one-shot tone of 0.1 s
  Frame(s);
  const uint32_t first = s->musicHandle;
  ASSERT_NE(first, kNoCue);
  EXPECT_EQ(s->musicStarted, 1u);
  for (int i = 0; i < 12; ++i) Frame(s);  // the tone ends and its record is released
  EXPECT_EQ(s->musicRequested, 0u);
  EXPECT_EQ(s->musicHandle, kNoCue);

  xaudio::ClearAudioCallTrace();
  RequestMusic(10002, 1);  // repeating: the same tone again whenever it has ended
  for (int i = 0; i < 40; ++i) Frame(s);
  size_t plays = 0;
  for (const std::string& line : xaudio::AudioCallTrace()) plays += line.rfind("Play cue=2 ", 0) == 0 ? 1 : 0;
  EXPECT_GE(plays, 3u);
  EXPECT_EQ(s->musicRequested, 1u);
  CancelMusic();
  Frame(s);
  EXPECT_EQ(s->musicHandle, kNoCue);
}

TEST_F(SoundTest, ANewRequestStopsTheOldCueThenStartsTheNew) {
  SoundSystem* s = LoadTones();
  RequestMusic(10001, 1);  // looping
  Frame(s);
  const uint32_t old = s->musicHandle;
  RequestMusic(10003, 1);
  Frame(s);
  EXPECT_EQ(Record(s, old)->state, kCueStateFadingToStop);
  EXPECT_EQ(s->musicHandle, kNoCue);
  Frame(s);
  ASSERT_NE(s->musicHandle, kNoCue);
  EXPECT_EQ(Record(s, s->musicHandle)->cueIndex, 3u);
}

TEST_F(SoundTest, TheUsersSoundtrackFadesTheMusicDownAndBackUp) {
  SoundSystem* s = LoadTones();
  zorn::xapi::SetTitleHasPlaybackControl(false);
  RequestMusic(10001, 1);
  Frame(s);
  CueRecord* r = Record(s, s->musicHandle);
  // Started while the user's music plays: created faded down, and not
  // counted as faded for the user, so getting control back leaves it so.
  EXPECT_EQ(r->state, kCueStateFadedDown);
  EXPECT_EQ(r->level, bd::kLevelFloor);
  EXPECT_EQ(s->musicFadedForUser, 0u);
  zorn::xapi::SetTitleHasPlaybackControl(true);
  Frame(s);
  EXPECT_EQ(r->state, kCueStateFadedDown);

  RequestMusic(10003, 1);
  Frame(s);
  Frame(s);
  r = Record(s, s->musicHandle);
  ASSERT_EQ(r->state, kCueStatePlaying);
  zorn::xapi::SetTitleHasPlaybackControl(false);
  Frame(s);
  EXPECT_EQ(s->musicFadedForUser, 1u);
  EXPECT_EQ(r->state, kCueStateFadingDown);
  zorn::xapi::SetTitleHasPlaybackControl(true);
  Frame(s);
  EXPECT_EQ(s->musicFadedForUser, 0u);
  for (int i = 0; i < 30 && r->state != kCueStateFadedDown; ++i) Frame(s);
  EXPECT_EQ(r->state, kCueStateFadedDown);  // the fade-up asked mid-fade waits for nothing
}

TEST_F(SoundTest, TheSceneHoldFadesToTheFloorAndPausesThenResumes) {
  SoundSystem* s = LoadTones();
  const uint32_t h = PlayCue(10001);
  ASSERT_NE(h, kNoCue);
  SceneHoldWord = 1;
  Frame(s);
  EXPECT_EQ(s->fadeState, 1u);
  const float step = s->fadeStep;
  EXPECT_FLOAT_EQ(step, bd::kFadeRate * (bd::kLevelFull / 60.0f));
  int frames = 1;
  while (s->fadeState == 1 && frames < 100) {
    Frame(s);
    ++frames;
  }
  EXPECT_EQ(s->fadeState, 2u);
  EXPECT_LE(s->musicLevel, bd::kLevelFloor);
  EXPECT_EQ(Record(s, h)->paused, 1u);
  SceneHoldWord = 0;
  Frame(s);
  EXPECT_EQ(s->fadeState, 3u);
  EXPECT_EQ(Record(s, h)->paused, 0u);
  while (s->fadeState == 3 && frames < 200) {
    Frame(s);
    ++frames;
  }
  EXPECT_EQ(s->fadeState, 0u);
  EXPECT_GE(s->musicLevel, bd::kLevelFull);
}

TEST_F(SoundTest, TheVolumeVariableIsWrittenOnlyWhenItChanges) {
  SoundSystem* s = LoadTones();
  // The player's percentages at full, so the volume follows the scene's.
  for (int32_t i = 0; i < 4; ++i) SetUserPercent(s, i, 100);
  xaudio::ClearAudioCallTrace();
  const uint32_t h = PlayCue(10001);
  ASSERT_NE(h, kNoCue);
  EXPECT_EQ(VolumeWrites(xaudio::AudioCallTrace()), 1u);
  EXPECT_EQ(Record(s, h)->lastVolume, int32_t(bd::kLevelFull));
  for (int i = 0; i < 3; ++i) Frame(s);
  EXPECT_EQ(VolumeWrites(xaudio::AudioCallTrace()), 1u);
  SetScenePercent(s, 0, 50);
  Frame(s);
  EXPECT_EQ(VolumeWrites(xaudio::AudioCallTrace()), 2u);
  EXPECT_EQ(Record(s, h)->lastVolume, int32_t(bd::kLevelFull / 2));
  Frame(s);
  EXPECT_EQ(VolumeWrites(xaudio::AudioCallTrace()), 2u);
}

TEST_F(SoundTest, TheHundredAndFirstCueHasNoHandleAndIsNotLeft) {
  SoundSystem* s = LoadTones();
  for (uint32_t i = 0; i < kCueRecordCount; ++i) ASSERT_EQ(PlayCue(10001), i);
  EXPECT_EQ(PlayCue(10001), kNoCue);
  EXPECT_EQ(PlayCue(222), kNoCue);
  EXPECT_EQ(PlayCue(9999), kNoCue);
  EXPECT_EQ(PlayCue(-1), kNoCue);
  EXPECT_EQ(s->engines.cueEngine->LiveCueCount(), kCueRecordCount);  // the untracked cue was ended
}

TEST_F(SoundTest, StopAllUnderTheSceneHoldStopsAtOnce) {
  SoundSystem* s = LoadTones();
  const uint32_t a = PlayCue(10001), b = PlayCue(10003);
  StopAllCues(s, 0);
  EXPECT_EQ(Record(s, a)->state, kCueStateFadingToStop);
  SceneHoldWord = 1;
  StopAllCues(s, 1);
  Frame(s);  // the engine reports both stops
  EXPECT_EQ(Record(s, a)->state, kCueStateStopped);
  EXPECT_EQ(Record(s, b)->state, kCueStateStopped);
  Frame(s);
  EXPECT_EQ(ActiveRecords(s), 0u);
}

TEST_F(SoundTest, FadesDimsAndStopsOfThePlayer) {
  SoundSystem* s = LoadTones();
  CuePlayerBase* p = s->cuePlayer;
  SoundBankSet* set = s->bankSet;
  const uint32_t h = PlayCue(10001);
  CueRecord* r = Record(s, h);
  EXPECT_EQ(p->Fade(set, kNoCue, 1), 0u);
  EXPECT_EQ(p->Fade(set, h, 2), 1u);  // playing: nothing
  EXPECT_EQ(r->state, kCueStatePlaying);
  EXPECT_EQ(p->Fade(set, h, 1), 1u);
  EXPECT_EQ(r->state, kCueStateFadingDown);
  for (int i = 0; i < 30 && r->state != kCueStateFadedDown; ++i) Frame(s);
  ASSERT_EQ(r->state, kCueStateFadedDown);
  EXPECT_LT(r->level, bd::kLevelFloor + 1e-3f);
  EXPECT_EQ(p->Fade(set, h, 1), 1u);  // faded down already: nothing
  p->Fade(set, h, 3);
  EXPECT_EQ(r->dimMark, 1);
  EXPECT_EQ(r->state, kCueStateFadedDown);
  p->Fade(set, h, 2);
  EXPECT_EQ(r->target, bd::kLevelDim);
  for (int i = 0; i < 60 && r->state != kCueStatePlaying; ++i) Frame(s);
  p->Fade(set, h, 3);
  for (int i = 0; i < 60 && r->state != kCueStateFadedDown; ++i) Frame(s);
  p->Fade(set, h, 4);
  EXPECT_EQ(r->target, bd::kLevelFull);
  EXPECT_EQ(r->dimMark, 0);
  p->Pause(set, h);
  EXPECT_EQ(p->IsPaused(set, h), 1u);
  p->Stop(set, h, 0);
  EXPECT_EQ(r->paused, 0u);
  Frame(s);
  EXPECT_EQ(r->state, kCueStateStopped);
  EXPECT_EQ(p->IsActive(set, h), 0u);
  Frame(s);
  EXPECT_EQ(r->active, 0u);
}

TEST_F(SoundTest, ATimedStopFadesOverTheRecordsFadeTime) {
  SoundSystem* s = LoadTones();
  const uint32_t h = PlayCue(10001);
  CueRecord* r = Record(s, h);
  StopCue(h, 0);
  EXPECT_FLOAT_EQ(r->step, (bd::kLevelFull / 60.0f) * bd::kFadeTimeScale / 1000.0f);
  int frames = 0;
  while (r->active != 0 && frames < 200) {
    Frame(s);
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 3);  // one second at 60 frames
}

TEST_F(SoundTest, AFailedEngineStartLeavesTheGameSilent) {
  xaudio::InjectAudioFailure(xaudio::AudioCall::Initialize);
  SoundSystem* s = LoadTones();
  EXPECT_EQ(s->engines.enginesReady.load(), 0u);
  EXPECT_EQ(PlayCue(10001), kNoCue);
  Frame(s);
}

// The cue-state service's cue objects play through the sound system by the
// cue name table: the name's index is the cue; an unknown name stays silent.
TEST_F(SoundTest, ANamedCuePlaysStopsAndLevelsTheCueOfItsName) {
  SoundSystem* s = Load(NamedTonePack({5}, {{5, "music_match"}, {7, "crowd"}}));
  EXPECT_EQ(FindCueIndexByName("music_match"), 5);
  EXPECT_EQ(FindCueIndexByName("crowd"), 7);
  EXPECT_EQ(FindCueIndexByName("music"), -1);  // whole names only
  NamedSoundCue cue("music_match");
  uint32_t state = 9;
  EXPECT_EQ(cue.QueryState(&state), 0);
  EXPECT_EQ(state, 0u);
  ASSERT_EQ(cue.Play(), 0);
  ASSERT_NE(cue.handle, kNoCue);
  EXPECT_EQ(Record(s, cue.handle)->cueIndex, 5u);
  Frame(s);
  cue.QueryState(&state);
  EXPECT_EQ(state, kSoundCuePlayingBit);
  cue.Level(0.5f);
  EXPECT_EQ(Record(s, cue.handle)->volumePercent, 50);
  const uint32_t handle = cue.handle;
  EXPECT_EQ(cue.Stop(1), 0);
  EXPECT_EQ(cue.handle, kNoCue);
  int frames = 0;
  while (Record(s, handle)->active != 0 && frames < 200) {
    Frame(s);
    ++frames;
  }
  EXPECT_EQ(Record(s, handle)->active, 0u);
  NamedSoundCue unknown("no_such_cue");
  EXPECT_EQ(unknown.Play(), 1);
  EXPECT_EQ(unknown.handle, kNoCue);
  EXPECT_EQ(ActiveRecords(s), 0u);
}

// The cue state service's tests on a loaded sound system: the running
// service is swapped out for a fresh one made on it, which the tear-down
// destroys before the running one comes back.
class CueServiceOnSoundTest : public SoundTest {
 protected:
  // The fresh service, made on the sound system loaded before.
  CueStateService* FreshCueService() {
    saved_ = gCueService;
    swapped_ = true;
    gCueService = nullptr;
    CreateCueStateService(sound_test::kSoundHeap);
    return GetCueService();
  }
  void TearDown() override {
    if (swapped_) {
      DestroyCueStateService();
      gCueService = saved_;
    }
    SoundTest::TearDown();
  }

 private:
  CueStateService* saved_ = nullptr;
  bool swapped_ = false;
};

TEST_F(CueServiceOnSoundTest, TheServiceMadeAfterTheSoundSystemPlaysItsMusicThroughIt) {
  SoundSystem* s = Load(NamedTonePack({3}, {{3, "music_match"}}));
  CueStateService* service = FreshCueService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->soundSystem, static_cast<CueSoundSystem*>(s));
  EXPECT_EQ(SetCueState(service, 16), 1);  // the state hook takes it
  EXPECT_EQ(IsCueServiceBusy(service), 0u);
  uint32_t out = 7;
  EXPECT_EQ(RemapCueId(&out, 100001), 0u);  // no remap table in the data
  ASSERT_NE(service->musicPlayer, nullptr);
  StartMusic(service->musicPlayer, 1);
  auto* music = static_cast<GameMusicPlayer*>(service->musicPlayer);
  ASSERT_NE(music->main.handle, kNoCue);
  EXPECT_EQ(Record(s, music->main.handle)->cueIndex, 3u);
  StartMusic(service->musicPlayer, 2);  // a kind the data has no cue for
  EXPECT_EQ(music->main.handle, kNoCue);
}

// The service's cue bank and event-cue player play the cue of the name a
// cue id builds, the id first mapped by the sound data's remap table: the
// bank once or into a handle word (the handle plus one, 0 for none), the
// event player until its stop-all; a name the data lacks stays silent.
TEST_F(CueServiceOnSoundTest, TheServicesBankAndEventPlayerPlayTheCuesOfTheirNames) {
  fixtures::SoundPackSpec plan = NamedTonePack({4}, {{3, "1000_0_5"}, {4, "8092_0_0"}, {6, "9050_0_0"}});
  for (uint32_t k = 1; k <= 92; ++k) plan.cueRemap.push_back({kCueRemapBase + k, kCueRemapBase + k});
  plan.cueRemap[91].mapped = 8092;
  SoundSystem* s = Load(plan);
  CueStateService* service = FreshCueService();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->bank, nullptr);
  ASSERT_NE(service->eventPlayer, nullptr);
  uint32_t out = 7;
  EXPECT_EQ(RemapCueId(&out, 100092), 1u);
  EXPECT_EQ(out, 8092u);
  EXPECT_EQ(RemapCueId(&out, 100093), 0u);  // past the table

  PlayBankCue(100005);
  ASSERT_EQ(ActiveRecords(s), 1u);
  uint32_t handle = 0;
  PlayBankCueInto(&handle, 100005);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(Record(s, handle - 1)->cueIndex, 3u);
  Frame(s);
  EXPECT_EQ(service->bank->HandleActive(&handle), 1u);
  service->bank->StopHandle(&handle);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(service->bank->HandleActive(&handle), 0u);
  uint32_t silent = 5;
  PlayBankCueInto(&silent, 100006);  // no cue of that name
  EXPECT_EQ(silent, 0u);

  for (int f = 0; f < 200 && ActiveRecords(s) != 0; ++f) Frame(s);
  ASSERT_EQ(ActiveRecords(s), 0u);
  PlayEventCue(100092);  // the looping cue 4, by its mapped name
  ASSERT_EQ(ActiveRecords(s), 1u);
  // 9050 names 9050_0_2 first, which the data lacks; the retry's 9050_0_0 plays.
  PlayEventCue(9050);
  EXPECT_EQ(ActiveRecords(s), 2u);
  PlayEventCue(100093);  // 0000_0_0: no such cue
  EXPECT_EQ(ActiveRecords(s), 2u);
  Frame(s);
  service->eventPlayer->StopAll();
  for (int f = 0; f < 200 && ActiveRecords(s) != 0; ++f) Frame(s);
  EXPECT_EQ(ActiveRecords(s), 0u);
}

// The service's slot player holds a cue per slot: an unnamed slot is
// silent (empty for its operations' answers), a named one plays its cue
// through the sound system; slot 0 only takes a start request. The stream
// player is asked for by code 9 but stays off without a sound output.
TEST_F(CueServiceOnSoundTest, TheServicesSlotAndStreamPlayersWorkOnTheSoundSystem) {
  SoundSystem* s = Load(NamedTonePack({3}, {{3, "slot_tone"}}));
  CueStateService* service = FreshCueService();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->slotPlayer, nullptr);
  auto* slots = static_cast<GameCueSlotPlayer*>(service->slotPlayer);
  EXPECT_EQ(StartCueSlot(slots, 1, 0), 1u);  // unnamed: nothing plays
  EXPECT_EQ(IsCueSlotPlaying(slots, 1), 0u);
  EXPECT_EQ(ActiveRecords(s), 0u);
  slots->NameSlot(2, "slot_tone");
  EXPECT_EQ(StartCueSlot(slots, 2, 5), 0u);
  ASSERT_NE(slots->cues[2].handle, kNoCue);
  EXPECT_EQ(Record(s, slots->cues[2].handle)->cueIndex, 3u);
  EXPECT_EQ(IsCueSlotPlaying(slots, 2), 1u);
  EXPECT_EQ(StopCueSlot(slots, 2, 1), 0u);
  EXPECT_EQ(IsCueSlotPlaying(slots, 2), 0u);
  slots->NameSlot(0, "slot_tone");
  EXPECT_EQ(StartCueSlot(slots, 0, 0), 0u);
  EXPECT_EQ(slots->slot0StartRequest, 1u);
  EXPECT_EQ(slots->cues[0].handle, kNoCue);  // slot 0 starts at the player's update
  slots->NameSlot(0, nullptr);
  slots->NameSlot(2, nullptr);

  ASSERT_NE(service->streamPlayer, nullptr);
  auto* stream = static_cast<GameStreamPlayer*>(service->streamPlayer);
  SetCueState(service, 9);
  EXPECT_EQ(stream->request, 1u);
  EXPECT_EQ(stream->active, 0u);  // no sound output: the stream stays off
  EXPECT_EQ(stream->streamRecord.buffer, nullptr);
  SetCueState(service, 21);
  EXPECT_EQ(stream->secondVoice, 1u);
  SetCueState(service, 22);
  EXPECT_EQ(stream->secondVoice, 0u);
}

}  // namespace
