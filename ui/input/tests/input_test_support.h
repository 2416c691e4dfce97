// The controller input as the game has it: engine heaps, the dispatcher the
// handlers register with, the input registry made by the pad input boot
// (its driver the controller device) and the console input stand-in's
// scripted pads. Frame() polls and maps as the registry's phase does. The
// registry's driver is installed here as the front end installs its item at
// start-up: the controller device, made by the engine's CreateRegistryItem.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/tests/boot_dispatcher.h"
#include "engine/core/tests/test_heaps.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/registry_item.h"
#include "engine/indexed_registry.h"
#include "runtime/xapi/xinput.h"
#include "ui/input/controller_device.h"
#include "ui/input/feedback_table.h"
#include "ui/input/input_focus.h"
#include "ui/input/pad_input_boot.h"

namespace input_test {

// Every id the feedback sink was handed, in order.
inline std::vector<int32_t>& SunkFeedback() {
  static std::vector<int32_t> ids;
  return ids;
}
inline void RecordFeedback(int32_t id, int32_t) { SunkFeedback().push_back(id); }

inline RegistryDriver* MakeControllerDevice(void* block) { return new (block) ControllerDevice(); }
inline const RegistryItemType kControllerDeviceItem{uint32_t(sizeof(ControllerDevice)),
                                                    &MakeControllerDevice};

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() : heaps_(8u << 20, 1, 1024) {
    SetThreadHeap(1);
    engine_test::CreateBootEventDispatcher();
    SetThreadHeap(0);
  }
  ~InputFixture() override { DestroyEventDispatcher(); }

  void SetUp() override {
    zorn::xapi::ResetInputForTests();
    SunkFeedback().clear();
    SetUpFeedback(&RecordFeedback);
    InputFocusLevel.store(0);
    SetRegistryItemType(&kControllerDeviceItem);
    BootPadInput();
    ASSERT_NE(gIndexedRegistry, nullptr);
  }
  void TearDown() override {
    ReleasePadHolders();
    if (gIndexedRegistry != nullptr) DeleteIndexedRegistry(gIndexedRegistry, 1);
    SetRegistryItemType(nullptr);
    RemoveFeedback();
    zorn::xapi::ResetInputForTests();
    InputFocusLevel.store(0);
  }

  // One frame of the controller device.
  void Frame() { gIndexedRegistry->OnFrameStart(); }
  static void Pad(uint32_t user, const XINPUT_GAMEPAD& pad) { zorn::xapi::SetScriptedPad(user, pad); }
  static void Unplug(uint32_t user) { zorn::xapi::SetScriptedPad(user, std::nullopt); }
  static XINPUT_GAMEPAD Buttons(uint16_t buttons) {
    XINPUT_GAMEPAD g;
    g.wButtons = buttons;
    return g;
  }

 private:
  engine_test::ArenaHeaps heaps_;
};

}  // namespace input_test
