/*
 * Function-local statics keep the two category ids, so later calls return the stored id without
 * registering again.
 */
#include "shell/shell_log.h"

#include <string>

#include "shell/shell_data.h"

namespace zorn {

LogCategoryId CoreLogCategory() {
  static const LogCategoryId id = RegisterLogCategory(kLogCategoryCore);
  return id;
}

LogCategoryId CpuLogCategory() {
  static const LogCategoryId id = RegisterLogCategory(kLogCategoryCpu);
  return id;
}

}  // namespace zorn
