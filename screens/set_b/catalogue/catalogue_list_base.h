// The base of set B's registry panels (`CatalogueListBase`, the registry
// panels' `ScreenSetBPanel`): on top of the panel base a message mode (one
// of three system messages open through the request hub, waited for frame
// by frame), an item task for the catalogue entry under the list cursor
// (run by its own system task poller), a status item, input and profile
// gates and a few operations on the entry under the cursor. The menu hub
// and the registry list panel derive from it.
//
// Message modes: 5 after construction, 0 none, 1 the profile message, 2 the
// item task, 3 the task-failed message, 4 the not-listed message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/set_b/panels/panel_support.h"
#include "screens/set_b/panels/screen_set_b_panel.h"

class Object2D;
class ScreenSetBCatalogue;
class ServiceTaskObject;
class SystemTaskPoller;

class CatalogueListBase : public ScreenSetBPanel {
 public:
  // The panel base, then the status item and the poller on the last heap;
  // tasksAvailable 0 when the system tasks are at their limit.
  CatalogueListBase(const PanelDesc* desc, int32_t kind);
  // Record 17 hidden, the poller and the status item deleted.
  ~CatalogueListBase() override;

  // The class's operations.
  virtual void OnModalStarted() {}
  virtual int32_t NeedsProfile() { return 0; }
  virtual int32_t AttemptDue() { return 0; }
  virtual void HandleProfileMessage();     // AwaitMessageThenResume
  virtual void HandleItemTask();           // AwaitItemTask
  virtual void HandleTaskFailedMessage();  // AwaitMessageThenResume
  virtual void HandleNotListedMessage();   // AwaitMessageThenResumePlain
  void JobRun() override;                  // DrawPanelJob

  ServiceTaskObject* statusItem = nullptr;
  SystemTaskPoller* poller = nullptr;
  // What the list waits on: nothing, the profile message, the item task,
  // the task-failed message, the not-listed message; none yet before the
  // first (the dispatch runs none of them).
  enum MessageMode : int32_t {
    kNoMessage = 0,
    kProfileMessage = 1,
    kItemTask = 2,
    kTaskFailedMessage = 3,
    kNotListedMessage = 4,
    kNoMessageYet = 5,
  };
  int32_t messageMode = kNoMessageYet;
  int32_t kind;
  int32_t tasksAvailable = 1;
};

// The entry under the cursor (cursor row + first).
int32_t CurrentItemIndex(const CatalogueListBase* panel);
int32_t IsCurrentItemListed(const CatalogueListBase* panel);
void TargetCurrentItem(CatalogueListBase* panel, int32_t targetSlot);
// The item task for the entry under the cursor; without a poller the task
// fails at once (the task-failed message).
void StartItemTask(CatalogueListBase* panel);
void AwaitItemTask(CatalogueListBase* panel);

void OpenProfileMessage(CatalogueListBase* panel);
void OpenTaskFailedMessage(CatalogueListBase* panel);
void OpenNotListedMessage(CatalogueListBase* panel);
void DispatchMessageMode(CatalogueListBase* panel);
void AwaitMessageThenResume(CatalogueListBase* panel);
void AwaitMessageThenResumePlain(CatalogueListBase* panel);
void AwaitMessageThenLeaveBackward(CatalogueListBase* panel);

void CatalogueLeaveForward(CatalogueListBase* panel);
void HidePanelRecordAndLeaveBack(CatalogueListBase* panel);
void ResetToIdle(CatalogueListBase* panel);
void CheckAttemptDue(CatalogueListBase* panel);
// Its kind-table words 5 and 6 cleared; the hand-over names the menu hub
// (kind 27) with the return flag; then LeaveBackward.
void ReturnToMenuPanel(CatalogueListBase* panel);

// 1 when the panel may take input: a ready game state, its flow host idle,
// not leaving or finished, and the request hub without a pending request
// or not in transition.
int32_t CanAcceptInput(CatalogueListBase* panel);
int32_t CheckProfileOrOpenMessage(CatalogueListBase* panel);
void RunStateWithProfileGate(CatalogueListBase* panel);

// The notice of an entry without a record, hidden while the entry under the
// cursor is listed; tinted (with `tint`) the normal colour then, dimmed
// else. Answers whether it is listed.
int32_t ShowNotListedNotice(CatalogueListBase* panel, bool tint);

// The grey of the registry lists' highlighted row: full while the item task
// runs, else the panel's first key.
float RegistryRowPulse(CatalogueListBase* panel);
// A registry list row's value text (written for an entry in the
// catalogue's order), its marker (shown for an entry whose flag is set,
// which hides the value) and its frame and highlight looks, tinted
// `colour` and the highlight `pulse`; and the record of its name.
struct RegistryRowRecords {
  int32_t value, marker, frame, highlight, name;
};
void ShowRegistryRowValue(Object2D* d, ScreenSetBCatalogue* cat, int32_t entry, int32_t flag,
                          const RegistryRowRecords& row, int32_t selected, const float (&colour)[3],
                          float pulse);
// The row's name shown (empty for none) in `colour`, then its value as
// ShowRegistryRowValue shows it.
void ShowRegistryRow(Object2D* d, ScreenSetBCatalogue* cat, int32_t entry, int32_t flag, const char* name,
                     const RegistryRowRecords& row, int32_t selected, const float (&colour)[3], float pulse);
// The rows' selected flags follow the list's cursor row; the entry count
// and the cursor's position (from 1) shown in their records.
template <typename RowState, size_t Rows>
void ShowRegistryListCursor(CatalogueListBase* panel, RowState (&rows)[Rows], int32_t countRecord,
                            int32_t count, int32_t positionRecord) {
  for (int32_t k = 0; k < int32_t(Rows); ++k) rows[k].selected = panel->listState.cursorRow == k ? 1 : 0;
  SetDisplayRecordNumber(panel, countRecord, count);
  SetDisplayRecordNumber(panel, positionRecord, panel->listState.Selected() + 1);
}
