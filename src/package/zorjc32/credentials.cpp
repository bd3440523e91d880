// ZORJC32.DLL stand-in: the credential interface (number 385). A context seals text with a key
// stream (kind 4: the library's own key; kind 2: keyed with the authentication user name and network
// key) or turns it into its printable form (kind 1: upper-case hexadecimal), so that a password
// passed through a sealing context and then a printable one never leaves in the clear.
#include "credentials.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "test_control.h"

namespace zorjc32 {
// Its own namespace: the library's files are compiled together.
namespace credential {
namespace {

using namespace tavl;

constexpr uint32_t kBadParameter = 87;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kUnknownContext = 6;
// The longest text a context takes: far above the authentication items.
constexpr uint32_t kMaxTextBytes = 4096;
constexpr size_t kMaxKeyBytes = 256;
constexpr size_t kMaxContexts = 64;

struct Context {
    uint32_t kind = 0;
    uint64_t seed = 0;
};

struct Contexts {
    std::mutex lock;
    std::map<uint32_t, Context> open;
    uint32_t next = 1;
};

Contexts& State() {
    static Contexts contexts;
    return contexts;
}

// FNV-1a over the bytes, continued from the seed.
uint64_t Mix(uint64_t seed, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        seed ^= static_cast<uint8_t>(text[i]);
        seed *= 0x100000001B3ull;
    }
    return seed;
}

constexpr uint64_t kLibrarySeed = 0x5A4F524A43333230ull;

uint32_t Create(uint32_t kind, uint32_t* context) {
    if (auto failure = ImposedFailure(u"JcCredentialCreate")) return *failure;
    if (!context || (kind != kJcCredentialPrintable && kind != kJcCredentialKeyed && kind != kJcCredentialSealed)) {
        return kBadParameter;
    }
    LogCredentialCall(u"JcCredentialCreate", kind);
    Contexts& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.open.size() >= kMaxContexts) return kBadParameter;
    const uint32_t handle = state.next++;
    if (state.next == 0) state.next = 1;
    state.open[handle] = Context{kind, kLibrarySeed};
    *context = handle;
    return 0;
}

size_t BoundedLength(const char* text) { return text ? strnlen(text, kMaxKeyBytes) : 0; }

uint32_t Key(uint32_t context, const char* userName, const char* networkKey) {
    if (auto failure = ImposedFailure(u"JcCredentialKey")) return *failure;
    Contexts& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.open.find(context);
    if (found == state.open.end()) return kUnknownContext;
    if (found->second.kind != kJcCredentialKeyed) return kBadParameter;
    uint64_t seed = Mix(kLibrarySeed, userName, BoundedLength(userName));
    seed = Mix(seed, ":", 1);
    found->second.seed = Mix(seed, networkKey, BoundedLength(networkKey));
    return 0;
}

std::string Sealed(uint64_t seed, const char* text, uint32_t length) {
    std::string out = length ? std::string(text, length) : std::string();
    uint64_t stream = seed;
    for (char& c : out) {
        stream ^= stream << 13;
        stream ^= stream >> 7;
        stream ^= stream << 17;
        c = static_cast<char>(static_cast<uint8_t>(c) ^ static_cast<uint8_t>(stream >> 24));
    }
    return out;
}

std::string Printable(const char* text, uint32_t length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

uint32_t Pass(uint32_t context, const char* text, uint32_t length, char* out, uint32_t size, uint32_t* needed) {
    if (auto failure = ImposedFailure(u"JcCredentialPass")) return *failure;
    if ((!text && length != 0) || length > kMaxTextBytes || !needed) return kBadParameter;
    Context found;
    {
        Contexts& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        auto at = state.open.find(context);
        if (at == state.open.end()) return kUnknownContext;
        found = at->second;
    }
    const std::string answer =
        found.kind == kJcCredentialPrintable ? Printable(text, length) : Sealed(found.seed, text, length);
    *needed = static_cast<uint32_t>(answer.size() + 1);
    if (!out || size < *needed) return kMoreData;
    std::memcpy(out, answer.data(), answer.size());
    out[answer.size()] = 0;
    return 0;
}

uint32_t Destroy(uint32_t context) {
    Contexts& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.open.erase(context) ? 0 : kUnknownContext;
}

JcCredentialInterface credentialTable{Create, Key, Pass, Destroy};

}  // namespace
}  // namespace credential

tavl::JcCredentialInterface* CredentialTable() { return &credential::credentialTable; }

}  // namespace zorjc32
