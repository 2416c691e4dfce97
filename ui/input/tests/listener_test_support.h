// The listener tests' menu block and fixture, shared by the input's own
// tests and the profile manager's test of the listener's gate.
#pragma once

#include <string>
#include <vector>

#include "ui/input/named_param_block.h"
#include "ui/input/tests/input_test_support.h"

namespace input_test {

// A menu's block: it records what it was told and allows actions whose bit
// is set in `allowed`.
class RecordingBlock final : public NamedParamBlock {
 public:
  explicit RecordingBlock(int32_t controller) : NamedParamBlock(2, controller) {}
  void OnInputAccepted(int32_t code) override { log.push_back("ok " + std::to_string(code)); }
  void OnInputRefused(int32_t code) override { log.push_back("no " + std::to_string(code)); }
  void OnConfirmPressed() override { log.push_back("confirm"); }
  void OnCancelPressed() override { log.push_back("cancel"); }
  int32_t AcceptsConfirm() override { return (allowed & 1) != 0 ? 1 : 0; }
  int32_t AcceptsCancel() override { return (allowed & 2) != 0 ? 1 : 0; }
  void OnMovedThisFrame() override { log.push_back("moved"); }
  int32_t CheckNoHandler() override { return 1; }
  void OnNoHandler() override { ++quietDispatches; }

  std::vector<std::string> log;
  uint32_t allowed = 3;
  int32_t quietDispatches = 0;
};

class ListenerFixture : public InputFixture {
 protected:
  void Frame2(uint16_t pad0, uint16_t pad1) {
    Pad(0, Buttons(pad0));
    Pad(1, Buttons(pad1));
    Frame();
  }
};

}  // namespace input_test
