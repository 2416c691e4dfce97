/*
 * Runs in handler group 3 and exposes two words to poll; Leave only moves it to state 4, leaving
 * doneWord alone.
 */
#include "ui/front_end_controller.h"

FrontEndController::FrontEndController() : StateObject(3) {}
FrontEndController::~FrontEndController() = default;
uint32_t FrontEndController::Done() { return doneWord; }
uint32_t FrontEndController::Result() { return resultWord; }
void FrontEndController::Leave() { SetObjectState4(this); }
