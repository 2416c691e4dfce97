// The online session object of a networked match, as far as the engine's
// between-frame step reads it. No session object exists before the online
// services make one.
#pragma once

#include <cstdint>

// 1 while the session object exists.
uint32_t IsOnlineSessionObjectPresent();
// The session's active word; 0 without a session object.
uint32_t OnlineSessionActive();
// The online front end's between-frame step on the session object.
void OnlineFrontEndFrame();
