// The match menu's banner on the sample disc: every variant's scene and the
// 2D object's resource are found where the panel looks, and a banner loads
// from them to its shown state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/directory_index_loading.h"
#include "engine/files/file_request_service.h"
#include "engine/files/file_system.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/tests/match_test_support.h"
#include "tools/sample_data/mounted_sample.h"
#include "tools/sample_data/sample_data.h"
#include "ui/draw2d/object2d.h"
#include "ui/scene2d/scene2d_resource.h"

namespace mt = match_data;

namespace {

class BannerSampleTest : public match_test::MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    sample_.emplace("banner_sample");
    ASSERT_TRUE(sample_->written()) << sample_->error();
  }
  // The panel is deleted while the match fixture is still up, and the mounted sample is released
  // last, the reverse of SetUp. The delete here also covers a test that a failed ASSERT ended
  // before its own DeleteBannerPanel.
  void TearDown() override {
    DeleteBannerPanel();
    MatchFixture::TearDown();
    sample_.reset();
  }
  // Serves queued file requests until none is pending. The bound of 1000 turns a request that
  // never completes into a failed expectation in the caller instead of a hang.
  static void PumpFileRequests() {
    for (int i = 0; i < 1000 && FileRequestsPending(); ++i) FileRequestServicePump();
  }

  std::optional<sample_data::MountedSample> sample_;
};

TEST_F(BannerSampleTest, EveryVariantAndTheResourceAreInTheDiscIndex) {
  for (int32_t v = 0; v < mt::kBannerVariants; ++v) {
    char name[32] = {};
    std::snprintf(name, sizeof name, mt::kBannerSceneFormat, v);
    EXPECT_EQ(LookupFileByName(name, nullptr), 1) << name;
  }
  EXPECT_EQ(LookupFileByName(mt::kBannerResourceName, nullptr), 1) << mt::kBannerResourceName;
}

TEST_F(BannerSampleTest, ABannerLoadsFromTheSampleToItsShownState) {
  // The first and last variants cover both ends of the range.
  for (int32_t variant : {0, mt::kBannerVariants - 1}) {
    SCOPED_TRACE(variant);
    *GetBannerVariantCounter() = variant;  // the menu's counter picks the scene
    CreateBannerPanel(0, 1, mt::kBannerGroupOutside);
    BannerPanel* panel = gBannerPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->variant, variant);
    BannerStartLoad(panel);
    // Requests are pumped after the panel's step, so a file the step asks for can arrive before
    // the next readiness check. A banner not ready after 20 frames fails below.
    for (int32_t frame = 0; frame < 20 && IsBannerReady(panel) == 0; ++frame) {
      BannerPanelFrameStep(panel);
      PumpFileRequests();
    }
    EXPECT_EQ(IsBannerReady(panel), 1);
    // Deleting the panel here lets the next variant start from a new one.
    DeleteBannerPanel();
  }
}

}  // namespace
