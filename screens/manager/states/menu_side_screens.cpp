/*
 * Keeps one shared table of screen functions, all null until SetMenuSideScreens replaces it whole.
 */
#include "screens/manager/states/menu_side_screens.h"

namespace {

MenuSideScreens gMenuSideScreens;

}  // namespace

void SetMenuSideScreens(const MenuSideScreens& screens) { gMenuSideScreens = screens; }

const MenuSideScreens& GetMenuSideScreens() { return gMenuSideScreens; }
