// The OS version calls: GetVersionExW, VerifyVersionInfoW and VerSetConditionMask, answering from
// the machine's version answers.
#include <array>
#include <cstring>

#include "machine/machine_state.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::platform {
namespace {

constexpr unsigned kConditionBits = 3;
constexpr unsigned kConditionMaskOfOne = 0x7;

// Position of a VER_* type bit in the condition mask: three bits per type, in bit order.
int ConditionSlot(DWORD typeBit) {
    for (int slot = 0; slot < 8; ++slot) {
        if (typeBit == (DWORD{1} << slot)) return slot;
    }
    return -1;
}

BYTE ConditionOf(ULONGLONG conditionMask, DWORD typeBit) {
    return static_cast<BYTE>((conditionMask >> (ConditionSlot(typeBit) * kConditionBits)) & kConditionMaskOfOne);
}

bool IsComparison(BYTE condition) { return condition >= VER_EQUAL && condition <= VER_LESS_EQUAL; }

// Applies a comparison condition to the sign of (current - wanted).
bool Holds(BYTE condition, int order) {
    switch (condition) {
        case VER_EQUAL: return order == 0;
        case VER_GREATER: return order > 0;
        case VER_GREATER_EQUAL: return order >= 0;
        case VER_LESS: return order < 0;
        case VER_LESS_EQUAL: return order <= 0;
        default: return false;
    }
}

int Order(DWORD current, DWORD wanted) { return current < wanted ? -1 : current > wanted ? 1 : 0; }

// One comparable field of the version block: its type bit and where each side keeps it.
struct VersionField {
    DWORD typeBit;
    DWORD (*current)(const machine::OsVersion&);
    DWORD (*wanted)(const OSVERSIONINFOEXW&);
};

// Major, minor and service-pack numbers form one version and are compared as a whole, in this
// order; the condition of the first field tested governs the comparison.
constexpr std::array<VersionField, 4> kHierarchy = {{
    {VER_MAJORVERSION, [](const machine::OsVersion& os) { return os.major; },
     [](const OSVERSIONINFOEXW& info) { return info.dwMajorVersion; }},
    {VER_MINORVERSION, [](const machine::OsVersion& os) { return os.minor; },
     [](const OSVERSIONINFOEXW& info) { return info.dwMinorVersion; }},
    {VER_SERVICEPACKMAJOR, [](const machine::OsVersion& os) { return DWORD{os.servicePackMajor}; },
     [](const OSVERSIONINFOEXW& info) { return DWORD{info.wServicePackMajor}; }},
    {VER_SERVICEPACKMINOR, [](const machine::OsVersion& os) { return DWORD{os.servicePackMinor}; },
     [](const OSVERSIONINFOEXW& info) { return DWORD{info.wServicePackMinor}; }},
}};

// Fields compared on their own, each with its own condition.
constexpr std::array<VersionField, 3> kIndependent = {{
    {VER_BUILDNUMBER, [](const machine::OsVersion& os) { return os.build; },
     [](const OSVERSIONINFOEXW& info) { return info.dwBuildNumber; }},
    {VER_PLATFORMID, [](const machine::OsVersion& os) { return os.platformId; },
     [](const OSVERSIONINFOEXW& info) { return info.dwPlatformId; }},
    {VER_PRODUCT_TYPE, [](const machine::OsVersion& os) { return DWORD{os.productType}; },
     [](const OSVERSIONINFOEXW& info) { return DWORD{info.wProductType}; }},
}};

constexpr DWORD kKnownTypes = VER_MINORVERSION | VER_MAJORVERSION | VER_BUILDNUMBER | VER_PLATFORMID |
                              VER_SERVICEPACKMINOR | VER_SERVICEPACKMAJOR | VER_SUITENAME |
                              VER_PRODUCT_TYPE;

template <size_t N>
bool ComparisonsValid(const std::array<VersionField, N>& fields, DWORD typeMask, ULONGLONG conditionMask) {
    for (const VersionField& field : fields) {
        if ((typeMask & field.typeBit) && !IsComparison(ConditionOf(conditionMask, field.typeBit))) return false;
    }
    return true;
}

// Every condition asked for must be one the function knows.
bool ConditionsValid(DWORD typeMask, ULONGLONG conditionMask) {
    const BYTE suite = ConditionOf(conditionMask, VER_SUITENAME);
    return ComparisonsValid(kHierarchy, typeMask, conditionMask) &&
           ComparisonsValid(kIndependent, typeMask, conditionMask) &&
           (!(typeMask & VER_SUITENAME) || suite == VER_AND || suite == VER_OR);
}

bool HierarchyHolds(const machine::OsVersion& os, const OSVERSIONINFOEXW& info, DWORD typeMask,
                    ULONGLONG conditionMask) {
    BYTE governing = 0;
    int order = 0;
    for (const VersionField& field : kHierarchy) {
        if (!(typeMask & field.typeBit)) continue;
        if (governing == 0) governing = ConditionOf(conditionMask, field.typeBit);
        if (order == 0) order = Order(field.current(os), field.wanted(info));
    }
    return governing == 0 || Holds(governing, order);
}

bool IndependentHold(const machine::OsVersion& os, const OSVERSIONINFOEXW& info, DWORD typeMask,
                     ULONGLONG conditionMask) {
    for (const VersionField& field : kIndependent) {
        if ((typeMask & field.typeBit) &&
            !Holds(ConditionOf(conditionMask, field.typeBit), Order(field.current(os), field.wanted(info)))) {
            return false;
        }
    }
    return true;
}

// VER_AND: every suite asked for is present; VER_OR: at least one is.
bool SuiteHolds(const machine::OsVersion& os, const OSVERSIONINFOEXW& info, DWORD typeMask,
                ULONGLONG conditionMask) {
    if (!(typeMask & VER_SUITENAME)) return true;
    const WORD present = os.suiteMask & info.wSuiteMask;
    return ConditionOf(conditionMask, VER_SUITENAME) == VER_AND ? present == info.wSuiteMask : present != 0;
}

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

BOOL GetVersionExW(OSVERSIONINFOW* info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD size = info->dwOSVersionInfoSize;
    if (size != sizeof(OSVERSIONINFOW) && size != sizeof(OSVERSIONINFOEXW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const tavl::machine::OsVersion os = Answers().os;
    if (os.failQueries) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    OSVERSIONINFOEXW answer{};
    answer.dwOSVersionInfoSize = size;
    answer.dwMajorVersion = os.major;
    answer.dwMinorVersion = os.minor;
    answer.dwBuildNumber = os.build;
    answer.dwPlatformId = os.platformId;
    if (os.servicePackMajor > 0) {
        tavl::FormatWide(answer.szCSDVersion, 128, u"Service Pack %u", unsigned{os.servicePackMajor});
    }
    answer.wServicePackMajor = os.servicePackMajor;
    answer.wServicePackMinor = os.servicePackMinor;
    answer.wSuiteMask = os.suiteMask;
    answer.wProductType = os.productType;
    // Only the caller's declared size is written: the short block has no room for the extra fields.
    std::memcpy(info, &answer, size);
    return TRUE;
}

BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, ULONGLONG conditionMask) {
    if (!info || typeMask == 0 || (typeMask & ~kKnownTypes) || conditionMask == 0 ||
        !ConditionsValid(typeMask, conditionMask)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const tavl::machine::OsVersion os = Answers().os;
    if (HierarchyHolds(os, *info, typeMask, conditionMask) && IndependentHold(os, *info, typeMask, conditionMask) &&
        SuiteHolds(os, *info, typeMask, conditionMask)) {
        return TRUE;
    }
    SetLastError(ERROR_OLD_WIN_VERSION);
    return FALSE;
}

// Stores the condition in the three bits of each type named in typeMask; a zero type mask or
// condition leaves the mask unchanged.
ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition) {
    if (typeMask == 0 || condition == 0) return conditionMask;
    for (int slot = 0; slot < 8; ++slot) {
        if (!(typeMask & (DWORD{1} << slot))) continue;
        const unsigned shift = static_cast<unsigned>(slot) * kConditionBits;
        conditionMask &= ~(ULONGLONG{kConditionMaskOfOne} << shift);
        conditionMask |= ULONGLONG{static_cast<BYTE>(condition & kConditionMaskOfOne)} << shift;
    }
    return conditionMask;
}

}  // extern "C"
