// CryptProtectData and CryptUnprotectData: XChaCha20-Poly1305 under a key derived from the machine
// key, for the machine or for the calling user.
#include <sodium.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_errors.h"
#include "security/crypt_machine_key.h"
#include "machine/machine_state.h"
#include "platform/security/crypt32.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

// A protected blob: the header in the clear, then the sealed body (description length, description
// in UTF-16, the data) with its 16-byte tag. The header and the caller's entropy are authenticated
// with the body, so a blob altered anywhere, or opened with other entropy, is refused.
struct ProtectedBlobHeader {
    // Four bytes with no terminator, so they are compared with memcmp and not as a string.
    char magic[4];         // "TVDP"
    uint32_t version;      // 1
    // Kept in the clear because CryptUnprotectData needs the scope to derive the key before it can
    // check the tag.
    uint32_t flags;        // CRYPTPROTECT_LOCAL_MACHINE when any user of the machine may open it
    uint8_t keyId[8];      // names the key, so a blob of another machine or user is told apart
    // Drawn afresh for each blob, since one key seals many blobs and a nonce must not repeat under
    // it.
    uint8_t nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
};
// The header is copied and authenticated as raw bytes, so its layout is the format: 4 + 4 + 4 + 8
// + 24 = 44, with no padding.
static_assert(sizeof(ProtectedBlobHeader) == 44);
static_assert(offsetof(ProtectedBlobHeader, nonce) == 20);

constexpr char kBlobMagic[4] = {'T', 'V', 'D', 'P'};
constexpr uint32_t kBlobVersion = 1;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The prefix counts the description in bytes, not characters.
constexpr size_t kBodyLengthBytes = 4;
// Data larger than this is refused: the protected values of a driver are a few hundred bytes.
constexpr size_t kMaxDataBytes = size_t{1} << 24;
// At most 8192 bytes of description. With the data limit, this keeps the blob's total far within a
// DWORD, so the narrowing casts lose nothing.
constexpr size_t kMaxDescriptionChars = 4096;

using Key = std::array<uint8_t, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// A buffer wiped when it goes.
struct SecretBytes {
    // Sized once in the constructor; growing it later could leave an unwiped copy in the old
    // allocation.
    std::vector<uint8_t> bytes;
    explicit SecretBytes(size_t size) : bytes(size) {}
    ~SecretBytes() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The key of a scope: the machine's for CRYPTPROTECT_LOCAL_MACHINE, else the calling user's.
DWORD DeriveKey(DWORD flags, Key& key, uint8_t (&keyId)[8]) {
    MachineKey machineKey{};
    const DWORD loaded = LoadMachineKey(machineKey);
    if (loaded != ERROR_SUCCESS) return loaded;
    // The label separates the scopes under one machine key. Changing its text changes the derived
    // keys, and blobs already stored would no longer open.
    std::string label = "TAVL data protection: ";
    if (flags & CRYPTPROTECT_LOCAL_MACHINE) {
        label += "machine";
    } else {
        std::u16string user = Answers().user.name;
        // Case is folded so that "Operator" and "OPERATOR" derive the same key.
        for (WCHAR& c : user) c = WideFoldCase(c);
        // The prefix keeps a user named "machine" apart from the machine scope: the labels end in
        // "user machine" and "machine".
        label += "user " + Utf8FromWide(user);
    }
    // The machine key keys the hash and the label is its message, so the result depends on both.
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const uint8_t*>(label.data()), label.size(),
                       machineKey.data(), machineKey.size());
    sodium_memzero(machineKey.data(), machineKey.size());
    constexpr char kIdLabel[] = "key id";
    // The id is a hash keyed with the derived key, so it differs by machine and by user. The
    // terminator is left out, which makes the message 6 bytes.
    crypto_generichash(keyId, sizeof keyId, reinterpret_cast<const uint8_t*>(kIdLabel), sizeof kIdLabel - 1,
                       key.data(), key.size());
    return ERROR_SUCCESS;
}

// What the tag covers besides the body: the header and the caller's entropy.
std::vector<uint8_t> AssociatedData(const ProtectedBlobHeader& header, const DATA_BLOB* entropy) {
    // A null blob, a null pointer and a zero count all mean no entropy, so data protected with one
    // of them opens with another.
    const size_t extra = entropy && entropy->pbData ? entropy->cbData : 0;
    std::vector<uint8_t> data(sizeof header + extra);
    std::memcpy(data.data(), &header, sizeof header);
    if (extra) std::memcpy(data.data() + sizeof header, entropy->pbData, extra);
    return data;
}

uint32_t ReadU32(const uint8_t* bytes) {
    uint32_t value = 0;
    // Copied rather than cast, so the bytes need no alignment.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl;
using namespace tavl::platform;

extern "C" {

// pDataOut is written only after sealing, so a failed call leaves it unchanged. On success the
// caller owns the block.
BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, LPVOID,
                      CRYPTPROTECT_PROMPTSTRUCT*, DWORD dwFlags, DATA_BLOB* pDataOut) {
    if (!pDataIn || !pDataOut || (pDataIn->cbData && !pDataIn->pbData)) return Fail(ERROR_INVALID_PARAMETER);
    const size_t descriptionChars = szDataDescr ? WideLength(szDataDescr) : 0;
    if (pDataIn->cbData > kMaxDataBytes || descriptionChars > kMaxDescriptionChars) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    ProtectedBlobHeader header{};
    std::memcpy(header.magic, kBlobMagic, sizeof kBlobMagic);
    header.version = kBlobVersion;
    // Other flags are dropped, since CryptUnprotectData refuses a header with any other bit set.
    header.flags = dwFlags & CRYPTPROTECT_LOCAL_MACHINE;
    Key key{};
    const DWORD derived = DeriveKey(header.flags, key, header.keyId);
    if (derived != ERROR_SUCCESS) return Fail(derived);
    // This follows DeriveKey because LoadMachineKey runs sodium_init, which must come before the
    // random bytes are drawn.
    randombytes_buf(header.nonce, sizeof header.nonce);

    const auto descriptionBytes = static_cast<uint32_t>(descriptionChars * sizeof(WCHAR));
    // For a 3-character description and 10 bytes of data the body is 4 + 6 + 10 = 20 bytes, with
    // the data at offset 10. The whole blob is then 44 + 20 + 16 = 80 bytes.
    SecretBytes body(kBodyLengthBytes + descriptionBytes + pDataIn->cbData);
    std::memcpy(body.bytes.data(), &descriptionBytes, kBodyLengthBytes);
    if (descriptionBytes) std::memcpy(body.bytes.data() + kBodyLengthBytes, szDataDescr, descriptionBytes);
    if (pDataIn->cbData) {
        std::memcpy(body.bytes.data() + kBodyLengthBytes + descriptionBytes, pDataIn->pbData, pDataIn->cbData);
    }
    const size_t total = sizeof header + body.bytes.size() + kTagBytes;
    auto* out = static_cast<BYTE*>(GlobalAlloc(0, total));
    if (!out) {
        sodium_memzero(key.data(), key.size());
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::memcpy(out, &header, sizeof header);
    // The header must be complete by now: a field changed after this would no longer match the
    // tag.
    const std::vector<uint8_t> associated = AssociatedData(header, pOptionalEntropy);
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + sizeof header, &sealed, body.bytes.data(), body.bytes.size(),
                                               associated.data(), associated.size(), nullptr, header.nonce,
                                               key.data());
    sodium_memzero(key.data(), key.size());
    pDataOut->pbData = out;
    pDataOut->cbData = static_cast<DWORD>(total);
    return TRUE;
}

// The scope comes from the blob's header, not from the flags argument, which is ignored. The body
// is parsed only once its tag has been verified.
BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, LPVOID,
                        CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB* pDataOut) {
    if (!pDataIn || !pDataOut || (pDataIn->cbData && !pDataIn->pbData)) return Fail(ERROR_INVALID_PARAMETER);
    const size_t size = pDataIn->cbData;
    // The smallest blob, with no description and no data, is 44 + 4 + 16 = 64 bytes. This check
    // also keeps the size subtractions below from wrapping.
    if (size < sizeof(ProtectedBlobHeader) + kBodyLengthBytes + kTagBytes) return Fail(ERROR_INVALID_DATA);
    ProtectedBlobHeader header{};
    std::memcpy(&header, pDataIn->pbData, sizeof header);
    if (std::memcmp(header.magic, kBlobMagic, sizeof kBlobMagic) != 0 || header.version != kBlobVersion ||
        (header.flags & ~static_cast<uint32_t>(CRYPTPROTECT_LOCAL_MACHINE)) != 0) {
        return Fail(ERROR_INVALID_DATA);
    }
    Key key{};
    uint8_t keyId[8] = {};
    const DWORD derived = DeriveKey(header.flags, key, keyId);
    if (derived != ERROR_SUCCESS) return Fail(derived);
    // Checked before decryption so that a blob of another user or machine gets its own error,
    // distinct from that of a damaged one.
    if (std::memcmp(keyId, header.keyId, sizeof keyId) != 0) {
        sodium_memzero(key.data(), key.size());
        return Fail(NTE_BAD_KEY_STATE);
    }
    const std::vector<uint8_t> associated = AssociatedData(header, pOptionalEntropy);
    const size_t sealedSize = size - sizeof header;
    SecretBytes body(sealedSize - kTagBytes);
    unsigned long long opened = 0;
    const int result = crypto_aead_xchacha20poly1305_ietf_decrypt(
        body.bytes.data(), &opened, nullptr, pDataIn->pbData + sizeof header, sealedSize, associated.data(),
        associated.size(), header.nonce, key.data());
    sodium_memzero(key.data(), key.size());
    // A failed tag means altered bytes or different entropy; the two cannot be told apart here.
    if (result != 0) return Fail(ERROR_INVALID_DATA);

    const uint32_t descriptionBytes = ReadU32(body.bytes.data());
    const size_t available = body.bytes.size() - kBodyLengthBytes;
    // The length must be checked before it is subtracted, and an odd one cannot be whole
    // characters. In a 20-byte body 16 bytes are available, so a 6-byte description leaves 10 of
    // data.
    if (descriptionBytes > available || descriptionBytes % sizeof(WCHAR) != 0) return Fail(ERROR_INVALID_DATA);
    const size_t dataBytes = available - descriptionBytes;
    auto* data = static_cast<BYTE*>(GlobalAlloc(0, dataBytes));
    WCHAR* description = nullptr;
    // One extra character, because the description is stored without its terminator. It is
    // allocated only when the caller asks for it.
    if (ppszDataDescr) description = static_cast<WCHAR*>(GlobalAlloc(0, descriptionBytes + sizeof(WCHAR)));
    // Both allocations are settled before either output is written, so running out of memory hands
    // the caller no half-filled result.
    if (!data || (ppszDataDescr && !description)) {
        GlobalFree(data);
        GlobalFree(description);
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    const uint8_t* start = body.bytes.data() + kBodyLengthBytes;
    if (dataBytes) std::memcpy(data, start + descriptionBytes, dataBytes);
    if (description) {
        std::memcpy(description, start, descriptionBytes);
        description[descriptionBytes / sizeof(WCHAR)] = 0;
        *ppszDataDescr = description;
    }
    pDataOut->pbData = data;
    pDataOut->cbData = static_cast<DWORD>(dataBytes);
    return TRUE;
}

}  // extern "C"
