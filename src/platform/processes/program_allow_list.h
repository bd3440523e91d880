// The machine's host programs: only installed files recorded by the machine's setup run as programs
// (CreateProcessW), each by its Windows path and a digest of its bytes, kept in <root>/programs.allow,
// which no call of the machine reaches.
#pragma once

#include <string>

namespace tavl::platform {

// Whether the open file fd, found at the normalised Windows path, is a recorded program: the path
// is recorded (compared without regard to case) and the file's bytes, read through fd, have the
// recorded digest. At most 256 MiB are read.
bool IsRecordedProgram(const std::u16string& windowsPath, int fd);

}  // namespace tavl::platform
