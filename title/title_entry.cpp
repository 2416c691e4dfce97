#include "title/title_entry.h"

#include "title/title_main.h"

namespace {
// The title's command line as its C runtime hands it to the main: the
// image's own name only.
char gImageName[] = "default.xex";
char* gArguments[] = {gImageName, nullptr};
}  // namespace

// The title's C-runtime start: runs the title's main; the title ends when
// it returns, with the main's result or, as that is always 0, the exit
// status a failed start-up left.
void TitleEntryPoint(PPCContext& ctx, uint8_t* guestBase) {
  (void)guestBase;
  const int result = GameMain(1, gArguments);
  ctx.r[3].s64 = result != 0 ? result : static_cast<int64_t>(TitleExitStatus());
}
