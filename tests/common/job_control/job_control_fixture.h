// The sample printer with the job-control library installed, and direct access to its store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/base/owned_handles.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/job_control/job_control_interface.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl::test {

constexpr char16_t kSystemFolder[] = u"C:\\WINDOWS\\system32\\";
constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";

class JobControlTest : public SampleContext {
protected:
    // Text of a text setting as wide text.
    std::u16string Text(uint16_t id) {
        WCHAR buffer[256] = {};
        GetItemText(context_, FindSettingItem(context_, id), buffer, 256);
        return buffer;
    }
    void SetText(uint16_t id, const std::u16string& text) { SetItemText(context_, FindSettingItem(context_, id), text.c_str()); }
    LONG_PTR Value(uint16_t id) { return GetItemValue(context_, id); }
    void SetValue(uint16_t id, LONG_PTR value) { SetItemValue(context_, id, value); }

    // Answers imposed on the library: lines of its control file.
    void Impose(const std::string& lines) {
        ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kSystemFolder) + u"ZORJC32F.ini", lines));
    }

    // The library loaded by the test itself, to read and write the store behind the driver's back.
    class Store {
    public:
        explicit Store(const std::u16string& path) : module_(LoadLibraryW(path.c_str())) {
            auto get = module_ ? GetLibraryEntry<JcGetInterfaceEntry>(module_.Get(), kJcGetInterfaceName) : nullptr;
            if (get) get(kJcVersion104, &table_);
        }
        bool Loaded() const { return table_ != nullptr; }
        uint32_t Prepare(const std::u16string& printer) { return table_->JcOperation1(printer.c_str()); }
        // The text of a type, or "<none>" when the store holds no value (or cannot be opened).
        std::u16string Get(const std::u16string& printer, uint32_t type) {
            uint32_t connection = 0;
            if (table_->JcOpen(printer.c_str(), &connection) != 0) return u"<closed>";
            uint32_t needed = 0;
            std::u16string text = u"<none>";
            if (table_->JcGetValue(connection, type, kJcFormatText, nullptr, 0, &needed) == 0) {
                std::u16string buffer(needed / 2, u'\0');
                table_->JcGetValue(connection, type, kJcFormatText, buffer.data(), needed, &needed);
                text = buffer.c_str();
            }
            table_->JcClose(connection);
            return text;
        }
        uint32_t GetNumber(const std::u16string& printer, uint32_t type) {
            uint32_t connection = 0;
            uint32_t number = 0xFFFFFFFF;
            uint32_t needed = 0;
            if (table_->JcOpen(printer.c_str(), &connection) != 0) return number;
            table_->JcGetValue(connection, type, kJcFormatNumber, &number, sizeof number, &needed);
            table_->JcClose(connection);
            return number;
        }
        void Set(const std::u16string& printer, uint32_t type, const std::u16string& text) {
            uint32_t connection = 0;
            ASSERT_EQ(table_->JcOpen(printer.c_str(), &connection), 0u);
            EXPECT_EQ(table_->JcSetValue(connection, type, kJcFormatText, text.c_str(),
                                         static_cast<uint32_t>((text.size() + 1) * 2)),
                      0u);
            table_->JcClose(connection);
        }

    private:
        LibraryHandle module_;
        JobControlInterface* table_ = nullptr;
    };

    // Only while no answers are imposed on the library.
    Store OpenStore() { return Store(std::u16string(kDriverFolder) + u"ZORJC32.DLL"); }
    std::u16string Printer() const { return setup::kSamplePrinterName; }
};

// The settings of the job's password and of the password the machine keeps.
inline constexpr uint16_t kJobPassword = 207;
inline constexpr uint16_t kStoredPassword = 208;

}  // namespace tavl::test
