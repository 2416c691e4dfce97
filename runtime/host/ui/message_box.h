// The host part's message boxes: SDL's box, installed as the display of the
// console part's ShowSimpleMessageBox.
#pragma once

#include <string_view>

namespace zorn::ui {

// Shows an SDL message box of a MessageBoxType; false where no one can
// answer it (the offscreen or dummy video driver, in any case, no X11 or
// Wayland display, or a run under the test hooks: any ZORN_TEST_ variable
// set) or SDL could not show it.
bool ShowSdlMessageBox(int type, std::string_view text);
// Makes ShowSdlMessageBox the display of ShowSimpleMessageBox, unless the
// embedder installed a display of its own first (it stays). Called once at
// start-up, before anything may need a box.
void InstallMessageBoxDisplay();

}  // namespace zorn::ui
