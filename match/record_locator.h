// The record locator lives with the text table in engine/text/.
#pragma once

#include "engine/text/record_locator.h"
