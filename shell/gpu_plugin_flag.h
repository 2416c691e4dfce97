// The program's own flag: the GPU plug-in to load at start-up.
#pragma once

#include <string>

// Empty until set; empty runs without GPU emulation.
std::string& FLAGS_gpu_plugin_storage_();
