// libFuzzer target of the data-protection reader: any bytes are unprotected as a blob of this
// machine (and with entropy), so that a fault in the blob's checks shows under ASan.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/security/crypt32.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace {

std::string& MachineRoot() {
    static std::string root;
    return root;
}

// One machine root for the whole run, so that every input meets the same machine key; removed when
// the run ends.
bool MachineReady() {
    static const bool ready = [] {
        std::string root = std::filesystem::temp_directory_path().string() + "/tavl-crypt-fuzz-XXXXXX";
        if (!mkdtemp(root.data())) return false;
        MachineRoot() = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(MachineRoot(), ignored);
        });
        return tavl::machine::Create(root) && tavl::machine::SetRoot(root);
    }();
    return ready;
}

void Unprotect(const uint8_t* data, size_t size, DATA_BLOB* entropy) {
    DATA_BLOB in{static_cast<DWORD>(size), const_cast<BYTE*>(data)};
    DATA_BLOB out{};
    LPWSTR description = nullptr;
    if (CryptUnprotectData(&in, &description, entropy, nullptr, nullptr, 0, &out)) {
        LocalFree(out.pbData);
        LocalFree(description);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MachineReady()) return 0;
    Unprotect(data, size, nullptr);
    BYTE salt[] = {1, 2, 3};
    DATA_BLOB entropy{sizeof salt, salt};
    Unprotect(data, size, &entropy);
    return 0;
}
