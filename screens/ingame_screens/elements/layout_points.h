// The in-game screens' two layouts: `UpdateScreenLayout` derives the
// layout mode (1 while the display timing block names a display mode) and
// two layout extents (the display scale float times two factors) from the
// display timing block; the point tables give the screens their reference
// points, one pair per layout mode, each filled once on first use. All on
// the game thread.
#pragma once

#include <cstdint>

// A reference point: x, y, z (the node depth) and w (the unit constant).
struct LayoutPoint {
  float x;
  float y;
  float z;
  float w;
};
// The flow's origin records are these points.

extern int32_t ScreenLayoutMode;
extern float LayoutExtentA;
extern float LayoutExtentB;

void UpdateScreenLayout();

// The table's point (index + 2 x ScreenLayoutMode); an index outside 0..1
// is taken as the nearer of the two.
const LayoutPoint* GaugeOriginPointA(int32_t index);
const LayoutPoint* GaugeOriginPointB(int32_t index);
const LayoutPoint* BannerOriginPoint(int32_t index);
const LayoutPoint* NoticeOriginPoint(int32_t index);
const LayoutPoint* PlateOriginPointA(int32_t index);
const LayoutPoint* PlateOriginPointB(int32_t index);
const LayoutPoint* MessageStylePoint();

// The names the flow's units use: the gauge panels' origins A and B by
// side, the banner's, the notice lines' and the plates' origins, and the
// message style point.
inline const LayoutPoint& GetGaugeOriginA(int32_t side) { return *GaugeOriginPointA(side); }
inline const LayoutPoint& GetGaugeOriginB(int32_t side) { return *GaugeOriginPointB(side); }
inline const LayoutPoint& GetBannerOrigin(int32_t side) { return *BannerOriginPoint(side); }
inline const LayoutPoint& GetNoticeOrigin(int32_t side) { return *NoticeOriginPoint(side); }
inline const LayoutPoint& GetPlateOriginA(int32_t side) { return *PlateOriginPointA(side); }
inline const LayoutPoint& GetPlateOriginB(int32_t side) { return *PlateOriginPointB(side); }
inline const LayoutPoint& GetMessageStyle() { return *MessageStylePoint(); }
