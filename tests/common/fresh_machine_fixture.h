// A fresh test machine whose system answers (Windows version, terminal server, ...) are asked anew.
#pragma once

#include "common/system_tests.h"
#include "support/test_machine.h"

namespace tavl::test {

// Forgets the cached system answers when made and when gone, so that no test sees another's.
struct FreshMachine {
    TestMachine machine;
    FreshMachine() { ForgetCachedSystemAnswers(); }
    ~FreshMachine() { ForgetCachedSystemAnswers(); }
    FreshMachine(const FreshMachine&) = delete;
    FreshMachine& operator=(const FreshMachine&) = delete;
};

}  // namespace tavl::test
