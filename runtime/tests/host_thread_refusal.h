// Makes the host refuse new threads while it lives: every thread created
// without its own attributes asks for a stack no host can give. The default
// comes back when it goes.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>

namespace zorn::testing {

class HostRefusesThreads {
 public:
  HostRefusesThreads() {
    EXPECT_EQ(pthread_getattr_default_np(&saved_), 0);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, size_t(1) << 50);
    EXPECT_EQ(pthread_setattr_default_np(&attr), 0);
    pthread_attr_destroy(&attr);
  }
  ~HostRefusesThreads() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }
  HostRefusesThreads(const HostRefusesThreads&) = delete;
  HostRefusesThreads& operator=(const HostRefusesThreads&) = delete;

 private:
  pthread_attr_t saved_;
};

}  // namespace zorn::testing
