// The presets module driven through its dialogs as a user would: entries moved, deleted and given
// new names in the maintenance dialog, names checked by the save dialog, duplicates found; each
// result read back from the stored preset list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/model_tables/page_lookup.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings_files/user_list_files.h"
#include "platform/dialogs/commdlg.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/window_control.h"
#include "ui2k/pages/pages_needs.h"
#include "ui2k/presets/preset_control_ids.h"
#include "ui2k/presets/preset_entries.h"
#include "ui2k/presets/preset_module.h"
#include "ui2k/presets/preset_module_table.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

using test::kSettingMaintenanceSelection;
using test::kPresetModuleTable;

constexpr uint32_t kModalDialog = 4;
// Both ids are used two ways: RunItemDialog opens the dialog by page id, and FindPage looks up the
// same page when a test calls the module directly.
constexpr uint16_t kMaintenancePage = 1012;
constexpr uint16_t kSavePresetPage = 1013;

// Fixture with four stored entries: 0 Standard, 1 Photo, 2 Draft, 3 Poster. The tests act on them
// by index, through dialog messages or direct calls, and then read the stored list back.
class PresetModule : public test::SampleContext {
protected:
    void SetUp() override {
        test::SampleContext::SetUp();
        test::UseFeatureModules(context_, kPresetModuleTable);
        ui::InstallItemDialogs();
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        // The list is emptied first so that the entries added below get the indexes 0 to 3 the
        // tests count on.
        ClearPresetList(context_);
        // Entry 0 is the fixed first preset; three of the user's follow.
        for (const char16_t* name : {u"Standard", u"Photo", u"Draft", u"Poster"}) AddEntry(name);
    }
    void TearDown() override {
        InstallItemDialogRunner(nullptr);
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        // Unloading needs context_ and comes while the module table is still installed, so the
        // table is taken away after it and the base fixture is torn down last.
        UnloadFeatureModules(context_);
        InstallFeatureModuleTable(nullptr);
        test::SampleContext::TearDown();
    }
    // Writes the context's current settings to a file of the user's and appends an entry naming
    // that file, with an empty comment. The name goes into the list alone; the preset name setting
    // is left untouched.
    void AddEntry(const char16_t* name) {
        WCHAR file[kUserFileNameChars] = {};
        ASSERT_TRUE(MakeUserSettingsFileName(context_, file));
        ASSERT_TRUE(SaveSettingsFile(printer_, file, 0, context_));
        ASSERT_TRUE(AppendPresetEntry(context_, file, name, u""));
    }
    // Reads the names from the stored list on each call, in list order, so a comparison covers the
    // count and the order as well as the names.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        WCHAR name[kPresetValueChars];
        for (int i = 0; i < GetPresetCount(context_); ++i) {
            ReadPresetListEntry(context_, i, PresetPart::Name, name);
            names.emplace_back(name);
        }
        return names;
    }
    std::u16string File(int index) {
        WCHAR file[kPresetValueChars];
        ReadPresetListEntry(context_, index, PresetPart::File, file);
        return file;
    }
    // Runs the maintenance dialog with the entry selected; the action clicks, then Close.
    void InMaintenance(int selected, std::function<void(HWND)> action) {
        // The selection is an option value, not an index: entry 2 is stored as kFirstPresetOption
        // + 2. It is set before the dialog opens, so the dialog starts on that entry.
        SetItemOptionValue(context_, kSettingMaintenanceSelection, kFirstPresetOption + selected);
        // The action is queued first because RunItemDialog returns after the dialog has ended. The
        // captured reference to the caller's action stays valid for that long.
        machine::ScriptDialogActions({[&](HWND dialog) {
            action(dialog);
            // Ends the dialog whatever the action did. The tests read the list afterwards, so
            // changes made by the buttons must outlast this cancel.
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        RunItemDialog(context_, kModalDialog, kMaintenancePage, nullptr);
    }
    // Sends the dialog the command a button click would give. A disabled button does not hold it
    // back, so the move test reaches the module's own handling at the ends of the list.
    static void Click(HWND dialog, int id) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))); }
    // Whether the presets module disables the maintenance dialog's button.
    bool Disabled(uint16_t controlId) {
        PageRecord* page = FindPage(context_, kMaintenancePage);
        ControlRecord* control = FindControl(context_, page, controlId);
        EXPECT_NE(control, nullptr);
        // Asks the module directly, with no dialog open. The return value 1 is checked here, while
        // the answer itself is bit 0x4 of the control's state. The bit has to be cleared as well
        // as set: 2175 is disabled for entry 1 and enabled for entry 2.
        ControlHiddenQuery query{control, page, 0};
        EXPECT_EQ(PresetNotification(context_, kNotifyControlHidden, &query, nullptr), 1);
        return (control->state & 0x4) != 0;
    }
};

TEST_F(PresetModule, MovesSwapEntriesButNeverEntryZero) {
    // Read before the move, while Photo is still entry 1. After the swap the same path must be
    // found at index 2, beside the name.
    const std::u16string photoFile = File(1);
    InMaintenance(2, [](HWND dialog) { Click(dialog, 2175); });  // Draft back
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Standard", u"Draft", u"Photo", u"Poster"}));
    EXPECT_EQ(File(2), photoFile) << "the file moves with its name";
    InMaintenance(1, [](HWND dialog) { Click(dialog, 2175); });  // entry 1 cannot move back
    InMaintenance(0, [](HWND dialog) { Click(dialog, 2176); });  // entry 0 cannot move next
    InMaintenance(3, [](HWND dialog) { Click(dialog, 2176); });  // the last cannot move next
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Standard", u"Draft", u"Photo", u"Poster"}));
    // Draft is entry 1 now, so moving it next swaps it with Photo and restores the starting order.
    InMaintenance(1, [](HWND dialog) { Click(dialog, 2176); });
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Standard", u"Photo", u"Draft", u"Poster"}));
}

TEST_F(PresetModule, ButtonsAreDisabledWhereTheEntryCannotChange) {
    struct Case {
        int selected;
        bool back, next, remove, save;
    };
    // Entry 0 can be saved but not moved or deleted. Entry 1 cannot go back, since that would
    // displace entry 0, and entry 3 is the last, so it has no next.
    for (const Case& c : {Case{0, true, true, true, false}, Case{1, true, false, false, false},
                          Case{2, false, false, false, false}, Case{3, false, true, false, false}}) {
        SetItemOptionValue(context_, kSettingMaintenanceSelection, kFirstPresetOption + c.selected);
        EXPECT_EQ(Disabled(2175), c.back) << c.selected;
        EXPECT_EQ(Disabled(2176), c.next) << c.selected;
        EXPECT_EQ(Disabled(2172), c.remove) << c.selected;
        EXPECT_EQ(Disabled(2181), c.save) << c.selected;
    }
    // Load depends on how full the list is: it is open with four entries and closed once the count
    // reaches kPresetListLimit.
    EXPECT_FALSE(Disabled(2174));
    while (GetPresetCount(context_) < kPresetListLimit) AddEntry(u"More");
    EXPECT_TRUE(Disabled(2174)) << "a full list loads no more files";
}

TEST_F(PresetModule, DeleteMovesTheEntryToTheEndAndRemovesIt) {
    // With entry 1 deleted, Poster moves from index 3 to 2 and must bring this file along.
    const std::u16string posterFile = File(3);
    EXPECT_TRUE(DeletePresetEntry(context_, 1));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Standard", u"Draft", u"Poster"}));
    EXPECT_EQ(File(2), posterFile);
    WCHAR gone[kPresetValueChars];
    // Names() stops at the entry count, so the freed slot is read by its stored value name. Three
    // entries use slots 0 to 2, and slot 3 must be empty, not just uncounted.
    ReadListValue(context_, u"PresetList3Name", gone, kPresetValueChars);
    EXPECT_EQ(gone[0], 0);
    EXPECT_FALSE(DeletePresetEntry(context_, 0)) << "entry 0 stays";
    EXPECT_FALSE(DeletePresetEntry(context_, 3)) << "no such entry";
    EXPECT_EQ(GetPresetCount(context_), 3);
}

TEST_F(PresetModule, RenamesAndDuplicateNamesAreFound) {
    EXPECT_EQ(SelectDuplicatePreset(context_, nullptr), -1);
    // This call accepts a name already in use, which is how the pair is made: Photo is now both
    // entry 1 and entry 3.
    EXPECT_TRUE(WritePresetNameAndComment(context_, 3, u"Photo", u"big"));
    EXPECT_EQ(SelectDuplicatePreset(context_, nullptr), 3) << "the later of the pair";
    EXPECT_EQ(FindPresetByName(context_, u"Photo", -1), 1);
    // The last argument is the index to prefer. With -1 the first match, 1, is returned; with 3
    // that entry wins because it carries the name too.
    EXPECT_EQ(FindPresetByName(context_, u"Photo", 3), 3) << "the preferred entry carries the name";
    EXPECT_EQ(FindPresetByName(context_, u"photo", -1), -1) << "names are compared exactly";
    WCHAR comment[kPresetValueChars];
    ReadPresetListEntry(context_, 3, PresetPart::Comment, comment);
    EXPECT_EQ(std::u16string(comment), u"big");
}

// The save dialog refuses a name another entry carries while an entry is selected (the first
// entry's name among them), and asks before a named entry is overwritten while none is.
TEST_F(PresetModule, SaveDialogChecksTheName) {
    struct Case {
        const char16_t* name;
        LONG_PTR selected;
        std::vector<int> answers;
        std::vector<uint16_t> messages;  // the messages shown, by string id
        LONG_PTR presetAfter;  // tdmPresetNo when the dialog accepted; -1 when it stayed open
    };
    constexpr uint16_t kNameTaken = 10052, kOverwrite = 10032;
    // With entry 1 (Photo) selected, its own name or an unused one passes, and another entry's
    // name is refused. With none selected, Draft brings up the question: No keeps the dialog open,
    // Yes makes entry 2 the preset in use. An unused name is accepted and leaves kNoPresetOption
    // in place.
    for (const Case& c : {Case{u"Draft", kFirstPresetOption + 1, {}, {kNameTaken}, -1},
                          Case{u"Standard", kFirstPresetOption + 1, {}, {kNameTaken}, -1},
                          Case{u"Photo", kFirstPresetOption + 1, {}, {}, kFirstPresetOption + 1},
                          Case{u"Renamed", kFirstPresetOption + 1, {}, {}, kFirstPresetOption + 1},
                          Case{u"Draft", kNoPresetOption, {IDNO}, {kOverwrite}, -1},
                          Case{u"Draft", kNoPresetOption, {IDYES}, {kOverwrite}, kFirstPresetOption + 2},
                          Case{u"New", kNoPresetOption, {}, {}, kNoPresetOption}}) {
        machine::ClearMessageBoxes();
        machine::ScriptMessageBoxAnswers(c.answers);
        // Differs from the -1 of a refused name, so an action that did not run is not mistaken for
        // a refusal.
        LONG_PTR after = -2;
        machine::ScriptDialogActions({[&](HWND dialog) {
            SetItemOptionValue(context_, kSettingPresetNo, c.selected);
            SetItemText(context_, FindSettingItem(context_, kSettingPresetName), c.name);
            // The OK command goes straight to the module: 0 means the name was accepted, anything
            // else that the dialog is to stay open. The preset number is read at once, before the
            // cancel below.
            after = PresetPageMessage(context_, FindPage(context_, kSavePresetPage), nullptr, WM_COMMAND, IDOK, 0, nullptr) == 0
                        ? GetItemOptionValue(context_, kSettingPresetNo)
                        : -1;
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        RunItemDialog(context_, kModalDialog, kSavePresetPage, nullptr);
        // The failure text takes the first three characters, so a new case needs a name at least
        // that long; "New" just fits.
        EXPECT_EQ(after, c.presetAfter) << std::string(c.name, c.name + 3) << c.selected;
        std::vector<std::u16string> expected, shown;
        for (uint16_t id : c.messages) {
            WCHAR text[512] = {};
            // The expected text comes from the driver's own strings by id, so the test does not
            // depend on the wording.
            LoadDriverString(context_, id, text, 512, ExpandValue::No);
            expected.emplace_back(text);
        }
        for (const auto& box : machine::RecordedMessageBoxes()) shown.push_back(box.text);
        // Comparing whole lists also checks the number and order of messages; a case with no ids
        // expects no box at all.
        EXPECT_EQ(shown, expected) << std::string(c.name, c.name + 3) << c.selected;
    }
    while (GetPresetCount(context_) < kPresetListLimit) AddEntry(u"More");
    // The same situation as the "New" case above, accepted there with four entries. At the limit
    // it must return 1 and show one message.
    SetItemOptionValue(context_, kSettingPresetNo, kNoPresetOption);
    SetItemText(context_, FindSettingItem(context_, kSettingPresetName), u"Seventeenth");
    machine::ClearMessageBoxes();
    EXPECT_EQ(PresetPageMessage(context_, FindPage(context_, kSavePresetPage), nullptr, WM_COMMAND, IDOK, 0, nullptr), 1);
    EXPECT_EQ(machine::RecordedMessageBoxes().size(), 1u) << "a full list takes no new entry";
}

// Load: the chosen settings file becomes an entry at the end of the list, named by the name it
// carries.
TEST_F(PresetModule, LoadAddsTheChosenFile) {
    WCHAR file[kUserFileNameChars] = {};
    ASSERT_TRUE(MakeUserSettingsFileName(context_, file));
    // The name is set before the save so that the file carries it; the list is expected to show
    // Night after Load.
    SetItemText(context_, FindSettingItem(context_, kSettingPresetName), u"Night");
    ASSERT_TRUE(SaveSettingsFile(printer_, file, 0x20004, context_));  // a preset's file
    machine::ClearFileDialogs();
    machine::ScriptFileDialogAnswers({machine::ChooseFile(file)});
    InMaintenance(1, [](HWND dialog) { Click(dialog, 2174); });
    ASSERT_EQ(machine::RecordedFileDialogs().size(), 1u) << "Load opens the settings-file dialog";
    EXPECT_TRUE(machine::RecordedFileDialogs()[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Standard", u"Photo", u"Draft", u"Poster", u"Night"}));
    // This file already has a user settings file name, so the entry refers to it directly and not
    // to a copy.
    EXPECT_EQ(File(4), std::u16string(file));
    machine::ClearFileDialogs();
}

std::string FileBytes(const char16_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
    CloseHandle(file);
    // Cut to the bytes actually read, so a short read leaves no zero padding in the comparison. A
    // file that cannot be opened or read gives an empty string.
    bytes.resize(got);
    return bytes;
}

// Load of a preset file kept outside the settings folders: the list names a copy in the user's
// settings folder, so the new entry applies the file's settings, and saving the entry (a new name
// typed into the name edit) writes the copy, never the chosen file.
TEST_F(PresetModule, LoadListsACopyOfAFileFromAnotherFolder) {
    constexpr const char16_t* kElsewhere = u"C:\\WINDOWS\\temp\\night.tst";
    // Three scales tell the sources apart: 77 is in the chosen file, 100 is put in the context
    // before each load, and 55 is the user's later change.
    SetItemValue(context_, kSettingScaleH, 77);
    SetItemText(context_, FindSettingItem(context_, kSettingPresetName), u"Night");
    ASSERT_TRUE(SaveSettingsFile(printer_, kElsewhere, 0x20004, context_));  // a preset's file
    // Read-only, so the chosen file cannot take the later save. The listed copy must still be
    // writable although its source is not.
    ASSERT_TRUE(SetFileAttributesW(kElsewhere, FILE_ATTRIBUTE_READONLY));
    const std::string chosenBytes = FileBytes(kElsewhere);
    SetItemValue(context_, kSettingScaleH, 100);

    machine::ClearFileDialogs();
    machine::ScriptFileDialogAnswers({machine::ChooseFile(kElsewhere)});
    long appliedScale = 0;
    InMaintenance(1, [&](HWND dialog) {
        Click(dialog, 2174);
        appliedScale = static_cast<long>(GetItemValue(context_, kSettingScaleH));
        SetItemValue(context_, kSettingScaleH, 55);
        HWND name = GetDlgItem(dialog, 2177);
        SetWindowTextW(name, u"Night sky");
        // Leaving the name edit is what saves the entry: the new name goes into the list and the
        // current settings, scale 55, into the entry's file.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2177, EN_KILLFOCUS), reinterpret_cast<LPARAM>(name));
    });
    machine::ClearFileDialogs();
    EXPECT_EQ(appliedScale, 77) << "Load calls the new entry with the chosen file's settings";
    ASSERT_EQ(GetPresetCount(context_), 5);
    const std::u16string copy = File(4);
    EXPECT_TRUE(IsAcceptedListFilePath(context_, copy.c_str())) << std::string(copy.begin(), copy.end());
    EXPECT_EQ(Names().back(), u"Night sky");

    // Back to 100 first, so the 55 below can come from nowhere but the entry's file. A result of
    // 77 would mean that the copy was listed but not saved.
    SetItemValue(context_, kSettingScaleH, 100);
    ASSERT_TRUE(ApplyPresetByIndex(context_, 4));
    EXPECT_EQ(GetItemValue(context_, kSettingScaleH), 55) << "the save went into the listed copy";
    EXPECT_EQ(FileBytes(kElsewhere), chosenBytes) << "the chosen file stays as it was";
}

}  // namespace
}  // namespace tavl
