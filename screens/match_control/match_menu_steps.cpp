// The match menu control's prompts, state handlers, frame phases, its job
// (the fade, the full-screen pass, the transition) and the presenter's item.
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/sequence.h"
#include "engine/core/thread_heap.h"
#include "engine/foundation/button_state.h"
#include "engine/game_root.h"
#include "engine/indexed_registry.h"
#include "engine/records/gated_word.h"
#include "engine/records/root_parts.h"
#include "match/cue_service.h"
#include "match/motion/scene_resync.h"
#include "match/ring/front_end_link.h"
#include "match/steps/front_end_services.h"
#include "render/context/render_interface.h"
#include "render/display_timing.h"
#include "render/render_passes.h"
#include "render/services/view_block.h"
#include "render/views/display_mode_object.h"
#include "render/views/material.h"
#include "screens/manager/display_slot_hub.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/hmcl_task.h"
#include "screens/manager/match_hub.h"
#include "screens/manager/request_hub.h"
#include "screens/manager/resource_slot_loader.h"
#include "screens/match_control/banner_panel.h"
#include "screens/match_control/match_control_data.h"
#include "screens/match_control/match_globals.h"
#include "screens/match_control/match_menu_control.h"
#include "screens/match_control/match_menu_parts.h"
#include "screens/match_control/match_session.h"
#include "screens/match_control/menu_panels.h"
#include "screens/match_control/menu_presenter.h"
#include "screens/profile/profile_manager.h"
#include "screens/services/paired_handler_host.h"
#include "screens/services/service_phase_handler.h"
#include "screens/services/service_scratch.h"
#include "ui/draw2d/object2d.h"
#include "ui/input/feedback_table.h"

namespace mt = match_data;

// --- prompts ------------------------------------------------------------------

namespace {

// Both prompt builders below send through here; a null hub means that nothing is started.
void SendPrompt(ServiceRequest* request) {
  RequestHub* hub = EnsureRequestHub(0, mt::kHubJobGroup);
  if (hub != nullptr) StartHubRequest(hub, request);
}

}  // namespace

// Answers 1 when a prompt was sent for the entry and 0 when the entry needs none. The flag bits
// are tested in the order 0x80, 0x100, 0x40, and the first one whose condition fails sends the
// prompt. With flags 0x140, a ready profile slot, active user 0 and selectedSlot 1, the 0x100 test
// already sends. With user and slot both 0, neither test does and the answer is 0.
int32_t RequestEntryPrompt(MatchMenuControl* c, int32_t key, int32_t subKey) {
  if (c == nullptr || gRequestHub == nullptr) return 0;
  const PackRecord* r = LookupMenuEntry(c, key, subKey);
  // An entry without a key, or with limitLow at -1, does not prompt, whatever its flags say.
  if (r == nullptr || r->key == -1 || r->limitLow == -1) return 0;
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 1;
  request.textId = -1;
  request.choice = 0;
  request.userIndex = -1;
  bool send = false;
  // Bit 0x80 asks for usable system services. While they are usable the bit adds nothing, and the
  // entry is judged by the two other bits.
  if ((r->flags & 0x80) != 0 && AreSystemServicesUsable(GetGameRoot()) == 0) {
    send = true;
  } else {
    bool decided = false;
    if ((r->flags & 0x100) != 0) {
      if (IsProfileSlotReady() == 0) {
        (void)IsProfileUserSignedIn(gProfileManager, match_menu::ActiveUser());
        send = true;
        decided = true;
      } else if (match_menu::ActiveUser() != c->selectedSlot) {
        send = true;
        decided = true;
      }
    }
    // Reached when bit 0x100 is clear or its tests passed. Bit 0x40 then only demands that the
    // active user is the player who made the selection.
    if (!decided) {
      if ((r->flags & 0x40) == 0) return 0;
      if (match_menu::ActiveUser() == c->selectedSlot) return 0;
      send = true;
    }
  }
  if (!send) return 0;
  request.textId = mt::kPromptTextId;
  SendPrompt(&request);
  return 1;
}

// Asks for a confirmation before certain commands, outside the match sequence only. The request
// carries the selecting player, where the entry prompt leaves userIndex at -1. MenuCommitCheck
// later picks up the answer.
int32_t RequestConfirmPrompt(MatchMenuControl* c, int32_t value) {
  if (c == nullptr || gRequestHub == nullptr || value == -1) return 0;
  ServiceRequest request;
  InitServiceRequest(&request);
  request.kind = 2;
  request.textId = -1;
  request.choice = 0;
  request.userIndex = c->selectedSlot;
  const bool outside = !InMatchSequence();
  bool textSet = false;
  // These id ranges must match the ones in MenuCommitCheck, or a confirmed prompt would never be
  // committed. 2134 still prompts; 2135 falls through and answers 0.
  if (outside && value >= 2000 && value <= 2134) {
    request.textId = mt::kPromptTextId;
    textSet = true;
  }
  if (outside && (value == 1500 || value == 1501)) {
    request.textId = mt::kPromptTextId;
    textSet = true;
  }
  if (!textSet) return 0;
  SendPrompt(&request);
  return 1;
}

// --- state handlers -------------------------------------------------------------

void MatchControlOpenStep(MatchMenuControl* c) {
  // Called again while the state is 0: each unmet condition returns without leaving the state, so
  // the next run tests them all afresh. Nothing of the menu is set up until the last wait has
  // passed.
  if (c == nullptr) return;
  const bool inMatch = InMatchSequence();
  if (inMatch && MatchPreparationProgress() == 0) return;
  if (IsManagerListNonEmpty() == 0) return;
  if (ResourceSlotLoader* holder = gResourceSlotLoader) {
    const int32_t state = GetResourceSlotState(holder, 0);
    if (state != ResourceSlotEntry::kLoaded) {
      // A load is started only from the empty or released state. In other unfinished states the
      // step just waits, so a load under way is not requested a second time.
      if (state == ResourceSlotEntry::kEmpty || state == ResourceSlotEntry::kReleased)
        LoadResourceSlot(holder, 0, int32_t(LastHeapIndex()));
      return;
    }
  }
  if (BannerLoadStep(c) == 0) return;
  if (inMatch && (gFrontEndLinkHolder == nullptr || CallSlot5OfHeld(gFrontEndLinkHolder) != 9)) return;
  // Clearing this flag ends the drawing in DrawMatchFullScreenPass, which covers the screen only
  // while the flag is set. That pass can leave the banner's needsRefresh at 0, so it is set again
  // here.
  c->returnFlag = 0;
  if (gBannerPanel != nullptr) gBannerPanel->needsRefresh = 1;
  RestoreMatchSelection(c);
  if (gDisplaySlotHub != nullptr && gDisplaySlotHub->slotObject[0] != nullptr)
    Build2DObjectFromResource(gDisplaySlotHub->slotObject[0], 0, 0);
  // The order counts, here and after each selection change: the item count and clamped layout come
  // first, then the sub-entry layout, then the fit. The selection must already be restored, since
  // the page depends on it.
  CountMatchPageItems(c);
  UpdateSubEntryLayout(c);
  FitMenuLayout(c);
  if (inMatch) NotifyPairedHandlers(1);
  c->LeaveOpeningState();
}

bool IsMatchControlOpenRequested(const MatchMenuControl* c) {
  if (c == nullptr || c->startGate == 0) return false;
  if (const MatchSceneHandler* handler = c->sceneHandler) {
    // A ready text panel or a non-zero opening word blocks the open button. Without a scene
    // handler neither is tested, and the button alone decides.
    const bool busy = (handler->textPanel != nullptr && IsMenuTextPanelReady(handler->textPanel) != 0) ||
                      GetMatchOpeningWord() != 0;
    if (busy) return false;
  }
  return (c->pressed & mt::kOpenButton) != 0;
}

// Input stays shut on each run until both item arrays have finished, so a press during the
// animations cannot move the selection. The button mask is emptied as well, which keeps old events
// out of the selection state.
void MenuStateUpdate(MatchMenuControl* c) {
  if (c == nullptr) return;
  c->buttonMask = 0;
  c->StopListening();
  // In a match an open request holds the menu here too. Outside a match the request is not waited
  // for.
  if (InMatchSequence() && PromptWaitStep(c) == 1) return;
  if (AreFloatParamsFinished(&c->itemAnimsA) != 0 && AreFloatParamsFinished(&c->itemAnimsB) != 0) {
    EvalFloatParamKey(&c->menuParams, 0);
    c->StartListening();
    c->EnterListeningState();
  }
}

// Besides the answer it moves the wait along. From 1, a finished request is closed and the word
// becomes 0, yet this call still answers 1; the next call turns 0 into 2 and answers 0. A finished
// request thus costs one more call before the menu goes on.
int32_t PromptWaitStep(MatchMenuControl* c) {
  if (c == nullptr) return 0;
  if (c->promptWait == 0) {
    c->promptWait = 2;
  } else if (c->promptWait == 1) {
    RequestHub* hub = gRequestHub;
    if (hub != nullptr && RequestHubStatus(hub) != 0) {
      CloseHubRequest(hub);
      c->promptWait = 0;
    }
  }
  return c->promptWait == 2 ? 0 : 1;
}

// Handles at most one action per call, in a fixed order: forced close, open, toggle, move,
// confirm, back. A press of a later kind in the same frame as an earlier one is dropped.
void MatchControlSelectStep(MatchMenuControl* c) {
  if (c == nullptr) return;
  if (CanStartMenu(c) != 0) {
    c->selectedId = 101;
    return;
  }
  // With no page open, the open button is the only input that acts.
  if (c->selectedId == 0) {
    if (!IsMatchControlOpenRequested(c)) return;
    CueCallA(mt::kCueSelectA);
    CueCallA(mt::kCueSelectB);
    CueServiceCallC();
    // The state and mode are remembered before the commit, because the hand-off of a page requests
    // state 10. ApplyMatchHmclHandoff gives these two back when the selection returns to 0.
    c->closeHmclState = GetHmclStateId();
    c->closeHmclMode = GetHmclModeId();
    PushFirstMenuPage(c);
    StartMenuTransitionAlt(c);
    CommitSelection(c, 1);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
    if (BannerPanel* banner = gBannerPanel) {
      banner->needsRefresh = 1;
      PlayBannerAnim(banner, InMatchSequence() ? 0 : 5);
    }
    return;
  }
  if (c->toggleFlag != 0 && (c->pressed & mt::kOpenButton) != 0) {
    CueCallA(mt::kCueSelectA);
    CueCallA(mt::kCueSelectB);
    if (CueServiceCallA() == 0) CueServiceCallC();
    PushFirstMenuPage(c);
    c->selectedId = 0;
    StartMenuTransitionAlt(c);
    c->selectedSubKey = 0;
    CommitSelection(c, 1);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
    return;
  }
  // Ids above 100 are the close value or commands, not pages, so there is nothing to navigate.
  if (c->selectedId > 100) return;
  const uint32_t* row = match_menu::NavigationRow(c);
  const uint32_t pressed = c->pressed;
  if ((pressed & row[0]) != 0 || (pressed & row[2]) != 0) {
    // The cursor wraps over the open page's own entries: the highlight's
    // update after the last move left the count of the entry's sub-entries
    // in the word, which is 0 for a command and would pin the cursor.
    CountMatchPageItems(c);
    // Previous wins when both directions are pressed. With 4 entries, moving back from 0 gives -1
    // and wraps to 3; moving on from 3 gives 4 and wraps to 0.
    if ((pressed & row[0]) != 0) {
      match_menu::RaiseEvent(c, mt::kEventPrevious);
      c->selectedSubKey = c->selectedSubKey - 1;
      if (c->selectedSubKey < 0) c->selectedSubKey = c->subEntryCount - 1;
    } else {
      match_menu::RaiseEvent(c, mt::kEventNext);
      c->selectedSubKey = c->selectedSubKey + 1;
      if (!(c->selectedSubKey < c->subEntryCount)) c->selectedSubKey = 0;
    }
    // The highlighted entry's value is resolved from the new cursor position, so it must follow
    // the wrap. MenuCommitCheck reads it as the command awaiting confirmation.
    c->confirmedId = ResolveEntryValue(c, CurrentSelectionKey(c), c->selectedSubKey);
    EngineLog().debug("match menu: entry {} of {} ({}){}", c->selectedSubKey, c->subEntryCount,
                      c->confirmedId, ScriptFrameNote());
    CountMatchPageItems(c);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
    return;
  }
  if ((pressed & row[1]) != 0 || (pressed & mt::kConfirmButton) != 0) {
    if (IsSelectionUnavailable(c) != 0) match_menu::RaiseEvent(c, mt::kEventRefused);
    // The prompts compare selectedSlot with the active user, so it is stored before the commit.
    // The buttons are tested in the order B, C, A; a confirm through the navigation row alone
    // keeps the earlier slot.
    if ((pressed & mt::kPadWordBButton) != 0) {
      c->selectedSlot = match_menu::SourceOf(c, mt::kPadWordBButton);
    } else if ((pressed & mt::kPadWordCButton) != 0) {
      c->selectedSlot = match_menu::SourceOf(c, mt::kPadWordCButton);
    } else if ((pressed & mt::kPadWordAButton) != 0) {
      c->selectedSlot = match_menu::SourceOf(c, mt::kPadWordAButton);
    }
    CommitSelection(c, 1);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
    // Read after the commit, so the cue follows what was actually opened: 99 or less plays the
    // page cue, 100 the last one, and a command plays neither here.
    if (c->selectedId <= 99) {
      CueCallA(mt::kCueConfirmPage);
    } else if (c->selectedId == 100) {
      CueCallA(mt::kCueConfirmLast);
    }
    return;
  }
  if ((pressed & row[3]) != 0 || (pressed & mt::kBackButton) != 0) {
    CueCallA(mt::kCueBack);
    GoBackLevel(c);
    // Backing out of the first page closes the menu: its transition runs
    // down again, so whatever waits for the menu to settle (the leave
    // question of BACK, the session's end) does not wait for ever.
    if (c->selectedId == 0) StartMenuTransition(c);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
  }
}

// Chooses by the selected id. 0 restores what was current before the menu opened, ids up to 100
// move to state 10, 2000 and above restore what a level 1 page saved, and the ids between, such as
// 101 or 1500, request state 0 and mode 0.
void ApplyMatchHmclHandoff(MatchMenuControl* c) {
  if (c == nullptr) return;
  const int32_t m = c->selectedId;
  if (m == 0) {
    RequestHmclState(c->closeHmclState);
    RequestHmclMode(c->closeHmclMode, c->closeHmclMode != 0 ? 1 : 0);
  } else if (m <= 100) {
    c->handOffFlag = 0;
    if (GetHmclStateId() != 10) {
      // Saved only while the state is not yet 10, so 10 itself is never remembered as the state to
      // return to. handOffFlag marks the saved pair as valid for the command branch.
      if (c->depth == 1) {
        c->savedHmclStateId = GetHmclStateId();
        c->openingValue = GetHmclModeId();
        c->handOffFlag = 1;
      }
      RequestHmclState(10);
    }
  } else if (m >= 2000) {
    if (c->handOffFlag == 1) {
      RequestHmclState(c->savedHmclStateId);
      RequestHmclMode(c->openingValue, c->openingValue != 0 ? 1 : 0);
      c->handOffFlag = 0;
    }
    c->savedHmclStateId = 0;
    c->openingValue = 0;
  } else {
    RequestHmclState(0);
    RequestHmclMode(0, 0);
    c->savedHmclStateId = 0;
    c->openingValue = 0;
  }
  c->toggleFlag = 0;
  // Every branch ends in the opening state, whose handler MenuStateUpdate shuts input and opens it
  // again once the animations are done.
  SetObjectOpening(static_cast<MatchMenuStatePart*>(c));
  if (RequestHub* hub = gRequestHub) CloseHubRequest(hub);
}

// --- frame phases ------------------------------------------------------------------

void MenuFrameStep(MatchMenuControl* c) {
  if (c == nullptr) return;
  BannerStep(c);
  if (c->presenter != nullptr) PresenterFrameUpdate(c->presenter);
}

// Completes a command that was held back by RequestConfirmPrompt. It runs each frame and does
// nothing until the hub's request is finished and answered.
void MenuCommitCheck(MatchMenuControl* c) {
  if (c == nullptr || InMatchSequence()) return;
  const int32_t id = c->confirmedId;
  if (!((id >= 2000 && id <= 2134) || id == 1500 || id == 1501)) return;
  RequestHub* hub = gRequestHub;
  if (hub == nullptr || IsHubRequestFinished(hub) == 0) return;
  if (WasHubRequestAnswered(hub) == 0) return;
  // The result is read before the request is closed. The commit passes 0 for withPrompts, since
  // the player has just answered the question.
  if ((hub->opKind == 2 || hub->opKind == 3) && GetServiceResultWord(hub) == 1) {
    CommitSelection(c, 0);
    UpdateSubEntryLayout(c);
    FitMenuLayout(c);
    CloseHubRequest(hub);
  }
}

void MenuExitCheck(MatchMenuControl* c) {
  if (c == nullptr || c->exitRequested == 0) return;
  // The exit value is taken while the object still exists; the deletion below frees the object
  // that c normally points to.
  MatchExitValue = MenuExitValue(c);
  if (MatchMenuControl* control = gMatchMenuControl) MatchMenuControlDelete(control, 1);
  gMatchMenuControl = nullptr;
  // Nothing of the deleted object is touched from here on.
  SwitchSequenceOnExit();
  PadInputHold = 0;
}

// --- the job: fade, full-screen pass, transition ---------------------------------

namespace {

// Lowers the word to 0 when it is 1 or less, leaving a concurrent 2 alone.
void LowerOverlayWord() {
  int32_t v = OverlayActiveWord.load();
  // A failed exchange reloads v, so the loop tests the newest value again and stops as soon as
  // another thread has stored 2.
  while (v <= 1 && v != 0 && !OverlayActiveWord.compare_exchange_weak(v, 0)) {
  }
}

// The counterpart of the lowering: 0 or less becomes 1, while 1 and 2 stay as they are.
void RaiseOverlayWord() {
  int32_t v = OverlayActiveWord.load();
  while (v <= 0 && !OverlayActiveWord.compare_exchange_weak(v, 1)) {
  }
}

// Converting a float outside the int32_t range is undefined in C++, so the limits are handled
// first. The upper constant rounds to 2147483648 as a float, which makes the >= test catch every
// value too large. Values in range lose their fraction: 3.9 gives 3.
int32_t SaturateToInt(float v) {
  if (std::isnan(v)) return INT32_MIN;
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return int32_t(v);
}

}  // namespace

void MatchControlJobRun(MatchMenuControl* c) {
  if (c == nullptr) return;
  // The overlay word is lowered on each run and raised again below only while the level is above
  // the floor, so it falls by itself once the fade has run out.
  LowerOverlayWord();
  DrawMatchFullScreenPass(c);
  // During the opening the level is left alone and the floor frames are not counted; only the
  // full-screen pass may draw.
  if (c->state == 0) return;
  float level = std::fma(c->stepFactor.load(), match_menu::FrameStepOfMenu(), c->transitionLevel.load());
  if (level > mt::kFadeTop) level = mt::kFadeTop;
  if (mt::kZero > level) level = mt::kZero;
  c->transitionLevel = level;
  DrawMenuTransition(c);
  // The exact comparison works because the clamp above assigns kZero itself. Each run at the floor
  // adds one to phase and any higher level resets it, so IsMenuPhaseDone, which wants more than 2,
  // needs three runs in a row.
  if (level == mt::kZero) {
    c->phase.fetch_add(1);
    return;
  }
  RaiseOverlayWord();
  c->phase = 0;
  if (gDisplaySlotHub != nullptr && gDisplaySlotHub->slotObject[0] != nullptr) {
    // Eight words of 4 bytes make the 32 bytes that Copy32Bytes moves. The block is filled before
    // InitViewParams and written to the display mode object last.
    uint32_t block[8] = {};
    CopyViewBlock(block);
    InitViewParams(gServiceScratch, 1);
    { ScopedDepthOff depthOff; }
    if (gDisplayModeObject != nullptr) Copy32Bytes(gDisplayModeObject, block);
  }
}

// Covers the screen in black while a return selection is pending in a match, but only when the
// front-end link answers 5. With any other answer the banner is merely marked for refresh.
void DrawMatchFullScreenPass(MatchMenuControl* c) {
  if (c == nullptr || !InMatchSequence() || c->returnFlag == 0) return;
  BannerPanel* banner = gBannerPanel;
  if (banner != nullptr) banner->needsRefresh = 1;
  if (gFrontEndLinkHolder == nullptr || CallSlot5OfHeld(gFrontEndLinkHolder) != 5) return;
  if (banner != nullptr) {
    // Animation 4 is started only when it is not the current one, so repeated runs do not restart
    // it.
    if (IsBannerReady(banner) == 1 && banner->animIndex != 4) PlayBannerAnim(banner, 4);
    banner->needsRefresh = 0;
  }
  ScopedDepthOff depthOff;
  ShaderMaterial pass;
  pass.blendPreset = 0;
  pass.renderWordC = -1;
  pass.auxFloats[0] = mt::kTransitionPassFloatA;
  pass.auxFloats[1] = mt::kTransitionPassFloatB;
  pass.colour[0] = 0;
  pass.colour[1] = 0;
  pass.colour[2] = 0;
  pass.colour[3] = 255;
  RunRenderPassJobA(&pass);
}

// Draws only outside a match and while no banner panel exists. Alpha and both sizes scale with the
// level, so the shape grows and fades in together and has no extent at level 0.
void DrawMenuTransition(MatchMenuControl* c) {
  if (c == nullptr || gBannerPanel != nullptr || InMatchSequence()) return;
  {
    ScopedDepthOff depthOff;
    ShaderMaterial pass;
    pass.renderWordC = -1;
    pass.blendPreset = 0;
    pass.auxFloats[0] = mt::kTransitionPassFloatA;
    pass.auxFloats[1] = mt::kTransitionPassFloatB;
    const float t = c->transitionLevel;
    pass.colour[0] = SaturateToInt(mt::kTransitionGreen * 255.0f);
    pass.colour[1] = SaturateToInt(mt::kTransitionBlue * 255.0f);
    pass.colour[2] = 0;
    // The three integer parameters: the alpha and the two sizes.
    pass.colour[3] = SaturateToInt(t * mt::kTransitionMaxAlpha);
    const Vector4 size{float(SaturateToInt(t * mt::kTransitionFullWidth)),
                       float(SaturateToInt(t * mt::kTransitionFullHeight)), mt::kOne, mt::kOne};
    pass.SetViewScaleVector(size);
    RunRenderPassJobA(&pass);
  }
  // An open selection raises the input hold to at least 1 without lowering a larger value.
  // MenuExitCheck sets it back to 0 after the menu is deleted.
  if (c->selectedId != 0) {
    int32_t v = PadInputHold.load();
    while (v < 1 && !PadInputHold.compare_exchange_weak(v, 1)) {
    }
  }
}

// --- the presenter's item --------------------------------------------------------

int32_t IsItemPastStart(const MatchMenuPresenter* presenter) {
  if (presenter == nullptr || presenter->dialog == nullptr) return 1;
  const int32_t state = presenter->dialog->state;
  return (state == MenuDialog::kIdle || state == MenuDialog::kRunning) ? 0 : 1;
}

int32_t AskHeldItemClosed(const MatchMenuPresenter* presenter) {
  if (presenter == nullptr || presenter->dialog == nullptr) return 1;
  return presenter->dialog->IsClosed();
}

// The pointer is cleared after the deletion, so both queries above then answer 1 and a second call
// deletes nothing.
void ReleasePresenterItem(MatchMenuControl* c) {
  if (c == nullptr || c->presenter == nullptr) return;
  if (c->presenter->dialog != nullptr) DeleteHeapObject(c->presenter->dialog, 1);
  c->presenter->dialog = nullptr;
}
