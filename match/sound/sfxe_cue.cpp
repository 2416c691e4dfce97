/*
 * Gives the partner contact cue an empty body that ignores its arguments.
 */
#include "match/sound/sfxe_cue.h"

void SfxePartnerCue(void*, Actor*, int32_t) {}
