#include "ui/paired_handler_host.h"

PairedHandlerHost* gPairedHandlerHost = nullptr;

uint32_t PairedHandlerPresent() { return gPairedHandlerHost != nullptr ? 1 : 0; }

uint32_t IsPairedHostReady() { return gPairedHandlerHost != nullptr ? 1 : 0; }
