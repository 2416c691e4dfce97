// The 'SFXE' task's contact cue for a partner: the sound side of a contact.
// The cue-state players are not built yet: the cue does nothing.
#pragma once

#include <cstdint>

class Actor;

void SfxePartnerCue(void* sfxe, Actor* partner, int32_t unused);
