#include "title/close_of_the_loop.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/arena/bout/bout_outcome.h"
#include "match/arena/bout/flow_step_services.h"
#include "runtime/title_exit.h"
#include "runtime/xapi/xtest_frames.h"
#include "screens/manager/screen_services_provider.h"
#include "screens/manager/system_flow_controller.h"
#include "title/title_data.h"

bool BoutResultOnItsWay() {
  // The bout outcome task's finish after a count or an early end: the
  // winner is written, and the round-end code follows it some frames later.
  const BoutOutcomeTask* bout = BoutOutcomeInstance;
  if (bout == nullptr) return false;
  if (bout->state != BoutOutcomeTask::kCountEndState && bout->state != BoutOutcomeTask::kEarlyEndState)
    return false;
  return !SettledResult::Ended();
}

bool CloseOfTheLoop::EndsFrames(uint64_t frame) {
  switch (phase_) {
    case Phase::kPlaying:
      break;
    case Phase::kAwaitingResult:
      return EndsAwaitingResult(frame);
    case Phase::kSaving:
      return EndsSaving(frame);
    case Phase::kEnded:
      return true;
  }
  if (!zorn::TitleExitRequested()) return false;
  phase_ = Phase::kEnded;
  start_ = zorn::xapi::HostNanoseconds();
  const auto bound = [] { zorn::BoundTitleCloseWait(std::chrono::milliseconds(kCloseSaveWaitMs)); };
  if (SavedGameWriteUnderWay() != 0) {
    bound();
    Save(frame);
    return false;
  }
  // Mended: a close between a bout's decision and the front end's records
  // step, which saves the match some 200 frames later on the way back to
  // the front end, found no save under way and lost the match just won;
  // the records save is made first, once the fight has counted the result.
  if (BoutResultOnItsWay()) {
    bound();
    phase_ = Phase::kAwaitingResult;
    countedFights_ = gFlowStepServiceCalls.fightStatistics;
    zorn::ExtendTitleExitWait(std::chrono::milliseconds(kCloseSaveWaitMs));
    EngineLog().info(LOGLINE_CLOSE_AWAITS_RESULT "{}", frame);
    return false;
  }
  if (BeginRecordsSaveAtClose() == 0) return true;
  bound();
  EngineLog().info(LOGLINE_CLOSE_SAVES_RECORDS "{}", frame);
  Save(frame);
  return false;
}

void CloseOfTheLoop::Save(uint64_t frame) {
  if (phase_ != Phase::kAwaitingResult)
    zorn::ExtendTitleExitWait(std::chrono::milliseconds(kCloseSaveWaitMs));
  phase_ = Phase::kSaving;
  EngineLog().info(LOGLINE_CLOSE_WAITS_FOR_SAVE "{}", frame);
}

bool CloseOfTheLoop::EndsAwaitingResult(uint64_t frame) {
  if (gFlowStepServiceCalls.fightStatistics == countedFights_)
    return PastTheBound(frame, "the bout's result was not counted");
  if (SavedGameWriteUnderWay() == 0 && BeginRecordsSaveAtClose() == 0) {
    phase_ = Phase::kEnded;
    return true;
  }
  EngineLog().info(LOGLINE_CLOSE_SAVES_RECORDS "{}", frame);
  Save(frame);
  return false;
}

bool CloseOfTheLoop::EndsSaving(uint64_t frame) {
  if (SavedGameWriteUnderWay() == 0) {
    EngineLog().info(LOGLINE_CLOSE_SAVE_FINISHED "{}", frame);
    phase_ = Phase::kEnded;
    return true;
  }
  if (SavedGameWriteWaitsForPlayer() != 0) {
    EngineLog().warn(LOGLINE_CLOSE_SAVE_LEFT "it waits for the player, at frame {}", frame);
    phase_ = Phase::kEnded;
    return true;
  }
  return PastTheBound(frame, "it did not end");
}

bool CloseOfTheLoop::PastTheBound(uint64_t frame, const char* what) {
  if (zorn::xapi::HostNanoseconds() - start_ < uint64_t(kCloseSaveWaitMs) * 1'000'000) return false;
  EngineLog().warn(LOGLINE_CLOSE_SAVE_LEFT "{} within {} ms, at frame {}", what, kCloseSaveWaitMs, frame);
  phase_ = Phase::kEnded;
  return true;
}
