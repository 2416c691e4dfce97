#include "engine/title/title_entry.h"

// The title does nothing yet: its main thread ends at once.
void TitleEntryPoint(PPCContext& ctx, uint8_t* guestBase) {
  (void)ctx;
  (void)guestBase;
}
