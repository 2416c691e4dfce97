// The cue-state service over recording players: the calls each state code
// makes, in order, and the players' words they leave.
#include "match/sound/cue_state_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task_list.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/cue_service.h"
#include "match/flow_statics.h"
#include "match/sound/task_sfxe.h"
#include "runtime/xapi/xapi_types.h"

namespace {

using Log = std::vector<std::string>;

// Writes each command to the shared log under its own name, so one log shows the order across
// several cues. QueryState leaves no line: a test sets `stateWord` to choose what the service
// sees, and polling does not disturb the expected log.
class LoggedCue final : public SoundCue {
 public:
  LoggedCue(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  int32_t Play() override {
    log_->push_back(name_ + ".play");
    return playResult;
  }
  int32_t Stop(uint32_t flags) override {
    log_->push_back(name_ + ".stop" + std::to_string(flags));
    return 1;
  }
  // The level is logged as a whole percent, cut off rather than rounded: 1.0f gives "level100" and
  // 0.5f gives "level50".
  void Level(float level) override { log_->push_back(name_ + ".level" + std::to_string(int(level * 100))); }
  int32_t QueryState(uint32_t* out) override {
    *out = stateWord;
    return 0;
  }
  void Value(uint32_t v) override { log_->push_back(name_ + ".value" + std::to_string(v)); }
  uint32_t stateWord = 0;
  int32_t playResult = 1;

 private:
  Log* log_;
  std::string name_;
};

class LoggedMusic final : public MusicPlayer {
 public:
  explicit LoggedMusic(Log* log) : log_(log) {}
  void StartByKind(uint32_t kind) override { log_->push_back("music.kind" + std::to_string(kind)); }

 private:
  Log* log_;
};

class LoggedStream final : public StreamPlayer {
 public:
  explicit LoggedStream(Log* log) : log_(log) {}
  void Stop() override { log_->push_back("stream.stop"); }
  void Switch(uint32_t flag) override { log_->push_back("stream.switch" + std::to_string(flag)); }

 private:
  Log* log_;
};

// The hook's default result, 7, differs from the 1 of a repeated code and the 0 of a service
// without a sound system, so a 7 from SetCueState shows that the call got as far as the hook.
class LoggedSystem final : public CueSoundSystem {
 public:
  explicit LoggedSystem(Log* log) : log_(log) {}
  int32_t StateHook(int32_t code) override {
    log_->push_back("system.state" + std::to_string(code));
    return hookResult;
  }
  int32_t StatusQuery(uint32_t* out) override {
    *out = status;
    return 0;
  }
  void Release(uint32_t handle) override { log_->push_back("system.release" + std::to_string(handle)); }
  int32_t hookResult = 7;
  uint32_t status = 0;

 private:
  Log* log_;
};

// Hands out handles from 1 upwards, which keeps 0 free to mean no handle. At most one handle is
// active at a time, the one a test puts in `activeHandle`.
class LoggedBank final : public CueBank {
 public:
  explicit LoggedBank(Log* log) : log_(log) {}
  void Play(const CueName* name) override { log_->push_back(std::string("bank.play ") + name->name); }
  void PlayInto(uint32_t* handle, const CueName* name) override {
    *handle = nextHandle++;
    log_->push_back(std::string("bank.into ") + name->name);
  }
  void StopHandle(uint32_t* handle) override { log_->push_back("bank.stop" + std::to_string(*handle)); }
  uint32_t HandleActive(uint32_t* handle) override { return *handle != 0 && *handle == activeHandle ? 1 : 0; }
  uint32_t nextHandle = 1;
  uint32_t activeHandle = 0;

 private:
  Log* log_;
};

class LoggedEvents final : public EventCuePlayer {
 public:
  explicit LoggedEvents(Log* log) : log_(log) {}
  int32_t Play(const CueName* name) override {
    log_->push_back(std::string("event.play ") + name->name);
    // Counts down on every call: with `rejectFirst` 1 the first call answers 1 (rejected) and the
    // next answers 0. From then on the count is zero or below, so later calls are accepted.
    return rejectFirst-- > 0 ? 1 : 0;
  }
  void StopAll() override { log_->push_back("event.stopall"); }
  int rejectFirst = 0;

 private:
  Log* log_;
};

// Overrides the full stop because the base class body is empty and a call to it would leave
// nothing to check.
class LoggedSfxe final : public TaskSFXE {
 public:
  LoggedSfxe(Actor* actor, Log* log) : TaskSFXE(actor), log_(log) {}
  void StopAll() override { log_->push_back("sfxe.stopall"); }

 private:
  Log* log_;
};

// Puts a service wired to the logging players into the global `gCueService`, since functions such
// as PlayEventCue and RemapCueId take no service argument. The previous service is kept and put
// back afterwards.
class CueStateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gCueService;
    gCueService = &service_;
    service_.soundSystem = &system_;
    service_.slotPlayer = &slots_;
    service_.musicPlayer = &music_;
    service_.streamPlayer = &stream_;
    service_.bank = &bank_;
    service_.eventPlayer = &events_;
    service_.paramTable = &params_;
    slots_.slots[0] = &slot0_;
    slots_.slots[5] = nullptr;
    // Left empty on purpose: SlotOperations stops this slot to check that a slot without a cue is
    // accepted.
    music_.mainCue = &main_;
    music_.secondCue = &second_;
    for (uint32_t i = 0; i < kCueParamEntryCount; ++i) params_.entries[i] = &entries_[i];
    params_.count = kCueParamEntryCount;
    system_.output = &output_;
    system_.data = &data_;
    stream_.record = &record_;
    GetGameStatics()->Zero();
    // Mode 1 lets the music guard pass; MusicGuardFailsInMatchMode6 changes it to 6 to make the
    // guard fail.
    GameModeWord = 1;
    ClearActorTable();
  }
  void TearDown() override {
    // Frees the buffer a test may have made through SetStreamEnabled or PrepareStreamRecord.
    // TearDown runs before the members are destroyed, so `heaps_` still exists here.
    FreeStreamRecordBuffer(&record_);
    gCueService = saved_;
    GameModeWord = 0;
    GetGameStatics()->Zero();
    ClearActorTable();
  }
  void SetPhase(uint32_t phase) { GetGameStatics()->SetU32(GameStaticsLayout::kPhaseWord, phase); }
  // Empties the log as it returns it, so each check covers only the calls made since the previous
  // Take.
  Log Take() {
    Log out;
    out.swap(log_);
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the heaps and the log must stay
  // ahead of the players that hold the log's address.
  engine_test::ArenaHeaps heaps_{1u << 20, 6, 64};
  Log log_;
  CueStateService service_;
  CueStateService* saved_ = nullptr;
  LoggedSystem system_{&log_};
  CueSlotPlayer slots_;
  LoggedCue slot0_{&log_, "slot0"};
  LoggedCue main_{&log_, "main"};
  LoggedCue second_{&log_, "second"};
  LoggedMusic music_{&log_};
  LoggedStream stream_{&log_};
  LoggedBank bank_{&log_};
  LoggedEvents events_{&log_};
  CueParamTable params_;
  CueParamEntry entries_[kCueParamEntryCount];
  SoundOutput output_{1, 8};
  CueSoundData data_;
  StreamRecord record_;
};

// A repeat of the current code answers 1 and stops before the hook. The start request is cleared
// between the two calls, so a second start would show up as a 1 again.
TEST_F(CueStateServiceTest, Code16TwiceStartsSlotZeroOnceAndTheSecondCallAnswersOne) {
  service_.flags = kCueFlagEventMuted;
  EXPECT_EQ(SetCueState(&service_, 16), 7);
  EXPECT_EQ(slots_.slot0StartRequest, 1u);
  EXPECT_EQ(entries_[24].value, kCueParamP);
  EXPECT_EQ(slot0_.entry, &entries_[24]);
  EXPECT_EQ(service_.flags, 0u);
  EXPECT_EQ(Take(), (Log{"system.state16"}));
  slots_.slot0StartRequest = 0;
  EXPECT_EQ(SetCueState(&service_, 16), 1);
  EXPECT_EQ(slots_.slot0StartRequest, 0u);
  EXPECT_TRUE(Take().empty());
}

// These two codes are exempt from the repeat check that stops a second 16: each call reaches the
// hook, and each 75 starts music kind 11 again before it.
TEST_F(CueStateServiceTest, Codes66And75AreAppliedEveryTime) {
  EXPECT_EQ(SetCueState(&service_, 66), 7);
  EXPECT_EQ(SetCueState(&service_, 66), 7);
  EXPECT_EQ(SetCueState(&service_, 75), 7);
  EXPECT_EQ(SetCueState(&service_, 75), 7);
  EXPECT_EQ(Take(), (Log{"system.state66", "system.state66", "music.kind11", "system.state75", "music.kind11",
                         "system.state75"}));
}

// The expected log fixes the order of the full stop: slot 0, event cues, stream, music, the
// actors' effects, and the hook last. The second music cue is stopped although its state word is
// 0, and actor `c`, having no task, adds no line.
TEST_F(CueStateServiceTest, Code12StopsEverythingAndTheSfxeOfEachActor) {
  Actor a;
  Actor b;
  Actor c;  // no 'SFXE' task
  LoggedSfxe sa(&a, &log_);
  LoggedSfxe sb(&b, &log_);
  TaskAppend(&a.taskRoot, &sa);
  TaskAppend(&b.taskRoot, &sb);
  SetActorTableEntry(0, &a);
  SetActorTableEntry(1, &b);
  SetActorTableEntry(2, &c);
  slot0_.stateWord = kSoundCuePlayingBit;
  main_.stateWord = 0x4;
  stream_.active = 1;
  service_.variantMode = 2;
  EXPECT_EQ(SetCueState(&service_, 12), 7);
  EXPECT_EQ(service_.variantMode, 0);
  EXPECT_EQ(slots_.stopMark, 1u);
  EXPECT_EQ(stream_.active, 0u);
  EXPECT_EQ(music_.active, 0u);
  EXPECT_EQ(Take(), (Log{"main.level100", "slot0.stop0", "event.stopall", "stream.stop", "main.stop1",
                         "second.stop1", "sfxe.stopall", "sfxe.stopall", "system.state12"}));
  // The tasks are locals declared after the actors and so are destroyed first; unlinking them
  // keeps the actors' lists from pointing at dead tasks.
  TaskUnlink(&sa);
  TaskUnlink(&sb);
}

// In mode 6 code 8 still changes the flags and reaches the hook, but starts no music. Back in mode
// 1, code 9 starts music kind 1, sets the main cue to full level and turns the stream on.
TEST_F(CueStateServiceTest, MusicGuardFailsInMatchMode6) {
  GameModeWord = 6;
  service_.flags = kCueFlagEventMuted | kCueFlagReactionMuteMark;
  SetCueState(&service_, 8);
  EXPECT_EQ(service_.flags, kCueFlagReactionMuted);
  EXPECT_EQ(Take(), (Log{"system.state8"}));
  GameModeWord = 1;
  SetCueState(&service_, 9);
  EXPECT_EQ(stream_.request, 1u);
  EXPECT_EQ(stream_.active, 1u);
  EXPECT_EQ(stream_.enabled, 1u);
  EXPECT_EQ(Take(), (Log{"music.kind1", "main.level100", "system.state9"}));
}

// Code 48 puts handle 1 in A. With 1 active, code 49 stops it, clears A and starts handle 2 in B.
// In the last call A holds the active handle 9, so the bank gets no call even though B still holds
// 2.
TEST_F(CueStateServiceTest, Codes48And49SwapTheBankHandles) {
  SetCueState(&service_, 48);
  EXPECT_EQ(service_.bankHandleA, 1u);
  bank_.activeHandle = 1;
  SetCueState(&service_, 49);
  EXPECT_EQ(service_.bankHandleA, 0u);
  EXPECT_EQ(service_.bankHandleB, 2u);
  bank_.activeHandle = 9;
  service_.bankHandleA = 9;
  SetCueState(&service_, 48);  // handle A still active: only B is looked at
  EXPECT_EQ(Take(), (Log{"bank.into 1000_8_6", "system.state48", "bank.stop1", "bank.into 1000_8_8",
                         "system.state49", "system.state48"}));
}

// Phase 4 keeps the loaded entry and phase 3 lets it go. Handles 11 and 12 are released before the
// hook runs, while the zero handle is skipped. Code 66 is used because it is applied on every
// call, so the same code can be sent in both phases.
TEST_F(CueStateServiceTest, ReleaseByPhase) {
  LoadedEntryHandles handles{0, 11, 12};
  system_.loaded[1] = {1, 0, &handles, 0};
  SetPhase(4);
  SetCueState(&service_, 66);
  EXPECT_EQ(system_.loaded[1].inUse, 1u);
  SetPhase(3);
  SetCueState(&service_, 66);
  EXPECT_EQ(system_.loaded[1].inUse, 0u);
  EXPECT_EQ(system_.loaded[1].handles, nullptr);
  EXPECT_EQ(Take(), (Log{"system.state66", "system.release11", "system.release12", "system.state66"}));
}

// The tail stores the code and calls the hook, leaving the flags as they were. Without a sound
// system the answer is 0, yet code 5 still does its flag work: it clears 0x2 and sets 0x8, so 0x2A
// becomes 0x28.
TEST_F(CueStateServiceTest, CodesWithoutAHandlerRunOnlyTheTail) {
  for (int32_t code : {4, 82, 13, -3}) {
    service_.flags = 0x2A;
    EXPECT_EQ(SetCueState(&service_, code), 7);
    EXPECT_EQ(service_.code, code);
    EXPECT_EQ(service_.flags, 0x2Au);
  }
  service_.soundSystem = nullptr;
  EXPECT_EQ(SetCueState(&service_, 5), 0);
  EXPECT_EQ(service_.flags, 0x28u);
}

// The start values show both halves of each change. Code 59, for example, turns 0x22 into 0x8: it
// clears 0x20 and 0x2 and sets 0x8.
TEST_F(CueStateServiceTest, FlagCodesTable) {
  struct Row {
    int32_t code;
    uint32_t before, after;
  } rows[] = {{5, 0x2, 0x8},   {6, 0x2A, 0x0}, {7, 0x0, 0x2},    {18, 0x2, 0x28}, {43, 0x2A, 0x28},
              {59, 0x22, 0x8}, {60, 0x0, 0xA}, {62, 0x2A, 0x20}, {70, 0x0, 0x2},  {76, 0x2, 0x8}};
  for (const Row& r : rows) {
    // No row uses -100, so no row can be taken for a repeat of the code before it.
    service_.code = -100;
    service_.flags = r.before;
    SetCueState(&service_, r.code);
    EXPECT_EQ(service_.flags, r.after) << r.code;
  }
}

// Either source is enough, and any non-zero busy word counts: 3 is answered as 1.
TEST_F(CueStateServiceTest, BusyWordOrSoundSystemStatus) {
  EXPECT_EQ(IsCueServiceBusy(&service_), 0u);
  system_.status = 1;
  EXPECT_EQ(IsCueServiceBusy(&service_), 1u);
  system_.status = 0;
  service_.busy = 3;
  EXPECT_EQ(IsCueServiceBusy(&service_), 1u);
}

// Stopping the empty slot 5 still answers 1 and clears its start request. Starting slot 4 with
// value 3 selects entry 15, links it to entry 10 and passes the value on before playing. Slot 7
// answers 1 but plays nothing.
TEST_F(CueStateServiceTest, SlotOperations) {
  EXPECT_EQ(IsCueSlotPlaying(&slots_, 0), 0u);
  slot0_.stateWord = kSoundCuePlayingBit;
  EXPECT_EQ(IsCueSlotPlaying(&slots_, 0), 1u);
  slots_.slot5StartRequest = 1;
  EXPECT_EQ(StopCueSlot(&slots_, 5, 0), 1u);
  EXPECT_EQ(slots_.slot5StartRequest, 0u);
  LoggedCue four(&log_, "four");
  slots_.slots[4] = &four;
  entries_[15].link = nullptr;
  EXPECT_EQ(StartCueSlot(&slots_, 4, 3), 1u);
  EXPECT_EQ(four.entry, &entries_[15]);
  EXPECT_EQ(four.useEntry, 0u);
  EXPECT_EQ(entries_[15].link, &entries_[10]);
  EXPECT_EQ(StartCueSlot(&slots_, 7, 0), 1u);
  EXPECT_EQ(Take(), (Log{"four.value3", "four.play"}));
  // With selector 1 the level reaches neither of the logged music cues.
  music_.selector = 1;
  SetMusicLevel(&music_, 0.5f);
  EXPECT_TRUE(Take().empty());
}

// With the main cue in this state the second cue is left alone too, as the log stays empty.
TEST_F(CueStateServiceTest, StopMusicLeavesAnInactiveMainCue) {
  main_.stateWord = 0x20;
  StopMusicCues(&music_, 0);
  EXPECT_TRUE(Take().empty());
}

// The 9 written to `areaD` acts as a marker: the first switch-on clears it, and the second leaves
// it, which shows that no reset took place. The buffer takes two bytes per unit, so 8 units give
// 16 bytes and 100 give 200.
TEST_F(CueStateServiceTest, StreamSwitchedOnTwiceResetsOnceAndARegrownCountGetsANewBuffer) {
  record_.areaD[5] = 9;
  SetStreamEnabled(&stream_, 1);
  EXPECT_EQ(record_.areaD[5], 0);
  ASSERT_NE(record_.buffer, nullptr);
  EXPECT_EQ(record_.bufferBytes, 16u);
  record_.areaD[5] = 9;
  SetStreamEnabled(&stream_, 1);
  EXPECT_EQ(record_.areaD[5], 9);
  output_.unitCount = 100;
  EXPECT_EQ(PrepareStreamRecord(&record_), 1u);
  EXPECT_EQ(record_.bufferBytes, 200u);
  // With the output not ready, switching off still clears `active` but makes no stop call on the
  // stream.
  output_.ready = 0;
  SetStreamEnabled(&stream_, 0);
  EXPECT_EQ(stream_.active, 0u);
  EXPECT_TRUE(Take().empty());
}

// A field too wide for its place becomes zeros instead of being cut: 12345 gives "0000" and 12
// gives "0". A long id is split from the right, 123456 into 1234, 5 and 6, while a short one such
// as 9500 fills the first field alone.
TEST_F(CueStateServiceTest, CueNames) {
  struct Row {
    uint32_t a, b, c;
    const char* name;
  } rows[] = {{7, 3, 4, "0007_3_4"}, {12345, 3, 4, "0000_3_4"}, {7, 12, 4, "0007_0_4"}};
  for (const Row& r : rows) {
    CueName n;
    FormatCueName(&n, r.a, r.b, r.c);
    EXPECT_STREQ(n.name, r.name);
  }
  CueName n;
  BuildCueName(&n, 123456);
  EXPECT_STREQ(n.name, "1234_5_6");
  BuildCueName(&n, 9500);
  EXPECT_STREQ(n.name, "9500_0_0");
  // Variant mode 2 makes the last field of 9120 a 1. The 2 that 9050 gets from BuildEventCueName
  // does not depend on it: EventCueMutesAndRetry gets the same name without setting the mode.
  service_.variantMode = 2;
  BuildCueName(&n, 9120);
  EXPECT_STREQ(n.name, "9120_0_1");
  BuildEventCueName(&n, 9050);
  EXPECT_STREQ(n.name, "9050_0_2");
}

// Ids from 100001 count the pairs from 1, and the second word of the pair is the result: 100002
// gives 666. The ids on either side of the table, 100000 and 100003, answer 0 and leave `out`
// untouched.
TEST_F(CueStateServiceTest, RemapTable) {
  const uint32_t pairs[] = {0, 555, 0, 666};
  const CueRemapTable table{2, pairs};
  data_.remap = &table;
  uint32_t out = 42;
  EXPECT_EQ(RemapCueId(&out, 100000), 0u);
  EXPECT_EQ(RemapCueId(&out, 100003), 0u);
  EXPECT_EQ(out, 42u);
  EXPECT_EQ(RemapCueId(&out, 100002), 1u);
  EXPECT_EQ(out, 666u);
  PlayBankCue(100001);
  EXPECT_EQ(Take(), (Log{"bank.play 0555_0_0"}));
}

// A rejected event name is tried once more with its last field 0. With both mute flags set, 9200
// is silent but 8000 still plays; in phase 4 the event mute silences 8000 as well, and only
// `kPhaseCue` gets through.
TEST_F(CueStateServiceTest, EventCueMutesAndRetry) {
  events_.rejectFirst = 1;
  PlayEventCue(9050);
  EXPECT_EQ(Take(), (Log{"event.play 9050_0_2", "event.play 9050_0_0"}));
  service_.flags = kCueFlagEventMuted | kCueFlagReactionMuted;
  PlayEventCue(8000);
  PlayEventCue(9200);
  EXPECT_EQ(Take(), (Log{"event.play 8000_0_0"}));
  service_.flags = kCueFlagEventMuted;
  SetPhase(4);
  PlayEventCue(8000);
  PlayEventCue(kPhaseCue);
  EXPECT_EQ(Take(), (Log{"event.play 0000_0_0"}));
}

// The event cue comes before the stream switch in both codes; 21 switches the stream on and 22
// switches it off.
TEST_F(CueStateServiceTest, StreamEventCodes) {
  SetCueState(&service_, 21);
  SetCueState(&service_, 22);
  EXPECT_EQ(Take(), (Log{"event.play 0000_0_0", "stream.switch1", "system.state21", "event.play 0000_0_0",
                         "stream.switch0", "system.state22"}));
}

// Call A reports whether slot 0 plays, B stops it and C requests its start. No remap table is set
// here, so 100005 keeps its own number and becomes "1000_0_5".
TEST_F(CueStateServiceTest, TheFighterForwardersReachSlotZeroTheBankAndTheEventPlayer) {
  EXPECT_EQ(CueServiceCallA(), 0u);
  slot0_.stateWord = kSoundCuePlayingBit;
  EXPECT_EQ(CueServiceCallA(), 1u);
  EXPECT_EQ(CueServiceCallB(), 1u);
  EXPECT_EQ(CueServiceCallC(), 0u);
  EXPECT_EQ(slots_.slot0StartRequest, 1u);
  CueCallA(100005);
  RequestDeferredCue();
  EXPECT_EQ(service_.requestCount, 2u);
  EXPECT_EQ(Take(), (Log{"slot0.stop0", "bank.play 1000_0_5", "event.play 0000_0_0"}));
}

// Runs without the fixture, on the service and players that CreateCueStateService builds itself.
// The global is cleared first and restored at the end.
TEST(CueStateServiceBootTest, TheCreatedServiceTakesStateCodesThroughItsSoundSystem) {
  engine_test::ArenaHeaps heaps{1u << 20, 6, 64};
  CueStateService* saved = gCueService;
  gCueService = nullptr;
  CreateCueStateService(5);
  ASSERT_NE(GetCueService(), nullptr);
  // A repeated code would answer 1 as well, so the stored code is checked next to show that 16 was
  // really taken.
  EXPECT_EQ(SetCueState(GetCueService(), 16), 1);
  EXPECT_EQ(GetCueService()->code, 16);
  EXPECT_EQ(IsCueServiceBusy(GetCueService()), 0u);
  uint32_t out = 5;
  EXPECT_EQ(RemapCueId(&out, 100001), 0u);
  // Slot 0 of the created slot player takes the start request.
  ASSERT_NE(GetCueService()->slotPlayer, nullptr);
  EXPECT_EQ(CueServiceCallC(), 0u);
  EXPECT_EQ(GetCueService()->slotPlayer->slot0StartRequest, 1u);
  EXPECT_EQ(CueServiceCallB(), 0u);  // the slot's cue stops (and the request is cleared)
  EXPECT_EQ(GetCueService()->slotPlayer->slot0StartRequest, 0u);
  DestroyCueStateService();
  EXPECT_EQ(GetCueService(), nullptr);
  gCueService = saved;
}

// The word works as a pending mark: the injected error leaves it at 1, and the next call, which
// succeeds, clears it. The code is set back to 0 in between so that the second 6 is not dropped as
// a repeat.
TEST_F(CueStateServiceTest, Code6CallsTheConsoleRoutineUntilItIsDone) {
  service_.systemCallWord = 1;
  zorn::xapi::InjectError("XMPSoundStateRoutine", 5);
  SetCueState(&service_, 6);
  EXPECT_EQ(service_.systemCallWord, 1u);
  service_.code = 0;
  SetCueState(&service_, 6);
  EXPECT_EQ(service_.systemCallWord, 0u);
}

// A mark needs a listed action, neither mute flag and a non-null other actor. The stamp is copied
// from `ModeCompanionWord`, set to 77 so that a copied stamp differs from the cleared 0.
TEST_F(CueStateServiceTest, TheReactionCheckMarksTheListedActionsUnlessMuted) {
  Actor watched, other;
  TaskSFXE sfxe(&other);
  sfxe.watchedActor = &watched;
  ModeCompanionWord = 77;
  struct Case {
    uint16_t action;
    uint32_t flags;
    bool withOther;
    uint32_t marked;
  };
  const Case cases[] = {
      {kReactionActionIds[0], 0, true, 1},
      {kReactionActionIds[19], 0, true, 1},
      {uint16_t(kReactionActionIds[0] + 1000), 0, true, 0},
      {kReactionActionIds[3], kCueFlagEventMuted, true, 0},
      {kReactionActionIds[3], kCueFlagReactionMuted, true, 0},
      {kReactionActionIds[3], 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Cleared for each case, so a mark left by an earlier one cannot pass for a new one.
    sfxe.reactionRequest = 0;
    sfxe.requestStamp = 0;
    watched.actionId = c.action;
    service_.flags = c.flags;
    MarkActionSoundCue(&sfxe, c.withOther ? &other : nullptr);
    EXPECT_EQ(sfxe.reactionRequest, c.marked);
    EXPECT_EQ(sfxe.requestStamp, c.marked != 0 ? 77u : 0u);
  }
  // Without the service nothing is marked; without a watched actor neither.
  watched.actionId = kReactionActionIds[0];
  service_.flags = 0;
  gCueService = nullptr;
  MarkActionSoundCue(&sfxe, &other);
  EXPECT_EQ(sfxe.reactionRequest, 0u);
  gCueService = &service_;
  sfxe.watchedActor = nullptr;
  MarkActionSoundCue(&sfxe, &other);
  EXPECT_EQ(sfxe.reactionRequest, 0u);
  ModeCompanionWord = 0;
}

}  // namespace
