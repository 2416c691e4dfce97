// Platform entry of the game program.
#include "shell/program_entry.h"

#if defined(_WIN32)
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <vector>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    int length = lstrlenW(wide[i]);
    // WideCharToMultiByte treats a length of 0 as an error, so an empty argument is added directly
    // and keeps its position.
    if (length == 0) {
      args.emplace_back();
      continue;
    }
    // This call only measures. With an explicit length no terminator is counted, so the size fits
    // the string exactly.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], length, text.data(), bytes, nullptr, nullptr);
    args.push_back(std::move(text));
  }
  LocalFree(wide);
  std::vector<char*> pointers;
  // Pointers are taken once args is complete, since a growing vector could move its strings and
  // leave them dangling.
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  zorn::ProgramHooks hooks;
  // S_FALSE (already initialised on this thread) also counts as success.
  hooks.initializeComponentRuntime = [] { return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) >= 0; };
  hooks.uninitializeComponentRuntime = [] { CoUninitialize(); };
  return zorn::RunProgram(static_cast<int>(args.size()), pointers.data(), hooks);
}
#else
int main(int argc, char** argv) { return zorn::RunProgram(argc, argv); }
#endif
