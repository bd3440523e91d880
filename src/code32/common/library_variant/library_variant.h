// The driver library the common code runs in, and the places where that library's build of a
// common routine behaves differently. The common code is compiled once into every library; each
// library installs its row when it is loaded, and the routines below ask the installed row.
#pragma once

#include <cstdint>

namespace tavl {

enum class DriverLibrary : uint8_t { Interface, Renderer, Application };

// One row per library. A true switch names the library's own behaviour; the interface library's
// row (the common routines as they are) has every switch false.
struct LibraryVariant {
    DriverLibrary library;

    // Opening and closing a context.
    bool sharesTemplatePages;          // the page table is the template's, not a clone
    bool languageFromHelpFile;         // the language section comes from printer data "HelpFileName"
    bool skipsFirstOpenInstallWork;    // a full open runs no pending job-control export
    bool readOnlySettingsLoad;         // loading settings writes nothing back: not the taken-over
                                       // device cache, the packed action word or the model's font lists

    // Building the device mode (BuildDevmodeCopy and its defaults).
    bool keepsAdoptedExtendedItems;    // adopting the stored device mode resets no extended setting
                                       // and refreshes no driver version
    bool compiledLanguageFromHelpFile; // settings 169 and 170 default to the help file's language
    bool leavesCrossDriverTagEmpty;    // the cross-driver block carries no tag nor version
    bool skipsJobStackerStateFlag;     // the JobStackerInstalled state flag is not written

    // Merging a caller's device mode.
    bool mergeSkipsOutsideWork;        // no cross-driver request, JobStacker flag, user-code provider
                                       // or job-control import
    bool mergeKeepsCallerPaperExtent;  // custom lengths and widths as the caller gave them (renderer)

    // Values, actions and files.
    bool acceptsJobOnlyValues;         // 179 = 160 and 134 = 255 are always valid
    bool writesRefreshActionSetting;   // an action entry for setting 933 is written like any other
    bool silentSettingsFileHeader;     // a refused settings-file header shows no message
    bool settingsLoadSkipsJobControl;  // loading whole settings runs no job-control exchange
    bool qualityApplyWithoutName;      // applying a quality entry leaves setting 843 alone
    bool qualitySaveWithoutName;       // saving a quality entry writes no name
    bool freeSizeNamesFromSettings;    // a free size's three names are the text of its setting
    bool fontTableKeepsOldRows;        // writing the font table deletes no earlier rows
    bool orientedModelPaperUpright;    // the oriented paper extent of a model paper (not a custom
                                       // size) is not turned for landscape
    bool stampsTakeSecurityPatternItems; // a stamp's settings-file transfer takes settings 937-947
    bool settingsLoadHoldsAdjustMode;  // a whole-settings load holds tdmAdjustMode (not
                                       // tdmUIModeChange) at 0 around its merge
    bool plainPresetApply;             // a preset is loaded once (no fallback to preset 0, no message)
                                       // without its name and comment; an index out of range does nothing
    bool userQualityListEntriesOnly;   // tdmUserPrintMacro 160 (the extra entry 128) loads no quality
    bool customSourcePaperFieldsUnturned; // a custom size turned for landscape turns only the source
                                       // paper settings; the public length and width stay unturned
    bool presetRefreshDropsUnasked;    // the preset refresh drops presets without asking first
    bool devCapsResolutionIds;         // the device capabilities' resolutions are table ids, not pairs
    bool deviceQueriesShowNoWindow;    // the device queries never show their wait window
};

const LibraryVariant& InterfaceLibraryVariant();
const LibraryVariant& RendererLibraryVariant();
const LibraryVariant& ApplicationLibraryVariant();

// Makes variant the row every later call asks (null: the interface library's). Each library
// installs its row when it is loaded; a program without a library runs the interface build.
void InstallLibraryVariant(const LibraryVariant* variant);
const LibraryVariant& GetLibraryVariant();

}  // namespace tavl
