// Which names Windows accepts for files and folders, and which host entry names the layer may show
// as Windows names.
#pragma once

#include <string>
#include <string_view>

namespace tavl::platform {

// True when a name holds characters Windows refuses in file names: < > : " | ? * and the control
// characters 0-31 (wildcards included).
bool HasInvalidNameCharacter(std::u16string_view name);

// True for the reserved device names CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, also with an
// extension ("nul.txt") and with blanks before it ("con .ini"), without regard to case.
bool IsDeviceName(std::u16string_view name);

// The last component as Windows opens it: trailing dots and blanks dropped ("a. ." is "a").
std::u16string_view WithoutTrailingDotsAndBlanks(std::u16string_view name);

// True when a host entry's name can stand as a Windows name and means that entry when it is joined
// into a path again: valid UTF-8 that converts back to the same bytes, no character Windows
// refuses (nor '\' or '/'), no trailing dot or blank (Windows would drop it and mean another
// entry), not a device name, not "." or "..", and shorter than MAX_PATH.
bool IsListableHostName(std::string_view hostName);

}  // namespace tavl::platform
