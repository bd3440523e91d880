// The record of the installed package (see package_record.h).
#include "package_record.h"

#include <sodium.h>

#include <fstream>
#include <sstream>

#include "machine_folder.h"
#include "platform/machine/machine_control.h"

namespace tavl::setup {
namespace {

constexpr char kRecordName[] = "/setup.package";
// A few dozen lines; a larger file is none the setup wrote.
constexpr std::streamsize kLargestRecord = 1 << 20;

}  // namespace

std::string PackageDigest(const std::string& bytes) {
    unsigned char digest[crypto_generichash_BYTES];
    if (sodium_init() < 0) return {};
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       nullptr, 0);
    char hex[2 * crypto_generichash_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

PackageRecord PackageRecord::Read() {
    PackageRecord record;
    std::ifstream in(machine::Root() + kRecordName, std::ios::binary);
    std::string text(static_cast<size_t>(kLargestRecord) + 1, '\0');
    in.read(text.data(), kLargestRecord + 1);
    if (in.gcount() > kLargestRecord) return record;
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        if (blank == 2 * crypto_generichash_BYTES) record.Set(line.substr(blank + 1), line.substr(0, blank));
    }
    return record;
}

std::string PackageRecord::DigestOf(const std::string& windowsPath) const {
    const auto found = digests_.find(windowsPath);
    return found == digests_.end() ? std::string() : found->second;
}

bool PackageRecord::Write() const {
    std::string text;
    for (const auto& [path, digest] : digests_) text += digest + " " + path + "\n";
    return PutWholeHostFile(machine::Root() + kRecordName, text);
}

}  // namespace tavl::setup
