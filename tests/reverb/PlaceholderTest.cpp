/*
 * Checks that a thread can take a mutex and HalvanePlaceholder gives 1.
 */
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
int HalvanePlaceholder();
TEST(Toolchain, Runs) { std::mutex m; std::thread t([&]{ std::lock_guard l(m); }); t.join(); EXPECT_EQ(HalvanePlaceholder(), 1); }
