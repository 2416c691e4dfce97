// A record screen as the front-end sequence drives it: the screen over one
// record that the sequence opens from its record menus, built from a
// fourteen-word set-up record and polled for its ending. A stand-in until
// the record screens are written: it has no pages of its own, and its
// answers are words its driver (or a test) sets.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

inline constexpr int32_t kRecordScreenSetupWords = 14;

struct RecordScreenSetup {
  int32_t words[kRecordScreenSetupWords];
};

// The two endings the front-end sequence acts on.
inline constexpr int32_t kRecordScreenApplyEnding = 5;
inline constexpr int32_t kRecordScreenReturnEnding = 6;

class RecordScreen : public StateObject {
 public:
  // RecordScreenInit (object, set-up record).
  explicit RecordScreen(const RecordScreenSetup& setup);
  ~RecordScreen() override;

  // Operations 6 and 7: the screen's closing for the apply ending (5) and
  // for the return ending (6).
  virtual void CloseForApply();
  virtual void CloseForReturn();
  // The query operation, asked once the screen is done on the apply path.
  virtual void Query();
  // The apply operation: non-zero when the record was applied.
  virtual uint32_t Apply();

  RecordScreenSetup setup;
  int32_t status = 0;  // 5 or 6 once the screen ends
  int32_t result = 0;  // the category the screen chose
  uint32_t doneWord = 0;
  uint32_t appliedWord = 0;
  int32_t closeForApplyCalls = 0;
  int32_t closeForReturnCalls = 0;
  int32_t queryCalls = 0;
};

// Non-zero when the screen is done; 0 without a screen.
uint32_t RecordScreenEntry(const RecordScreen* screen);
