// The first mapping of the platform's result values (0, positive statuses,
// 0x8015xxxx online-service failures, 0x8056F001..3, small error numbers)
// to the library's LiveReplyCode: a group bit in the upper half, a number in
// the lower; 0 = success. Pure functions of the result.
#pragma once

#include <cstdint>

uint32_t LiveResultMap(uint32_t result);
// 1 when the upper half of the result is 0x8007 (a Win32 facility failure).
uint32_t IsWin32Failure(uint32_t result);
