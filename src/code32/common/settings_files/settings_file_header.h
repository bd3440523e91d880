// The header of a settings file's section: version, machine number, language and OS kind.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
class SectionOutput;

// a / 100 = b / 100 on 16-bit values.
BOOL IsSameMajorVersion(uint32_t a, uint32_t b);

// Appends the header keys to output, or writes them into the section of the file at path when
// output is null: "TstVersion" alone with versionOnly, else all four. TRUE unless a write failed.
BOOL WriteSettingsFileHeader(const WCHAR* path, SectionOutput* output, PrinterContext* context, const WCHAR* section,
                             bool versionOnly);

// The header step of a transfer under mask: a write writes the header (into output); a read checks
// the header of sectionText (null: the file has no such section) and runs the device-mode
// conversion of an older version of the same major. FALSE when the file is refused, after warning
// 10023 with the path unless showMessage is false or the mask is a quality part. allowSameMajor
// accepts any version of the same major, else only the model's.
BOOL ProcessSettingsFileHeader(const WCHAR* path, const WCHAR* section, uint32_t mask, bool showMessage,
                               PrinterContext* context, const char* sectionText, SectionOutput* output,
                               bool allowSameMajor);

}  // namespace tavl
