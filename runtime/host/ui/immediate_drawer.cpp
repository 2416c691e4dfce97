/*
 * Defines ImmediateDrawer's virtual destructor out of line, in one translation unit.
 */
#include "runtime/host/ui/immediate_drawer.h"

namespace zorn::ui {

ImmediateDrawer::~ImmediateDrawer() = default;

}  // namespace zorn::ui
