/*
 * Builds a record screen from its parameter words, preparing the fighters and the working record
 * block on the way. After construction the members here only count closings, queries and ticks or
 * hand back stored words, so the apply and done answers are whatever the screen's driver last
 * wrote.
 */
#include "ui/recordscreen/record_screen.h"

#include "engine/game_root.h"
#include "ui/fighters/fighter_slot_controller.h"
#include "ui/records/persistent_records.h"

RecordScreenParams DefaultRecordScreenParams() {
  // The first word makes two participants the default, so a screen built from these words
  // unchanged does not take the single local path.
  return RecordScreenParams{{2, -1, -1, kRecordScreenNoValue, kRecordScreenNoValue, 20, 135,
                             kRecordScreenNoId, kRecordScreenNoId, -1, -1, -1, -1, -1}};
}

namespace {

// The game root part's first word is 0 (local play) and one participant.
bool RecordScreenSingleLocal(const RecordScreenParams& params) {
  const GameRootPart* part = gGameRoot != nullptr ? GetGameRootPart() : nullptr;
  // Without a game root the part is null and counts as local play, so the participant count alone
  // then decides.
  const bool local = part == nullptr || part->sharedFrameMode == 0;
  return local && params.participantCount() == 1;
}

}  // namespace

RecordScreen::RecordScreen(const RecordScreenParams& params)
    : StateObject(kRecordScreenFrameGroup), params(params) {
  // The fighters start over unless they already run.
  FighterSlotController* controller = GetFighterSlotController();
  if (controller != nullptr && IsControllerReady(controller) == 0) MarkControllerRestart(controller);
  PersistentRecordBlock* block = gWorkingRecordBlock;
  if (block != nullptr) {
    PersistentRecordOp(block, params.definitionId(), 0, 1);
    SetRecordOptionId(block, 1, 0);
  }
  if (RecordScreenSingleLocal(params)) {
    // The second side is the computer, locked in with its preset id.
    if (block != nullptr) {
      SetSubRecordLink(block, 1, -1);
      SetSubRecordValue(block, 1, params.presetSide(1));
      MarkSubRecordTaken(block, 1);
    }
    // Set even when there is no record block; in the other cases the member's default of 2 stands.
    phase = 0;
  }
}

RecordScreen::~RecordScreen() = default;

void RecordScreen::CloseForApply() { ++closeForApplyCalls; }

void RecordScreen::CloseForReturn() { ++closeForReturnCalls; }

void RecordScreen::Query() { ++queryCalls; }

uint32_t RecordScreen::Apply() { return appliedWord; }

int32_t RecordScreenTick(RecordScreen* screen) {
  if (screen == nullptr) return 0;
  return ++screen->tickCount;
}

uint32_t RecordScreenEntry(const RecordScreen* screen) { return screen != nullptr ? screen->doneWord : 0; }
