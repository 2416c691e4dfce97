// The game manager's facade: the free functions through which screens,
// flows, menus and match control reach the 'HMCl' task. Each looks the task
// up through the root's task list on every call and does nothing (or
// answers 0) when the root, the task or its payload is missing, so callers
// may use them before the root exists and after it is gone.
#pragma once

#include <atomic>
#include <cstdint>

#include "ui/input/input_focus.h"

class TaskHMCl;
class HmclStateMachine;
class HmclModePanel;
class FontPackFile;
class TextDrawer;

// Positive while the controller update of the frame is to be skipped; the
// facade writes 2 while a mode panel or a request of the request hub holds
// the pad, the hub's close writes 0. Read by the pad input update and match
// control. `PadInputHold` itself lives with the pad readers
// (ui/input/input_focus.h).
// The request hub's panel-shown word and the pad hold are one word.
inline constexpr std::atomic<int32_t>& OverlayActiveWord = PadInputHold;

// Lookups (0 when the task is absent).
TaskHMCl* GetHmclTask();
HmclStateMachine* GetHmclStateMachine();
HmclModePanel* GetHmclModePanel();
int32_t GetHmclStateId();
// The task's hold word; the root's shut-down waits while it is not 0.
int32_t GetHmclHoldWord();
int32_t GetHmclModePanelWord();
// The mode panel's current state id (0 without the task or the panel).
int32_t GetHmclModeId();
// The mode panel's first and second busy words.
int32_t GetHmclModeWordA();
int32_t GetHmclModeWordB();
FontPackFile* GetHmclRootText();
// The front end's text box number index: the text drawer of font asset
// index of the root's text resource (the text-box set). None without the
// root, its text resource or that asset's drawer, and none until the
// resource's file has been delivered (its assets are loaded on the file
// thread and are not used before).
TextDrawer* GetHmclTextBox(int32_t index);

// State and mode requests.
void RequestHmclState(int32_t stateId);
void RequestHmclMode(int32_t modeId, int32_t keepParams);

// Caption target.
void SetHmclTargetById(int32_t textId, int32_t immediate);
void SetHmclTarget(const char* text, int32_t immediate);
void HmclTargetStep(int32_t immediate);
void ResetHmclTargets();

// Task-wide settings.
void SetHmclDrawEnabled(uint32_t flag);
void SetHmclInputUser(int32_t user);
void ResumeHmclParams();
void HideHmclModePanel();

// Attachment and removal.
void AttachHmclTask(int32_t heap, int32_t frameGroup, int32_t jobGroup, int32_t withModePanel);
void DestroyHmclTask();
void DestroyHmclRoot();
