// The content of the player statistics page the front-end controller owns:
// the source label, the player's name, the result counts and their ratio,
// the balance, a counted entry and the five meter rows, written into the
// elements of the page's 2D object from the local inventory or from user
// 0's online statistics.
#pragma once

#include <cstdint>

class FrontEndController;

// Element 1200: text 501 for the local source, 502 for the online one.
void SetSourceLabel(FrontEndController* controller, int32_t source);
// The active user's name into the name text; element 1201 shows it.
void ShowPlayerName(FrontEndController* controller);
// The hidden flag of each element of the statistics group.
void SetStatsRecordsHidden(FrontEndController* controller, uint32_t hidden);
// Elements 1198 and 1199 show only while the active user's profile slot is
// ready.
void UpdateSignInRecords(FrontEndController* controller);
// The number text := value with the currency prefix; element 1217 shows it.
void SetStatsNumberText(FrontEndController* controller, int32_t value);
// The controller's ratio text of a and b.
void FormatRatioText(FrontEndController* controller, int32_t a, int32_t b);
// Every element of the statistics group, then the group shown. The counts
// follow the source; balance, counted entry and meters are always local.
void FillStatsPage(FrontEndController* controller);
