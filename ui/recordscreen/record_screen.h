// The record screen: one or two participants each choose an id for the bout
// the current persistent record prepares. The front-end sequence opens it
// from its record menus with fourteen parameter words and polls it for its
// ending. Its display parts, states and phases are still to come: the
// ending, done and applied answers are words its driver (or a test) sets.
#pragma once

#include <cstdint>

#include "ui/float_param.h"
#include "ui/recordscreen/record_screen_session.h"

inline constexpr int32_t kRecordScreenSetupWords = 14;

// Word indices of RecordScreenParams, in the creators' order.
namespace record_screen_param {
inline constexpr int32_t kParticipantCount = 0;
inline constexpr int32_t kFirstUser = 1;
inline constexpr int32_t kFirstSide = 2;
inline constexpr int32_t kTitleTextId = 3;
inline constexpr int32_t kRequestValue = 4;
inline constexpr int32_t kSingleOptionId = 5;
inline constexpr int32_t kDefinitionId = 6;
inline constexpr int32_t kPresetSide0 = 7;
inline constexpr int32_t kPresetSide1 = 8;
inline constexpr int32_t kSlotValueSide0 = 9;
inline constexpr int32_t kSlotValueSide1 = 10;
inline constexpr int32_t kFlagByteWord = 11;
inline constexpr int32_t kRecordWordA = 12;
inline constexpr int32_t kRecordWordB = 13;
}  // namespace record_screen_param

// No id chosen (selection, presets).
inline constexpr int32_t kRecordScreenNoId = 512;
// No text id / no service request.
inline constexpr int32_t kRecordScreenNoValue = 99999;

struct RecordScreenParams {
  int32_t words[kRecordScreenSetupWords];

  int32_t participantCount() const { return words[record_screen_param::kParticipantCount]; }
  int32_t firstUser() const { return words[record_screen_param::kFirstUser]; }
  int32_t firstSide() const { return words[record_screen_param::kFirstSide]; }
  int32_t definitionId() const { return words[record_screen_param::kDefinitionId]; }
  int32_t presetSide(int32_t side) const {
    return words[side == 0 ? record_screen_param::kPresetSide0 : record_screen_param::kPresetSide1];
  }
};
using RecordScreenSetup = RecordScreenParams;

// The words every creator starts from before overwriting the ones it needs.
RecordScreenParams DefaultRecordScreenParams();

// The two endings the front-end sequence acts on.
inline constexpr int32_t kRecordScreenApplyEnding = 5;
inline constexpr int32_t kRecordScreenReturnEnding = 6;

// The record screen's frame group.
inline constexpr HandlerGroup kRecordScreenFrameGroup = 3;

class RecordScreen : public StateObject {
 public:
  // RecordScreenInit (object, params): restarts the fighters unless they
  // run and begins the current persistent record with the params'
  // definition; in the single local case participant 1 is locked in as the
  // computer with the side-1 preset and the screen starts in phase 0 (the
  // service request), otherwise in phase 2.
  explicit RecordScreen(const RecordScreenParams& params);
  ~RecordScreen() override;

  // Operations 6 and 7: the screen's closing for the apply ending (5) and
  // for the return ending (6).
  virtual void CloseForApply();
  virtual void CloseForReturn();
  // The query operation, asked once the screen is done on the apply path.
  virtual void Query();
  // The apply operation: non-zero when the record was applied.
  virtual uint32_t Apply();

  RecordScreenParams params;
  int32_t joinedCount = 0;
  int32_t tickCount = 0;
  int32_t guestFlag = 0;
  int32_t phase = 2;
  int32_t savedJobGroup = 0;
  int32_t savedSceneWords[3] = {0, 0, 0};
  int32_t selection[2] = {kRecordScreenNoId, kRecordScreenNoId};
  int32_t countdown = 0;
  int32_t secondUser = -1;

  int32_t status = 0;  // 5 or 6 once the screen ends
  int32_t result = 0;  // the category the screen chose
  uint32_t doneWord = 0;
  uint32_t appliedWord = 0;
  int32_t closeForApplyCalls = 0;
  int32_t closeForReturnCalls = 0;
  int32_t queryCalls = 0;
  // The entries, panel, list marks and detail the player record session
  // works on.
  RecordScreenSessionParts session;
};

// tickCount + 1, stored and returned.
int32_t RecordScreenTick(RecordScreen* screen);

// Non-zero when the screen is done; 0 without a screen.
uint32_t RecordScreenEntry(const RecordScreen* screen);
