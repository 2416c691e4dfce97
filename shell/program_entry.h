// The program's start-up and shutdown around the application object, apart
// from the platform entry so tests can run it.
#pragma once

#include <functional>

namespace zorn {

struct ProgramHooks {
  // The platform's component runtime (COM on Windows); empty: nothing to do.
  std::function<bool()> initializeComponentRuntime;
  std::function<void()> uninitializeComponentRuntime;
};

// argv holds UTF-8 texts, element 0 the program's name. Answers the exit
// code: 1 on a start-up failure, else the message loop's result.
int RunProgram(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace zorn
