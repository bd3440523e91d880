// A temporary machine root for the platform calls the compiler makes (code page queries), removed
// when the summary ends.
#pragma once

#include <string>

namespace tavl::summary {

class TemporaryMachine {
public:
    TemporaryMachine();
    ~TemporaryMachine();
    TemporaryMachine(const TemporaryMachine&) = delete;
    TemporaryMachine& operator=(const TemporaryMachine&) = delete;
    bool Ready() const { return !root_.empty(); }

private:
    std::string root_;
};

}  // namespace tavl::summary
