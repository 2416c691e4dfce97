// The file layer's port onto the engine's file service: once the service
// exists, the file layer opens, reads and polls through it.
#pragma once

// Installs the port (after the file service has been constructed).
void InstallFileServicePort();
// Back to the file layer's direct port (when the title ends).
void RemoveFileServicePort();
