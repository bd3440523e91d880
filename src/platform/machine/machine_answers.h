// The machine's answers (OS version, code page, locale, user) and their file machine.ini: the one
// reader of the file for the layer and the tools, and the text a machine's answers are saved as.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"
#include "platform/machine/machine_control.h"

namespace tavl::platform {

// The machine's answers, as loaded from machine.ini or set by the controls.
struct MachineAnswers {
    machine::OsVersion os;
    UINT ansiCodePage = 1252;
    LCID userLcid = 0x0409;
    machine::User user;
};

// The answers of a reading that has no faults, over the defaults (the keys it leaves out keep them).
MachineAnswers AnswersFrom(const machine::AnswersReading& reading);

// The answers as machine.ini text, one key=value line each, every key in the machine's spelling.
std::string FormatAnswers(const MachineAnswers& answers);

}  // namespace tavl::platform
