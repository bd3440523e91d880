// Whole-file reads and locked, crash-safe whole-file rewrites at Windows paths, through the
// resolver: for the layer's own text files (INI files) that are read and rewritten as a whole.
#pragma once

#include <memory>
#include <string>

#include "machine/file_paths.h"
#include "machine/host_file_io.h"
#include "platform/base/win_types.h"

namespace tavl::platform {

// Reads the whole regular file at a Windows path (links inside the machine followed). 0, or
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (a folder, a special file, a link
// out of the machine) or the host's error.
DWORD ReadFileAt(LPCWSTR windowsPath, std::string& bytes);

// A read-modify-write of one file: Begin resolves the path and takes the machine-wide lock of the
// file, which every spelling of its name shares (and, while the file does not exist, the name
// lock, so that no other spelling of it is created meanwhile); both are held until the update goes.
class FileUpdate {
public:
    // 0, or the Windows error of the path (ERROR_PATH_NOT_FOUND for a missing folder, ...).
    DWORD Begin(LPCWSTR windowsPath);
    bool Exists() const { return resolved_.exists; }
    // The file's bytes and its Windows attributes; ERROR_FILE_NOT_FOUND when it does not exist.
    DWORD Read(std::string& bytes, DWORD& attributes);
    // Writes bytes to a temporary file beside the file, gives it the storable attributes (and, when
    // executable, the host's leave to start it), and renames it over the file: other processes see
    // the old file or the new one, never a part. The calling thread's user must be let rewrite the
    // file (read and write it, or add it to its folder), else ERROR_ACCESS_DENIED before anything is
    // written; the temporary files of writers killed before their rename are removed first.
    DWORD Replace(const std::string& bytes, DWORD attributes, bool executable = false);

private:
    ResolvedPath resolved_;
    std::unique_ptr<ExclusiveFileLock> lock_;
};

}  // namespace tavl::platform
