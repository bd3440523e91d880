// The record of the package a setup put in place, kept in the machine root as "setup.package": a
// later setup replaces only the files whose package bytes changed since, so what the driver wrote
// into a file of the package (the sections it adds to its model INI) stays while the package does
// not change that file.
#pragma once

#include <map>
#include <string>

namespace tavl::setup {

// The BLAKE2b-256 digest of a package file's bytes, in hex.
std::string PackageDigest(const std::string& bytes);

// One line per file: its package bytes' digest, a blank, and its Windows path (UTF-8).
class PackageRecord {
public:
    // The record of the machine root this process selected; empty when it has none or it cannot be
    // read whole (at most 1 MiB).
    static PackageRecord Read();
    // The digest recorded for the file; empty when none is.
    std::string DigestOf(const std::string& windowsPath) const;
    void Set(const std::string& windowsPath, const std::string& digest) { digests_[windowsPath] = digest; }
    bool operator==(const PackageRecord& other) const { return digests_ == other.digests_; }
    // Puts the record in place whole (written beside it and renamed over it); false when it cannot.
    bool Write() const;

private:
    std::map<std::string, std::string> digests_;
};

}  // namespace tavl::setup
