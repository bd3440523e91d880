// The keys held down on each thread (a user's key press holds its modifiers) and GetKeyState.
#include "windows/window_keyboard.h"

#include <bitset>

#include "platform/windows/window_keys.h"

namespace tavl::platform {
namespace {

constexpr size_t kVirtualKeys = 256;

std::bitset<kVirtualKeys>& HeldKeys() {
    thread_local std::bitset<kVirtualKeys> held;
    return held;
}

}  // namespace

void SetKeyHeld(UINT virtualKey, bool held) {
    if (virtualKey < kVirtualKeys) HeldKeys().set(virtualKey, held);
}

}  // namespace tavl::platform

extern "C" {

SHORT GetKeyState(int virtualKey) {
    using namespace tavl::platform;
    if (virtualKey < 0 || static_cast<size_t>(virtualKey) >= kVirtualKeys) return 0;
    return HeldKeys().test(static_cast<size_t>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

}  // extern "C"
