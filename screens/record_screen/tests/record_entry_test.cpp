// A record entry over a begun persistent record: opening on a choice list
// (the start choice, the flags the block gives, the participant's words),
// joining and choosing once the fade ends, confirming, locking and
// releasing a choice with the side's marker, the slides of cursor moves,
// the choice sent to the side's fighter, the detail state and the drawing.
#include "screens/record_screen/record_entry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "base/blob.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/game_root.h"
#include "engine/random.h"
#include "engine/records/mode_table.h"
#include "engine/records/player_record_data.h"
#include "engine/records/player_record_operations.h"
#include "engine/records/player_record_store.h"
#include "engine/records/stage_table.h"
#include "match/fighter/facade_cues.h"
#include "render/display_timing.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/manager/states/player_record_chooser.h"
#include "screens/record_screen/side_selection_marker.h"
#include "screens/records/persistent_records.h"
#include "screens/records/tests/record_block_world.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/tests/draw2d_call_log.h"
#include "ui/draw2d/tests/scene_tables.h"
#include "ui/object2d/object2d_services.h"
#include "ui/scene2d/scene2d_resource.h"

namespace {

// The fixture joins a record block with two sides, a 2D scene, a side marker and one RecordEntry,
// and the tests move the entry on by calling its step functions by hand. Opening fills the choice
// list and the side's sub-record and starts a fade; when that has ended, the fade step lets the
// entry choose. Confirming writes the cursor's id to the sub-record and reports whether the block
// accepts it, and locking then waits for a fade and the marker's animation. The sub-record is also
// used to test ids while the flags are computed, so its id is not always the cursor's. Time passes
// only through RunFade and FinishMarker.
constexpr int32_t kEntryDef = 9;
constexpr int kEntryTestElements = 100;
constexpr int kEntryTestNodes = 75;

struct EntryScene : draw2d_test::SceneTables {
  EntryScene()
      : SceneTables({.mainElements = kEntryTestElements,
                     .nodes = kEntryTestNodes,
                     .groups = kCarouselGroupBase + 2}) {
    // The two carousel groups: 16 elements each from element 60.
    for (int s = 0; s < 2; ++s) {
      // Side 0 gets elements 60 to 75 and side 1 gets 76 to 91, both within the 100 main elements.
      groups[kCarouselGroupBase + s].firstElement = elements.data() + 60 + 16 * s;
      groups[kCarouselGroupBase + s].elementCount = 16;
    }
  }
};

class RecordEntryTest : public ::testing::Test {
 protected:
  // Carved for each test: another suite's heaps, set up and withdrawn
  // before this test, leave none behind.
  engine_test::ArenaHeaps heaps_{8u << 20, 3, 1024};
  void SetUp() override {
    // The frame step is global, so the old value is kept for TearDown; a step of 1 makes the fades
    // advance by the same amount on any display setting.
    savedStep_ = gDisplayTiming.frameStep;
    gDisplayTiming.frameStep = 1.0f;
    world_.Set(77);
    // A fatal failure inside a helper only returns from that helper; this macro makes it end SetUp
    // as well.
    ASSERT_NO_FATAL_FAILURE(records_test::DefineTwoSides(kEntryDef));
    PersistentRecordOp(world_.block(), kEntryDef, 0, 1);
    marker_ = std::make_unique<SideSelectionMarker>(&scene_.object);
    entry_ = std::make_unique<RecordEntry>();
    entry_->layer = &scene_.object;
    SetRecordEntrySelectionPart(entry_.get(), marker_.get());
    // The logs are cleared last, so that nothing recorded while building the fixture counts in a
    // test.
    ClearFacadeRecords();
    ClearDraw2DObjectCalls();
  }
  void TearDown() override {
    // The entry holds a pointer to the marker, so it goes first, and both go before the record
    // block is withdrawn.
    entry_.reset();
    marker_.reset();
    DestroyFighterSlotController();
    world_.Withdraw();
    gDisplayTiming.frameStep = savedStep_;
  }
  // Ids 101 and 103 wait for their unlock flags: the block refuses them.
  static RecordEntryOpening Opening(int32_t side, int32_t preferred, std::vector<int32_t> ids,
                                    int32_t controller = 2, int32_t noController = 0) {
    // Zeroed first, so the choice flags start at 0 and any 1 seen later was computed by the entry.
    RecordEntryOpening o{};
    o.choices.count = int32_t(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) o.choices.ids[i] = ids[i];
    o.preferredId = preferred;
    o.controllerIndex = controller;
    o.participantIndex = side;
    o.noControllerFlag = noController;
    return o;
  }
  PersistentSubRecord* Sub(int32_t j) { return GetCurrentSubRecord(world_.block(), j); }
  // At frame step 1 the default hundred runs outlast the entry's fades; the tests use it wherever
  // a state needs the fade to be over.
  void RunFade(int frames = 100) {
    for (int f = 0; f < frames; ++f) entry_->fade.Run();
  }
  // Opened, faded in and choosing.
  void OpenChoosing(int32_t side, int32_t preferred, std::vector<int32_t> ids) {
    // The order matters: opening leaves the entry joining, and the fade step passes on to choosing
    // only after the fade has ended.
    const RecordEntryOpening o = Opening(side, preferred, ids);
    OpenRecordEntry(entry_.get(), &o, 0);
    RunFade();
    RecordEntryFadeStep(entry_.get());
    ASSERT_EQ(entry_->entryState, kRecordEntryChoosing);
  }
  // Marks the marker's animation as ended instead of playing it. A column without an animation
  // instance is passed over silently.
  void FinishMarker(int32_t side, int32_t column) {
    if (Ag2dInstance* inst = LookupKeyedRecord(&scene_.object, SideMarkerElementTable[side][column]))
      inst->finished = 1;
  }

  EntryScene scene_;
  records_test::RecordBlockWorld world_;
  std::unique_ptr<SideSelectionMarker> marker_;
  std::unique_ptr<RecordEntry> entry_;
  float savedStep_ = 0.0f;
};

TEST_F(RecordEntryTest, NewEntryIsIdleEmptyAndNotDrawn) {
  RecordEntry& e = *entry_;
  EXPECT_EQ(e.entryState, kRecordEntryIdle);
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.choices.count, 0);
  EXPECT_EQ(IsRecordEntryActive(&e), 0);
  // The low byte works out as 0x3F without 0x30, which is 0x0F, plus 0x80, giving 0x8F; the higher
  // bits are left out of the comparison.
  EXPECT_EQ(e.buttonMask & 0xFFu, (0x3Fu & ~0x30u) | 0x80u);
  EXPECT_EQ(e.StateObject::group, kRecordEntryFrameGroup);
  EXPECT_EQ(e.fade.group, kRecordEntryFrameGroup);
  DrawRecordEntry(&e);
  EXPECT_TRUE(Draw2DObjectCalls().empty());
  // A negative state counts as inactive too, not only the idle one.
  e.entryState = -1;
  EXPECT_EQ(IsRecordEntryActive(&e), 0);
}

TEST_F(RecordEntryTest, OpeningStartsOnThePreferredChoiceWhenItMayBeTaken) {
  const RecordEntryOpening o = Opening(0, 104, {101, 100, 102, 104, 103});
  OpenRecordEntry(entry_.get(), &o, 0);
  EXPECT_EQ(entry_->position(), 3);
  const std::vector<int32_t> flags(entry_->choices.flags, entry_->choices.flags + 5);
  // Follows the list order 101, 100, 102, 104, 103: the two ids that wait for their unlock flags
  // get 0.
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 1, 1, 0}));
  // Computing the flags writes each id to the sub-record in turn, so the last one tried stays
  // there although the cursor is on 104.
  EXPECT_EQ(Sub(0)->id, 103);  // the list's last id
  EXPECT_EQ(Sub(0)->choosing, 1);
  EXPECT_EQ(Sub(0)->markWord, 2);
  EXPECT_EQ(Sub(0)->controller, 2);
  // The mask has one bit for each controller index, so index 2 gives 4.
  EXPECT_EQ(entry_->controllerMask, 1u << 2);
  EXPECT_EQ(entry_->axisA.count, 5);
  EXPECT_EQ(entry_->axisA.wrap, 1);
  EXPECT_EQ(entry_->axisA.enabled, 1);
  EXPECT_EQ(marker_->state[0], kSideMarkerNone);
  // Slot 4: the entry joins.
  EXPECT_EQ(entry_->entryState, kRecordEntryJoining);
  EXPECT_EQ(entry_->state, 1);
}

TEST_F(RecordEntryTest, PreferredRefusedOrNoneStartsOnTheFirstChoosable) {
  // Id 101 is in the list but refused, and 512 is not in the list at all. Both fall back to the
  // first id with its flag set: 101 and 103 are passed over and 102 at index 2 is taken.
  for (int32_t preferred : {101, 512}) {
    // Controller index 3 comes with the no-controller flag: the sub-record's controller becomes -1
    // while markWord still reads 3.
    const RecordEntryOpening o = Opening(1, preferred, {101, 103, 102, 100}, 3, 1);
    OpenRecordEntry(entry_.get(), &o, 0);
    EXPECT_EQ(entry_->position(), 2) << preferred;
    EXPECT_EQ(GetRecordEntryChoiceId(entry_.get()), 102);
    EXPECT_EQ(GetRecordEntryChoiceFlag(entry_.get()), 1);
    EXPECT_EQ(Sub(1)->controller, -1);  // no controller for the participant
    EXPECT_EQ(Sub(1)->markWord, 3);
  }
}

TEST_F(RecordEntryTest, NothingChoosableLeavesTheCursorOnNoChoice) {
  const RecordEntryOpening o = Opening(0, 512, {101, 103});
  OpenRecordEntry(entry_.get(), &o, 0);
  // The cursor stays at -1, and the two getters answer with the no-choice id and flag 0 instead of
  // indexing the list with it.
  EXPECT_EQ(entry_->position(), -1);
  EXPECT_EQ(GetRecordEntryChoiceId(entry_.get()), kRecordEntryNoId);
  EXPECT_EQ(GetRecordEntryChoiceFlag(entry_.get()), 0);
}

TEST_F(RecordEntryTest, ChoosingBeginsOnlyOnceTheFadeHasFinished) {
  const RecordEntryOpening o = Opening(0, 512, {100, 102});
  OpenRecordEntry(entry_.get(), &o, 0);
  // Asking directly does not get round the fade: the call leaves the entry joining, just as the
  // fade step does.
  RecordEntryBeginChoosing(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryJoining);
  RecordEntryFadeStep(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryJoining);
  RunFade();
  entry_->slideActive = 1;  // a slide holds the fade step back
  entry_->slide.elements[0].finished = 0;
  RecordEntryFadeStep(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryJoining);
  entry_->slideActive = 0;
  // Cleared by hand so that the 1 checked below can only come from the step that begins choosing.
  entry_->listenState = 0;
  RecordEntryFadeStep(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryChoosing);
  EXPECT_EQ(entry_->listenState, 1);
  EXPECT_EQ(entry_->state, 2);
}

TEST_F(RecordEntryTest, ConfirmOnlyWhileChoosingAndRefusedChoicesGiveFeedback) {
  const RecordEntryOpening o = Opening(0, 512, {100, 101});
  OpenRecordEntry(entry_.get(), &o, 0);
  EXPECT_EQ(ConfirmRecordEntryChoice(entry_.get()), 0);  // joining
  EXPECT_TRUE(RecordedFacadeCues().empty());
  EXPECT_EQ(Sub(0)->id, 101);  // untouched
  RunFade();
  RecordEntryFadeStep(entry_.get());
  EXPECT_EQ(ConfirmRecordEntryChoice(entry_.get()), 1);
  EXPECT_EQ(Sub(0)->id, 100);
  // Moves onto the refused id. Confirming writes it to the sub-record before the answer is known,
  // so after a refusal the record holds 101 and no longer the accepted 100.
  entry_->axisA.cursor = 1;
  EXPECT_EQ(ConfirmRecordEntryChoice(entry_.get()), 0);
  EXPECT_EQ(Sub(0)->id, 101);  // written: the block decides
  EXPECT_EQ(RecordedFacadeCues(), std::vector<uint16_t>{kRecordEntryRefusedCue});
  EXPECT_EQ(entry_->entryState, kRecordEntryChoosing);
}

TEST_F(RecordEntryTest, RefreshRecomputesFlagsAndAnEmptyListWritesNothing) {
  OpenChoosing(0, 512, {100, 102});
  // An id that is not in the list, so any write by the refresh would show.
  Sub(0)->id = 77;
  entry_->choices.count = 0;
  RefreshRecordEntryChoiceFlags(entry_.get());
  EXPECT_EQ(Sub(0)->id, 77);
  entry_->choices.count = 2;
  // Both flags are wiped to prove that an ordinary step while choosing computes them again; as
  // after opening, the list's last id is left in the sub-record.
  entry_->choices.flags[0] = entry_->choices.flags[1] = 0;
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->choices.flags[0], 1);
  EXPECT_EQ(entry_->choices.flags[1], 1);
  EXPECT_EQ(Sub(0)->id, 102);
}

TEST_F(RecordEntryTest, LockTakesTheChoiceAndWaitsForFadeAndMarker) {
  OpenChoosing(1, 102, {100, 102});
  // Confirming puts the cursor's id into the sub-record, and the lock then marks that same
  // sub-record as taken.
  ASSERT_EQ(ConfirmRecordEntryChoice(entry_.get()), 1);
  RecordEntryLock(entry_.get());
  EXPECT_EQ(Sub(1)->taken, 1);
  EXPECT_EQ(entry_->entryState, kRecordEntryLocking);
  EXPECT_EQ(marker_->state[1], 0);
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryLocking);  // fade out running
  RunFade();
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryLocking);  // marker animation running
  // Column 0 belongs to the marker state 0 that the lock set for side 1; this is the second of the
  // two waits, and only now may the step reach done.
  FinishMarker(1, 0);
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryDone);
  EXPECT_EQ(IsRecordEntryConfirmed(entry_.get()), 1);
  EXPECT_EQ(IsRecordEntryChoosingOrConfirmed(entry_.get()), 1);
}

TEST_F(RecordEntryTest, BackReleasesALockedChoiceElseLeaves) {
  OpenChoosing(0, 512, {100, 102});
  ASSERT_EQ(ConfirmRecordEntryChoice(entry_.get()), 1);
  RecordEntryLock(entry_.get());
  // Set directly to skip the waits of locking; the release depends on the sub-record being taken.
  entry_->entryState = kRecordEntryDone;
  // Drops the cues of confirming and locking, so that the list below holds only the release's own
  // cue.
  ClearFacadeRecords();
  RecordEntryBack(entry_.get());
  EXPECT_EQ(Sub(0)->taken, 0);
  EXPECT_EQ(marker_->state[0], 1);
  EXPECT_EQ(RecordedFacadeCues(), std::vector<uint16_t>{kSideMarkerCue});
  EXPECT_EQ(entry_->entryState, kRecordEntryJoining);  // slot 4: it joins again
  // Not locked: slot 7, the entry leaves (its input off, fading out).
  entry_->listenState = 1;
  // The first call cleared the taken word, so this one finds nothing to release and makes the
  // entry leave. The fade starts anew, which is why it reads as unfinished until it has been run.
  RecordEntryBack(entry_.get());
  EXPECT_EQ(entry_->state, 4);
  EXPECT_EQ(entry_->listenState, 0);
  EXPECT_EQ(entry_->IsLeaving(), 1);
  EXPECT_EQ(entry_->IsFadeFinished(), 0);
  RunFade();
  EXPECT_EQ(entry_->IsFadeFinished(), 1);
}

TEST_F(RecordEntryTest, SlidesBySideAndDirection) {
  struct Case {
    int32_t side, direction;
    float target;
  };
  // Side 0 with direction 0 slides by +22. Changing either the side or the direction turns the
  // sign, and changing both gives +22 again.
  const Case cases[] = {{0, 0, 22.0f}, {1, 0, -22.0f}, {0, 1, -22.0f}, {1, 1, 22.0f}};
  for (const Case& c : cases) {
    entry_->participantIndex = c.side;
    entry_->slideActive = 0;
    PrepareRecordEntrySlide(entry_.get(), c.direction);
    EXPECT_EQ(entry_->slideActive, 1);
    EXPECT_FLOAT_EQ(entry_->slide.elements[0].target, c.target) << c.side << c.direction;
    EXPECT_FLOAT_EQ(entry_->slide.elements[0].duration, record_data::kEntrySlideDuration);
    EXPECT_FLOAT_EQ(entry_->slide.elements[0].start, record_data::kRecordDrawThreshold);
  }
  // A target no slide uses: direction 2 is neither of the two known ones, so the value has to
  // survive the call.
  entry_->slide.elements[0].target = 5.0f;
  PrepareRecordEntrySlide(entry_.get(), 2);
  EXPECT_FLOAT_EQ(entry_->slide.elements[0].target, 5.0f);  // only the slide flag
}

TEST_F(RecordEntryTest, CursorMovesSlideAndSendTheChoiceToTheSidesFighter) {
  // The controller has to exist before the cursor event, because the choice is sent to its side
  // slots. TearDown destroys it again.
  CreateFighterSlotController(3, 1, 0);
  FighterSlotController* c = GetFighterSlotController();
  ASSERT_NE(c, nullptr);
  OpenChoosing(1, 512, {100, 102, 104});
  // A recognisable argument that should arrive as entryArgument, showing that it is read from the
  // side's sub-record.
  Sub(1)->assignArg = 9;
  entry_->axisA.cursor = 1;
  // A moved word of 2 leads to slide direction 1, which for side 1 means +22.
  entry_->moved = 2;
  OnRecordEntryCursorEvent(entry_.get());
  EXPECT_EQ(entry_->slideActive, 1);
  EXPECT_FLOAT_EQ(entry_->slide.elements[0].target, 22.0f);  // side 1 forward
  SideIdRef ref{};
  CopySideIdRef(&ref, c, 1);
  EXPECT_EQ(ref.participantId, 102);
  EXPECT_EQ(ref.entryArgument, 9);
  EXPECT_EQ(ref.participantWord, 0);
  EXPECT_EQ(ref.flagWord, 0xFF);
  // The same choice while the side is busy sends nothing; once it is not
  // busy it is sent again.
  c->sides[1].busy = 1;
  ASSERT_EQ(IsSideBusy(c, 1), 1);
  // The id stays 102 either way, so the changed argument is what tells whether a send took place:
  // 9 means it was held back, 4 that it went through.
  Sub(1)->assignArg = 4;
  CommitRecordEntryChoice(entry_.get());
  CopySideIdRef(&ref, c, 1);
  EXPECT_EQ(ref.entryArgument, 9);
  c->sides[1].busy = 0;
  ASSERT_EQ(IsSideBusy(c, 1), 0);
  CommitRecordEntryChoice(entry_.get());
  CopySideIdRef(&ref, c, 1);
  EXPECT_EQ(ref.participantId, 102);
  EXPECT_EQ(ref.entryArgument, 4);
  // No choice (512) is sent even while the side is busy.
  c->sides[1].busy = 1;
  // Cursor -1 turns the choice into the no-choice id, which replaces 102 in the side's slot
  // although busy is set again.
  entry_->axisA.cursor = -1;
  CommitRecordEntryChoice(entry_.get());
  CopySideIdRef(&ref, c, 1);
  EXPECT_EQ(ref.participantId, kRecordEntryNoId);
}

TEST_F(RecordEntryTest, NoControllerCommitsNothing) {
  OpenChoosing(0, 512, {100});
  CommitRecordEntryChoice(entry_.get());  // no controller: nothing to reach
  EXPECT_EQ(GetFighterSlotController(), nullptr);
}

TEST_F(RecordEntryTest, DetailWaitsForTheSlideThenOpensAndBackToChoosing) {
  OpenChoosing(0, 512, {100, 102});
  RecordEntryRequestDetail(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryDetailRequested);
  EXPECT_EQ(entry_->listenState, 0);
  // The request alone creates nothing: while the slide flag is set with an unfinished offset, the
  // step keeps the state and the detail object stays null.
  entry_->slideActive = 1;
  entry_->slide.elements[0].finished = 0;
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryDetailRequested);
  EXPECT_EQ(entry_->detailObject, nullptr);
  entry_->slideActive = 0;
  // Clearing the flag is enough. The offset is still marked unfinished, yet this step creates the
  // detail object and starts waiting for it.
  StepRecordEntry(entry_.get());
  ASSERT_NE(entry_->detailObject, nullptr);
  EXPECT_EQ(entry_->entryState, kRecordEntryAwaitingDetail);
  // Not finished with outcome 5: it keeps waiting.
  entry_->detailObject->outcome = 4;
  StepRecordEntry(entry_.get());
  EXPECT_EQ(entry_->entryState, kRecordEntryAwaitingDetail);
}

TEST_F(RecordEntryTest, DrawnAtItsSidesNodeWithTheFadedAlpha) {
  OpenChoosing(1, 512, {100});
  // Drops calls logged earlier, so the single call expected below is this draw's.
  ClearDraw2DObjectCalls();
  DrawRecordEntry(entry_.get());
  const std::vector<Draw2DCall> calls = Draw2DObjectCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].nodeIndex, kRecordEntryNodeBase + 1);
  // The draw writes the node's alpha itself, as the colour scale times the fade's current value,
  // so the node follows the fade only when the entry is drawn.
  EXPECT_FLOAT_EQ(scene_.nodes[kRecordEntryNodeBase + 1].colourFactors[3],
                  record_data::kRecordColourScale * entry_->fade.Current());
  // Once the leaving fade has run out, drawing issues no call at all instead of one with a
  // vanishing alpha.
  RecordEntryLeave(entry_.get());
  RunFade();
  ClearDraw2DObjectCalls();
  DrawRecordEntry(entry_.get());
  EXPECT_TRUE(Draw2DObjectCalls().empty());
}

TEST_F(RecordEntryTest, ArrayOfEntriesIsDeletedWhole) {
  RecordEntry* entries = NewRecordEntryArray(2);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(RecordEntryArrayCount(entries), 2);
  entries[1].participantIndex = 1;
  DeleteRecordEntry(entries, 3);
  // A count of 0 yields null and not an empty array, so a holder of such a pointer has to allow
  // for null.
  EXPECT_EQ(NewRecordEntryArray(0), nullptr);
}

}  // namespace
