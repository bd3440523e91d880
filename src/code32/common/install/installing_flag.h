// The process-wide installing flag: raised by the entry points around the install orchestration,
// so every context opened meanwhile works in the machine settings scope.
#pragma once

namespace tavl {

bool IsInstallingFlagSet();
void SetInstallingFlag(bool raised);

// Raises the flag for its lifetime and puts back what it found.
class InstallingFlagScope {
public:
    InstallingFlagScope() : previous_(IsInstallingFlagSet()) { SetInstallingFlag(true); }
    ~InstallingFlagScope() { SetInstallingFlag(previous_); }
    InstallingFlagScope(const InstallingFlagScope&) = delete;
    InstallingFlagScope& operator=(const InstallingFlagScope&) = delete;

private:
    bool previous_;
};

}  // namespace tavl
