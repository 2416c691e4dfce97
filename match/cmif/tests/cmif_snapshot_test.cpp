#include <gtest/gtest.h>

#include "match/cmif/cmif_snapshot.h"

TEST(CmifSnapshot, Placeholder) { SUCCEED(); }
