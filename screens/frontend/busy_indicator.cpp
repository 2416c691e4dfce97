/*
 * Shows, hides and draws one animated node of a display object that is fetched once, at
 * construction. Showing and hiding only flip the node's hidden flag, and the job's run draws the
 * part.
 */
#include "screens/frontend/busy_indicator.h"

#include "render/context/render_interface.h"
#include "screens/frontend/frontend_data.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

using namespace frontend_data;

namespace {

Scene2DElement* BusyMark(BusyIndicator* indicator) {
  return indicator->display != nullptr ? Object2DElement(indicator->display, kBusyIndicatorNode) : nullptr;
}

}  // namespace

BusyIndicator::BusyIndicator() : JobHandler(kBusyIndicatorJobGroup, 1) {
  display = GetDisplaySlotObject(gDisplaySlotHub, kFrontEndDisplaySlot);
  // Must follow the display assignment, because the mark is looked up through it.
  HideBusyIndicator(this);
}

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::Run() { DrawBusyIndicator(this); }

void ShowBusyIndicator(BusyIndicator* indicator) {
  Scene2DElement* mark = BusyMark(indicator);
  // Only a change from hidden to shown gets past this line, so calling it every frame does not
  // keep restarting the animation.
  if (mark == nullptr || mark->hidden == 0) return;
  if (Ag2dInstance* animation = LookupKeyedRecord(indicator->display, kBusyIndicatorNode))
    Ag2dResetInstance(animation);
  mark->hidden = 0;
}

void HideBusyIndicator(BusyIndicator* indicator) {
  if (Scene2DElement* mark = BusyMark(indicator)) mark->hidden = 1;
}

void DrawBusyIndicator(BusyIndicator* indicator) {
  if (indicator->display == nullptr || gRenderInterface == nullptr) return;
  ScopedDepthOff depthOff;
  Draw2DObject(indicator->display, kBusyIndicatorPart, 1, 0);
}
