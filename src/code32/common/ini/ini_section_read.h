// Reading a whole INI section through the profile call, its buffer grown until the section fits.
#pragma once

#include "common/base/owned_handles.h"
#include "platform/base/win_types.h"

namespace tavl {

// Reads the section's lines as GetPrivateProfileSectionW gives them ("key=value\0...\0\0") into
// *lines, always whole: the buffer doubles while the call answers that it cut the section. True
// with *lines empty (null) for a missing or empty section. False, *lines empty, when the section
// could not be read whole: memory ran out, or it would need more than 16M characters; a cut
// section is never handed out. The section name is passed as it is (callers escape printer names).
bool ReadWholeIniSection(const WCHAR* file, const WCHAR* section, MemoryBlock<WCHAR[]>* lines);

}  // namespace tavl
