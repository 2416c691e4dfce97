// The small operations the set-B panels share on the scene-wide objects:
// the visibility of the scene's overlay records, and (grown with the
// panels) the controller's kind table, pictures and words and the
// parameter holder's current entry.
#pragma once

#include <cstdint>

// When the overlay root exists: the holder's `shown` = show; then, when
// display slot 9 holds the scene, records 3..15 hidden when show is 0 and
// shown otherwise. Nothing without the root.
void SetSceneOverlayShown(int32_t show);
// Records 13 and 15 hidden when show is 0, else shown (when the scene is
// loaded).
void SetSceneInfoShown(int32_t show);
