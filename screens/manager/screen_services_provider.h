// The game manager's and the front end's side of the match's services port
// (match/steps/screen_services_port.h): each entry runs the service's own
// operation on its singleton, nothing while it is absent. The boot's flow
// seams install it; tests that drive the match with the real services do
// too.
#pragma once

#include <cstdint>

class ScreenServicesPort;

ScreenServicesPort* ScreenServicesProvider();

// A close that comes between a match's result, counted in the records, and
// the records step's save (the winner and results screens, the way back to
// the front end): the records save begins now, as the records step begins
// it, so that the close lets it finish. 1 when a save began (its flow then
// counts as a save under way), 0 when no fight has counted a result since
// the records were last saved, or the records cannot be saved now.
uint32_t BeginRecordsSaveAtClose();
