/*
 * Derives the layout mode and extents from the display timing block, and answers reference points
 * that depend on the mode. The six table accessors go through PointOf, which completes a table on
 * its first use and then reads ScreenLayoutMode on each call. A later UpdateScreenLayout therefore
 * changes which points are answered without refilling a table. The answered pointers refer to
 * static storage that callers do not own.
 */
#include "screens/ingame_screens/elements/layout_points.h"

#include "render/display_timing.h"
#include "screens/ingame_screens/screens_data.h"

namespace sd = screens_data;

int32_t ScreenLayoutMode = 0;
float LayoutExtentA = 0.0f;
float LayoutExtentB = 0.0f;

void UpdateScreenLayout() {
  const float s = gDisplayTiming.modeConstant;
  LayoutExtentA = s * sd::kExtentFactorA;
  LayoutExtentB = s * sd::kExtentFactorB;
  ScreenLayoutMode = gDisplayTiming.displayModeCode != 0 ? 1 : 0;
}

namespace {

struct PointTable {
  uint32_t guard = 0;
  LayoutPoint points[4];
};

PointTable MakeTable(const sd::LayoutPointSpec& plan) {
  PointTable t;
  t.points[0] = LayoutPoint{plan.initialX, plan.initialY, 0.0f, 0.0f};
  for (int i = 1; i < 4; ++i) t.points[i] = LayoutPoint{0.0f, 0.0f, 0.0f, 0.0f};
  return t;
}

PointTable gTables[6] = {MakeTable(sd::kLayoutPointSpecs[0]), MakeTable(sd::kLayoutPointSpecs[1]),
                         MakeTable(sd::kLayoutPointSpecs[2]), MakeTable(sd::kLayoutPointSpecs[3]),
                         MakeTable(sd::kLayoutPointSpecs[4]), MakeTable(sd::kLayoutPointSpecs[5])};
uint32_t gSingleGuard = 0;
LayoutPoint gSinglePoint{sd::kSinglePointX, sd::kSinglePointY, 0.0f, 0.0f};

const LayoutPoint* PointOf(int32_t table, int32_t index) {
  PointTable& t = gTables[table];
  // MakeTable gave point 0 its x and y but left z and w at 0, and points 1 to 3 wholly 0, so
  // nothing may read a table before this fill.
  if ((t.guard & 1u) == 0) {
    t.guard |= 1u;
    const sd::LayoutPointSpec& c = sd::kLayoutPointSpecs[table];
    // Point 0 keeps the x and y it starts with.
    t.points[0].z = sd::kNodeDepthConstant;
    t.points[0].w = sd::kUnitConstant;
    t.points[1] = LayoutPoint{c.xA, c.y, sd::kNodeDepthConstant, sd::kUnitConstant};
    t.points[2] = LayoutPoint{c.xB, c.y, sd::kNodeDepthConstant, sd::kUnitConstant};
    t.points[3] = LayoutPoint{c.xA, c.y, sd::kNodeDepthConstant, sd::kUnitConstant};
  }
  // A table holds two points per mode: other indices take the nearer one.
  const int32_t i = index <= 0 ? 0 : 1;
  const int32_t mode = ScreenLayoutMode != 0 ? 1 : 0;
  // The sum stays within 0 to 3: index 5 in mode 1 becomes 1 + 2 = 3, index -2 in mode 0 becomes
  // 0. Points 1 and 3 are filled alike, so index 1 gives the same place in both modes and a mode
  // change moves just index 0.
  return &t.points[i + 2 * mode];
}

}  // namespace

const LayoutPoint* GaugeOriginPointA(int32_t index) { return PointOf(0, index); }
const LayoutPoint* GaugeOriginPointB(int32_t index) { return PointOf(1, index); }
const LayoutPoint* BannerOriginPoint(int32_t index) { return PointOf(2, index); }
const LayoutPoint* NoticeOriginPoint(int32_t index) { return PointOf(3, index); }
const LayoutPoint* PlateOriginPointA(int32_t index) { return PointOf(4, index); }
const LayoutPoint* PlateOriginPointB(int32_t index) { return PointOf(5, index); }

const LayoutPoint* MessageStylePoint() {
  if ((gSingleGuard & 1u) == 0) {
    gSingleGuard |= 1u;
    gSinglePoint.z = sd::kNodeDepthConstant;
    gSinglePoint.w = sd::kUnitConstant;
  }
  return &gSinglePoint;
}
