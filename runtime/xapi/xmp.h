// The console music player: whether the title, rather than a soundtrack the
// user plays from the system's own player, holds playback control. Nothing
// plays the user's music here, so the title holds it unless a test says
// otherwise (SetTitleHasPlaybackControl) or arms an error with
// InjectError("XMPTitleHasPlaybackControl", code), which the call answers
// without writing the answer.
#pragma once

#include "runtime/xapi/xapi_types.h"

// Writes the answer (non-zero: the title holds control) and answers
// ERROR_SUCCESS; ERROR_INVALID_PARAMETER for a null answer.
DWORD XMPTitleHasPlaybackControl(BOOL* titleHasControl);
// The console's sound routine that the cue state's return to the menus
// calls while its system-call word is set: ERROR_SUCCESS (0, done), or
// the error armed with InjectError("XMPSoundStateRoutine", code).
DWORD XMPSoundStateRoutine();

namespace zorn::xapi {

void SetTitleHasPlaybackControl(bool titleHasControl);

}  // namespace zorn::xapi
