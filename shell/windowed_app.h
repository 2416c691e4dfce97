// Base of the shell's application: the UI context it runs on, its name and
// the positional command-line values.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/host/ui/windowed_app_context.h"

namespace zorn::ui {

class WindowedApp {
 public:
  virtual ~WindowedApp();
  virtual bool OnInitialize() = 0;
  // The base destructor does not call this, so teardown placed here needs its own call while the
  // derived object is still whole; ZornApp joins its watcher thread and releases its window and
  // runtime in it.
  virtual void OnDestroy() {}

  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;

  WindowedAppContext& app_context() const { return appContext_; }
  const std::string& GetName() const { return name_; }
  const std::string& second_text() const { return secondText_; }
  const std::vector<std::string>& positional_options() const { return positionalOptions_; }
  const std::map<std::string, std::string>& parsed_positional_values() const {
    return parsedPositionalValues_;
  }
  // Replaces the whole map rather than merging: a name absent from the new values is gone
  // afterwards.
  void SetParsedPositionalValues(std::map<std::string, std::string> values) {
    parsedPositionalValues_ = std::move(values);
  }

 protected:
  WindowedApp(WindowedAppContext& appContext, std::string name, std::string secondText)
      : appContext_(appContext), name_(std::move(name)), secondText_(std::move(secondText)) {}

 private:
  // Borrowed, not owned: the context must outlive the app, as app_context() hands out this same
  // reference.
  WindowedAppContext& appContext_;
  std::string name_;
  std::string secondText_;
  std::vector<std::string> positionalOptions_;
  std::map<std::string, std::string> parsedPositionalValues_;
};

}  // namespace zorn::ui
