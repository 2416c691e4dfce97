// The in-game screens' tests: `FlowTest`'s match plus the display slot
// hub with the writer-made 2D scenes of the slots the screens draw from,
// an image list whose one animation is the keyed elements' mark and whose
// sprite view records what is drawn, and a record host whose cue service
// answers and records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/heap_indices.h"
#include "engine/core/heap_object.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/logical_input.h"
#include "match/fighter/facade_cues.h"
#include "match/sound/cue_player.h"
#include "match/sound/record_host.h"
#include "render/views/sprite_view.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "screens/manager/display_slot_hub.h"
#include "tools/fixtures/flow_slot_scene_writer.h"
#include "tools/fixtures/scene2d_pictures.h"
#include "ui/ag2d/ag2d_asset.h"
#include "ui/draw2d/draw2d.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/input_focus.h"
#include "ui/scene2d/scene2d_resource.h"

// The cue service behind the record host: every call recorded; a cue runs
// until it is stopped.
class RecordingCueService final : public CuePlayerBase {
 public:
  void Update(SoundBankSet*) override {}
  uint32_t Play(SoundBankSet*, int32_t cueId) override {
    queries.push_back(uint32_t(cueId));
    return 0;
  }
  uint32_t IsActive(SoundBankSet*, uint32_t handle) override {
    runningAsked.push_back(handle);
    return 1;
  }
  void StopAll(SoundBankSet*, uint32_t) override {}
  void Stop(SoundBankSet*, uint32_t handle, uint32_t quick) override { stops.push_back({handle, quick}); }
  void Pause(SoundBankSet*, uint32_t) override {}
  void Resume(SoundBankSet*, uint32_t) override {}
  uint32_t IsPaused(SoundBankSet*, uint32_t) override { return 0; }
  uint32_t Fade(SoundBankSet*, uint32_t, uint32_t) override { return 1; }
  uint32_t SetVolume(SoundBankSet*, uint32_t, int32_t) override { return 1; }

  std::vector<uint32_t> queries;
  std::vector<uint32_t> runningAsked;
  std::vector<std::pair<uint32_t, uint32_t>> stops;
};

// The slot's picture as drawn: the alpha the view was given.
class RecordingSlotView : public SpriteView {
 public:
  void Draw() override { alphas.push_back(colour[3]); }
  std::vector<int32_t> alphas;
};

class ScreensTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    {
      // The screens' fades and handlers run in the dispatcher's groups.
      const ScopedThreadHeap last(LastHeapIndex());
      engine_test::CreateBootEventDispatcher();
    }
    CreateDisplaySlotHub(LastHeapIndex());
    ASSERT_NE(gDisplaySlotHub, nullptr);
    // No flow holds the pads. A request hub dialog a test leaves shown
    // raises the input level; the game manager's stop clears it, here the
    // fixture does (set-up and tear-down), or the next test's lists stay deaf.
    InputFocusLevel.store(0);
    // The sound system on the test's heaps, its cues recorded.
    host_ = std::make_unique<SoundSystem>(0);
    ownPlayer_ = host_->cuePlayer;
    host_->cuePlayer = &cues_;
    gRecordHost = host_.get();
    ClearFacadeRecords();
    SetMarkFrames(20);
    list_.built = 1;
    pictures_ =
        std::make_unique<fixtures::Scene2DPictures>(&list_, std::vector<std::string>{"panel"}, &view_);
    list_.assets = &mark_;
    list_.assetNames = animations_;
    list_.assetCount = 1;
  }
  void TearDown() override {
    InputFocusLevel.store(0);
    DestroyDisplaySlotHub();
    host_->cuePlayer = ownPlayer_;
    gRecordHost = nullptr;
    host_.reset();
    Ag2dAssetRelease(&mark_);
    pictures_.reset();
    DestroyEventDispatcher();
    FlowTest::TearDown();
  }
  // The keyed elements' animation ends after this many frames of drawing.
  void SetMarkFrames(int32_t frames) {
    Ag2dAssetRelease(&mark_);
    mark_ = Ag2dAssetHolder{};
    markBytes_ = fixtures::WriteFlowMarkAnimation(frames);
    Ag2dHolderLoad(&mark_, markBytes_.data(), uint32_t(markBytes_.size()), nullptr);
  }
  // Display slot `slot` holds a 2D object built from the writer's scene.
  Object2D* InstallSlot(int32_t slot, const fixtures::FlowSlotSceneSpec& plan) {
    DisplaySlotHub* hub = gDisplaySlotHub;
    DeleteHeapObject(hub->slotObject[slot], 1);
    hub->slotObject[slot] = nullptr;
    sceneBytes_[slot] = fixtures::WriteFlowSlotScene(plan);
    const ScopedThreadHeap last(LastHeapIndex());
    Object2D* object = NewHeapObject<Object2D>(LastHeapIndex());
    EXPECT_NE(object, nullptr);
    if (object == nullptr) return nullptr;
    EXPECT_EQ(Parse2DSceneData(object, sceneBytes_[slot].data(), uint32_t(sceneBytes_[slot].size()), 0), 1);
    object->imageList = &list_;
    Build2DObjectFromResource(object, 0, 0);
    EXPECT_EQ(object->builtFlag, 1u);
    hub->slotObject[slot] = object;
    return object;
  }
  Object2D* InstallSlot(int32_t slot) { return InstallSlot(slot, fixtures::FlowSlotSceneSpecFor(slot)); }

  // Element views of a slot object.
  static bool Shown(const Object2D* o, int32_t n) { return o->elementTable[n].hidden == 0; }
  static std::string Text(const Object2D* o, int32_t n) {
    const char* t = o->elementTable[n].content;
    return t != nullptr ? t : "";
  }
  static const float* Tint(const Object2D* o, int32_t n) { return o->elementTable[n].tint; }
  // One frame of a player's pad: the confirming input pressed.
  void Press(int32_t player) { PressPad(player, InputMask(kInputFaceBottom)); }
  // A fresh press, through the entry's own update as the controller device
  // gives it the frame's buttons: held, pressed and the repeat's first
  // firing, so the pad readers see every word they ask.
  void PressPad(int32_t player, uint32_t mask) { pads_[player].SetButtonMask(mask); }
  // The frame after: every button up.
  void ReleasePads() {
    for (ButtonState& pad : pads_) pad.SetButtonMask(0);
  }
  // The dispatcher's frame groups of one frame (the fades among them).
  static void RunFrameGroups() { PumpEvents(gEventDispatcher); }
  std::vector<uint16_t> Cues() const { return RecordedFacadeCues(); }

  RecordingCueService cues_;
  std::unique_ptr<SoundSystem> host_;
  CuePlayerBase* ownPlayer_ = nullptr;
  Ag2dAssetHolder mark_{};
  std::vector<uint8_t> markBytes_;
  std::vector<uint8_t> sceneBytes_[kDisplaySlotCount];
  const char animations_[1][16] = {"mark"};
  RecordingSlotView view_;
  Scene2DResource list_;
  std::unique_ptr<fixtures::Scene2DPictures> pictures_;
};
