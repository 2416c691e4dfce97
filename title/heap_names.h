// The game thread's first start-up step: set the heaps up and name them.
#pragma once

#include <cstdint>

// 1 when the heaps exist; 0 (logged) when their set-up failed.
uint32_t NameHeaps();
