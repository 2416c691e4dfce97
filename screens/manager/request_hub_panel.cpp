// The request hub's panel on display slot 0: opening and closing with their
// fades and animations, the layout pass, the option highlight, the pop scale
// and the drawing.
#include "base/blob.h"
#include "match/fighter/facade_cues.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"
#include "screens/object_element_writes.h"
#include "ui/draw2d/draw2d_object.h"
#include "ui/object2d/object2d_services.h"

namespace md = manager_data;

namespace {

// Looked up afresh on each use, so nothing here holds the scene across frames. The answer can be
// null, for which the layout, highlight and drawing code below test before they write.
Object2D* PanelScene() { return GetDisplaySlotObject(gDisplaySlotHub, 0); }

// The index is not range-checked. It has to come from GetServiceOpClass, which answers 0, 1 or 2.
const md::ServicePanelLayout& LayoutOf(int32_t variant) { return md::kServicePanelLayouts[variant]; }

void RestartRecord(int32_t key) {
  if (Ag2dInstance* record = LookupKeyedRecord(PanelScene(), key)) Ag2dResetInstance(record);
}

// Record 0 for an enabled option, record 2 for a disabled one.
void ColourLegend(Object2D* scene, int32_t element, int32_t enabled) {
  // The record's first three big-endian words are signed integers, scaled into the first three
  // tint components. Components after those keep their value.
  Scene2DElement* e = Object2DElement(scene, element);
  if (e == nullptr) return;
  const ResourceRecord* record = GetResourceRecord(enabled != 0 ? 0 : 2);
  for (int32_t c = 0; c < 3; ++c) {
    const int32_t component = int32_t(LoadBE32(record->bytes + 4 * c));
    e->tint[c] = float(component) * md::kServiceColourScale;
  }
}

}  // namespace

// Enters state 1 and starts the fade. Input goes off here and comes back in FinishServiceOpening,
// so a press cannot answer a panel that is still opening.
void OpenServicePanel(RequestHub* hub) {
  if (hub == nullptr) return;
  const int32_t v = GetServiceOpClass(hub);
  SetObjectOpening(hub);
  FloatParamInitA(&hub->fade);
  // A waiting request that replaces another waiting one keeps its animation.
  if (hub->waitMode == 0 || (hub->waitMode == 1 && hub->prevWaitMode == 0))
    RestartRecord(md::kServiceOpenKey[v]);
  // A question opens with option 1 highlighted. GetServiceResultWord flips that with xor 1, so a
  // player who confirms without moving gives 0, not the first choice.
  if (hub->opKind == 2 || hub->opKind == 3) {
    hub->selection = 1;
    EvalFloatParamKey(&hub->panelParams, 0);
  }
  hub->InputOff();
}

// Only a waiting request has the fade value written into its elements each frame. With waitMode 0
// the record restarted by OpenServicePanel does the animating, and the fade just times the end of
// the opening.
void ServiceOpeningStep(RequestHub* hub) {
  if (hub == nullptr) return;
  if (hub->waitMode == 1) UpdateServicePanelElements(hub, hub->fade.Current());
  if (hub->fade.finished != 0) hub->FinishOpening();
}

void FinishServiceOpening(RequestHub* hub) {
  if (hub == nullptr) return;
  SetObjectActive(hub);
  hub->InputOn();
  // Replaces the last fade value the opening step wrote, so the shown panel does not stay at a
  // value slightly short of its resting one.
  UpdateServicePanelElements(hub, md::kServiceRestScale);
}

// The two closings differ only in the state they set, 3 here and 4 for the other answer. The panel
// work is the same ClosePanel operation for both.
void EnterServiceClosingConfirmed(RequestHub* hub) {
  if (hub == nullptr) return;
  SetObjectClosingConfirmed(hub);
  hub->ClosePanel();
}

void EnterServiceClosingDismissed(RequestHub* hub) {
  if (hub == nullptr) return;
  SetObjectClosingDismissed(hub);
  hub->ClosePanel();
}

// Starts the closing but does not finish it: the request ends when ServiceClosingStep sees the
// fade finished and calls CloseCompletion. A waiting request restarts no record and plays no cue.
void CloseServicePanel(RequestHub* hub) {
  if (hub == nullptr) return;
  const int32_t v = GetServiceOpClass(hub);
  FloatParamInitB(&hub->fade);
  if (hub->waitMode == 0) {
    RestartRecord(md::kServiceCloseKey[v]);
    UpdateServicePanelElements(hub, md::kServiceRestScale);
    if (hub->opKind >= 2) FacadePlayCue(md::kServiceCueClose);
  }
  hub->InputOff();
  // The count goes back to the default, so what a timed kind had left is not carried through the
  // closing.
  hub->remainingTime = kServiceDefaultDisplayTime;
  hub->popScale = md::kServicePopScale;
}

void ServiceClosingStep(RequestHub* hub) {
  if (hub == nullptr) return;
  if (hub->waitMode == 1) UpdateServicePanelElements(hub, hub->fade.Current());
  if (hub->fade.finished != 0) hub->CloseCompletion();
}

// Writes the whole element range of the current variant, last element included. The variant
// follows opKind, so the kind must still be that of the panel on screen when this runs.
void UpdateServicePanelElements(RequestHub* hub, float fadeValue) {
  Object2D* scene = PanelScene();
  if (hub == nullptr || scene == nullptr) return;
  const md::ServicePanelLayout& layout = LayoutOf(GetServiceOpClass(hub));
  for (int32_t e = layout.firstElement; e <= layout.lastElement; ++e) {
    if (Scene2DElement* element = Object2DElement(scene, e)) element->alphaOverride = fadeValue;
  }
}

// Hides everything the variant owns and then shows what this request needs, so no element of an
// earlier request stays visible. Texts come from lineStart and optionLine, so LayOutServiceText
// has to have filled them first.
void LayoutServicePanel(RequestHub* hub) {
  Object2D* scene = PanelScene();
  if (hub == nullptr || scene == nullptr) return;
  const int32_t v = GetServiceOpClass(hub);
  const md::ServicePanelLayout& layout = LayoutOf(v);
  for (int32_t e = layout.firstElement; e <= layout.lastElement; ++e) SetObjectElementHidden(scene, e, 1);
  // At panelMode 3, the hub's initial value, none of the frame elements are shown. Message lines
  // are still set below. Negative entries in the shown list are unused places.
  if (hub->panelMode < 3) {
    for (int32_t e : layout.shown) {
      if (e >= 0) SetObjectElementHidden(scene, e, 0);
    }
  }
  hub->popScale = md::kServicePopScale;
  for (int32_t i = 0; i < layout.lineElementCount; ++i)
    SetObjectElementHidden(scene, layout.firstLineElement + i, 1);
  // With messageLineCount 3, the first three line elements get text and are shown, and the rest
  // stay hidden from the loop above.
  for (int32_t i = 0; i < hub->messageLineCount && i < kServiceMaxLines; ++i) {
    SetObjectElementText(scene, layout.firstLineElement + i, hub->lineStart[i]);
    SetObjectElementHidden(scene, layout.firstLineElement + i, 0);
  }
  const int32_t kind = hub->opKind;
  if (kind == 2 || kind == 3) {
    for (int32_t k = 0; k < 2; ++k)
      SetObjectElementText(scene, md::kServiceLegendElements[k], LookupText(md::kServiceLegendTexts[k]));
  } else if (kind == 4 || kind == 5) {
    for (int32_t k = 0; k < 2; ++k) {
      // optionLine holds an index into lineStart. An index outside 0 to 13, such as -1 for an
      // absent option, gives a blank legend instead of a read outside the array.
      const int32_t line = hub->optionLine[k];
      SetObjectElementText(scene, md::kServiceLegendElements[k],
                           line >= 0 && line < kServiceMaxLines ? hub->lineStart[line] : "");
    }
  }
  // Both legends are tinted at every layout, because a tint left by an earlier request's disabled
  // option would otherwise stay on the element.
  if (kind >= 2 && kind <= 5) {
    for (int32_t k = 0; k < 2; ++k) ColourLegend(scene, md::kServiceLegendElements[k], hub->optionValue[k]);
  }
}

// Multiplies key 0 of the panel parameters by a selected or unselected factor. Whatever animates
// that key therefore moves all options together, and only the factor tells the highlighted one
// apart.
void HighlightServiceOptions(RequestHub* hub) {
  Object2D* scene = PanelScene();
  if (hub == nullptr || scene == nullptr || hub->opKind < 2 || hub->opKind > 5 || hub->optionCount <= 0)
    return;
  const float key = GetFloatParamKeyFloat(&hub->panelParams, 0);
  for (int32_t i = 0; i < hub->optionCount; ++i) {
    if (Scene2DElement* e = Object2DElement(scene, md::kServiceOptionElement + i)) {
      e->alphaOverride = key * (i == hub->selection ? md::kServiceSelectedLook : md::kServiceUnselectedLook);
    }
  }
}

// Called once per draw, so the pop shrinks with drawn frames. From 1.5 above rest with a frame
// step of 1, it goes to 0.5 above and then to rest exactly, never below.
void DecayServicePopScale(RequestHub* hub) {
  Object2D* scene = PanelScene();
  if (hub == nullptr || scene == nullptr || scene->builtFlag == 0) return;
  if (hub->popScale <= md::kServiceRestScale) return;
  const float lowered = hub->popScale - gDisplayTiming.frameStep;
  hub->popScale = lowered < md::kServiceRestScale ? md::kServiceRestScale : lowered;
}

// Skips the opening fade: the request is made active at once and then given the steps of one frame
// run. The state is already 2 when it is dispatched, so the shown state's handler runs and not the
// opening step.
void SnapServicePanel(RequestHub* hub) {
  if (hub == nullptr) return;
  ClearFloatParam(&hub->fade, 1);
  hub->FinishOpening();
  UpdateServicePanelElements(hub, md::kServiceRestScale);
  hub->NamedParamBlock::Update();
  DispatchObjectState(hub);
  hub->fade.Run();
  hub->panelParams.Run();
}

// Scales the variant's elements evenly on all three axes. The scale argument is relative to the
// base scale, so 1.0 gives the base size.
void SetRequestHubElements(RequestHub* hub, uint32_t hiddenValue, float scale) {
  Object2D* scene = PanelScene();
  if (hub == nullptr || scene == nullptr) return;
  const float elementScale = md::kServiceBaseScale * scale;
  const md::ServicePanelLayout& layout = LayoutOf(GetServiceOpClass(hub));
  for (int32_t e = layout.firstElement; e <= layout.lastElement; ++e) {
    if (Scene2DElement* element = Object2DElement(scene, e)) {
      element->hidden = hiddenValue;
      element->animatedScale.x = element->animatedScale.y = element->animatedScale.z = elementScale;
    }
  }
}

void RequestHubRelayout(RequestHub* hub) {
  if (hub == nullptr) return;
  if (hub->waitMode == 1) SetRequestHubElements(hub, 0, hub->layoutScale);
}

void DrawRequestHub(RequestHub* hub) {
  if (hub == nullptr || hub->state == 0) return;
  // An answered request is no longer drawn, but a waiting one in state 5 stays on screen until its
  // issuer closes it.
  if (hub->state == 5 && hub->waitMode == 0) return;
  Object2D* scene = PanelScene();
  if (scene == nullptr) return;
  ScopedDepthState depthOff(0, 0);
  const int32_t panelElement = md::kServiceDrawElement[GetServiceOpClass(hub)];
  if (Scene2DElement* e = Object2DElement(scene, panelElement)) {
    e->animatedScale.x = e->animatedScale.y = e->animatedScale.z = md::kServiceDrawScale;
  }
  DecayServicePopScale(hub);
  int32_t drawMode = -1;  // none: the panel is not drawn
  const int32_t state = hub->state;
  // A waiting request uses the opening mode only while secondaryFlag is 0. With the flag set it is
  // drawn as already shown.
  if (state == 1 && (hub->waitMode == 0 || (hub->waitMode == 1 && hub->secondaryFlag == 0))) {
    drawMode = md::kServiceDrawOpen;
  } else if (state == 1 || state == 2 || (state == 5 && hub->waitMode == 1)) {
    drawMode = md::kServiceDrawShown;
  } else if (state == 3 || state == 4) {
    // In state 3 or 4 a waitMode of 0 draws the closing animation, while a waiting request keeps
    // the shown mode and disappears through its element fade.
    drawMode = hub->waitMode == 0 ? md::kServiceDrawClosing : md::kServiceDrawShown;
  }
  if (drawMode >= 0) {
    HighlightServiceOptions(hub);
    Draw2DObject(scene, panelElement, 1, drawMode);
  }
}
