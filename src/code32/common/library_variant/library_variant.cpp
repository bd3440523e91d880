// The rows of the three driver libraries and the installed one.
#include "common/library_variant/library_variant.h"

#include <atomic>

namespace tavl {
namespace {

// The baseline row: every flag is false, and it applies until another row is installed. Designated
// initializers must follow the member order of LibraryVariant, so a new flag goes in the same
// place in all three rows.
constexpr LibraryVariant kInterface{
    .library = DriverLibrary::Interface,
    .sharesTemplatePages = false,
    .languageFromHelpFile = false,
    .skipsFirstOpenInstallWork = false,
    .readOnlySettingsLoad = false,
    .keepsAdoptedExtendedItems = false,
    .compiledLanguageFromHelpFile = false,
    .leavesCrossDriverTagEmpty = false,
    .skipsJobStackerStateFlag = false,
    .mergeSkipsOutsideWork = false,
    .mergeKeepsCallerPaperExtent = false,
    .acceptsJobOnlyValues = false,
    .writesRefreshActionSetting = false,
    .silentSettingsFileHeader = false,
    .settingsLoadSkipsJobControl = false,
    .qualityApplyWithoutName = false,
    .qualitySaveWithoutName = false,
    .freeSizeNamesFromSettings = false,
    .fontTableKeepsOldRows = false,
    .orientedModelPaperUpright = false,
    .stampsTakeSecurityPatternItems = false,
    .settingsLoadHoldsAdjustMode = false,
    .plainPresetApply = false,
    .userQualityListEntriesOnly = false,
    .customSourcePaperFieldsUnturned = false,
    .presetRefreshDropsUnasked = false,
    .devCapsResolutionIds = false,
    .deviceQueriesShowNoWindow = false,
};

// Flags down to fontTableKeepsOldRows are true, and those from orientedModelPaperUpright on are
// false. The application row is not simply this one with additions: it turns the last group on,
// but sets sharesTemplatePages, readOnlySettingsLoad, mergeKeepsCallerPaperExtent,
// qualityApplyWithoutName and freeSizeNamesFromSettings to false. Code should therefore test the
// flag it needs rather than infer it from the library value.
constexpr LibraryVariant kRenderer{
    .library = DriverLibrary::Renderer,
    .sharesTemplatePages = true,
    .languageFromHelpFile = true,
    .skipsFirstOpenInstallWork = true,
    .readOnlySettingsLoad = true,
    .keepsAdoptedExtendedItems = true,
    .compiledLanguageFromHelpFile = true,
    .leavesCrossDriverTagEmpty = true,
    .skipsJobStackerStateFlag = true,
    .mergeSkipsOutsideWork = true,
    .mergeKeepsCallerPaperExtent = true,
    .acceptsJobOnlyValues = true,
    .writesRefreshActionSetting = true,
    .silentSettingsFileHeader = true,
    .settingsLoadSkipsJobControl = true,
    .qualityApplyWithoutName = true,
    .qualitySaveWithoutName = true,
    .freeSizeNamesFromSettings = true,
    .fontTableKeepsOldRows = true,
    .orientedModelPaperUpright = false,
    .stampsTakeSecurityPatternItems = false,
    .settingsLoadHoldsAdjustMode = false,
    .plainPresetApply = false,
    .userQualityListEntriesOnly = false,
    .customSourcePaperFieldsUnturned = false,
    .presetRefreshDropsUnasked = false,
    .devCapsResolutionIds = false,
    .deviceQueriesShowNoWindow = false,
};

// The application library shares the renderer's builds marked for both; its context open and
// merge are its own builds with the same differences.
constexpr LibraryVariant kApplication{
    .library = DriverLibrary::Application,
    .sharesTemplatePages = false,
    .languageFromHelpFile = true,
    .skipsFirstOpenInstallWork = true,
    .readOnlySettingsLoad = false,
    .keepsAdoptedExtendedItems = true,
    .compiledLanguageFromHelpFile = true,
    .leavesCrossDriverTagEmpty = true,
    .skipsJobStackerStateFlag = true,
    .mergeSkipsOutsideWork = true,
    .mergeKeepsCallerPaperExtent = false,
    .acceptsJobOnlyValues = true,
    .writesRefreshActionSetting = true,
    .silentSettingsFileHeader = true,
    .settingsLoadSkipsJobControl = true,
    .qualityApplyWithoutName = false,
    .qualitySaveWithoutName = true,
    .freeSizeNamesFromSettings = false,
    .fontTableKeepsOldRows = true,
    .orientedModelPaperUpright = true,
    .stampsTakeSecurityPatternItems = true,
    .settingsLoadHoldsAdjustMode = true,
    .plainPresetApply = true,
    .userQualityListEntriesOnly = true,
    .customSourcePaperFieldsUnturned = true,
    .presetRefreshDropsUnasked = true,
    .devCapsResolutionIds = true,
    .deviceQueriesShowNoWindow = true,
};

// Holds a pointer to a row and starts at the interface row, so GetLibraryVariant works before any
// install. Since the rows are constant and a switch replaces just the pointer, a reader on another
// thread gets either the old row or the new one, not a mixture.
std::atomic<const LibraryVariant*> installed{&kInterface};

}  // namespace

// These accessors return fixed rows whatever is installed; the rows themselves are local to this
// source file. A row's address can be passed to InstallLibraryVariant, as it stays valid for as
// long as the library is loaded.
const LibraryVariant& InterfaceLibraryVariant() { return kInterface; }
const LibraryVariant& RendererLibraryVariant() { return kRenderer; }
const LibraryVariant& ApplicationLibraryVariant() { return kApplication; }

// Stores the pointer without copying the row, so a caller's own variant must outlive its use. Null
// selects the interface row: installing the renderer row and then null leads back to kInterface.
// This keeps the pointer non-null, which GetLibraryVariant depends on.
void InstallLibraryVariant(const LibraryVariant* variant) { installed.store(variant ? variant : &kInterface); }

// The reference stays bound to the row installed at the time of the call. Work that tests several
// flags should keep one reference, since an install between two calls could give it flags from
// different rows.
const LibraryVariant& GetLibraryVariant() { return *installed.load(); }

}  // namespace tavl
