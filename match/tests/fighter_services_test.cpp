// The forwarders, the action variants and pad vibration, the actors'
// motion-state set-up and reset, and the small record operations.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/files/pach.h"
#include "engine/random.h"
#include "engine/random_data.h"
#include "match/actors/actor.h"
#include "match/cue_service.h"
#include "match/events/task_cvib.h"
#include "match/fighter/actor_motion_state.h"
#include "match/fighter/forwarders.h"
#include "match/fighter/motion_requests.h"
#include "match/fighter/record_ops.h"
#include "match/flow_statics.h"
#include "match/motion/motion_clock.h"
#include "match/motion/motion_data.h"
#include "match/sound/actor_sound_table.h"
#include "match/sound/record_host.h"
#include "match/sound/sound_system.h"
#include "match/sound/tests/recording_cue_player.h"
#include "match/task_tags.h"
#include "match/tests/fighter_test_support.h"
#include "match/tests/keyed_record_tables.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/vibration_pack_writer.h"
#include "ui/input/vibration_module.h"

namespace {

using fighter_test::FighterTest;

// ---------------------------------------------------------------------------
// Facade forwarders.

TEST_F(FighterTest, FacadeForwardersAnswerTheirDefaultsWithoutASoundSystem) {
  // With no record host, the cue play and the activity query answer 0xFFFF and the select and the
  // two plain calls answer 0. The stop call has no result checked here: it only has to return.
  gRecordHost = nullptr;
  EXPECT_EQ(FacadePlayCue(5u), 0xFFFFu);
  EXPECT_EQ(FacadeIsCueActive(5u), 0xFFFFu);
  EXPECT_EQ(FacadeSelect(1u, 2u, 3u), 0u);
  EXPECT_EQ(FacadeCallA(), 0u);
  EXPECT_EQ(FacadeCallC(), 0u);
  FacadeStopCue(1, 2);
}

TEST_F(FighterTest, FacadeForwardersReachTheSoundSystem) {
  auto system = std::make_unique<SoundSystem>(0u);
  RecordingCuePlayer player;
  CuePlayerBase* own = system->cuePlayer;
  // The recorder is declared after the system and so is destroyed before it. The system's own
  // player has to be back in place by the end of the test, or the system would be destroyed
  // holding a pointer to a dead recorder.
  system->cuePlayer = &player;
  gSoundSystem = system.get();
  EXPECT_EQ(FacadePlayCue(10005u), 0u);
  EXPECT_EQ(player.played, std::vector<int32_t>{10005});
  EXPECT_EQ(FacadeIsCueActive(0u), 0u);
  FacadeStopCue(7, 1);
  EXPECT_EQ(player.stopped, (std::vector<RecordingCuePlayer::StopCall>{{7, 1}}));
  // A first argument of 1 requests the music cue with its repeat word, and 0 withdraws the
  // request. Both answer 1, which tells that a sound system took the call, where the answer
  // without one is 0.
  EXPECT_EQ(FacadeSelect(1u, 40001u, 1u), 1u);
  EXPECT_EQ(system->musicRequested, 1u);
  EXPECT_EQ(system->musicCueId, 40001);
  EXPECT_EQ(system->musicRepeat, 1u);
  EXPECT_EQ(FacadeSelect(0u, 0u, 0u), 1u);
  EXPECT_EQ(system->musicRequested, 0u);
  EXPECT_EQ(FacadeCallA(), 1u);
  EXPECT_EQ(system->actorSounds->enabled, 1u);
  // The answer is again 1 although this call switches the actor sounds off: it reports that the
  // call got through, not the new state of the enabled word.
  EXPECT_EQ(FacadeCallC(), 1u);
  EXPECT_EQ(system->actorSounds->enabled, 0u);
  system->cuePlayer = own;
  gSoundSystem = nullptr;
}

// ---------------------------------------------------------------------------
// Cue forwarders.

class CountingCue : public CueObject {
 public:
  // The two methods answer from different bases, so a result names both the method and its
  // arguments: 40 is OpA with index 0, and 50 is OpB with both arguments 0.
  uint32_t OpA(uint32_t index) override { return 40 + index; }
  uint32_t OpB(uint32_t code, uint32_t zero) override { return 50 + code + zero; }
};

TEST(CueForwarderTest, DefaultsWithoutTheServiceOrACurrentCue) {
  gCueService = nullptr;
  // The defaults are not alike: the first call falls back to 0, the second and third to 1. A
  // service without a current object gives the same answers as no service at all.
  EXPECT_EQ(CueServiceCallA(), 0u);
  EXPECT_EQ(CueServiceCallB(), 1u);
  EXPECT_EQ(CueServiceCallC(), 1u);
  EXPECT_EQ(CueServiceSetFlags(4), 0u);
  EXPECT_EQ(CueCallA(10), 0u);
  CueStateService service;
  gCueService = &service;
  EXPECT_EQ(CueServiceCallA(), 0u);
  EXPECT_EQ(CueServiceCallB(), 1u);
  EXPECT_EQ(CueServiceCallC(), 1u);
  // The flag mask is ORed in.
  service.flags = 0x11;
  // 0x11 | 0x6 = 0x17, so the bits already set survive. The answer 1 means the service took the
  // mask, against 0 without a service.
  EXPECT_EQ(CueServiceSetFlags(0x6), 1u);
  EXPECT_EQ(service.flags, 0x17u);
  CountingCue cue;
  service.currentObject = &cue;
  EXPECT_EQ(CueServiceCallA(), 40u);
  EXPECT_EQ(CueServiceCallB(), 50u);
  service.currentWord = 77;
  // This call answers 1 with or without a cue, so its effect shows only in the service: the
  // current word, 77, is copied to the last-run word.
  EXPECT_EQ(CueServiceCallC(), 1u);
  EXPECT_EQ(service.lastRunWord, 77u);
  // The deferred request takes no id from its caller and always asks for 100092. CueCallB passes
  // its caller's id on with option 0, and the request count of 2 covers the two calls.
  RequestDeferredCue();
  EXPECT_EQ(service.lastRequestId, 100092u);
  CueCallB(9001);
  EXPECT_EQ(service.lastRequestId, 9001u);
  EXPECT_EQ(service.lastRequestOption, 0u);
  EXPECT_EQ(service.requestCount, 2u);
  // The service is a local, so the global pointer must be cleared before the test returns.
  gCueService = nullptr;
}

TEST(PackNameTest, EntriesByKeyAndNoneForAbsentKeys) {
  // The pack's only entry has key 3 and stands at index 0, so finding it shows that the lookup
  // goes by key and not by position.
  std::vector<uint8_t> blob = fixtures::WritePack({{3, fixtures::PackEntryKind::Plain, {9, 8, 7}}});
  PachHandle pack;
  PachAttach(&pack, blob.data(), uint32_t(blob.size()));
  const uint8_t* data = FindPackName(&pack, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 9);
  EXPECT_EQ(FindPackName(&pack, 4), nullptr);
}

// ---------------------------------------------------------------------------
// Action variants and pad vibration.

TEST_F(FighterTest, VariantsComeFromTheRecordsThatFollowWithoutAGap) {
  struct Case {
    std::vector<uint32_t> kinds;  // kinds of (id 500, kind, 0) that exist
    std::vector<int32_t> candidates;
  };
  // Variant 0 needs no record and is always a candidate. The count then runs up from kind 1 and
  // stops at the first one absent: {2} leaves only 0, and {1, 2, 4} gives 0, 1 and 2, since the
  // gap at 3 hides 4.
  for (const Case& c : {Case{{}, {0}}, Case{{2}, {0}}, Case{{1}, {0, 1}}, Case{{1, 2, 4}, {0, 1, 2}},
                        Case{{1, 2, 3, 4}, {0, 1, 2, 3, 4}}}) {
    std::vector<test_support::RecordKey> keys;
    for (uint32_t k : c.kinds) keys.push_back({500, uint8_t(k), 0});
    test_support::KeyedRecordTables set(keys);
    set.Publish();
    RandomByteIndex = 250;
    const int32_t variant = PickRandomActionVariant(500);
    if (c.candidates.size() == 1) {
      EXPECT_EQ(variant, 0);
      // Without variant 1 the cursor does not move.
      EXPECT_EQ(int(RandomByteIndex.load()), 250);
    } else {
      // The byte under the cursor before it moves makes the choice, modulo the number of
      // candidates. With three candidates a byte of 7 would give 7 % 3 = 1, the variant 1.
      EXPECT_EQ(variant, c.candidates[kRandomByteTable[250] % c.candidates.size()]);
      EXPECT_EQ(int(RandomByteIndex.load()), 251);
    }
  }
  // The cursor wraps after 255.
  test_support::KeyedRecordTables one({{500, 1, 0}});
  // One variant beyond 0 is enough to make the pick draw a byte; with none the cursor would stay
  // at 255 and the wrap would not be seen.
  one.Publish();
  RandomByteIndex = 255;
  PickRandomActionVariant(500);
  EXPECT_EQ(int(RandomByteIndex.load()), 0);
}

class VetoActor : public Actor {
 public:
  // The mute answer comes from a field, so the same actor can be tried with and without its veto.
  int32_t IsVibrationMuted() override { return veto; }
  int32_t veto = 0;
};

TEST_F(FighterTest, PadsVibrateUnlessTheActorVetoes) {
  VibrationService* module = NewHeapObject<VibrationService>();
  // Every controller gets a nonzero enable word first; with a 0 there the pattern would not start,
  // whatever the actor answers.
  for (uint32_t c = 0; c < kVibrationControllers; ++c) SetControllerWordA(c, 1);
  // Eight patterns make index 6, the one asked for below, a valid one.
  std::vector<fixtures::VibrationPatternSpec> patterns(8, fixtures::VibrationPatternSpec{1, {{1, 1}}});
  const std::vector<uint8_t> data = fixtures::WriteVibrationPatternData(patterns, true);
  LoadVibrationPatternData(data.data(), uint32_t(data.size()));
  VetoActor actor;
  // The actor's slotStyle selects the controller: pattern 6 is then found in slot 2.
  actor.slotStyle = 2;
  VibrateActorPad(nullptr, &actor, 6);
  EXPECT_EQ(VibrationPatternOf(2), 6);
  // The running pattern must be stopped first, or slot 2 would still show 6 and hide the effect of
  // the veto. All slots are then searched, so a pattern started in a wrong one would be noticed
  // too.
  StopAllVibration();
  actor.veto = 1;
  VibrateActorPad(nullptr, &actor, 6);
  for (int32_t slot = 0; slot < int32_t(kVibrationSlots); ++slot) EXPECT_EQ(VibrationPatternOf(slot), -1);
  // A controller whose enable word is 0 does nothing.
  actor.veto = 0;
  SetControllerWordA(2, 0);
  VibrateActorPad(nullptr, &actor, 6);
  EXPECT_EQ(VibrationPatternOf(2), -1);
  DeleteHeapObject(module, 1);
  EXPECT_EQ(StartVibrationPattern(0, 1), nullptr);  // no service, no data: nothing
}

// ---------------------------------------------------------------------------
// Motion-state set-up and reset.

// A task that counts its resets.
class ResetCounter : public TaskBase {
 public:
  explicit ResetCounter(std::vector<uint32_t>* log, uint32_t tag) : TaskBase(tag), log_(log) {}
  // The log belongs to the test and is shared by tasks in different lists, so it shows the order
  // of the resets as well as which tasks had one.
  void Reset() override { log_->push_back(tag); }

 private:
  std::vector<uint32_t>* log_;
};

TEST_F(FighterTest, InitKeepsTheAnchorsItFindsAndSetsTheStartingValues) {
  Actor actor;
  TaskBase* aux = actor.auxTaskList;
  // These fields are moved away from their starting values, so the checks below can pass only if
  // the set-up stores them. The action id is the exception: it has to come through unchanged.
  actor.active() = 1;
  actor.slotA = 4;
  actor.flagByteB = 0;
  actor.drawOrderWord = 1;
  actor.actionId = 2100;
  InitActorMotionState(&actor);
  EXPECT_EQ(actor.active().load(), 0u);
  EXPECT_EQ(actor.directed().load(), 0u);
  EXPECT_EQ(actor.slotA, -1);
  EXPECT_EQ(actor.activeByte, 1);
  EXPECT_EQ(actor.flagByteB, 1);
  EXPECT_EQ(actor.drawOrderWord, 0u);
  EXPECT_EQ(int32_t(actor.actionId), 2100);  // the action stays
  EXPECT_EQ(actor.auxTaskList, aux);
  // A second set-up must find the anchor already there and keep it, not put a new one in its
  // place.
  InitActorMotionState(&actor);
  EXPECT_EQ(actor.auxTaskList, aux);
}

TEST_F(FighterTest, ResetRecreatesTheMotionListAndResetsEveryTask) {
  std::vector<uint32_t> log;
  Actor actor;
  CreateMotionListTask(&actor);
  TaskBase* oldAnchor = actor.motionTaskList;
  // This task goes into the motion list, which the reset replaces. Its tag must be missing from
  // the log afterwards: it is deleted with the old list and is not reset.
  TaskAppend(oldAnchor, NewHeapObject<ResetCounter>(&log, kTagMYRT));
  EXPECT_NE(GetTaskMYRT(&actor), nullptr);
  TaskAppend(&actor.taskRoot, NewHeapObject<ResetCounter>(&log, FourCC("ma1 ")));
  TaskAppend(actor.auxTaskList, NewHeapObject<ResetCounter>(&log, FourCC("aux ")));
  TaskAppend(actor.taskListC, NewHeapObject<ResetCounter>(&log, FourCC("lsC ")));
  actor.scratchBlockC[kActorKeepByte] = 0x5A;
  actor.scratchBlockC[0] = 1;
  actor.actionId = 2100;
  actor.requestTime = 4.0f;
  actor.controlRecord[5] = 9;
  actor.orientation.y = 1.0f;
  actor.limitWord = 3;
  // Preparing the root task sets off the whole reset of the actor. From here on oldAnchor points
  // to a deleted list and must not be used.
  actor.taskRoot.Prepare();
  EXPECT_EQ(actor.scratchBlockC[kActorKeepByte], 0x5A);
  EXPECT_EQ(actor.scratchBlockC[0], 0);
  EXPECT_EQ(int32_t(actor.actionId), 0);
  EXPECT_EQ(actor.requestTime, 0.0f);
  EXPECT_EQ(int32_t(actor.controlRecord[5]), 0);
  EXPECT_EQ(actor.orientation.y, 0.0f);
  // The limit word and the pose float go back to named resting values, unlike the fields above,
  // which go to 0.
  EXPECT_EQ(actor.limitWord, kActorSizeWordReset);
  EXPECT_EQ(actor.poseFloatB, kRestPoseFloat);
  // A fresh, empty motion list; the old one went with its tasks.
  EXPECT_NE(actor.motionTaskList, nullptr);
  EXPECT_EQ(actor.motionTaskList->next, nullptr);
  EXPECT_EQ(GetTaskMYRT(&actor), nullptr);
  // Every member of the main list and of the other lists was reset, the
  // main list's head not.
  EXPECT_EQ(log, std::vector<uint32_t>({FourCC("ma1 "), FourCC("aux "), FourCC("lsC ")}));
  EXPECT_EQ(GetTaskMYRT(nullptr), nullptr);
}

TEST_F(FighterTest, ListHeadsVisitOnlyWhileActive) {
  struct Visited : TaskBase {
    Visited() : TaskBase(FourCC("vist")) {}
    void Visit() override { ++visits; }
    int visits = 0;
  };
  TaskBase head(0);
  Visited* v = NewHeapObject<Visited>();
  TaskAppend(&head, v);
  head.active = 0;
  VisitIfActive(&head);
  EXPECT_EQ(v->visits, 0);
  // Only the head's active word differs between the two calls, so it alone decides whether the
  // member is visited.
  head.active = 1;
  VisitIfActive(&head);
  EXPECT_EQ(v->visits, 1);
  // The head is a local and the member is on the heap, so this may free only the members behind
  // the head.
  DeleteTaskList(&head);
}

TEST_F(FighterTest, ActorsDeleteThroughTheirOtherParts) {
  for (int part = 0; part < 2; ++part) {
    Actor* actor = NewHeapObject<Actor>();
    ASSERT_NE(actor, nullptr);
    // Each deleter gets the address of a part inside the actor and has to work back to the whole
    // object before freeing it.
    if (part == 0) DeleteActorFromJobHandler(actor->jobHandler(), 1);
    if (part == 1) DeleteActorFromListHead(&actor->taskRoot, 1);
    Actor* again = NewHeapObject<Actor>();
    // The heap hands the block just freed to the next request of the same size. Getting the same
    // address again shows that the whole actor was released from its true start.
    EXPECT_EQ(again, actor) << part;
    DeleteActor(again, 1);
  }
}

// ---------------------------------------------------------------------------
// Record operations.

TEST(RecordOpsTest, HeaderBlocksAndCursors) {
  // The array is one word longer than a header block and filled with 7: the extra word must still
  // be 7 after the clear, which shows that it stops at the block's end.
  uint32_t block[kHeaderBlockWords + 1];
  for (uint32_t& w : block) w = 7;
  ClearHeaderBlock(block, 0x42);
  EXPECT_EQ(block[0], 0x42u);
  EXPECT_EQ(block[kHeaderBlockWords - 1], 0u);
  EXPECT_EQ(block[kHeaderBlockWords], 7u);
  TaskBase head(0);
  int payload = 5;
  TaskBase member(FourCC("one "), &payload);
  TaskAppend(&head, &member);
  TaskCursor cursor{&head, nullptr};
  // The cursor must be set up before the first step. Each step then yields a member's payload, not
  // the task itself, and null once the list is at its end.
  InitTaskCursor(&cursor);
  EXPECT_EQ(NextTaskCursor(&cursor), &payload);
  EXPECT_EQ(NextTaskCursor(&cursor), nullptr);
  TaskUnlink(&member);
}

// The one-word setters store into their own word and nothing else.
TEST(RecordOpsTest, SettersStoreOneWord) {
  struct Case {
    void (*setter)(ControlRecord*, int32_t);
    uint32_t word;
  };
  for (const Case& c : {Case{&SetMarkEventWord, 1}, Case{&SetBitsEventWord, 13}, Case{&StoreWordAtC, 30}}) {
    SCOPED_TRACE(c.word);
    ControlRecord record;
    record.Clear();
    c.setter(&record, -9);
    // The whole record is scanned: for the setter of word 13, word 13 must read -9 and every other
    // word 0.
    for (uint32_t w = 0; w < kControlRecordWords; ++w) EXPECT_EQ(record[w], w == c.word ? -9 : 0) << w;
  }

  struct Setters {
    // The words on either side of the two targets catch a store that is too wide or lands beside
    // its word.
    uint32_t before = 11;
    uint32_t setterWordA = 0;
    uint32_t setterWordD = 0;
    uint32_t after = 12;
  } object;
  StoreWordAtH(&object, 0xABCDu);
  EXPECT_EQ(StoreWordAtD(&object, 0x1234u), 0x1234u);
  EXPECT_EQ(object.setterWordA, 0xABCDu);
  EXPECT_EQ(object.setterWordD, 0x1234u);
  EXPECT_EQ(object.before, 11u);
  EXPECT_EQ(object.after, 12u);
}

// The mode flag by play mode: cleared only in its one mode; no object, no
// effect.
TEST(RecordOpsTest, ModeFlagFollowsThePlayMode) {
  // The play mode is a global that outlives this test, so it is put back at the end.
  const uint32_t saved = GameModeWord;
  struct Flagged {
    uint32_t modeFlag = 7;
  } object;
  const struct {
    uint32_t mode;
    uint32_t flag;
  } cases[] = {{0, 1},
               {1, 1},
               {kModeFlagClearingPlayMode - 1, 1},
               {kModeFlagClearingPlayMode, 0},
               {kModeFlagClearingPlayMode + 1, 1}};
  for (const auto& c : cases) {
    GameModeWord = c.mode;
    // 7 is neither of the two possible results, so every case proves that the flag was really
    // written. The cases on either side of the clearing mode show that only that exact mode gives
    // 0.
    object.modeFlag = 7;
    SetModeFlag(&object);
    EXPECT_EQ(object.modeFlag, c.flag) << "mode " << c.mode;
  }
  SetModeFlag(static_cast<Flagged*>(nullptr));
  GameModeWord = saved;
}

// The manager step clears the step word before the step runs (the step sees
// it 0) and runs the step once.
TEST(RecordOpsTest, ManagerStepClearsItsWordFirst) {
  struct Manager {
    // The word starts at 5 and the step logs what it sees, so a single 0 in the log proves both
    // the clearing beforehand and the single run.
    uint32_t stepWord = 5;
    std::vector<uint32_t> seen;
    void Step() { seen.push_back(stepWord); }
  } manager;
  RunManagerStep(&manager);
  EXPECT_EQ(manager.seen, std::vector<uint32_t>{0});
  // The cast gives the null pointer the type the template needs; with no manager there is no step
  // to run.
  RunManagerStep(static_cast<Manager*>(nullptr));
}

TEST(RecordOpsTest, TableEntriesAreEightBytesApartAndBounded) {
  const TitleTableEntry* first = TableEntryAddress(0);
  ASSERT_NE(first, nullptr);
  // Three entries of 8 bytes put entry 3 at byte 24.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(TableEntryAddress(3)) - reinterpret_cast<const uint8_t*>(first),
            24);
  // The last valid index is the count less one; the count itself and -1 both answer null.
  EXPECT_EQ(TableEntryAddress(kTitleEntryCount - 1), first + (kTitleEntryCount - 1));
  EXPECT_EQ(TableEntryAddress(kTitleEntryCount), nullptr);
  EXPECT_EQ(TableEntryAddress(-1), nullptr);
}

TEST_F(FighterTest, LkClOwnsItsChildListButNotTheChildren) {
  // The task is built in a heap block of its own size, and deleting it with 1 below gives that
  // block back.
  TaskLkCl* task = ConstructTaskLkCl(AllocHeapBlock(sizeof(TaskLkCl), kAllocObject));
  EXPECT_EQ(task->tag, kTagLkCl);
  EXPECT_EQ(task->payload, task);
  ASSERT_NE(task->childList, nullptr);
  // The child is a local, so the deletion must unlink it and not try to free it.
  TaskBase child(FourCC("chld"));
  TaskAppend(task->childList, &child);
  DeleteTaskLkCl(task, 1);
  // The child left the list and lives on.
  EXPECT_EQ(child.previous, nullptr);
  EXPECT_EQ(child.next, nullptr);
}

}  // namespace
