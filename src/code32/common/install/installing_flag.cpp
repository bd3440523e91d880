// The process-wide installing flag.
#include "common/install/installing_flag.h"

#include <atomic>

namespace tavl {

namespace {
std::atomic<bool> installing{false};
}  // namespace

bool IsInstallingFlagSet() { return installing.load(); }

void SetInstallingFlag(bool raised) { installing.store(raised); }

}  // namespace tavl
