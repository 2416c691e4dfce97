#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "match/cue_service.h"
#include "match/sound/record_host.h"
#include "match/sound/tests/recording_cue_player.h"
#include "screens/ingame/count_display.h"
#include "screens/ingame/flow_announcer.h"
#include "screens/ingame/flow_list.h"
#include "screens/ingame/flow_status_banner.h"
#include "screens/ingame/tests/flow_test_support.h"
#include "ui/text/font_asset.h"
#include "ui/text/text_drawer.h"

namespace {

// A count entry point called with n: the count layout shown in the state
// (-1: nothing announced), the facade id played (0: none).
struct CountCase {
  void (*call)(int32_t);
  int32_t n;
  int32_t state;
  uint32_t facade;
};

class FlowAnnouncements : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    host_ = std::make_unique<SoundSystem>(0);
    ownPlayer_ = host_->cuePlayer;
    host_->cuePlayer = &facade_;
    gRecordHost = host_.get();
    gCueService = &cues_;
  }
  void TearDown() override {
    host_->cuePlayer = ownPlayer_;
    gRecordHost = nullptr;
    host_.reset();
    gCueService = nullptr;
    FlowTest::TearDown();
  }
  FlowAnnouncer* Announcer() { return flow_->announcer; }
  Ag2dScreenLayout* Shown() { return Announcer()->entries[0].element; }
  // The case's call on a cleared announcer, and what it announced.
  void ExpectCountAnnounced(const CountCase& c) {
    SCOPED_TRACE(c.n);
    ClearAnnouncer(Announcer());
    facade_.played.clear();
    c.call(c.n);
    if (c.state < 0) {
      EXPECT_EQ(Announcer()->used, 0);
    } else {
      ASSERT_NE(Shown(), nullptr);
      EXPECT_EQ(LayoutIdOf(Shown()), kAnnounceCountKey);
      EXPECT_EQ(Shown()->layoutId, c.state);
    }
    EXPECT_EQ(facade_.played,
              c.facade != 0 ? std::vector<int32_t>{int32_t(c.facade)} : std::vector<int32_t>{});
  }

  RecordingCuePlayer facade_;
  CuePlayerBase* ownPlayer_ = nullptr;
  std::unique_ptr<SoundSystem> host_;
  CueStateService cues_;
};

TEST_F(FlowAnnouncements, AddingReplacesTheShownAnnouncement) {
  const uint32_t style[4] = {1, 2, 3, 4};
  AddAnnouncement(Announcer(), 7, style, 3, -1, 0, -1, -1);
  Ag2dScreenLayout* first = Shown();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LayoutIdOf(first), 7);
  EXPECT_EQ(first->layoutId, 3);
  // The style record's first three words are the layout's position.
  EXPECT_EQ(std::bit_cast<uint32_t>(first->positionZ), 3u);
  EXPECT_EQ(std::bit_cast<uint32_t>(first->instance.rootPosition.x), 1u);
  EXPECT_EQ(first->instance.time, 1.0f);  // one frame at once
  EXPECT_EQ(HeapIndexOfBlock(first), LastHeapIndex());
  EXPECT_EQ(Announcer()->used, 1);
  AddAnnouncement(Announcer(), 8, style, 0, -1, 0, -1, -1);
  // The old element went first: the new one takes its block.
  EXPECT_EQ(Shown(), first);
  EXPECT_EQ(LayoutIdOf(Shown()), 8);
  EXPECT_EQ(Announcer()->used, 1);
}

TEST_F(FlowAnnouncements, AnEndedAnnouncementLingersForThreeSecondsOfFrames) {
  gDisplayTiming.frameRate = 50;
  AddAnnouncement(Announcer(), 9, kMessageStyleRecord, 0, -1, 0, -1, -1);
  int frames = 0;
  while (Announcer()->used != 0 && frames < 1000) {
    UpdateAnnouncer(Announcer());
    ++frames;
  }
  EXPECT_EQ(frames, 150);
  EXPECT_EQ(Announcer()->lastFinishedKey, 9);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Announcer()->entries[0].key, 9);  // kept
  gDisplayTiming.frameRate = 60;
}

TEST_F(FlowAnnouncements, AFollowUpPlaysTheElementASecondTime) {
  gDisplayTiming.frameRate = 1;  // a linger of 3 frames
  AddAnnouncement(Announcer(), 4, kMessageStyleRecord, 1, 6, 0, -1, -1);
  Ag2dScreenLayout* element = Shown();
  for (int i = 0; i < 9; ++i) UpdateAnnouncer(Announcer());
  ASSERT_EQ(LayoutEnded(element), 1u);
  EXPECT_EQ(element->layoutId, 1);
  UpdateAnnouncer(Announcer());
  // The follow-up layout plays from its start.
  EXPECT_EQ(element->layoutId, 6);
  EXPECT_EQ(LayoutEnded(element), 0u);
  EXPECT_EQ(element->instance.time, 0.0f);
  EXPECT_EQ(Announcer()->entries[0].followUp, -1);
  for (int i = 0; i < 10; ++i) UpdateAnnouncer(Announcer());
  EXPECT_EQ(Announcer()->used, 1);
  UpdateAnnouncer(Announcer());
  EXPECT_EQ(Announcer()->used, 0);
  EXPECT_EQ(Announcer()->lastFinishedKey, 4);
  gDisplayTiming.frameRate = 60;
}

TEST_F(FlowAnnouncements, ImageSwapAndHiddenDrawing) {
  AddAnnouncement(Announcer(), 4, kMessageStyleRecord, 0, -1, 0, -1, -1);
  const HandleRef page0 = GetLayoutHandle(Shown(), 0);
  const HandleRef page1 = GetLayoutHandle(Shown(), 1);
  ASSERT_NE(page0.handle, page1.handle);
  // The swap exchanges the two handles of the layout's table.
  AddAnnouncement(Announcer(), 4, kMessageStyleRecord, 0, -1, 0, 0, 1);
  EXPECT_EQ(GetLayoutHandle(Shown(), 0).handle, page1.handle);
  EXPECT_EQ(GetLayoutHandle(Shown(), 1).handle, page0.handle);
  AddAnnouncement(Announcer(), 4, kMessageStyleRecord, 0, -1, 0, 1, 1);  // the same index: no swap
  EXPECT_EQ(GetLayoutHandle(Shown(), 0).handle, page1.handle);
  ClearRenderPassCalls();
  AnnounceNumber(1, 1);
  DrawAnnouncer(Announcer());
  EXPECT_EQ(LayoutDraws(Shown()), 0u);
  AnnounceNumber(1, 0);
  DrawAnnouncer(Announcer());
  EXPECT_EQ(LayoutDraws(Shown()), 2u);  // the layout's two quads
}

TEST_F(FlowAnnouncements, AnnounceNumberKeysAndFacadeIds) {
  struct Case {
    uint8_t rounds;
    int32_t n;
    int32_t key;
    uint32_t facade;
  };
  const Case cases[] = {{4, 3, 15, 60143}, {0, 12, 15, 60143}, {0, -2, 5, 60133},
                        {0, 3, 8, 60136},  {4, 2, 7, 60135},   {0, 10, 15, 60143}};
  for (const Case& c : cases) {
    GetGameStatics()->SetU8(FlowStaticsLayout::kRoundCountByte, c.rounds);
    facade_.played.clear();
    AnnounceNumber(c.n, 0);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(LayoutIdOf(Shown()), c.key) << int(c.rounds) << " " << c.n;
    EXPECT_EQ(facade_.played, std::vector<int32_t>{int32_t(c.facade)}) << int(c.rounds) << " " << c.n;
  }
}

TEST_F(FlowAnnouncements, CountEntryPoints) {
  const CountCase cases[] = {{AnnounceCount, 0, -1, 0},
                             {AnnounceCount, 21, -1, 0},
                             {AnnounceCount, 1, 0, 60149},
                             {AnnounceCount, 20, 19, 60168},
                             {AnnounceCountAfter, 1, 20, 0},
                             {AnnounceCountAfter, 19, 38, 0},
                             {AnnounceCountAfter, 20, -1, 0},
                             {AnnounceCountMilestone, 15, -1, 0},
                             {AnnounceCountMilestone, 5, 64, 60153},
                             {AnnounceCountMilestone, 20, 79, 60168}};
  for (const CountCase& c : cases) ExpectCountAnnounced(c);
  // Without the flow the facade ids still go out.
  holder_.inGameFlow = nullptr;
  facade_.played.clear();
  AnnounceCount(1);
  EXPECT_EQ(facade_.played, std::vector<int32_t>{60149});
}

// The bout's count display goes on as the count announcements: the number
// shown, the milestone and the clearing each put their state on the flow's
// announcer, and the shown numbers send their cues.
TEST_F(FlowAnnouncements, TheCountDisplayIsAnnouncedOnTheFlowsAnnouncer) {
  const CountCase cases[] = {{CountShow, 3, 2, 60151}, {CountFinish, 10, 69, 60158}, {CountClear, 4, 23, 0}};
  for (const CountCase& c : cases) ExpectCountAnnounced(c);
  EXPECT_EQ(gInGameCountDisplay.visible, 0u);
  // Outside their values nothing is announced.
  ClearAnnouncer(Announcer());
  CountShow(21);
  CountFinish(7);
  CountClear(20);
  EXPECT_EQ(Announcer()->used, 0);
}

TEST_F(FlowAnnouncements, CuePointQuery) {
  EXPECT_EQ(IsAnnouncementPastCuePoint(), 1u);  // nothing shown
  UseFlowLayouts(11);                           // ten end frames
  AnnounceNumber(0, 0);
  // Half of 10 frames: past once the time reached 5.
  Shown()->instance.time = 4.0f;
  EXPECT_EQ(IsAnnouncementPastCuePoint(), 0u);
  Shown()->instance.time = 5.0f;
  EXPECT_EQ(IsAnnouncementPastCuePoint(), 1u);
  Shown()->instance.time = 0.0f;
  holder_.inGameFlow = nullptr;
  EXPECT_EQ(IsAnnouncementPastCuePoint(), 1u);
  FlowResourceHolderGlobal = nullptr;
  EXPECT_EQ(IsAnnouncementPastCuePoint(), 1u);
}

TEST_F(FlowAnnouncements, AnEmptySceneShowsNothing) {
  ReleaseTestScene();
  AnnounceNumber(1, 0);
  EXPECT_EQ(Announcer()->used, 0);
  UpdateAnnouncer(Announcer());
  DrawAnnouncer(Announcer());
  ShowStatusBanner(flow_->statusBanner, 1);
  EXPECT_EQ(flow_->statusBanner->objects[3], nullptr);
  EXPECT_EQ(IsStatusBannerBusy(flow_->statusBanner), 0u);
}

TEST_F(FlowAnnouncements, AnAnnouncerWithoutEntriesTakesNothing) {
  const std::vector<void*> blocks = [] {
    std::vector<void*> b;
    const ScopedThreadHeap screen(static_cast<uint32_t>(ScreenHeapIndex()));
    for (uint32_t size : {4096u, 256u, 16u}) {
      while (void* block = HeapAlloc(size, kAllocPlain)) b.push_back(block);
    }
    return b;
  }();
  {
    const ScopedThreadHeap last(LastHeapIndex());
    FlowAnnouncer announcer(1);
    EXPECT_EQ(announcer.entries, nullptr);
    EXPECT_EQ(announcer.capacity, 1);
    AddAnnouncement(&announcer, 4, kMessageStyleRecord, 0, -1, 0, -1, -1);
    UpdateAnnouncer(&announcer);
    ClearAnnouncer(&announcer);
    EXPECT_EQ(announcer.used, 0);
  }
  Release(blocks);
}

TEST_F(FlowAnnouncements, TheBannerShowsSendsItsCueOnceAndIsReleasedWhenDone) {
  FlowStatusBanner* banner = flow_->statusBanner;
  UseFlowLayouts(3);
  ShowStatusBanner(banner, 1);
  ASSERT_NE(banner->objects[3], nullptr);
  EXPECT_EQ(LayoutIdOf(banner->objects[3]), 1);
  EXPECT_EQ(banner->currentKind, 1);
  EXPECT_EQ(banner->cuePlayed, 0u);
  EXPECT_EQ(facade_.played, std::vector<int32_t>{int32_t(kFirstBannerFacadeCue)});
  UpdateStatusBanner(banner);
  UpdateStatusBanner(banner);
  EXPECT_EQ(cues_.requestCount, 1u);
  EXPECT_EQ(cues_.lastRequestId, kBannerCue);
  // Kind 2 replaces it at once and cues again.
  ShowStatusBanner(banner, 2);
  EXPECT_EQ(facade_.played.back(), int32_t(kSecondBannerFacadeCue));
  UpdateStatusBanner(banner);
  EXPECT_EQ(cues_.requestCount, 2u);
  EXPECT_EQ(IsStatusBannerBusy(banner), 1u);
  UpdateStatusBanner(banner);
  ASSERT_EQ(LayoutEnded(banner->objects[3]), 1u);
  EXPECT_EQ(IsStatusBannerBusy(banner), 0u);
  EXPECT_EQ(banner->objects[3], nullptr);
  EXPECT_EQ(IsStatusBannerBusy(banner), 0u);
  EXPECT_EQ(banner->currentKind, 2);
  // Kinds 3 and 4 take the kind as their key and send no facade id.
  facade_.played.clear();
  ShowStatusBanner(banner, 3);
  EXPECT_EQ(LayoutIdOf(banner->objects[3]), 3);
  EXPECT_TRUE(facade_.played.empty());
  // Hidden: still updates and cues, draws nothing.
  banner->hidden = 1;
  ClearRenderPassCalls();
  UpdateStatusBanner(banner);
  DrawStatusBanner(banner);
  EXPECT_EQ(LayoutDraws(banner->objects[3]), 0u);
  EXPECT_EQ(cues_.requestCount, 3u);
}

TEST_F(FlowAnnouncements, StatusBannerRequests) {
  FlowStatusBanner* banner = flow_->statusBanner;
  UseFlowLayouts(2);
  GetGameStatics()->SetS8(FlowBannerStaticsLayout::kBannerArgument, -1);
  EXPECT_EQ(RequestStatusBanner(1), 1u);  // negative argument: nothing asked
  EXPECT_EQ(banner->objects[3], nullptr);
  EXPECT_EQ(RequestStatusBanner(4), 0u);  // mode 4 ignores the sign
  EXPECT_EQ(banner->currentKind, 4);
  EXPECT_EQ(RequestStatusBanner(4), 0u);  // busy
  UpdateStatusBanner(banner);
  EXPECT_EQ(RequestStatusBanner(4), 1u);  // done and the same mode
  EXPECT_EQ(RequestStatusBanner(6), 0u);  // never asks while the flow exists
  EXPECT_EQ(RequestStatusBanner(5), 1u);
  EXPECT_EQ(RequestStatusBanner(9), 1u);
  // Suppressed for this argument.
  GetGameStatics()->SetU8(FlowBannerStaticsLayout::kSuppressFlag, 1);
  GetGameStatics()->SetS8(FlowBannerStaticsLayout::kSuppressedArgument, -1);
  EXPECT_EQ(RequestStatusBanner(4), 1u);
  GetGameStatics()->SetU8(FlowBannerStaticsLayout::kSuppressFlag, 0);
  GetGameStatics()->SetS8(FlowBannerStaticsLayout::kBannerArgument, 2);
  struct Case {
    uint32_t modeWord;
    int32_t kind;  // the banner's kind afterwards
    uint32_t answer;
  };
  const Case cases[] = {{2, 1, 0}, {3, 3, 0}, {5, 3, 1}, {4, 3, 1}};
  for (const Case& c : cases) {
    ReleaseStatusBanner(banner);
    GetGameStatics()->SetU32(FlowBannerStaticsLayout::kModeWord, c.modeWord);
    EXPECT_EQ(RequestStatusBannerForGameMode(), c.answer) << c.modeWord;
    EXPECT_EQ(banner->currentKind, c.kind) << c.modeWord;
  }
  // Without the flow link the caller goes on.
  holder_.inGameFlow = nullptr;
  EXPECT_EQ(RequestStatusBanner(1), 1u);
}

TEST_F(FlowAnnouncements, TheDisplaySetEntryWordIsTheTextItemOfStyleIOfSetI) {
  ScreenTextItem items[3];
  FontAsset styles[3] = {FontAsset(&items[0]), FontAsset(&items[1]), FontAsset(&items[2])};
  // A style whose item could not be made: it drew with a plain drawer of
  // its own.
  FontAsset plain;
  plain.textDrawer = NewHeapObject<TextDrawer>();
  plain.ownsDrawer = 1;
  TextStyleTable full{{&styles[0], &styles[1], &styles[2]}};
  TextStyleTable gap{{&styles[0], nullptr, &styles[2]}};
  TextStyleTable noItem{{&styles[0], &plain, &styles[2]}};
  struct Case {
    const char* name;
    TextStyleTable* set;  // installed as set 1
    int32_t i;
    const ScreenTextItem* word;
  };
  const Case cases[] = {
      {"an empty set", nullptr, 1, nullptr},         {"style 1 of set 1", &full, 1, &items[1]},
      {"set 1's style 1 missing", &gap, 1, nullptr}, {"style 1 without an item", &noItem, 1, nullptr},
      {"set 0 is empty", &full, 0, nullptr},         {"an index past the sets", &full, 3, nullptr},
      {"a negative index", &full, -1, nullptr},
  };
  for (const Case& c : cases) {
    holder_.displaySets[1] = c.set;
    EXPECT_EQ(GetDisplaySetEntryWord(&holder_, c.i), c.word) << c.name;
    // The holder reads set 1 as the set's own lookup does.
    if (c.i == 1 && c.set != nullptr) {
      EXPECT_EQ(GetTextStyleItem(c.set, 1), c.word) << c.name;
    }
  }
  holder_.displaySets[1] = nullptr;
  EXPECT_EQ(GetDisplaySetEntryWord(nullptr, 1), nullptr);
}

TEST_F(FlowAnnouncements, HolderResetAndLookups) {
  FontAsset styles[3];
  TextStyleTable set{{&styles[0], &styles[1], &styles[2]}};
  EXPECT_EQ(GetDisplaySetEntry(&holder_, 1), nullptr);
  holder_.displaySets[1] = &set;
  EXPECT_EQ(GetDisplaySetEntry(&holder_, 1), &styles[1]);  // style i of table i
  EXPECT_EQ(GetDisplaySetEntry(&holder_, 3), nullptr);
  EXPECT_EQ(CreateSceneObjectFromHolder(&holder_, 5, 1), nullptr);
  EXPECT_EQ(CreateSceneObjectFromHolder(&holder_, 2, 1), nullptr);
  holder_.loadMask = 15;
  holder_.furtherWord = 3;
  ReleaseTestScene();
  FlowListReset(&holder_);
  EXPECT_EQ(holder_.inGameFlow, nullptr);
  EXPECT_EQ(holder_.loadMask, 0u);
  EXPECT_EQ(holder_.furtherWord, 0u);
  EXPECT_EQ(holder_.scenes[0], nullptr);
  EXPECT_EQ(holder_.displaySets[1], nullptr);
  EXPECT_EQ(HolderAnnouncer(), nullptr);
}

}  // namespace

namespace {

TEST_F(FlowAnnouncements, ABannerWithoutItsObjectStillRecordsTheKind) {
  FlowStatusBanner* banner = flow_->statusBanner;
  GetGameStatics()->SetS8(FlowBannerStaticsLayout::kBannerArgument, 0);
  ReleaseTestScene();  // no scene to build the object from
  EXPECT_EQ(RequestStatusBanner(1), 0u);
  EXPECT_EQ(banner->objects[3], nullptr);
  EXPECT_EQ(banner->currentKind, 1);
  // The next request of the same mode goes on instead of asking for ever.
  EXPECT_EQ(RequestStatusBanner(1), 1u);
  UseFlowLayouts(10);
  EXPECT_EQ(RequestStatusBanner(2), 0u);
  EXPECT_NE(banner->objects[3], nullptr);
}

}  // namespace
