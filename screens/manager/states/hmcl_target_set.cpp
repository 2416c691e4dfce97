// The HMCl's target set: the caption's backdrop and its scrolling text,
// each fading in and out on its own entry, drawn from display slot 0's
// 2D object.
#include <cmath>

#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "screens/manager/states/hmcl_text.h"
#include "screens/services/paired_handler_host.h"
#include "ui/draw2d/draw2d.h"
#include "ui/object2d/object2d_services.h"

namespace hd = hmcl_data;

// Shows a caption as two separately faded entries, a backdrop and a text line, and scrolls the
// line when it is too wide. Callers go through SetTargetText, which marks an entry as asked to
// show or hide and at once runs UpdateTargetEntries to turn that mark into a fade or an immediate
// end state. FrameRun settles finished fades, brings in a waiting text and moves the scroll;
// JobRun turns the entry states into record alphas and draws. Entry 0 is the backdrop and entry 1
// the line throughout. currentText is what the line shows, and pendingText waits for the line to
// fade out.
HmclTargetSet::HmclTargetSet(HandlerGroup frameGroup, HandlerGroup jobGroup)
    : HmclStateBase(frameGroup, jobGroup, hd::kTargetSetParamCount),
      scrollTime(hd::kFadeLow),
      textWidth(hd::kFadeLow) {
  entries[0].duration = hd::kTargetBackdropDuration;
  entries[0].recordId = hd::kTargetBackdropRecord;
  entries[1].duration = hd::kTargetTextDuration;
  entries[1].recordId = hd::kTargetTextRecord;
}

HmclTargetSet::~HmclTargetSet() = default;

namespace {

// The caption's 2D object (display slot 0's) while it has its layout
// records; null otherwise. Slot 0 is filled on the I/O thread by the hub's
// delivery, which sets the hub ready only once it is over: until then the
// slot is the delivery's, and neither the frame nor a job worker may read
// or write its records.
Object2D* CaptionObject() {
  const DisplaySlotHub* hub = gDisplaySlotHub;
  if (hub == nullptr || hub->ready.load(std::memory_order_acquire) == 0) return nullptr;
  Object2D* object = GetDisplaySlotObject(hub, 0);
  return object != nullptr && object->elementTable != nullptr ? object : nullptr;
}

// A layout record of the caption's object by its record id (its place in
// the record array); null without the object or the record.
Scene2DElement* CaptionRecord(int32_t recordId) {
  Object2D* object = CaptionObject();
  return object != nullptr ? Object2DElement(object, recordId) : nullptr;
}

// The first byte is cleared up front, so a null text leaves an empty string. A long text is cut at
// a whole character, with room kept for the terminator.
void CopyCaption(char* dest, const char* text) {
  dest[0] = 0;
  if (text != nullptr) CopyHmclText(nullptr, dest, hd::kTargetTextBytes, text, 0, hd::kTargetTextBytes);
}

// The text must already be in the record, since its width is measured here. The line goes back to
// its start position, and scroll state 0 means that it stands still.
void SetUpCaptionScroll(HmclTargetSet* set) {
  Object2D* object = CaptionObject();
  Scene2DElement* text = CaptionRecord(set->entries[1].recordId);
  if (object == nullptr || text == nullptr) return;
  set->textWidth = Layout2DObject(object, text);
  set->scrollState = 0;
  text->positionX = hd::kTargetTextStartX;
  set->scrollTime = hd::kFadeLow;
  // A line whose right end exactly reaches the visible width already scrolls, because only a
  // strictly smaller end keeps state 0.
  if (!(hd::kTargetVisibleWidth > set->textWidth + hd::kTargetTextStartX)) set->scrollState = 1;
}

// Entry state 1 or 2 with its duration set to the low constant: shown or
// hidden at once, the duration restored.
void RunImmediate(HmclTargetSet* set, HmclTargetEntry& entry) {
  const float saved = entry.duration;
  ClearFloatParam(&entry.param, 1);
  // A duration equal to kFadeLow is what makes UpdateTargetEntries jump to the end state. The real
  // duration has to come back afterwards, or later fades of this entry would be immediate too.
  entry.duration = hd::kFadeLow;
  entry.state = HmclTargetEntry::kShowAsked;
  UpdateTargetEntries(set);
  entry.duration = saved;
}

}  // namespace

// Consumes each asked state, so none is left when it returns. Entries in other states are passed
// over, which lets callers mark one entry and still run the whole set.
void UpdateTargetEntries(HmclTargetSet* set) {
  if (set == nullptr) return;
  for (HmclTargetEntry& entry : set->entries) {
    if (entry.state != HmclTargetEntry::kShowAsked && entry.state != HmclTargetEntry::kHideAsked) continue;
    const bool show = entry.state == HmclTargetEntry::kShowAsked;
    const float end = show ? hd::kTargetShown : hd::kTargetHidden;
    float block[6];
    if (entry.duration != hd::kFadeLow) {
      // A fade starts from the present value, so turning round halfway causes no jump in opacity.
      const float from = entry.param.Current();
      const float t[6] = {from, from, end, entry.duration, hd::kFadeLow, hd::kFadeLow};
      std::memcpy(block, t, sizeof block);
      entry.state = show ? HmclTargetEntry::kFadingIn : HmclTargetEntry::kFadingOut;
    } else {
      const float t[6] = {end, end, end, hd::kFadeLow, hd::kFadeLow, hd::kFadeLow};
      std::memcpy(block, t, sizeof block);
      entry.state = show ? HmclTargetEntry::kShown : HmclTargetEntry::kHidden;
    }
    // The text fades together with the backdrop.
    if (set->entries[0].state == (show ? HmclTargetEntry::kFadingIn : HmclTargetEntry::kFadingOut))
      CopyFloatParamBlock(&set->entries[0].param, block);
    FloatParamInitFrom(&entry.param, block);
    // A hide leaves the text record alone, so the old line stays in place while it fades out.
    if (!show) continue;
    if (Scene2DElement* text = CaptionRecord(set->entries[1].recordId)) {
      // The record points at the set's own buffer, so a later write to currentText changes what is
      // drawn. The scroll set-up follows because it measures this content.
      text->content = set->currentText;
      text->numberShown = 0;
      SetUpCaptionScroll(set);
    }
  }
}

void SetTargetText(HmclTargetSet* set, const char* text, int32_t immediate) {
  if (set == nullptr) return;
  const bool newNonEmpty = text != nullptr && text[0] != 0;
  const bool changed =
      text == nullptr ? set->currentText[0] != 0 : CompareStrings(set->currentText, text) != 0;
  // Asking for the text already held starts no fade and only drops a waiting replacement.
  if (!changed) {
    std::memset(set->pendingText, 0, sizeof set->pendingText);
    return;
  }
  if (set->Available() == 0) {
    set->requestArgument = 1;
    set->requestPending = 0;
    set->phase = HmclStateBase::kPhaseNone;
  }
  HmclTargetEntry& backdrop = set->entries[0];
  HmclTargetEntry& line = set->entries[1];
  if (newNonEmpty) {
    if (immediate == 0) {
      // A backdrop that is shown or fading in is left as it is, so a change of text does not
      // restart it.
      if (backdrop.state == HmclTargetEntry::kHidden || backdrop.state == HmclTargetEntry::kFadingOut) {
        backdrop.state = HmclTargetEntry::kShowAsked;
        UpdateTargetEntries(set);
      }
    } else {
      RunImmediate(set, backdrop);
    }
  }
  const bool lineVisible = line.state == HmclTargetEntry::kShown ||
                           line.state == HmclTargetEntry::kFadingIn ||
                           line.state == HmclTargetEntry::kFadingOut;
  // An empty text hides only the line. The backdrop stays up until ResetTargetSet hides it.
  if (!newNonEmpty) {
    if (lineVisible) {
      line.state = HmclTargetEntry::kHideAsked;
      UpdateTargetEntries(set);
    }
  } else if (immediate != 0) {
    CopyCaption(set->currentText, text);
    std::memset(set->pendingText, 0, sizeof set->pendingText);
    RunImmediate(set, line);
  } else if (line.state == HmclTargetEntry::kHidden) {
    CopyCaption(set->currentText, text);
    std::memset(set->pendingText, 0, sizeof set->pendingText);
    line.state = HmclTargetEntry::kShowAsked;
    UpdateTargetEntries(set);
  } else if (lineVisible) {
    // currentText cannot be replaced while the line still shows it, so the new text waits for the
    // fade-out. The last request wins: with A shown, asking for B and then for C before the fade
    // ends leaves C waiting, and B never appears.
    CopyCaption(set->pendingText, text);
    line.state = HmclTargetEntry::kHideAsked;
    UpdateTargetEntries(set);
  }
}

void SetTargetTextById(HmclTargetSet* set, int32_t textId, int32_t immediate) {
  if (set == nullptr) return;
  set->targetTextId = textId;
  // Text id -1 stands for no text and hides the line.
  SetTargetText(set, textId != -1 ? LookupText(textId) : nullptr, immediate);
}

void HideTargetText(HmclTargetSet* set, int32_t immediate) { SetTargetText(set, nullptr, immediate); }

void ResetTargetSet(HmclTargetSet* set) {
  if (set == nullptr || set->Available() == 0) return;
  ++set->resets;
  // A text left waiting would be shown by FrameRun as soon as the line reached hidden, undoing the
  // reset.
  std::memset(set->pendingText, 0, sizeof set->pendingText);
  // The backdrop comes first, so that the line finds it already fading out and takes over the same
  // fade.
  for (HmclTargetEntry& entry : set->entries) {
    if (entry.state == HmclTargetEntry::kHidden) continue;
    entry.state = HmclTargetEntry::kHideAsked;
    UpdateTargetEntries(set);
  }
}

void HmclTargetSet::FrameRun() {
  if (Available() == 0) return;
  CheckHmclTransitionDone(this);
  for (HmclTargetEntry& entry : entries) {
    if ((entry.state != HmclTargetEntry::kFadingIn && entry.state != HmclTargetEntry::kFadingOut) ||
        entry.param.finished == 0)
      continue;
    if (entry.state == HmclTargetEntry::kFadingIn) {
      entry.state = HmclTargetEntry::kShown;
      continue;
    }
    // The hidden state must be set before SetTargetText runs below: from a fading-out line it
    // would put the text back in pendingText and ask for another hide.
    entry.state = HmclTargetEntry::kHidden;
    if (&entry != &entries[1]) continue;
    if (pendingText[0] != 0) {
      // SetTargetText writes to pendingText itself, so it is given a copy.
      char next[hd::kTargetTextBytes];
      std::memcpy(next, pendingText, sizeof next);
      SetTargetText(this, next, 0);
    } else {
      // With the held text forgotten, asking for the same text again counts as a change and shows
      // it.
      std::memset(currentText, 0, sizeof currentText);
    }
  }
  const float step = gDisplayTiming.frameStep;
  // State 1 holds the line at its start for kTargetScrollHold, and state 2 moves it. Once its
  // right end, position plus width, has passed the low edge, it returns to the start and holds
  // again.
  if (scrollState == 1) {
    scrollTime += step;
    if (!(scrollTime < hd::kTargetScrollHold)) {
      scrollState = 2;
      scrollTime = hd::kFadeLow;
    }
  } else if (scrollState == 2 && CaptionRecord(entries[1].recordId) != nullptr) {
    Scene2DElement* text = CaptionRecord(entries[1].recordId);
    text->positionX = std::fma(step, hd::kTargetScrollSpeed, text->positionX);
    if (textWidth + text->positionX < hd::kFadeLow) {
      text->positionX = hd::kTargetTextStartX;
      scrollTime = hd::kFadeLow;
      scrollState = 1;
    }
  }
}

void HmclTargetSet::JobRun() {
  if (Available() == 0 || IsPairedHostReady() == 0 || GetHmclRootText() == nullptr) return;
  Object2D* object = CaptionObject();
  if (object == nullptr) return;
  for (const HmclTargetEntry& entry : entries) {
    // A shown entry keeps full alpha, a fading one takes its scaled fade value, and a hidden one
    // gets the low value, so the draw below can run whatever the states are.
    float alpha = hd::kTargetFullAlpha;
    if (entry.state == HmclTargetEntry::kFadingIn || entry.state == HmclTargetEntry::kFadingOut)
      alpha = entry.param.Current() * hd::kTargetAlphaScale;
    if (entry.state == HmclTargetEntry::kHidden) alpha = hd::kFadeLow;
    // A record's alpha is its element's alpha, in place of the scene's own.
    if (Scene2DElement* record = Object2DElement(object, entry.recordId)) record->alphaOverride = alpha;
  }
  ScopedDepthOff depthOff;
  Draw2DObject(object, hd::kTargetDrawElement, 0, 0);
}
