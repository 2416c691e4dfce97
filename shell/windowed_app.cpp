/*
 * Holds the base's out-of-line virtual destructor, in one translation unit.
 */
#include "shell/windowed_app.h"

namespace zorn::ui {

WindowedApp::~WindowedApp() = default;

}  // namespace zorn::ui
