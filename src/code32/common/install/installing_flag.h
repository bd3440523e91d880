// The process-wide installing flag: raised by the entry points around the install orchestration,
// so every context opened meanwhile works in the machine settings scope.
#pragma once

namespace tavl {

bool IsInstallingFlagSet();
void SetInstallingFlag(bool raised);

// Raises the flag for its lifetime and puts back what it found; End puts it back early.
class InstallingFlagScope {
public:
    InstallingFlagScope() : previous_(IsInstallingFlagSet()) { SetInstallingFlag(true); }
    ~InstallingFlagScope() { End(); }
    InstallingFlagScope(const InstallingFlagScope&) = delete;
    InstallingFlagScope& operator=(const InstallingFlagScope&) = delete;
    void End() {
        if (!active_) return;
        active_ = false;
        SetInstallingFlag(previous_);
    }

private:
    bool previous_;
    bool active_ = true;
};

}  // namespace tavl
