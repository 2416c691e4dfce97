// The per-user online table is the lobby's (online/frontend).
#pragma once

#include "online/frontend/per_user_tables.h"
