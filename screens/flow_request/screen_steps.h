// The start-up flow's full-screen image steps: the two logo screens and the
// notice screen. Each loads one image pack, fades the image in over a
// backdrop, holds it, fades it out and ends (state 5). A logo screen holds
// for a minimum of frames and until the start-up loading has settled, and
// meanwhile starts the demonstration scene behind the title screens; the
// notice screen can be cut short by a button and fades its backdrop out
// after the image. The step table deletes a screen once it has ended.
//
// A screen whose image is missing still runs its states; it then draws
// only its backdrop.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/files/resource_handle.h"
#include "render/views/material.h"
#include "screens/float_param.h"
#include "ui/input/named_param_block.h"

// The screens' image pack: the handle and the fields `LoadScreenImage`
// fills (the material before the loaded flag).
class ScreenImageHandle final : public ResourceHandle {
 public:
  ScreenImageHandle() = default;
  ~ScreenImageHandle() override;
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;  // LoadScreenImage

  TexturedMaterial* material = nullptr;  // owned; null until loaded, or with no image
  HandleRef entry{0, nullptr};           // the image's renderer entry; owned
  std::atomic<uint32_t> loaded{0};       // 1 once the load has completed
};
// The load completion shared by the screen steps: the pack's key 0 becomes
// a render item, registered with the renderer, and the image material on
// it. Answers 0.
uint32_t LoadScreenImage(ScreenImageHandle* handle, const uint8_t* data, uint32_t size);

// The screens' draw part: a job handler of group 51.
class ScreenStepDrawPart : public JobHandler {
 public:
  ScreenStepDrawPart();
  void Run() final { DrawRun(); }
  virtual void DrawRun() {}
};

// What tells the two logo screens apart.
struct LogoScreenMember {
  uint32_t showsWithinStartupRange;  // 1: shows when the start-up value is within 2..6
  int32_t holdLimit;                 // the counter must pass it
  int32_t backdrop[3];               // red, green, blue
  const char* imageName;
};

class LogoScreen : public StateObject, public ScreenStepDrawPart {
 public:
  explicit LogoScreen(const LogoScreenMember& member);
  ~LogoScreen() override;

  void OnIdleState() override;              // ScreenWaitLoaded
  void OnOpeningState() override;           // ScreenWaitFadeIn
  void OnActiveState() override;            // LogoScreenHold
  void OnClosingConfirmedState() override;  // ScreenWaitFadeOut
  void DrawRun() override;                  // LogoScreenDraw
  void ScreenFadeIn();
  void ScreenShown();
  void ScreenFadeOut();
  void ScreenDone();

  const LogoScreenMember* member;
  ScreenImageHandle image;
  FloatParamArray levels{1, 0};  // element 0: the image level
  int32_t counter = 0;
};
class LogoScreenLight final : public LogoScreen {
 public:
  LogoScreenLight();
};
class LogoScreenDark final : public LogoScreen {
 public:
  LogoScreenDark();
};

// The notice screen's input: every pad, no button handler.
class NoticeScreenInput final : public NamedParamBlock {
 public:
  NoticeScreenInput();
  void ListenerFrame() override;
};

class NoticeScreen final : public StateObject, public ScreenStepDrawPart {
 public:
  NoticeScreen();
  ~NoticeScreen() override;

  void OnIdleState() override;              // NoticeWaitLoaded
  void OnOpeningState() override;           // NoticeWaitFadeIn
  void OnActiveState() override;            // NoticeHold
  void OnClosingConfirmedState() override;  // NoticeWaitFadeOut
  void DrawRun() override;                  // NoticeScreenDraw
  void NoticeFadeIn();
  void ScreenShown();
  void NoticeFadeOut();
  void ScreenDone();

  NoticeScreenInput input;
  ScreenImageHandle image;
  FloatParamArray levels{2, 0};  // element 0: the image, element 1: the backdrop
  int32_t counter = 0;
  int32_t fadeOutPhase = 0;
};

// 1 once a screen step has been created since start-up.
extern uint32_t ScreenStepsStarted;

// The step table's creators: on the last heap (restored), the object or
// null. The first logo screen after start-up prepares the game statics.
StateObject* CreateLogoScreenLight();
StateObject* CreateLogoScreenDark();
StateObject* CreateNoticeScreen();
// The table's entry that makes nothing: heap 0 selected and the caller's
// heap restored; null.
StateObject* CreateNoStep();

// A level as the draws use it: truncated toward zero, saturating (NaN gives
// the most negative value).
int32_t ScreenLevelAlpha(float value);
