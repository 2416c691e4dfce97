// The state steps both screen sets' panels take (set B's panel is a
// modified copy of set A's): each step moves the panel's state object and
// sets its display phase, the layer its picture is drawn in, and the set's
// own operations do the rest. Each set keeps its documented step names
// (PanelEnterIdle, PanelBeginFadeIn, ...) and calls these with a hooks type
// of its own, which gives as static members:
//   Phase(panel)        the panel's display phase word;
//   Opening(panel)      what the fade in starts with;
//   Listen(panel)       the panel's input on, as it goes live;
//   Leaving(panel)      the start of the leave, either way;
//   IsHost(panel)       whether it is the set's host panel;
//   tookPresses         whether a panel has taken presses since the set last
//                       opened (the set's Note...Opened clears it);
//   kTakesPresses       the test event of the set's first live panel.
#pragma once

#include <cstdint>

#include "runtime/xapi/xtest_events.h"
#include "screens/float_param.h"

// The display phases of a panel.
inline constexpr int32_t kPanelPhaseOpening = 1;
inline constexpr int32_t kPanelPhaseLeaving = 2;
inline constexpr int32_t kPanelPhaseLive = 3;
inline constexpr int32_t kPanelPhaseIdle = 4;

namespace panel_states {

template <class Hooks, class Panel>
void EnterIdle(Panel* p) {
  SetObjectIdle(p);
  Hooks::Phase(p) = kPanelPhaseIdle;
}

template <class Hooks, class Panel>
void BeginFadeIn(Panel* p) {
  SetObjectOpening(p);
  Hooks::Phase(p) = kPanelPhaseOpening;
  Hooks::Opening(p);
}

template <class Hooks, class Panel>
void EnterLive(Panel* p) {
  // The host only holds the panels the player works in.
  if (!Hooks::TookPresses && !Hooks::IsHost(p)) {
    Hooks::TookPresses = true;
    zorn::xapi::NoteTestEvent(Hooks::kTakesPresses);
  }
  SetObjectActive(p);
  Hooks::Listen(p);
  Hooks::Phase(p) = kPanelPhaseLive;
}

// Forward confirms the panel's close, backward dismisses it.
template <class Hooks, class Panel>
void Leave(Panel* p, bool forward) {
  if (forward) {
    SetObjectClosingConfirmed(p);
  } else {
    SetObjectClosingDismissed(p);
  }
  Hooks::Leaving(p);
  Hooks::Phase(p) = kPanelPhaseLeaving;
}

}  // namespace panel_states
