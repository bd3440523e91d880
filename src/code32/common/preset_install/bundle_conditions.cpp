// Distributing the per-file sections of a bundle's source file.
#include "common/preset_install/bundle_conditions.h"

#include <algorithm>

#include "common/base/path_pieces.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/ini/ini_access.h"
#include "common/preset_install/ini_section_copy.h"
#include "common/preset_install/path_macros.h"
#include "common/install/bundle_files.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

// Hands sections of one shared source file out to the files that a bundle lists.
// DistributeBundleConditions finds the model's default bundle and passes it to
// DistributeConditionsFromBundle, which settles the path and the language section and runs
// DistributeList for each row of kLists. Within a list, entry 0 names the source file and the
// entries from 1 on name the targets. Missing pieces end or skip just the step concerned, and the
// result is TRUE either way, so a caller cannot tell from it whether anything was copied.
constexpr int kAbsentCount = 0xFFFF;
constexpr int kMostListed = 65534;

// One install list of the bundle and the sections each of its files gets from the source file.
struct DistributedList {
    const WCHAR* countKey;
    const WCHAR* entryFormat;
    bool withConditions;  // [condition] and [disable] too, not only the language section
};
constexpr DistributedList kLists[] = {
    {u"NumDeficonfiles", u"Deficonfiles%u", true},
    {u"NumDefqualityfiles", u"Defqualityfiles%u", false},
};

// The source section named prefix + file name into the target section of the listed file.
void CopyNamedSection(const WCHAR* source, const WCHAR* prefix, const WCHAR* fileName, const WCHAR* listed,
                      const WCHAR* targetSection) {
    // The file name is appended without a separator: for a listed file Draft.ini the source
    // section [conditionDraft.ini] becomes [condition] in that file.
    WCHAR sourceSection[kIniSectionChars];
    WideCopyN(sourceSection, kIniSectionChars, prefix);
    WideAppend(sourceSection, kIniSectionChars, fileName);
    CopyIniSection(source, sourceSection, listed, targetSection);
}

void DistributeList(const WCHAR* bundle, const WCHAR* language, const DistributedList& list,
                    PrinterContext* context) {
    WCHAR key[32];
    WCHAR source[kPathChars] = {};
    FormatWide(key, 32, list.entryFormat, 0u);
    ReadIniString(language, key, u"", source, kPathChars, bundle);
    // Without a source file there is nothing to hand out, so this list ends here; the other list
    // is still processed.
    if (!source[0]) return;
    ResolveDriverDirPath(source, 0, context);
    const int count = ReadIniInt(language, list.countKey, kAbsentCount, bundle);
    // 65535 is the default for a missing key, so a stored 65535 counts as absent too. Larger
    // counts are cut by the loop: 70000 runs to entry 65534.
    if (count == kAbsentCount || count <= 0) return;
    for (int i = 1; i <= std::min(count, kMostListed); ++i) {
        WCHAR listed[kPathChars] = {};
        FormatWide(key, 32, list.entryFormat, static_cast<unsigned>(i));
        ReadIniString(language, key, u"", listed, kPathChars, bundle);
        // An empty entry or one whose path cannot be expanded is passed over; the entries after it
        // still get their sections.
        if (!listed[0] || !ExpandInstallFilePath(listed, kPathChars, context)) continue;
        // Taken from the expanded path, so the source sections must carry the file name as it
        // stands after expansion.
        const WCHAR* fileName = FindFileNamePart(static_cast<const WCHAR*>(listed));
        if (list.withConditions) {
            CopyNamedSection(source, u"condition", fileName, listed, u"condition");
            CopyNamedSection(source, u"disable", fileName, listed, u"disable");
        }
        // The language section's name serves twice: as the prefix in the source and as the target
        // section.
        CopyNamedSection(source, language, fileName, listed, language);
    }
}

}  // namespace

BOOL DistributeConditionsFromBundle(const WCHAR* bundlePath, PrinterContext* context) {
    if (!bundlePath || !bundlePath[0] || !context) return TRUE;
    WCHAR bundle[kPathChars] = {};
    // Resolving rewrites the path in place, so it works on a copy and leaves the caller's string
    // alone.
    WideCopyN(bundle, kPathChars, bundlePath);
    ResolveDriverDirPath(bundle, 0, context);
    const WCHAR* language = GetFileLanguageSection(context);
    if (!language || !language[0]) return TRUE;
    for (const DistributedList& list : kLists) DistributeList(bundle, language, list, context);
    return TRUE;
}

BOOL DistributeBundleConditions(PrinterContext* context) {
    WCHAR bundle[kPathChars] = {};
    if (!GetModelDefaultBundleName(context, bundle, kPathChars)) return TRUE;
    return DistributeConditionsFromBundle(bundle, context);
}

}  // namespace tavl
