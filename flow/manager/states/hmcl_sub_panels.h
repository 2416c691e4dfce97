// The three sub-panels the sub-panel menu opens: the two paged text panels
// and (least form) the settings panel; state objects whose finished and
// accepted answers their owner reads.
#pragma once

#include <cstdint>

#include "flow/manager/states/hmcl_data.h"
#include "ui/float_param.h"

class HmclSubPanel : public StateObject {
 public:
  HmclSubPanel(int32_t kind, HandlerGroup group, int32_t controller, int32_t row);
  ~HmclSubPanel() override;

  // Operation 9: non-zero once the panel has finished.
  virtual uint32_t Finished();
  // Operation 12: non-zero when it ended accepted.
  virtual uint32_t Accepted();
  // Operation 13: called when it did not.
  virtual void NotAccepted();
  // Operation 21: draws the panel.
  virtual void Draw();

  int32_t kind;
  int32_t controller;
  int32_t row;
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  uint32_t notAcceptedCalls = 0;
  uint32_t draws = 0;
};

class Object2D;

// The paged text panels: one page of a header, a title and seventeen lines
// at a time, turned forward and back with wrap-around.
class HmclPagedPanel : public HmclSubPanel {
 public:
  struct Texts {
    int32_t headerId;
    int32_t titleBase;
    int32_t lineBase;
    int32_t pages;
  };
  HmclPagedPanel(int32_t kind, const Texts& texts, HandlerGroup group, int32_t controller, int32_t row);
  ~HmclPagedPanel() override;
  // DrawPagedPanel.
  void Draw() override;
  void NextPage();
  void PreviousPage();

  Texts texts;
  Object2D* object = nullptr;  // the display slot hub's first 2D object at construction
  uint32_t shownFlag = 1;
  FloatParam fade;
  int32_t cursorOptionFlags = 0;
  int32_t selection = 0;
  int32_t page = 0;
  char lineTexts[hmcl_data::kPanelLines][hmcl_data::kPanelLineBytes] = {};
  uint32_t drawnFrames = 0;  // the frames the object was drawn
};

class HmclStateClassA final : public HmclPagedPanel {
 public:
  HmclStateClassA(HandlerGroup group, int32_t controller, int32_t row);
};

class HmclStateClassB final : public HmclPagedPanel {
 public:
  HmclStateClassB(HandlerGroup group, int32_t controller, int32_t row);
};

void RefreshPanelPage(HmclPagedPanel* panel);
void DrawPagedPanel(HmclPagedPanel* panel);
void NextPanelPage(HmclPagedPanel* panel);
void PreviousPanelPage(HmclPagedPanel* panel);
inline void NextPanelPageOf17(HmclPagedPanel* panel) { NextPanelPage(panel); }
inline void PreviousPanelPageOf17(HmclPagedPanel* panel) { PreviousPanelPage(panel); }
void SetPanelSelection(HmclPagedPanel* panel, int32_t value);
int32_t GetPanelSelection(const HmclPagedPanel* panel);
// The fade restarted toward hidden, the state 3.
void AcceptPanel(HmclPagedPanel* panel);
// The text after a leading "(c)" group (the whole text without one) and the
// resource record of its colour: the marked one for "(y)", else the plain one.
const char* ParseTextStyle(const char* text, int32_t* styleRecord);
inline const char* PickPrefixedTextResource(const char* text, int32_t* styleRecord) {
  return ParseTextStyle(text, styleRecord);
}

// The bytes a sub-panel of code 0, 1 or 2 takes.
uint32_t HmclSubPanelBytes(int32_t code);

// Codes 0, 1, 2: the first and second paged text panels and the settings panel.
HmclSubPanel* ConstructHmclStateClassA(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassB(void* memory, HandlerGroup group, int32_t controller, int32_t row);
HmclSubPanel* ConstructHmclStateClassC(void* memory, HandlerGroup group, int32_t controller, int32_t row);
