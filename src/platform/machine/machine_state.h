// The process's view of the emulated machine: its root folder, path mapping and answers.
#pragma once

#include <string>

#include "machine/machine_answers.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// The host folder of the machine root; initialised from TAVL_MACHINE_ROOT at first use. Empty when
// no root was chosen (every file, registry and spooler call then fails).
std::string RootFolder();

// A full Windows path ("C:\x\y", forward slashes accepted) normalised as the resolver
// (file_paths.h) sees it: upper-case drive letter, "." and ".." resolved without leaving the
// drive root, a single trailing dot of a name and every trailing dot and blank of the last name
// dropped. Empty for relative, UNC or otherwise unmappable paths.
std::u16string NormaliseWindowsPath(const std::u16string& windowsPath);

// The selected machine's answers, as loaded from machine.ini or set by the controls.
MachineAnswers& Answers();

// Well-known Windows folders of this machine.
std::u16string WindowsFolder();   // C:\WINDOWS
std::u16string SystemFolder();    // C:\WINDOWS\system32
std::u16string DriverFolder();    // ...\spool\drivers\w32x86\3
std::u16string ProfileFolder();   // C:\Users\<user> (C:\Documents and Settings\<user> before 6.0)

}  // namespace tavl::platform
