// Answers a test can impose on the job-control library: "ZORJC32F.ini" in the system folder.
#pragma once

#include <cstdint>
#include <optional>

namespace zorjc32 {

// [Fail] <entry name>=<code>: the entry answers that code (decimal or 0x hex) and does nothing.
std::optional<uint32_t> ImposedFailure(const char16_t* entryName);
// [Interface] MaxVersion=<version>: JCGetInterface refuses versions above it (default 0x104).
uint32_t HighestVersion();
// [Log] Calls=1: each value read is noted in "ZORJC32L.ini" of the system folder, section [Calls],
// key "<entry> <type>", value the user name asked for ("-" for none); the last read of a key wins.
void LogValueCall(const char16_t* entryName, uint32_t type, const char16_t* userName);
// With [Log] Calls=1, each credential context made is noted in section [Credential] of
// "ZORJC32L.ini", key "<entry>", value the kinds asked for so far in this process, comma-separated.
void LogCredentialCall(const char16_t* entryName, uint32_t kind);

}  // namespace zorjc32
