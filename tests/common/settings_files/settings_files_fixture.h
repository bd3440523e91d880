// The sample context with the helpers of the settings-file and user-list tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/files/settings_folders.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/windows/message_box_control.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl::test {

// Gives tests a ready sample context plus short helpers for its settings, its section names and
// the files on the test machine. Settings are reached through the setting table of the context
// passed in, while files are read and written either as raw bytes or through the Windows INI
// calls. SetUp and TearDown wrap those of SampleContext and empty the recorded message boxes, so a
// test counts just its own.
class SettingsFilesTest : public SampleContext {
protected:
    void SetUp() override {
        SampleContext::SetUp();
        // Comes after the base setup, so that boxes recorded while the sample context is prepared
        // are dropped too.
        machine::ClearMessageBoxes();
    }
    void TearDown() override {
        SampleContext::TearDown();
        machine::ClearMessageBoxes();
    }
    PrinterContext* Open() { return OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets); }
    // A second, independent context on the same printer; close it with CloseOther.
    PrinterContext* OpenOther() {
        // Flushes the cache first, so that the open builds a new context and does not hand back a
        // cached one.
        FlushContextCache(1);
        return OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets | kAccessRenderer);
    }
    void CloseOther(PrinterContext* other) {
        ClosePrinterContext(other);
        // Keeps the closed context from lingering in the cache, where a later open could pick it
        // up.
        FlushContextCache(1);
    }

    // A file of the machine settings folder.
    std::u16string MachineFile(const std::u16string& name) {
        WCHAR folder[kPathChars] = {};
        GetMachineSettingsDirectory(folder, kPathChars, context_);
        return std::u16string(folder) + u"\\" + name;
    }
    std::u16string SettingsIni() { return GetSettingsIniPath(context_); }
    // Asks the context on each call, so a test can see whether a name changed during a load was
    // restored.
    std::u16string PrinterSection() { return GetPrinterName(context_); }
    std::u16string DriverSection() { return GetDriverName(context_); }

    bool WriteFile(const std::u16string& path, const std::string& text) { return machine_.WriteHostFile(path, text); }
    std::string ReadFile(const std::u16string& path) { return machine_.ReadHostFile(path); }
    // A missing file, section or key reads as empty, just like an empty value. Values longer than
    // 599 characters are cut.
    std::u16string IniValue(const std::u16string& path, const std::u16string& section, const std::u16string& key) {
        WCHAR value[600] = {};
        GetPrivateProfileStringW(section.c_str(), key.c_str(), u"", value, 600, path.c_str());
        return value;
    }
    void SetIniValue(const std::u16string& path, const std::u16string& section, const std::u16string& key,
                     const std::u16string& value) {
        // A failed assertion leaves this helper but not the calling test, which goes on with the
        // file unchanged.
        ASSERT_TRUE(WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), path.c_str()));
        // The call with three nulls flushes the INI cache, so direct reads of the file see the new
        // value.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    }
    // Holds up to 599 characters and a terminator, enough for the 520 characters of the longest
    // text compared.
    std::u16string Text(PrinterContext* context, uint16_t id) {
        WCHAR text[600] = {};
        GetItemText(context, FindSettingItem(context, id), text, 600);
        return text;
    }
    void SetText(PrinterContext* context, uint16_t id, const std::u16string& text) {
        SetItemText(context, FindSettingItem(context, id), text.c_str());
    }
    // The header of the printer's section as a save writes it, in ANSI text.
    std::string Header(uint32_t version, uint32_t machine, uint32_t language) {
        // The caller puts the section line in front.
        return "TstVersion=" + std::to_string(version) + "\r\nTstMachine=" + std::to_string(machine) +
               "\r\nTstLanguage=" + std::to_string(language) + "\r\n";
    }
    // Narrows each UTF-16 unit to one byte, which is right for ASCII names; units above 0xFF would
    // lose their high byte.
    static std::string Ansi(const std::u16string& text) { return std::string(text.begin(), text.end()); }
    uint32_t Language() { return static_cast<uint32_t>(GetItemValue(context_, kSettingLanguageId)); }
};

inline constexpr uint16_t kPresetNumber = 116;   // tdmHFFontPoint, preset class
// An s8 holds -128 to 127, so test values have to stay in that range.
inline constexpr uint16_t kQualityNumber = 138;  // tdmBrightness, quality class (s8)

}  // namespace tavl::test
