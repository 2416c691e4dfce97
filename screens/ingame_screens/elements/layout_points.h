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
const LayoutPoint* GetLayoutPoint1(int32_t index);
const LayoutPoint* GetLayoutPoint2(int32_t index);
const LayoutPoint* GetLayoutPoint3(int32_t index);
const LayoutPoint* GetLayoutPoint4(int32_t index);
const LayoutPoint* GetLayoutPoint5(int32_t index);
const LayoutPoint* GetLayoutPoint6(int32_t index);
const LayoutPoint* GetLayoutPoint0();

// The names the flow's units use: the gauge panels' origins A and B by
// side, the banner's, the notice lines' and the plates' origins, and the
// message style point.
inline const LayoutPoint& GetGaugeOriginA(int32_t side) { return *GetLayoutPoint1(side); }
inline const LayoutPoint& GetGaugeOriginB(int32_t side) { return *GetLayoutPoint2(side); }
inline const LayoutPoint& GetBannerOrigin(int32_t side) { return *GetLayoutPoint3(side); }
inline const LayoutPoint& GetNoticeOrigin(int32_t side) { return *GetLayoutPoint4(side); }
inline const LayoutPoint& GetPlateOriginA(int32_t side) { return *GetLayoutPoint5(side); }
inline const LayoutPoint& GetPlateOriginB(int32_t side) { return *GetLayoutPoint6(side); }
inline const LayoutPoint& GetMessageStyle() { return *GetLayoutPoint0(); }
