// The system-service facade's two words of a mode's entry: the front-end
// sequence and the player record session read them for the record screens
// they open (its title text and the text of the request it shows before
// the choosing; 99999 for none). They are the third and fourth words of
// the mode's 72-byte entry (engine/records/mode_table.h).
#pragma once

#include <cstdint>

// The words at +8 and +12 of mode entry `id`; 0 for an id outside 0..134
// or before the mode table is loaded.
int32_t GetModeEntryTitleText(int32_t id);
int32_t GetModeEntryRequestText(int32_t id);
