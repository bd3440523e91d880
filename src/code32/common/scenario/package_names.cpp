// Stamps and file names of scenario packages.
#include "common/scenario/package_names.h"

#include <algorithm>

#include "common/base/path_pieces.h"

namespace tavl {
namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kBase = 36;
constexpr int kStampChars = 6;

int DigitValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 0;
}

}  // namespace

PackageStamp MakePackageStamp(const SYSTEMTIME& time) {
    uint32_t value = static_cast<uint32_t>(time.wYear) * 8928u + time.wMonth * 744u + time.wDay * 24u + time.wHour;
    value = ((value - 17588928u) * 60u + time.wMinute) * 60u + time.wSecond;
    PackageStamp stamp{};
    for (int i = kStampChars - 1; i >= 0; --i) {
        stamp[i] = kDigits[value % kBase];
        value /= kBase;
    }
    return stamp;
}

PackageStamp StepPackageStamp(const PackageStamp& stamp, int step) {
    PackageStamp result = stamp;
    for (int i = kStampChars - 1; i >= 0; --i) {
        const int value = DigitValue(result[i]) + (step > 0 ? 1 : -1);
        const int wrapped = (value + static_cast<int>(kBase)) % static_cast<int>(kBase);
        result[i] = kDigits[wrapped];
        if (value >= 0 && value < static_cast<int>(kBase)) break;
    }
    return result;
}

WCHAR PackageIndexCharacter(int index) {
    return index >= 0 && index < kPackageIndexCount ? kDigits[index] : 0;
}

std::u16string MakePackageFileName(const PackageStamp& stamp, int index, const WCHAR* extension) {
    const WCHAR character = PackageIndexCharacter(index);
    if (!character) return {};
    return u"T" + std::u16string(stamp.data()) + character + u"." + extension;
}

std::u16string PackageFolderStem(const WCHAR* chosenPath, size_t rootChars) {
    if (!chosenPath) return {};
    constexpr size_t kMaxPackagePath = 260;
    std::u16string name(FindFileNamePart(chosenPath));
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    const size_t room = rootChars + kPackagePathOverhead < kMaxPackagePath ? kMaxPackagePath - rootChars - kPackagePathOverhead : 0;
    name.resize(std::min(name.size(), room));
    return name;
}

}  // namespace tavl
