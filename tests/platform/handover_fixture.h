// A clean slate for the tests of a wait's rules: no feeder, an empty
// keyboard buffer, the mouse driver reset and nothing held back, before and
// after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/handover.h"

namespace qor_test {

class CleanWaits : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        plat::set_feeder(nullptr);
        plat::reset_input_state();
        plat::handover::reset();
    }
};

}  // namespace qor_test
