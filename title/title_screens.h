// The title's screen table for the id-2 sequence: the renderer's start, the
// system services' start and host activity, the logos and the notice, the
// title screen, the sign-in check and content scan, the start-up flow, and
// at its end the launch routine or the automatic match (kTitleScreenTable
// names each entry's next screens). The system services' steps enter the
// table as step screens. The boot screen, which only runs a fixed number of
// frames, is not in the table.
#pragma once

#include <cstdint>

#include "title/screen_table_sequence.h"

class StateObject;

class BootScreen final : public Screen {
 public:
  explicit BootScreen(uint32_t frames) : framesLeft(frames) {}
  // Counts one frame per question.
  uint32_t IsDone() override;
  uint32_t GetResult() override { return 1; }
  uint32_t framesLeft;
};

Screen* CreateBootScreen();

// A step object of the system services run as a screen of the table: done
// once the step's state is 5, its result the step's outcome flag (set by
// state 3, cleared by state 4). Owns the step; a null step is done at once.
class StepScreen final : public Screen {
 public:
  explicit StepScreen(StateObject* step) : step(step) {}
  // Deletes the step through its deleting destructor.
  ~StepScreen() override;
  uint32_t IsDone() override;
  uint32_t GetResult() override;
  StateObject* step;
};

// The renderer start step as a screen; null when either allocation fails.
Screen* CreateRendererStartScreen();
// The system services' flow request step (mode 0: the sign-in check and the
// content scan) as a screen; null when either allocation fails.
Screen* CreateFlowRequestScreen();
// The title service screen as a screen of the table (its outcome: 1 once it
// left to the game).
Screen* CreateTitleServiceStepScreen();
// The service start step as a screen of the table.
Screen* CreateServiceStartScreen();
// The host-activity step as a screen of the table.
Screen* CreateHostActivityScreen();
// The launch-kind step as a screen of the table (a normal start, kind 0,
// never ends it: the table routes only relaunches to it).
Screen* CreateServiceLaunchScreen();
// The start-up service flow as a screen of the table (its outcome is its
// finished flag).
Screen* CreateServiceStartupScreen();
// The logo screens, the notice screen and the step that makes nothing as
// screens of the table (each ends with its step's state 5; the one without
// a step at once).
Screen* CreateLogoLightScreen();
Screen* CreateLogoDarkScreen();
Screen* CreateNoticeStepScreen();
Screen* CreateNoStepScreen();

extern const ScreenTableEntry kTitleScreenTable[];
extern const uint32_t kTitleScreenTableLength;
