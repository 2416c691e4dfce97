// The match module's side of the record store's ports: the data-file names
// of variant codes, the record locator's texts and the actor table's
// results. The boot installs them before anything
// asks the record store; until then the store sees none of these objects.
#pragma once

void InstallRecordStoreMatchPorts();
// Back to no ports (shutdown and tests).
void RemoveRecordStoreMatchPorts();
