/*
 * Counts the sequence's closing and query calls and answers from its stored words, so calling an
 * operation never changes what the screen reports.
 */
#include "ui/records/record_screen.h"

RecordScreen::RecordScreen(const RecordScreenSetup& setup) : StateObject(0), setup(setup) {}

RecordScreen::~RecordScreen() = default;

void RecordScreen::CloseForApply() { ++closeForApplyCalls; }

void RecordScreen::CloseForReturn() { ++closeForReturnCalls; }

void RecordScreen::Query() { ++queryCalls; }

uint32_t RecordScreen::Apply() { return appliedWord; }

uint32_t RecordScreenEntry(const RecordScreen* screen) { return screen != nullptr ? screen->doneWord : 0; }
