// Compiling a model description file into a ParseState, and the file's path and version.
#pragma once

#include <memory>

#include "common/model_compiler/model_lexer.h"
#include "common/base/owned_handles.h"
#include "common/model_compiler/parse_records.h"
#include "platform/base/win_types.h"

namespace tavl {

// The model description file of a printer driver: the data file of its DRIVER_INFO_2, in a fresh
// block; empty when the driver cannot be queried.
MemoryBlock<WCHAR[]> GetModelDescriptionPath(HANDLE printer);

// Compiles the description file at path. Null when the file cannot be opened or mapped (or is
// empty) or memory runs out; bad and refused lines are skipped quietly.
std::unique_ptr<ParseState> ParseModelDescription(const WCHAR* path);
// Compiles the lines the reader gives (the loop of ParseModelDescription).
std::unique_ptr<ParseState> ParseModelDescriptionFrom(DescriptionReader& reader);

// Reads the value of the file's first FileVersion line into version (its first 14 characters,
// terminated); version is left as it was when the file cannot be read or has no such line.
// Always returns 1.
int ReadDescriptionFileVersion(const WCHAR* path, WCHAR version[16]);
// The same for a description file open for reading at its start: only the bytes up to the
// FileVersion line are read (in growing pieces), so a version near the top costs one small read.
void ReadOpenDescriptionFileVersion(HANDLE file, WCHAR version[16]);

// The first 14 characters of a FileVersion value (quotes included) as UTF-16, terminated.
void ConvertFileVersionText(const char* text, WCHAR version[16]);

}  // namespace tavl
