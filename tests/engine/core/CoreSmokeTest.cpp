/*
 * Steps a freshly reset runtime one frame without the shared fixture.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.hpp"
TEST(Smoke, Frame) { velora::Runtime::Reset(); velora::Runtime::Frame(1.0/60); }
