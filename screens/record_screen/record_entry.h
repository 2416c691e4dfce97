// One participant's entry of the record screen: its choice list and the
// cursor over it, its own entry state (joining, choosing, showing a detail,
// locking, locked), the fade it is shown with and the carousel of its
// choices in the side's element group of the screen's 2D object: a portrait
// element shows the choice under the cursor and fourteen thumbnails the
// seven choices either side of it; a cursor move slides the thumbnails by an
// animated offset before they settle, and sends the choice to the side's
// fighter. The entry writes its participant's choice into the current
// persistent record, which decides whether it may be taken.
//
// The numbered operations the screen and the entry call, as this class
// fills them:
//   first interface (the state object): 3 RecordEntryIdle, 4 RecordEntryJoin,
//   5 RecordEntryRun (the choosing steps), 7 RecordEntryLeave,
//   8 RecordEntryBeginChoosing, 9 IsRecordEntryLeaving, 13 IsRecordEntryFaded;
//   state handlers: 1 RecordEntryFadeStep, 2 StepRecordEntry, 4 the layout;
//   second interface (the cursor): 4 StopListening (input off),
//   5 StartListening (input on), confirm ConfirmRecordEntryChoice then
//   RecordEntryLock, back RecordEntryBack, detail (the second action)
//   IsRecordEntryReady then RecordEntryRequestDetail; the move event
//   OnRecordEntryCursorEvent.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/records/persistent_records.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/named_param_block.h"

class HmclPairHolder;
class PlayerRecordChooser;
class SideSelectionMarker;
class SpriteView;

inline constexpr HandlerGroup kRecordEntryFrameGroup = 3;
inline constexpr int32_t kCarouselThumbnails = 14;
inline constexpr int32_t kCarouselPortraitElement = 15;
// The side's element group is 17 + side; the portraits' entry group of the
// view source is 2 (the thumbnails' is the side).
inline constexpr int32_t kCarouselGroupBase = 17;
inline constexpr int32_t kPortraitEntryGroup = 2;
// The entry's drawn node is 69 + side.
inline constexpr int32_t kRecordEntryNodeBase = 69;
// The detail object's mode and the outcome that closes it.
inline constexpr int32_t kRecordDetailMode = 8;
inline constexpr int32_t kRecordDetailClosed = 5;
// No record: the choice of an entry whose cursor is on none.
inline constexpr int32_t kRecordEntryNoId = 512;
// The feedback cue of a refused choice.
inline constexpr uint16_t kRecordEntryRefusedCue = 10002;
extern const int32_t ThumbnailElementTable[kCarouselThumbnails];

// Entry states.
enum RecordEntryState : int32_t {
  kRecordEntryIdle = 0,
  kRecordEntryJoining = 1,
  kRecordEntryChoosing = 2,
  kRecordEntryDetailRequested = 3,
  kRecordEntryAwaitingDetail = 4,
  kRecordEntryLocking = 5,
  kRecordEntryDone = 6,
};

struct RecordHomePosition {
  float x;
  float y;
  uint32_t words[2];  // not used by the carousel
};

// The block OpenRecordEntry copies over the entry's choices and the five
// words behind them (the record screen's participant request: preset, user,
// side, join kind, single-local flag).
struct RecordEntryOpening {
  ChoiceIdList choices;
  int32_t preferredId;
  int32_t controllerIndex;
  int32_t participantIndex;
  int32_t noControllerFlag;
  int32_t pinned;
};

class RecordEntry : public StateObject, public NamedParamBlock {
 public:
  // ConstructRecordEntry: idle, nothing bound, an empty list; the cursor's
  // flags byte with bits 4 and 5 cleared and bit 7 set.
  RecordEntry();
  // DestroyRecordEntry: the detail object, then the view arrays.
  ~RecordEntry() override;

  // First interface.
  virtual void EnterIdle() { RecordEntryIdleOp(); }
  virtual void JoinEntry() { RecordEntryJoinOp(); }
  virtual void RunEntry() { RecordEntryRunOp(); }
  virtual void LeaveEntry() { RecordEntryLeaveOp(); }
  virtual void BeginChoosing() { RecordEntryBeginChoosingOp(); }
  virtual int32_t IsLeaving() { return state == kObjectClosingDismissed ? 1 : 0; }
  virtual int32_t IsFadeFinished() { return int32_t(fade.finished); }
  void OnOpeningState() override;
  void OnActiveState() override;
  void OnClosingDismissedState() override;

  // Second interface (the cursor).
  void ListenerFrame() override;
  void OnMovedThisFrame() override;
  int32_t AcceptsConfirm() override;  // confirm
  void OnConfirmPressed() override;
  int32_t AcceptsCancel() override { return 1; }  // back
  void OnCancelPressed() override;
  int32_t AcceptsTopFace() override;  // the detail view
  void OnTopFacePressed() override;

  NamedParamBlock* cursorPart() { return this; }
  int32_t position() const { return axisA.cursor; }

  Object2D* layer = nullptr;             // the record screen's 2D object, not owned
  HmclPairHolder* viewSource = nullptr;  // supplies the views' images, not owned
  SideSelectionMarker* selectionPart = nullptr;
  PlayerRecordChooser* detailObject = nullptr;  // owned
  SpriteView* thumbnailViews = nullptr;         // viewCount views with a count prefix, owned
  SpriteView* portraitViews = nullptr;
  int32_t viewCount = 0;
  ChoiceIdList choices{};
  int32_t preferredId = 0;
  int32_t controllerIndex = 0;
  int32_t participantIndex = 0;
  int32_t noControllerFlag = 0;
  int32_t pinned = 0;
  FloatParam fade{kRecordEntryFrameGroup};
  int32_t entryState = kRecordEntryIdle;
  FloatParamArray slide{2, 3};  // element 0: horizontal offset, 1: vertical
  RecordHomePosition homePositions[kCarouselThumbnails]{};
  int32_t slideActive = 0;

 private:
  void RecordEntryIdleOp();
  void RecordEntryJoinOp();
  void RecordEntryRunOp();
  void RecordEntryLeaveOp();
  void RecordEntryBeginChoosingOp();
};

// Deleting destructor: bit 1 of flags deletes the whole array whose first
// element this is (last first), bit 0 frees the storage.
void DeleteRecordEntry(RecordEntry* entry, uint32_t flags);
void DeleteRecordEntryFromPart(NamedParamBlock* cursor, uint32_t flags);
// An array of count entries with the count in front (HeapNewArray); null
// when it cannot be had.
RecordEntry* NewRecordEntryArray(int32_t count);
int32_t RecordEntryArrayCount(const RecordEntry* entries);

void SetRecordEntrySelectionPart(RecordEntry* entry, SideSelectionMarker* part);
// The two view arrays, one view per entry of the source, on the last heap.
void CreateRecordEntryViews(RecordEntry* entry, HmclPairHolder* source);
void SetUpRecordEntryViews(RecordEntry* entry);

void RecordEntryIdle(RecordEntry* entry);
void RecordEntryJoin(RecordEntry* entry);
void RecordEntryLeave(RecordEntry* entry);
void RecordEntryBeginChoosing(RecordEntry* entry);
void RecordEntryRequestDetail(RecordEntry* entry);
void RecordEntryLock(RecordEntry* entry);
int32_t ConfirmRecordEntryChoice(RecordEntry* entry);
void ReleaseRecordEntry(RecordEntry* entry);
void RecordEntryBack(RecordEntry* entry);
void RefreshRecordEntryChoiceFlags(RecordEntry* entry);
void PrepareRecordEntrySlide(RecordEntry* entry, int32_t direction);
void DrawRecordEntry(RecordEntry* entry);
int32_t IsRecordEntryActive(const RecordEntry* entry);
int32_t IsRecordEntryConfirmed(const RecordEntry* entry);
int32_t IsRecordEntryReady(const RecordEntry* entry);
int32_t IsRecordEntryChoosingOrConfirmed(const RecordEntry* entry);
int32_t IsRecordEntryPinned(const RecordEntry* entry);
// The choice under the cursor and its flag; 512 and 0 while the cursor is
// on no choice (nothing selectable).
int32_t GetRecordEntryChoiceId(const RecordEntry* entry);
int32_t GetRecordEntryChoiceFlag(const RecordEntry* entry);
// 1 when some choice of the entry's list may be locked in now (its flag
// is set), else 0: a participant without one cannot confirm anything.
int32_t RecordEntryHasSelectableChoice(const RecordEntry* entry);

// Browsing: opening on a choice list, the frame steps of the entry states,
// the cursor's move event and the choice sent to the side's fighter.
void OpenRecordEntry(RecordEntry* entry, const RecordEntryOpening* block, int32_t commitNow);
void StepRecordEntry(RecordEntry* entry);
void RecordEntryOpenDetail(RecordEntry* entry);
void RecordEntryAwaitDetail(RecordEntry* entry);
void RecordEntryAwaitLock(RecordEntry* entry);
void RecordEntryFadeStep(RecordEntry* entry);
void OnRecordEntryCursorEvent(NamedParamBlock* cursor);
void CommitRecordEntryChoice(RecordEntry* entry);

// The thumbnails' present positions become their home positions.
void CaptureRecordEntryHome(RecordEntry* entry);
// While a slide runs: thumbnails at home plus the slide offsets, the slide
// ended once both offsets have finished. Otherwise: thumbnails at home and
// the portrait and thumbnails bound to the views of the choices around the
// cursor. An id the view source does not know binds no view; an empty
// choice list binds nothing.
void LayoutRecordEntry(RecordEntry* entry);
