// The shell's tests open windows on SDL's offscreen driver. Its EGL libraries
// leak a little and are unloaded before the leak check runs, so the reports
// carry no module name to suppress them by: leak checking is off for these
// executables (the runtime's own suites keep it).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
