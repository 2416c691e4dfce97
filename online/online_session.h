// The online session object of a networked match, as far as the engine's
// between-frame step and the match's screen fade read it. No session object
// exists before the online services make one.
#pragma once

#include <cstdint>

struct OnlineSessionObject {
  uint32_t activeWord = 0;  // non-zero while the session runs
  uint32_t holdWord = 0;    // non-zero while the session holds the match (the screen fade freezes)
};

// Null while there is no session object; the online services set it.
extern OnlineSessionObject* gOnlineSessionObject;

// 1 while the session object exists.
uint32_t IsOnlineSessionObjectPresent();
// The session's active word; 0 without a session object.
uint32_t OnlineSessionActive();
// The session's hold word; 0 without a session object.
uint32_t OnlineSessionHoldWord();
// The online front end's between-frame step on the session object.
void OnlineFrontEndFrame();
