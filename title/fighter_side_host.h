// The boot's host of the fighter slot controller's side steps, and the
// keyed record service's offline answer.
#pragma once

// Installs the host and the keyed record query; the removal puts both back.
void InstallFighterSideHost();
void RemoveFighterSideHost();
bool FighterSideHostInstalled();
bool KeyedRecordQueryInstalled();
