// The front end's side of the record store's unlock notices: the writer that
// puts a notice into a ServiceRequest for the request hub. The boot installs
// it; until then the store announces nothing.
#pragma once

void InstallUnlockNoticeWriter();
// Back to no writer (shutdown and tests).
void RemoveUnlockNoticeWriter();
