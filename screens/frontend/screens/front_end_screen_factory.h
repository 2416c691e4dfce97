// The front end's screen factory, which the boot installs for the mode
// set-up: its screen kinds 2 to 6 open the three-choice menu, the entry
// search, the record selection, the online session screen and the session
// join screen, the online scene's screen is the session exchange screen.
// The screens share one status panel and one mode set-up context, made on
// first use and kept until the factory is removed. Other kinds get no
// screen (null).
#pragma once

#include <cstdint>

#include "screens/frontend/screens/online_screens.h"

class ListStatePanel;
class ModeSetupContext;

void InstallFrontEndScreenFactory();
// Uninstalls the factory and frees the panel and the context.
void RemoveFrontEndScreenFactory();
// The factory itself (null for a kind it has no screen for).
OnlineScreenBase* BuildFrontEndScreen(int32_t kind, const OnlineScreenArgs& args);
// The shared objects, made on first use (null when the allocation failed).
ListStatePanel* FrontEndStatusPanel();
ModeSetupContext* FrontEndSetupContext();
