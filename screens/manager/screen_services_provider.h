// The game manager's and the front end's side of the match's services port
// (match/steps/screen_services_port.h): each entry runs the service's own
// operation on its singleton, nothing while it is absent. The boot's flow
// seams install it; tests that drive the match with the real services do
// too.
#pragma once

class ScreenServicesPort;

ScreenServicesPort* ScreenServicesProvider();
