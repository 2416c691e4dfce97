// A record screen whose front-end operations a test scripts: the holder's
// query answers what the test sets, its two actions are counted, and the
// closing query follows a flag, so the front end's calls can be watched.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/heap_object.h"
#include "screens/frontend/player_record_session.h"
#include "screens/record_screen/record_entry.h"
#include "screens/record_screen/record_option_list.h"
#include "screens/record_screen/record_screen.h"
#include "screens/record_screen/record_side_panel.h"
#include "screens/record_screen/side_selection_marker.h"
#include "ui/draw2d/object2d.h"
#include "ui/draw2d/tests/scene_tables.h"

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

// A 2D object with the element groups and nodes of the record screen's
// layer, for the parts a test gives a screen that did not run its set-up.
struct RecordScreenLayer : draw2d_test::SceneTables {
  static constexpr int kMain = 150;
  static constexpr int kGroups = 32;
  static constexpr int kGroupElements = 16;
  static constexpr int kNodes = 70;
  RecordScreenLayer()
      : SceneTables({.mainElements = kMain,
                     .nodes = kNodes,
                     .groups = kGroups,
                     .groupElements = kGroupElements,
                     .animated = false}) {}
  std::string Text(int32_t group, int32_t k) {
    const char* t = At(group, k).content;
    return t != nullptr ? std::string(t) : std::string();
  }
};

// Gives the screen its side panel over the layer and one participant's
// entry on `side` (the screen deletes both).
inline void GiveRecordScreenParts(RecordScreen* screen, RecordScreenLayer* layer, int32_t side) {
  screen->panel = NewHeapObject<RecordSidePanel>(&layer->object);
  screen->entries = NewRecordEntryArray(1);
  if (screen->entries != nullptr) screen->entries[0].participantIndex = side;
}

// Gives the screen an option list of the ids over the layer, its first row
// current (the screen deletes it).
inline void GiveRecordScreenOptions(RecordScreen* screen, RecordScreenLayer* layer,
                                    std::initializer_list<int32_t> ids) {
  ChoiceIdList choices{};
  for (int32_t id : ids) {
    choices.ids[choices.count] = id;
    choices.flags[choices.count] = 1;
    ++choices.count;
  }
  screen->optionList = NewHeapObject<RecordOptionList>(&layer->object, nullptr, choices, 0);
}
