/*
 * Checks when the ready notice panel becomes ready, that it can be accepted once, and when and how
 * strongly it draws. The panel samples its conditions while it is constructed, so a test sets the
 * globals first and then calls Make, which replaces the panel the fixture holds. The managers
 * answer sign-in questions through the fixture's own profile handler. Teardown therefore deletes
 * the panel first, then the managers, and the base scene last.
 */
#include "screens/manager/states/ready_notice_panel.h"

#include <gtest/gtest.h>

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "screens/manager/states/hmcl_data.h"
#include "screens/manager/states/tests/panel_test_support.h"
#include "screens/manager/states/tests/scene_probe_support.h"
#include "screens/manager/states/tests/signed_in_support.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/system_task_manager.h"

namespace {

namespace hd = hmcl_data;

// Reports one signed-in controller. The cast turns -1 into 4294967295, so a missing controller
// does not match an ordinary index.
class SignedIn final : public ProfileHandler {
 public:
  SignedIn() = default;
  uint32_t IsUserSignedInToLive(int32_t controller) override {
    return uint32_t(controller) == signedInUser ? 1 : 0;
  }
  uint32_t signedInUser = 0;
};

class ReadyNoticeTest : public panel_test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // A fatal assertion leaves just the function it is in; the wrapper makes SetUp stop too.
    ASSERT_NO_FATAL_FAILURE(menu_test::CreateSignedInManagers(&profile_));
  }
  void TearDown() override {
    DeleteReadyNoticePanel(panel_, 1);
    panel_ = nullptr;
    menu_test::DestroySignedInManagers();
    PanelFixture::TearDown();
  }
  void Make() {
    DeleteReadyNoticePanel(panel_, 1);
    panel_ = NewHeapObject<ReadyNoticePanel>();
    ASSERT_NE(panel_, nullptr);
  }
  SignedIn profile_;
  ReadyNoticePanel* panel_ = nullptr;
};

TEST_F(ReadyNoticeTest, EachConditionMustHold) {
  enum Failing { kNone, kStoreFlag, kGate, kProfile, kTaskWord, kCounter };
  // Each of the first five passes breaks one condition while the others hold; the last pass breaks
  // none and must be ready.
  for (Failing failing : {kStoreFlag, kGate, kProfile, kTaskWord, kCounter, kNone}) {
    SetKeyedRecordStoreFlag(failing == kStoreFlag ? 0 : 1);
    GetGameRoot()->head.words[RootHeadWord::kGated] = failing == kGate ? 0 : 1;
    profile_.signedInUser = failing == kProfile ? 2 : 0;
    gSystemTaskManager->downloadFailed = failing == kTaskWord ? 1 : 0;
    gSystemTaskManager->dataVersion = failing == kCounter ? 1 : 2;
    // The scene outlives the pass, so -1 is written again to tell an untouched element from one
    // that was given its text.
    for (int32_t element : hd::kNoticeElements) Element(element).contentId = -1;
    Make();
    const bool ready = failing == kNone;
    EXPECT_EQ(panel_->ready, ready ? 1 : 0) << failing;
    EXPECT_EQ(panel_->buttonBits, ready ? hd::kNoticeEventMask : 0u);
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(Element(hd::kNoticeElements[k]).contentId, ready ? hd::kNoticeTextIds[k] : -1);
    EXPECT_EQ(ReadyNoticeCanAccept(panel_), ready ? 1u : 0u);
  }
}

TEST_F(ReadyNoticeTest, AcceptedOnceThenBlocked) {
  Make();
  ASSERT_EQ(panel_->ready, 1);
  EXPECT_EQ(panel_->state, 0);
  // A nonzero value beforehand proves that accepting clears the word.
  panel_->inputState = 2;
  ReadyNoticeAccepted(panel_);
  EXPECT_EQ(panel_->done, 1);
  EXPECT_EQ(panel_->inputState, 0);
  EXPECT_EQ(ReadyNoticeCanAccept(panel_), 0u);
}

TEST_F(ReadyNoticeTest, DrawsOnlyWhenReadyAndAboveTheThreshold) {
  SetKeyedRecordStoreFlag(0);
  Make();
  // -1 is no opacity the test passes, so its survival shows that the layer was not drawn.
  Layer(hd::kNoticeDrawEntry).colourFactors[3] = -1.0f;
  panel_->Draw(0.5f);
  EXPECT_EQ(Layer(hd::kNoticeDrawEntry).colourFactors[3], -1.0f);
  SetKeyedRecordStoreFlag(1);
  Make();
  panel_->Draw(hd::kStateOpacityThreshold);
  EXPECT_EQ(Layer(hd::kNoticeDrawEntry).colourFactors[3], -1.0f);
  panel_->Draw(0.5f);
  EXPECT_FLOAT_EQ(Layer(hd::kNoticeDrawEntry).colourFactors[3], 0.5f);
  // The count includes the call at the threshold, which drew nothing; the first panel's call
  // belongs to another object.
  EXPECT_EQ(panel_->draws, 2u);
}

TEST_F(ReadyNoticeTest, TheNoticeIsDrawnAtTheOwnersOpacity) {
  SetKeyedRecordStoreFlag(1);
  Make();
  scene_probe::PictureProbe notice;
  notice.PlaceIn(Layer(hd::kNoticeDrawEntry));
  Scene()->builtFlag = 1;
  panel_->Draw(0.5f);
  ASSERT_EQ(notice.view.alphas.size(), 1u);
  // 255 * 0.5 is 127.5, which the cast cuts to 127.
  EXPECT_EQ(notice.view.alphas[0], int32_t(255.0f * 0.5f));
  Scene()->builtFlag = 0;
}

TEST_F(ReadyNoticeTest, ActivateMakesItActive) {
  Make();
  panel_->Activate();
  EXPECT_EQ(panel_->state, 2);
  EXPECT_EQ(panel_->listenState, 1);
  EXPECT_EQ(panel_->activations, 1u);
}

}  // namespace
