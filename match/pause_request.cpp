/*
 * Defines the pause word, which starts at 0, so not paused.
 */
#include "match/pause_request.h"

int32_t ActiveManagerValue = 0;
