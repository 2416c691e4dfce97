#include "title/title_entry.h"

#include "title/title_main.h"

namespace {
// The title's command line as its C runtime hands it to the main: the
// image's own name only.
char kImageName[] = "default.xex";
char* kArguments[] = {kImageName, nullptr};
}  // namespace

// The title's C-runtime start: runs the title's main; the title ends when
// it returns.
void TitleEntryPoint(PPCContext& ctx, uint8_t* guestBase) {
  (void)guestBase;
  ctx.r[3].s64 = GameMain(1, kArguments);
}
