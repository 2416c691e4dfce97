/*
 * Answers the playback query from one process-wide atomic flag, which the setter may change from
 * another thread without a lock.
 */
#include "runtime/xapi/xmp.h"

#include <atomic>

namespace {

std::atomic<bool> gTitleHasPlaybackControl{true};

}  // namespace

DWORD XMPTitleHasPlaybackControl(BOOL* titleHasControl) {
  // Comes before the null check, so an armed error is answered even for a null pointer.
  if (const DWORD error = zorn::xapi::TakeInjectedError("XMPTitleHasPlaybackControl"); error != 0)
    return error;
  if (titleHasControl == nullptr) return ERROR_INVALID_PARAMETER;
  *titleHasControl = gTitleHasPlaybackControl.load() ? TRUE : FALSE;
  return ERROR_SUCCESS;
}

DWORD XMPSoundStateRoutine() { return zorn::xapi::TakeInjectedError("XMPSoundStateRoutine"); }

namespace zorn::xapi {

void SetTitleHasPlaybackControl(bool titleHasControl) { gTitleHasPlaybackControl.store(titleHasControl); }

}  // namespace zorn::xapi
