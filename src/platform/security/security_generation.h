// A machine-wide count of the changes that can alter what folders pass on to the entries inside
// them: a stored descriptor written, a folder removed or an entry moved. Every process of the machine
// shares it (a small file in the machine's locks folder, mapped), so a process may keep the
// effective security of folders it has worked out for as long as the count stays the same.
#pragma once

#include <cstdint>

namespace tavl::platform {

// The machine the process works on (a number the process gives each machine it maps the count of)
// and that machine's count. Unknown (machine 0) when the machine has no count: nothing may then be
// kept.
struct SecurityGeneration {
    uint64_t machine = 0;
    uint64_t count = 0;

    bool Known() const { return machine != 0; }
    bool operator==(const SecurityGeneration&) const = default;
};
SecurityGeneration CurrentSecurityGeneration();

// Counts one change. Called after the change is made, so a reader that saw the old count before
// working something out never keeps the outcome past the change.
void CountSecurityChange();

}  // namespace tavl::platform
