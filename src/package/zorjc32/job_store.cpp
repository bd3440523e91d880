// The job-control library's store file: one section per printer, one protected value per item type.
#include "job_store.h"

#include <cstring>

#include "platform/security/crypt32.h"
#include "platform/base/kernel32.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
#include "system_folder.h"

namespace zorjc32 {
namespace {

constexpr char16_t kStoreName[] = u"\\ZORJC32.ini";
// The user's own values: in her local application data, inside her profile, which only she and the
// administrators open (and they cannot unseal what is there).
constexpr char16_t kUserStoreFolder[] = u"\\ZORVI";
constexpr char16_t kPreparedKey[] = u"Prepared";
// A stored value is at most a few kilobytes of hex text; longer lines are not read.
constexpr size_t kMaxValueChars = 16384;

// Which printers are prepared, and the driver's facts, are the machine's: the system folder's file,
// which the install writes.
std::u16string PreparedPath() { return SystemFolderFile(kStoreName); }

// The driver's own facts (types from 256 on), which the install sends, are the machine's: kept in the
// system folder's file for every user. Everything else is a user's value.
constexpr uint32_t kFirstMachineType = 256;
bool IsMachineValue(uint32_t type) { return type >= kFirstMachineType; }

// The calling user's file of values; with create, its folders are made when missing.
std::u16string UserStorePath(bool create) {
    char16_t local[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local) != S_OK || local[0] == 0) return {};
    const std::u16string folder = std::u16string(local) + kUserStoreFolder;
    if (create) {
        // Each folder from the drive down, as far as the user may make them.
        for (size_t at = folder.find(u'\\', 3); ; at = folder.find(u'\\', at + 1)) {
            CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
            if (at == std::u16string::npos) break;
        }
    }
    return folder + kStoreName;
}

// Printer names are section names: '[' and ']' become ',' as the driver escapes them.
std::u16string SectionOf(const std::u16string& printer) {
    std::u16string section = printer;
    for (char16_t& c : section) {
        if (c == u'[' || c == u']') c = u',';
    }
    return section;
}

std::u16string KeyOf(uint32_t type) { return u"Item" + tavl::WideFromUtf8(std::to_string(type)); }

std::u16string ToHex(const uint8_t* bytes, size_t size) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

std::optional<std::vector<uint8_t>> FromHex(const std::u16string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

// Frees the output of a data-protection call.
struct BlobOutput {
    DATA_BLOB blob{};
    ~BlobOutput() {
        if (blob.pbData) {
            std::memset(blob.pbData, 0, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

std::u16string ReadKey(const std::u16string& path, const std::u16string& printer, const std::u16string& key) {
    if (path.empty()) return {};
    std::u16string value(kMaxValueChars, u'\0');
    const DWORD length = GetPrivateProfileStringW(SectionOf(printer).c_str(), key.c_str(), u"", value.data(),
                                                  static_cast<DWORD>(value.size()), path.c_str());
    value.resize(length);
    return value;
}

bool WriteKey(const std::u16string& path, const std::u16string& printer, const std::u16string& key,
              const char16_t* value) {
    return !path.empty() && WritePrivateProfileStringW(SectionOf(printer).c_str(), key.c_str(), value, path.c_str());
}

}  // namespace

bool IsPrepared(const std::u16string& printer) { return ReadKey(PreparedPath(), printer, kPreparedKey) == u"1"; }

bool Prepare(const std::u16string& printer) { return WriteKey(PreparedPath(), printer, kPreparedKey, u"1"); }

std::optional<StoredValue> ReadValue(const std::u16string& printer, uint32_t type) {
    const std::u16string path = IsMachineValue(type) ? PreparedPath() : UserStorePath(false);
    auto sealed = FromHex(ReadKey(path, printer, KeyOf(type)));
    if (!sealed || sealed->empty()) return std::nullopt;
    DATA_BLOB input{static_cast<DWORD>(sealed->size()), sealed->data()};
    BlobOutput plain;
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain.blob) ||
        plain.blob.cbData < sizeof(uint32_t)) {
        return std::nullopt;
    }
    StoredValue value;
    std::memcpy(&value.format, plain.blob.pbData, sizeof value.format);
    value.bytes.assign(plain.blob.pbData + sizeof value.format, plain.blob.pbData + plain.blob.cbData);
    return value;
}

bool WriteValue(const std::u16string& printer, uint32_t type, const StoredValue& value) {
    // A value the store holds already is not sealed and written again.
    if (const auto stored = ReadValue(printer, type);
        stored && stored->format == value.format && stored->bytes == value.bytes) {
        return true;
    }
    std::vector<uint8_t> plain(sizeof value.format + value.bytes.size());
    std::memcpy(plain.data(), &value.format, sizeof value.format);
    if (!value.bytes.empty()) std::memcpy(plain.data() + sizeof value.format, value.bytes.data(), value.bytes.size());
    DATA_BLOB input{static_cast<DWORD>(plain.size()), plain.data()};
    BlobOutput sealed;
    // A user's value is sealed for her: no other user unseals it, whoever reads the file.
    const DWORD scope = IsMachineValue(type) ? CRYPTPROTECT_LOCAL_MACHINE : 0;
    const bool protectedOk = CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr,
                                              scope | CRYPTPROTECT_UI_FORBIDDEN, &sealed.blob);
    std::memset(plain.data(), 0, plain.size());
    if (!protectedOk) return false;
    const std::u16string path = IsMachineValue(type) ? PreparedPath() : UserStorePath(true);
    return WriteKey(path, printer, KeyOf(type), ToHex(sealed.blob.pbData, sealed.blob.cbData).c_str());
}

bool DeleteValue(const std::u16string& printer, uint32_t type) {
    return WriteKey(IsMachineValue(type) ? PreparedPath() : UserStorePath(false), printer, KeyOf(type), nullptr);
}

}  // namespace zorjc32
