// A program started as a child process that a test talks to a line at a time: a line written to
// its standard input, a line read back from its standard output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavl::test {

class LineProcess {
public:
    // Starts program with the arguments (after its name), inheriting the environment.
    LineProcess(const std::string& program, const std::vector<std::string>& arguments);
    // Ends its input and waits for it to exit.
    ~LineProcess();
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    bool Started() const { return child_ > 0; }
    // Writes one line (a newline is added); false when the program's input is closed.
    bool Send(const std::string& line) const;
    // The next line the program writes, without its newline; empty when the program ended or wrote
    // nothing within the safety bound.
    std::string Receive();
    // Ends its input and waits for it to exit; its exit status, or -1 when it did not exit normally.
    int Finish();

private:
    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace tavl::test
