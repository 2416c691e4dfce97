// The online session object of a networked match, as far as the engine's
// between-frame step and the fight sequence's frame gate read it. No session
// object exists before the online services make one; tests script one
// (ScriptOnlineSession).
#pragma once

#include <cstdint>

// The scripted session: present or not, and the answer its frame gate gives
// (used only when `gateAnswers` is set).
struct OnlineSessionScript {
  uint32_t present = 0;
  uint32_t gateAnswers = 0;
  uint32_t gateResult = 0;
};
// Installs the script (tests); a default script removes the session again.
void ScriptOnlineSession(const OnlineSessionScript& script);

// 1 while the session object exists.
uint32_t IsOnlineSessionObjectPresent();
// The session's active word; 0 without a session object.
uint32_t OnlineSessionActive();
// The online front end's between-frame step on the session object.
void OnlineFrontEndFrame();
// The online layer's own answer to the frame-group gate: sets *use non-zero
// when its result is to be used (never without a session).
uint32_t OnlineStateStep(int32_t group, uint32_t defaultValue, uint32_t* use);
