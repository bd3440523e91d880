// Reading an INI file from the host into a ProfileDocument (through the process's parsed copy), and
// rewriting it safely under a lock shared by every process of the machine.
#pragma once

#include <functional>
#include <string>

#include "platform/base/win_types.h"
#include "profile/profile_cache.h"
#include "profile/profile_document.h"

namespace tavl::platform::profile {

// Calls read with the INI file at a Windows path: the process's parsed copy when the file has not
// changed since, else the file read and parsed afresh. False with the Windows error
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...) when it cannot be read.
bool ReadProfile(const WCHAR* windowsPath, const std::function<void(const LoadedProfile&)>& read, DWORD& error);

// Decodes file bytes: a UTF-16LE byte-order mark selects UTF-16LE, anything else is text in the
// machine's ANSI code page. LF, CR LF and CR all end a line.
LoadedProfile DecodeProfile(const std::string& bytes);
// The file bytes of a document: CR LF after every line, in its encoding (with the byte-order mark
// for UTF-16LE). Lines keep the bytes they were read or last written as; the others are encoded
// and keep their bytes for the next write. *exact (when given) tells whether every line reads back
// as the text it holds (false when the code page lacks a character).
std::string EncodeProfile(LoadedProfile& profile, bool* exact = nullptr);

// Read-modify-write of the INI file at a Windows path: holds the machine-wide lock of the file,
// takes its current content (a missing file is an empty document), lets change edit the document
// and, when change returns true, writes the result to a temporary file beside it and renames it
// over the file. False with the Windows error when the path cannot be mapped, the folder is
// missing, the file is read-only or the write fails.
bool UpdateProfile(const WCHAR* windowsPath, const std::function<bool(ProfileDocument&)>& change, DWORD& error);
// Whether the existing, writable INI file at a Windows path already holds what a write would leave
// (holds answers that from its content): such a write leaves the file's text as it is and touches
// nothing, neither the file's lock nor the file. False whenever that is not certain.
bool ProfileAlreadyHolds(const WCHAR* windowsPath, const std::function<bool(const ProfileDocument&)>& holds);

}  // namespace tavl::platform::profile
