/*
 * Runs full-screen image steps as small state machines: idle waits for the image pack, opening and
 * closing wait for a level to finish, and active counts updates. The load completion sets the
 * image's loaded word, which lets idle move on with or without a usable image. The state handlers
 * start the levels, and the draws read them back as alpha. The creators that make a screen build
 * it on the last heap and share one word saying that a screen step has been made.
 */
#include "screens/flow_request/screen_steps.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/files/file_request_service.h"
#include "engine/files/pach.h"
#include "engine/game_root.h"
#include "engine/launch_data.h"
#include "engine/records/mode_table.h"
#include "match/steps/front_end_services.h"
#include "render/context/render_interface.h"
#include "render/render_passes.h"
#include "render/resources/graphics_object.h"
#include "render/resources/texture_object.h"
#include "render/views/display_mode_object.h"
#include "render/views/screen_view.h"
#include "render/views/view_object.h"
#include "render/views/views_data.h"
#include "screens/flow_request/host_activity_step.h"
#include "screens/manager/hmcl_root.h"
#include "screens/services/boot/service_overlay.h"
#include "screens/services/heap_setup.h"
#include "screens/services/service_data.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "screens/services/tasks/content_tasks.h"
#include "ui/input/listener_input.h"

// While this is 1, the logo creators leave the game statics alone.
uint32_t ScreenStepsStarted = 0;

namespace {

const LogoScreenMember kLightMember{1,
                                    screen_step_data::kLightHoldLimit,
                                    {screen_step_data::kLightBackdrop[0], screen_step_data::kLightBackdrop[1],
                                     screen_step_data::kLightBackdrop[2]},
                                    screen_step_data::kLightImageName};
const LogoScreenMember kDarkMember{0,
                                   screen_step_data::kDarkHoldLimit,
                                   {screen_step_data::kDarkBackdrop[0], screen_step_data::kDarkBackdrop[1],
                                    screen_step_data::kDarkBackdrop[2]},
                                   screen_step_data::kDarkImageName};

// A level block: start, start, end, duration, hidden, hidden.
void StartLevel(FloatParamArray* levels, int32_t index, float from, float to, float duration) {
  const FloatParamDescriptor d{
      from, from, to, duration, screen_step_data::kHiddenLevel, screen_step_data::kHiddenLevel};
  SetFloatParamElement(levels, index, &d);
}
bool LevelFinished(const FloatParamArray& levels, int32_t index) {
  return levels.elements[index].finished != 0;
}
int32_t LevelAlpha(const FloatParamArray& levels, int32_t index) {
  return ScreenLevelAlpha(levels.elements[index].Current());
}

// Without a registered query the step counts as not shown, so a logo may still open.
bool StepShownBefore() {
  const StepShownQuery query = GetStepShownQuery();
  return query != nullptr && query() != 0;
}

// The start-up loading has settled: the record host's activity has reported
// done and the resource locator's list is loaded.
bool StartupLoadingSettled() {
  const RecordHostStateQuery query = GetRecordHostStateQuery();
  // No query counts as done, so a missing record host does not hold the logo; the locator list is
  // still required.
  const int32_t host = query != nullptr ? query() : kRecordHostDone;
  return host == kRecordHostDone && IsManagerListNonEmpty() != 0;
}

// The backdrop: a flat material over the frame, run as one pass.
void DrawBackdrop(const int32_t colour[3], int32_t alpha) {
  ShaderMaterial backdrop;
  backdrop.colour[0] = colour[0];
  backdrop.colour[1] = colour[1];
  backdrop.colour[2] = colour[2];
  backdrop.colour[3] = alpha;
  backdrop.size.x = screen_step_data::kBackdropSize[0];
  backdrop.size.y = screen_step_data::kBackdropSize[1];
  PlaceViewLeftAligned(&backdrop, Vector4{screen_step_data::kBackdropCorner[0],
                                          screen_step_data::kBackdropCorner[1], kMatrixZero, kMatrixOne});
  RunRenderPassJobA(&backdrop);
}

// Only the alpha is written, so the material keeps its placement and texture from the load between
// draws.
void DrawImage(TexturedMaterial* image, int32_t alpha) {
  image->colour[3] = alpha;
  RunRenderPassJobB(image);
}

// The view block a screen draws with, saved and put back around its draw.
class ScreenViewScope {
 public:
  // Saves the display mode's 32 bytes before ViewFloatRoutineC is given the mode, so the
  // destructor can put back what was there on entry. The shared view block is set up afresh by
  // each scope and is not restored.
  ScreenViewScope() {
    if (DisplayMode* mode = gDisplayModeObject) {
      Copy32Bytes(saved_, mode);
      ViewFloatRoutineC(mode);
    }
    InitViewParams(gSharedViewBlock, screen_step_data::kViewKind);
  }
  ~ScreenViewScope() {
    if (DisplayMode* mode = gDisplayModeObject) Copy32Bytes(mode, saved_);
  }
  ScreenViewScope(const ScreenViewScope&) = delete;
  ScreenViewScope& operator=(const ScreenViewScope&) = delete;

 private:
  uint32_t saved_[8] = {};
};

template <typename T>
StateObject* CreateScreenStep() {
  ScopedThreadHeap lastHeap(LastHeapIndex());
  StateObject* object = NewHeapObject<T>();
  // Set even when the allocation gave null, and for the notice screen too, so a logo created later
  // skips preparing the statics.
  ScreenStepsStarted = 1;
  return object;
}

}  // namespace

// Converting an out-of-range float to an integer is undefined in C++, so those values are caught
// before the cast. For example 254.9 gives 254, -0.5 gives 0 and 3e9 gives INT32_MAX.
int32_t ScreenLevelAlpha(float value) {
  if (std::isnan(value)) return INT32_MIN;
  // As a float this bound rounds up to 2147483648, the first value that does not fit; the largest
  // float below it still converts.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return int32_t(value);
}

// --- the image loader ---------------------------------------------------------

ScreenImageHandle::~ScreenImageHandle() {
  ResourceHandleDestroy(this);
  // Material and entry are filled only by the load completion, so an image that never loaded has
  // nothing to free. They are tested separately because an entry can exist without a material when
  // the material's allocation failed.
  if (loaded.load() != 0) {
    // The material was set up on the entry, so it goes before the entry's textures are released.
    if (material != nullptr) DeleteHeapObject(material, 1);
    material = nullptr;
    if (entry.handle != 0) {
      if (auto* item = static_cast<GraphicsObject*>(entry.object)) item->ReleaseTextures();
      DestroyRenderItemRef(&entry);
    }
  }
}

uint32_t ScreenImageHandle::OnData(uint8_t* buffer, uint32_t size) {
  return LoadScreenImage(this, buffer, size);
}

// The answer is 0 in every case, so a failure shows only as a null material. A null handle is left
// at once, with nothing loaded or marked.
uint32_t LoadScreenImage(ScreenImageHandle* handle, const uint8_t* data, uint32_t size) {
  if (handle == nullptr) return 0;
  ScopedThreadHeap lastHeap(LastHeapIndex());
  PachHandle pack;
  // A null buffer is opened with size 0, whatever size came with it.
  PachOpen(&pack, data, data != nullptr ? size : 0, 0);
  const int32_t key = PachFindEntry(&pack, screen_step_data::kImageKey);
  const uint32_t imageSize = key >= 0 ? PachEntrySize(&pack, key) : 0;
  const uint8_t* image = key >= 0 ? PachEntryData(&pack, key) : nullptr;
  // A missing image (no pack, or a pack without key 0) makes no render item
  // and no material: the screen then draws only its backdrop.
  TextureObject* item = image != nullptr && imageSize != 0 ? AllocRenderItem() : nullptr;
  if (item != nullptr) {
    item->BuildTextureFromImage(0, image, imageSize, 0);
    Name16 name;
    CopyName16(&name, screen_step_data::kScreenTextureName);
    std::memcpy(item->name, name.text, sizeof item->name);
    RegisterRenderItem(&handle->entry, item);
    if (handle->entry.handle == 0) {
      // The renderer's item table had no room (or is absent): nothing holds
      // the item, so it goes at once.
      DeleteGraphicsObject(item, 1);
      handle->entry = HandleRef{0, nullptr};
    } else if (TexturedMaterial* material = NewHeapObject<TexturedMaterial>()) {
      ScreenViewSetup(material, handle->entry);
      PlaceViewCentred(material, Vector4{screen_step_data::kImageCentre[0], screen_step_data::kImageCentre[1],
                                         kMatrixZero, kMatrixOne});
      // Handed over only once it is set up and placed. If its allocation fails the entry stays
      // registered, and the handle's destructor releases it.
      handle->material = material;
    }
  }
  // Stored after the entry and the material, because idle moves on as soon as it reads 1. It is
  // set for a missing image too; otherwise that screen would wait in idle for ever.
  handle->loaded.store(1);
  PachRelease(&pack);
  return 0;
}

ScreenStepDrawPart::ScreenStepDrawPart() : JobHandler(screen_step_data::kDrawGroup, 1, 1) {}

// --- the logo screens ------------------------------------------------------------

LogoScreen::LogoScreen(const LogoScreenMember& m) : StateObject(screen_step_data::kFrameGroup), member(&m) {
  // True when the range test agrees with the member's flag, so one start-up value opens just one
  // of the two logos. Inside the range the light logo compares true with true and opens, while the
  // dark one compares true with false and does not; outside the range it is the other way round.
  const bool gate = (IsStartupValueOutsideLogoLightRange() == 0) == (m.showsWithinStartupRange != 0);
  if (!StepShownBefore() && gate) {
    counter = 0;
    ResourceHandleLoad(&image, m.imageName, nullptr);
    EnsureServiceOverlay(gServiceOverlayHolder);
    if (gHmclRoot == nullptr) EnsureHmclRoot(1);
    ResetServicePhase(gServicePhaseHandler);
    return;
  }
  // A logo that is not to show is closed in its constructor: no image is requested, no service is
  // touched, and its draw part is switched off so that no backdrop appears.
  SetObjectClosingConfirmed(this);
  SetObjectClosed(this);
  JobHandler::enabled.store(0);
}

LogoScreen::~LogoScreen() = default;

LogoScreenLight::LogoScreenLight() : LogoScreen(kLightMember) {}
LogoScreenDark::LogoScreenDark() : LogoScreen(kDarkMember) {}

void LogoScreen::OnIdleState() {
  if (image.loaded.load() != 0) ScreenFadeIn();
}

void LogoScreen::ScreenFadeIn() {
  StartLevel(&levels, 0, screen_step_data::kHiddenLevel, screen_step_data::kFullLevel,
             screen_step_data::kFadeTime);
  SetObjectOpening(this);
}

void LogoScreen::OnOpeningState() {
  if (LevelFinished(levels, 0)) ScreenShown();
}

void LogoScreen::ScreenShown() { SetObjectActive(this); }

void LogoScreen::OnActiveState() {
  // The test comes before the increment, so a limit of 2 counts three updates (0, 1 and 2) and the
  // fourth is the first that may begin the fade-out.
  if (counter <= member->holdLimit) {
    ++counter;
  } else {
    if (!StartupLoadingSettled()) return;
    // Pending file requests keep the logo up even after the loading has settled.
    if (FileRequestsPending() == 0) ScreenFadeOut();
  }
  // Reached while the counter runs and once the loading has settled, including the update that
  // begins the fade-out. An update that returns above for unsettled loading does not get here.
  if (gModeTable != nullptr && MatchPreparationProgress() == 0) StartTitleDemoPhase(gServicePhaseHandler);
}

void LogoScreen::ScreenFadeOut() {
  StartLevel(&levels, 0, screen_step_data::kFullLevel, screen_step_data::kHiddenLevel,
             screen_step_data::kFadeTime);
  SetObjectClosingConfirmed(this);
}

void LogoScreen::OnClosingConfirmedState() {
  if (LevelFinished(levels, 0)) ScreenDone();
}

void LogoScreen::ScreenDone() { SetObjectClosed(this); }

void LogoScreen::DrawRun() {
  const int32_t alpha = LevelAlpha(levels, 0);
  ScreenViewScope view;
  // The backdrop is drawn at the full level in every state; only the image follows level 0.
  DrawBackdrop(member->backdrop, int32_t(screen_step_data::kFullLevel));
  if (alpha >= 1 && image.material != nullptr) DrawImage(image.material, alpha);
}

// --- the notice screen ----------------------------------------------------------

NoticeScreenInput::NoticeScreenInput() : NamedParamBlock() {}

void NoticeScreenInput::ListenerFrame() { UpdateListenerInput(this); }

// Unlike a logo, the notice has no condition for showing: it starts loading and enters idle at
// once.
NoticeScreen::NoticeScreen() : StateObject(screen_step_data::kFrameGroup) {
  {
    ScopedThreadHeap lastHeap(LastHeapIndex());
    ResourceHandleLoad(&image, screen_step_data::kNoticeImageName, nullptr);
    input.flagWord = 1;
    input.controllerMask = 0xFFFFFFFFu;  // every pad (SetListenerController with -1)
    input.buttonMask = 0;
    SetObjectIdle(this);
  }
}

NoticeScreen::~NoticeScreen() = default;

void NoticeScreen::OnIdleState() {
  if (image.loaded.load() != 0) NoticeFadeIn();
}

void NoticeScreen::NoticeFadeIn() {
  StartLevel(&levels, 0, screen_step_data::kHiddenLevel, screen_step_data::kFullLevel,
             screen_step_data::kFadeTime);
  // Runs from full to full, so the backdrop stays solid while only the image fades in.
  StartLevel(&levels, 1, screen_step_data::kFullLevel, screen_step_data::kFullLevel,
             screen_step_data::kFadeTime);
  SetObjectOpening(this);
}

void NoticeScreen::OnOpeningState() {
  if (LevelFinished(levels, 0)) ScreenShown();
}

void NoticeScreen::ScreenShown() { SetObjectActive(this); }

void NoticeScreen::OnActiveState() {
  if (image.loaded.load() == 0) return;
  // The skip button is read only while the counter runs; past the limit the fade-out starts by
  // itself. Both ways go through NoticeFadeOut, so the closing is the same.
  if (counter <= screen_step_data::kNoticeHoldLimit) {
    ++counter;
    if ((input.pressed & screen_step_data::kNoticeSkipButton) != 0) NoticeFadeOut();
  } else {
    NoticeFadeOut();
  }
}

void NoticeScreen::NoticeFadeOut() {
  StartLevel(&levels, 0, screen_step_data::kFullLevel, screen_step_data::kHiddenLevel,
             screen_step_data::kNoticeImageFadeOut);
  SetObjectClosingConfirmed(this);
}

// Closes in two stages kept in fadeOutPhase: phase 0 waits for the image level and then starts the
// backdrop level, and phase 1 waits for that one and ends the screen. The image is therefore gone
// before the backdrop begins to fade.
void NoticeScreen::OnClosingConfirmedState() {
  switch (fadeOutPhase) {
    case 0:
      if (LevelFinished(levels, 0)) {
        StartLevel(&levels, 1, screen_step_data::kFullLevel, screen_step_data::kHiddenLevel,
                   screen_step_data::kFadeTime);
        fadeOutPhase = 1;
      }
      break;
    case 1:
      if (LevelFinished(levels, 1)) ScreenDone();
      break;
    // An unexpected phase ends the screen rather than leaving the flow stuck on it.
    default:
      ScreenDone();
      break;
  }
}

void NoticeScreen::ScreenDone() { SetObjectClosed(this); }

void NoticeScreen::DrawRun() {
  // Declared outside the view scope, so the depth state is put back after the display mode.
  ScopedDepthState depthOff(0, 0);
  {
    ScreenViewScope view;
    // Level 1 is started only once the image has loaded, so until then the backdrop uses a fixed
    // alpha.
    const int32_t backdrop =
        image.loaded.load() != 0 ? LevelAlpha(levels, 1) : screen_step_data::kNoticeBackdropAlpha;
    if (backdrop >= 1) DrawBackdrop(screen_step_data::kNoticeBackdrop, backdrop);
    if (TexturedMaterial* material = image.material) {
      const int32_t alpha = LevelAlpha(levels, 0);
      if (alpha > 0) DrawImage(material, alpha);
    }
  }
}

// --- the creators ----------------------------------------------------------------

StateObject* CreateLogoScreenLight() {
  // Must run before CreateScreenStep, which sets the word tested here. The layout word is written
  // before the statics are made ready.
  if (ScreenStepsStarted == 0) {
    GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 0);
    EnsureGameStaticsReady(0);
  }
  return CreateScreenStep<LogoScreenLight>();
}

StateObject* CreateLogoScreenDark() {
  // Either logo may be the first step created, so the dark one makes the same preparation.
  if (ScreenStepsStarted == 0) {
    GetGameStatics()->SetU32(GameStaticsLayout::kMemoryLayoutWord, 0);
    EnsureGameStaticsReady(0);
  }
  return CreateScreenStep<LogoScreenDark>();
}

StateObject* CreateNoticeScreen() { return CreateScreenStep<NoticeScreen>(); }

StateObject* CreateNoStep() {
  ScopedThreadHeap onHeapZero(0);
  return nullptr;
}
