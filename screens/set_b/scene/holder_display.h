// What the parameter holder shows above the set-B scene for its current
// entry: the statistics block (five figures of the fighter with the current
// set, coloured by what the highlighted choice would change, and the
// money) and the comparison rows and columns (current figures, or the
// candidate's coloured higher or lower while one is compared).
#pragma once

#include <cstdint>

class ScreenSetBParamHolder;

// `RefreshItemStatistics` (holder, x): x is the values' alpha.
void RefreshItemStatistics(ScreenSetBParamHolder* holder, float x);
// `RefreshEntryComparison` (holder).
void RefreshEntryComparison(ScreenSetBParamHolder* holder);
// A figure as shown: toward zero, saturated, not-a-number the lowest value.
int32_t ShownFigure(float v);
