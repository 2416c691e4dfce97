// The record entry's carousel: which choice each thumbnail and the portrait
// show around the cursor (short lists wrap), the slide over the home
// positions and the bindings held until both offsets have finished.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/tests/test_heaps.h"
#include "render/views/sprite_view.h"
#include "screens/manager/states/graphics_set.h"
#include "screens/manager/states/hmcl_pair_holder.h"
#include "screens/record_screen/record_entry.h"

namespace {

// Tests that wire one RecordEntry to a group of 2D elements and two arrays of views, call
// LayoutRecordEntry and read back which view each element then points to. The same ids go into the
// view source's key tables and the entry's choice list, so an attached view can be turned back
// into a choice index. Cursor, slide flag and slide offsets are written straight into the entry;
// no frame loop runs, so each layout call stands for one frame. The scene owns everything the
// entry points to and takes those pointers back before its members are destroyed.
constexpr int kCarouselTestViews = 5;
constexpr int kCarouselTestGroups = kCarouselGroupBase + 2;
constexpr int kCarouselTestElements = 16;

struct CarouselScene {
  CarouselScene() : set(1) {
    // Id 101 is thumbnail view 1 but portrait view 3. A layout that used one group's index for the
    // other would show a wrong portrait for every id except the middle one, 102.
    for (int k = 0; k < kCarouselTestViews; ++k) {
      thumbKeys[k] = uint32_t(100 + k);
      portraitKeys[k] = uint32_t(100 + kCarouselTestViews - 1 - k);  // the portraits' group in reverse
    }
    set.keys[0] = thumbKeys;
    set.keyCounts[0] = kCarouselTestViews;
    set.keys[2] = portraitKeys;
    set.keyCounts[2] = kCarouselTestViews;
    holder.data = &set;
    // Every element gets its own position, so a captured home can be traced to its element:
    // element 3 lies at (30, 3).
    for (int e = 0; e < kCarouselTestElements; ++e) {
      elements[e].positionX = float(10 * e);
      elements[e].positionY = float(e);
    }
    groups[kCarouselGroupBase].firstElement = elements;
    groups[kCarouselGroupBase].elementCount = kCarouselTestElements;
    object.groupTable = groups;
    object.groupCount = kCarouselTestGroups;
    entry.layer = &object;
    entry.viewSource = &holder;
    entry.thumbnailViews = thumbViews;
    entry.portraitViews = portraitViews;
    entry.viewCount = kCarouselTestViews;
  }
  // The destructor body runs before the members' own destructors, so those find null here instead
  // of pointers to arrays they did not allocate.
  ~CarouselScene() {
    // The views are the scene's, not heap arrays of the entry.
    entry.thumbnailViews = entry.portraitViews = nullptr;
    set.keys[0] = set.keys[2] = nullptr;
    holder.data = nullptr;
    object.groupTable = nullptr;
  }
  // Ids run up from 100 like the thumbnail keys, so list index i and thumbnail view i are the same
  // number as long as n is at most 5.
  void Choices(int32_t n, int32_t k) {
    entry.choices.count = n;
    for (int32_t i = 0; i < n; ++i) entry.choices.ids[i] = 100 + i;
    entry.axisA.cursor = k;
  }
  // The choice (index into the list) thumbnail position j shows.
  int32_t Thumbnail(int32_t j) const {
    const SpriteView* v = elements[ThumbnailElementTable[j]].attachedView;
    for (int k = 0; k < kCarouselTestViews; ++k) {
      if (v == &thumbViews[k]) return k;
    }
    return -1;
  }
  int32_t Portrait() const {
    const SpriteView* v = elements[kCarouselPortraitElement].attachedView;
    for (int k = 0; k < kCarouselTestViews; ++k) {
      // Undoes the reversed keys: id 101 is held by view 3, and 5 - 1 - 3 gives choice 1.
      if (v == &portraitViews[k]) return kCarouselTestViews - 1 - k;
    }
    return -1;
  }
  // The table's positions 0 to 6 form the left run and 7 to 13 the right run, so callers pass 0 or
  // 7.
  std::vector<int32_t> Shown(int32_t first) const {
    std::vector<int32_t> shown;
    for (int32_t j = first; j < first + 7; ++j) shown.push_back(Thumbnail(j));
    return shown;
  }

  // Declared first, so the heaps exist before the other members are built and outlive them.
  engine_test::ArenaHeaps heaps{4u << 20, 3, 1024};
  TripleGraphicsSet set;
  HmclPairHolder holder{1};
  uint32_t thumbKeys[kCarouselTestViews];
  uint32_t portraitKeys[kCarouselTestViews];
  SpriteView thumbViews[kCarouselTestViews];
  SpriteView portraitViews[kCarouselTestViews];
  Scene2DElement elements[kCarouselTestElements];
  Scene2DGroup groups[kCarouselTestGroups];
  Object2D object{0};
  RecordEntry entry;
};

TEST(RecordEntryLayout, ChoicesAroundTheCursorWrapInShortLists) {
  struct Case {
    int32_t n, k;
    std::vector<int32_t> left, right;
    int32_t portrait;
  };
  // The right run starts on the cursor, (k + j) mod n, and the left run ends on it, (k - 6 + j)
  // mod n. With n 5 and k 4 the left run starts at -2, which wraps to 3, and reaches 4 at its last
  // position.
  const Case cases[] = {
      {1, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 0},
      {3, 0, {0, 1, 2, 0, 1, 2, 0}, {0, 1, 2, 0, 1, 2, 0}, 0},
      {3, 2, {2, 0, 1, 2, 0, 1, 2}, {2, 0, 1, 2, 0, 1, 2}, 2},
      {5, 4, {3, 4, 0, 1, 2, 3, 4}, {4, 0, 1, 2, 3, 4, 0}, 4},
  };
  for (const Case& c : cases) {
    CarouselScene scene;
    scene.Choices(c.n, c.k);
    LayoutRecordEntry(&scene.entry);
    EXPECT_EQ(scene.Shown(0), c.left) << c.n << " " << c.k;
    EXPECT_EQ(scene.Shown(7), c.right) << c.n << " " << c.k;
    EXPECT_EQ(scene.Portrait(), c.portrait) << c.n << " " << c.k;
  }
}

TEST(RecordEntryLayout, SlideMovesFromHomeAndHoldsBindingsUntilBothOffsetsFinish) {
  CarouselScene scene;
  scene.Choices(5, 0);
  // The homes have to be captured before a slide is laid out, because the layout overwrites the
  // element positions with home plus offset.
  CaptureRecordEntryHome(&scene.entry);
  EXPECT_EQ(scene.entry.homePositions[3].x, 30.0f);
  EXPECT_EQ(scene.entry.homePositions[3].y, 3.0f);
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.Thumbnail(7), 0);
  // The cursor moves and a slide starts: positions are home plus the offsets.
  scene.entry.axisA.cursor = 1;
  scene.entry.slideActive = 1;
  scene.entry.slide.elements[0].current = 4.0f;
  scene.entry.slide.elements[1].current = -2.0f;
  scene.entry.slide.elements[0].finished = 1;
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.elements[ThumbnailElementTable[3]].positionX, 34.0f);
  EXPECT_EQ(scene.elements[ThumbnailElementTable[3]].positionY, 1.0f);
  EXPECT_EQ(scene.entry.slideActive, 1);  // one offset still runs
  EXPECT_EQ(scene.Thumbnail(7), 0);       // not re-bound
  scene.entry.slide.elements[1].finished = 1;
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.entry.slideActive, 0);
  EXPECT_EQ(scene.elements[ThumbnailElementTable[3]].positionX, 34.0f);  // the final offsets, this frame
  EXPECT_EQ(scene.Thumbnail(7), 0);
  // With the flag clear the offsets no longer count, though they still hold 4 and -2: the element
  // is back at 30 in the same call that binds the views for cursor 1.
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.elements[ThumbnailElementTable[3]].positionX, 30.0f);
  EXPECT_EQ(scene.Thumbnail(7), 1);
  EXPECT_EQ(scene.Portrait(), 1);
}

TEST(RecordEntryLayout, UnknownIdsAndEmptyListsBindNoView) {
  CarouselScene scene;
  scene.Choices(2, 0);
  scene.entry.choices.ids[1] = 999;  // not in the view source
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.Shown(7), (std::vector<int32_t>{0, -1, 0, -1, 0, -1, 0}));
  // The first layout bound a portrait; clearing it by hand lets the check see whether an empty
  // list binds one again.
  scene.elements[kCarouselPortraitElement].attachedView = nullptr;
  scene.entry.choices.count = 0;
  LayoutRecordEntry(&scene.entry);
  EXPECT_EQ(scene.elements[kCarouselPortraitElement].attachedView, nullptr);
  LayoutRecordEntry(nullptr);
  CaptureRecordEntryHome(nullptr);
}

}  // namespace
