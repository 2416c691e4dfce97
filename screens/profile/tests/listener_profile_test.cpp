// The listener's gate with the profile manager above the input: the manager
// installs the system-UI query when it is made, and its handler's system UI
// then keeps the listener from hearing the pads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/profile/profile_manager.h"
#include "ui/input/input_focus.h"
#include "ui/input/listener_input.h"
#include "ui/input/named_param_block.h"
#include "ui/input/tests/listener_test_support.h"

namespace {

using input_test::RecordingBlock;
using ListenerTest = input_test::ListenerFixture;

// A profile handler whose system UI shows while `showing` is set.
class ShowingProfile final : public ProfileHandler {
 public:
  int32_t IsSystemUIShowing() override { return showing; }
  int32_t showing = 0;
};

TEST_F(ListenerTest, NothingIsHeardWhileTheProfileManagersSystemUiShows) {
  RecordingBlock block(0);
  block.listenState = 2;
  SetSystemUiQuery(nullptr);
  Frame2(0x1000, 0);
  UpdateListenerInput(&block);
  EXPECT_EQ(block.pressed, 0x10u);  // no query: the UI is not showing

  // The profile manager installs its query when it is made; the query asks
  // the singleton's handler.
  CreateProfileManager(0, 0, 0, GetThreadHeap());
  ASSERT_NE(gProfileManager, nullptr);
  DeleteHeapObject(gProfileManager->handler, 1);
  ShowingProfile profile;
  gProfileManager->handler = &profile;
  for (int32_t showing : {1, 0}) {
    profile.showing = showing;
    UpdateListenerInput(&block);
    EXPECT_EQ(IsSystemUiShowing(), showing);
    EXPECT_EQ(block.pressed, showing != 0 ? 0u : 0x10u) << showing;
  }
  gProfileManager->handler = nullptr;
  DestroyProfileManager();
  EXPECT_EQ(IsSystemUiShowing(), 0);  // no singleton: not showing
  SetSystemUiQuery(nullptr);
}

}  // namespace
