// The base of the pages the front end's four-item menu opens one at a time:
// a front-end state class without a drawing part of its own (the menu draws
// the page through DrawState), with a cursor input block bound to one
// controller, the scene of display slot 0, a visible word, the fade and one
// timed key. It leaves construction opening, with its fade-in running.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/manager/states/state_class_frame.h"
#include "ui/input/named_param_block.h"

class Object2D;
struct ResourceRecord;

class HmclPanelState : public HmclStateClass, public NamedParamBlock {
 public:
  // ConstructHmclPanelState (this, group, controller): controller -1 keeps
  // the block's own mask.
  HmclPanelState(HandlerGroup group, int32_t controller);
  // DestroyHmclPanelState: key table, fade, input block, state object.
  ~HmclPanelState() override;

  // HmclPanelStateOnOpening: active once the fade has finished.
  void OnOpening() override;
  // DrawHmclPanelState.
  void DrawState() override;
  // Operation 22: the page's reaction to the input block's state 2.
  virtual void InputReaction() {}
  // RestartHmclPanelState.
  virtual void Restart();
  // GetPanelKeyValue.
  virtual int32_t KeyValue();
  // PanelBlockConfirmed: the block's confirm, closing the page confirmed.
  virtual void PanelBlockConfirmed();
  // Operation 25: axis 1 := {cursor, count, wrap, 1}; a page that edits a
  // value per row also takes the row's value set-up from it.
  virtual void ConfigureRowValues(int32_t count, int32_t cursor, int32_t wrap);

  Object2D* displayObject = nullptr;
  uint32_t spareWord = 0;
  uint32_t visible = 1;
  FloatParam fade;
  ParamTable keys;
};

// Builds the base in memory (the derived pages run the constructor).
HmclPanelState* ConstructHmclPanelState(void* memory, HandlerGroup group, int32_t controller);
void DestroyHmclPanelState(HmclPanelState* panel);
// Destroys the page; bit 0 of flags frees its block.
void DeleteHmclPanelState(HmclPanelState* panel, uint32_t flags);
// On the last heap: the fade from template A, state 1; the heap restored.
void RestartHmclPanelState(HmclPanelState* panel);
void DrawHmclPanelState(HmclPanelState* panel);
void HmclPanelStateOnOpening(HmclPanelState* panel);
// Key 0 as a saturated integer.
int32_t GetPanelKeyValue(HmclPanelState* panel);
void PanelBlockConfirmed(NamedParamBlock* block);
// Operation 22 when the input block's state word is 2.
void PanelInputStateHook(HmclPanelState* panel);
// Axis 0 := {cursor, count, 1, 1}; axis 1 := {cursor, count, wrap, 1}.
void ConfigureCursorRows(HmclPanelState* panel, int32_t count, int32_t cursor);
void ConfigureRowValues(HmclPanelState* panel, int32_t count, int32_t cursor, int32_t wrap);
// The player's options record applied (the game's one options routine).
void ApplyOptionsRecord(HmclPanelState* panel, const uint8_t* record);
// The resource record of a panel text and the text to show: "(c)" prefixes
// are skipped, "(y)" picks the marked colour. Null pointers: record 0, the
// output untouched.
const ResourceRecord* PickPrefixedTextResource(const char** textOut, const char* text);
// The same choice as a record index: the text after a leading "(c)" group
// (the whole text without one; null stays null) and the plain or marked
// record in *styleRecord (when not null).
const char* ParseTextStyle(const char* text, int32_t* styleRecord);
// The record of a level: 0..40, 41..60, 61..99, 100 and above (unsigned).
const ResourceRecord* ParamResourceByLevel(uint32_t level);
int32_t ParamRecordIndexByLevel(uint32_t level);
