/*
 * Drives an animated panel through opening, open, closing and closed, showing at most one state
 * node at a time. SetListStateArg starts the opening and CloseListStatePanel the closing;
 * ListStatePanelUpdate, called from Run, moves on once the current node's animation has finished.
 * The value is kept in the panel, so its text can be bound when the opening ends.
 */
#include "screens/frontend/list_state_panel.h"

#include "screens/frontend/frontend_data.h"
#include "screens/manager/display_slot_hub.h"
#include "ui/ag2d/ag2d_instance.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

using namespace frontend_data;

namespace {

void SetPanelNodeHidden(ListStatePanel* panel, int32_t node, uint32_t hidden) {
  // A negative node stands for no node and a null display for no hub; both are skipped here, so
  // callers pass table entries without testing them.
  if (panel->display == nullptr || node < 0) return;
  if (Scene2DElement* e = Object2DElement(panel->display, node)) e->hidden = hidden;
}

void HidePanelValueNodes(ListStatePanel* panel) {
  for (int32_t node : kPanelValueNodes) SetPanelNodeHidden(panel, node, 1);
}

}  // namespace

ListStatePanel::ListStatePanel(HandlerGroup group) : FrameHandler(group, 1), value(kListStatePanelNoValue) {
  display = GetDisplaySlotObject(gDisplaySlotHub, kFrontEndDisplaySlot);
  HidePanelValueNodes(this);
  ApplyListState(this, kClosed);
}

ListStatePanel::~ListStatePanel() = default;

void ListStatePanel::Run() { ListStatePanelUpdate(this); }

void ApplyListState(ListStatePanel* panel, int32_t s) {
  // All state nodes are hidden first, so the previous state's node can't stay visible beside the
  // new one. For kClosed that is all that happens besides storing the state.
  for (int32_t node : kStateNodeTable) SetPanelNodeHidden(panel, node, 1);
  panel->state = s;
  if (s < ListStatePanel::kOpening || s >= ListStatePanel::kClosed) return;
  if (panel->display != nullptr) {
    // The animation is reset on entry, since a finished mark left from an earlier run would let
    // IsListStateAnimDone end the state at once.
    if (Ag2dInstance* animation = LookupKeyedRecord(panel->display, kStateNodeTable[s]))
      Ag2dResetInstance(animation);
  }
  SetPanelNodeHidden(panel, kStateNodeTable[s], 0);
}

int32_t IsListStateAnimDone(ListStatePanel* panel) {
  if (panel->display == nullptr || panel->state < 0 || panel->state > ListStatePanel::kClosed) return 0;
  int32_t node = kStateNodeTable[panel->state];
  if (node < 0) return 0;
  const Ag2dInstance* animation = LookupKeyedRecord(panel->display, node);
  return animation != nullptr && animation->finished != 0 ? 1 : 0;
}

void BindListValue(ListStatePanel* panel, int32_t v) {
  for (int32_t node : kPanelValueNodes) {
    if (panel->display == nullptr) return;
    Scene2DElement* e = Object2DElement(panel->display, node);
    if (e == nullptr) continue;
    e->hidden = 0;
    e->content = LookupText(v);
    e->numberShown = 0;
  }
}

void SetListStateArg(ListStatePanel* panel, int32_t v) {
  panel->value = v;
  // While the panel is opening or open only the text changes and the animation runs on. From
  // closing or closed it opens anew, with the text nodes hidden until the update binds the kept
  // value.
  if (panel->state == ListStatePanel::kOpening || panel->state == ListStatePanel::kOpen) {
    BindListValue(panel, v);
    return;
  }
  HidePanelValueNodes(panel);
  ApplyListState(panel, ListStatePanel::kOpening);
}

void CloseListStatePanel(ListStatePanel* panel) {
  if (panel->state == ListStatePanel::kClosing || panel->state == ListStatePanel::kClosed) return;
  HidePanelValueNodes(panel);
  ApplyListState(panel, ListStatePanel::kClosing);
}

void RebindListStatePanel(ListStatePanel* panel) {
  if (panel == nullptr) return;
  Object2D* current = GetDisplaySlotObject(gDisplaySlotHub, kFrontEndDisplaySlot);
  if (panel->display == current) return;
  panel->display = current;
  HidePanelValueNodes(panel);
  ApplyListState(panel, ListStatePanel::kClosed);
}

void ListStatePanelUpdate(ListStatePanel* panel) {
  // A finished opening leads to kOpen, not kClosing, so the two tests can't both pass in one call.
  if (panel->state == ListStatePanel::kOpening && IsListStateAnimDone(panel)) {
    BindListValue(panel, panel->value);
    ApplyListState(panel, ListStatePanel::kOpen);
  }
  if (panel->state == ListStatePanel::kClosing && IsListStateAnimDone(panel))
    ApplyListState(panel, ListStatePanel::kClosed);
}

void DrawListStatePanel(ListStatePanel* panel) {
  if (panel->display == nullptr || panel->state == ListStatePanel::kClosed) return;
  Draw2DObject(panel->display, kListStatePanelPart, 1, 0);
}
