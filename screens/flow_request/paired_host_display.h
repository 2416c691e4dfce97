// The paired handler host's on-screen 2D display (`PairedHostDisplay`): its
// state operations step the display slot hub's first entry through three
// animated records while a fade runs, and its draw part (job group 91)
// draws a fourth record with one of two texts every frame it is enabled.
// The host asks `IsPairedHostDisplayIdle` before it starts new work.
//
// The display opens into state 1, whose handler shows the third record once
// the first has played; the second record's start moves it to state 3,
// whose handler closes the display once that record has played.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/services/host_mode_handler.h"

class Object2D;

class PairedHostDisplayDrawPart : public JobHandler {
 public:
  PairedHostDisplayDrawPart();
  void Run() final { DrawRun(); }
  virtual void DrawRun() {}
};

class PairedHostDisplay final : public HostModeHandler, public PairedHostDisplayDrawPart {
 public:
  // PairedHostDisplayInit (with its base's): state 0, the draw part off,
  // heap category 9, the text choice (the host's mode word) 1.
  PairedHostDisplay();
  ~PairedHostDisplay() override;

  // The host's mode change opens the display, its notice starts the second
  // record; the display is ready while its draw part is off.
  void OnHostModeChanged(int32_t) override { DisplayOpen(); }
  void OnHostNotify() override { DisplaySecond(); }
  uint32_t IsReady() const override;
  void OnOpeningState() override { DisplayThird(); }
  void OnClosingConfirmedState() override { DisplayClose(); }
  void DrawRun() override;  // DrawPairedHostDisplay

  // The state operations (the host's mode change and notice run the first
  // two).
  void DisplayOpen();
  void DisplaySecond();
  void DisplayThird();
  void DisplayClose();
  void DisplayStartSecondFade();

  uint32_t secondFade = 0;
  uint32_t heapIndex = 0;
  uint32_t renderSaved = 0;
  uint32_t savedWords[3] = {};  // render-context word 72, word 76 and table word 0
  FloatParamArray fades{1, 0};  // only the first is used
  uint32_t unusedWord = 0;
  uint32_t twoWords[2] = {1, 1};
  uint64_t startTick = 0;
  // The text choice is the host's mode word (`hostMode`), which the host
  // stores after each mode change: 0 the first text, 1 the second, other
  // none.
};

// The host's primary handler as the boot installs it: a display made on
// the mode handler's heap (null when that fails).
HostModeHandler* MakePairedHostDisplay();

// 1 when the draw part is off and the state word is not 0.
uint32_t IsPairedHostDisplayIdle(const PairedHostDisplay* display);
// The display slot hub's first entry, or null without the hub.
Object2D* GetFirstDisplayEntry();
// The render state around the draw, saved once and put back (nothing
// without the draw manager).
void SaveDisplayRenderState(PairedHostDisplay* display);
void RestoreDisplayRenderState(PairedHostDisplay* display);
