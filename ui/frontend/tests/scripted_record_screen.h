// A record screen whose front-end operations a test scripts: the holder's
// query answers what the test sets, its two actions are counted, and the
// closing query follows a flag, so the front end's calls can be watched.
#pragma once

#include <cstdint>

#include "engine/core/heap_object.h"
#include "ui/frontend/player_record_session.h"
#include "ui/recordscreen/record_screen.h"

class ScriptedRecordScreen final : public RecordScreen {
 public:
  explicit ScriptedRecordScreen(const RecordScreenParams& p) : RecordScreen(p) {}
  int32_t HolderQuery() override { return answersQuery; }
  void HolderNotice() override { ++noticeCalls; }
  void HolderAction() override { ++actionCalls; }
  int32_t IsClosing() override { return closing; }
  // The screen has closed and ticked long enough for RecordScreenEntry.
  void MarkDone() {
    closing = 1;
    tickCount = 3;
  }

  int32_t answersQuery = 0;
  int32_t noticeCalls = 0;
  int32_t actionCalls = 0;
  int32_t closing = 0;
};

// Replaces the session's screen by a scripted one built from the same
// parameters.
inline ScriptedRecordScreen* ScriptRecordScreen(PlayerRecordSession* s) {
  const RecordScreenParams params = s->screen->params;
  DeleteHeapObject(s->screen, 1);
  auto* screen = NewHeapObject<ScriptedRecordScreen>(params);
  s->screen = screen;
  return screen;
}
