// Answers a test can impose on the job-control library: "ZORJC32F.ini" in the system folder.
#pragma once

#include <cstdint>
#include <optional>

namespace zorjc32 {

// [Fail] <entry name>=<code>: the entry answers that code (decimal or 0x hex) and does nothing.
std::optional<uint32_t> ImposedFailure(const char16_t* entryName);
// [Interface] MaxVersion=<version>: JCGetInterface refuses versions above it (default 0x104).
uint32_t HighestVersion();

}  // namespace zorjc32
