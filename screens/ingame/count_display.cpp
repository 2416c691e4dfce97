/*
 * Keeps the count record in step with the flow announcer: a number in range changes the record
 * first and is then announced, any other number leaves both as they were.
 */
#include "screens/ingame/count_display.h"

#include "runtime/xapi/xtest_events.h"
#include "screens/ingame/flow_announcer.h"

InGameCountDisplay gInGameCountDisplay;

void CountShow(int32_t n) {
  if (n <= 0 || n > 20) return;
  gInGameCountDisplay = {n, kCountStyleShow, 1};
  AnnounceCount(n);
  if (n == 1) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kCountBegun);
}

void CountFinish(int32_t n) {
  if (n != 5 && n != 10 && n != 20) return;
  gInGameCountDisplay = {n, kCountStyleFinish, 1};
  AnnounceCountMilestone(n);
}

void CountClear(int32_t n) {
  // 20 can be shown but not cleared here.
  if (n <= 0 || n >= 20) return;
  gInGameCountDisplay.style = kCountStyleHide;
  gInGameCountDisplay.visible = 0;
  gInGameCountDisplay.number = 0;
  AnnounceCountAfter(n);
}
