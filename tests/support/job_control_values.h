// Values kept in the job-control library of the system folder for a printer, as an application of
// that library keeps them through its own interface; the printer's next job carries them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/base/owned_handles.h"
#include "common/job_control/job_control_interface.h"
#include "platform/base/kernel32.h"

namespace tavl::test {

// The job-control library the machine setup installs in the system folder.
inline constexpr char16_t kSystemJobControl[] = u"C:\\WINDOWS\\system32\\ZORJC32.DLL";

// Keeps each (item, text) for the printer; each failing call fails the test.
inline void KeepJobControlValues(const char16_t* printer,
                                 const std::vector<std::pair<uint32_t, std::u16string>>& values) {
    LibraryHandle library(LoadLibraryW(kSystemJobControl));
    ASSERT_TRUE(library.Get()) << "the machine setup installs the job-control library in the system folder";
    const auto getInterface = GetLibraryEntry<JcGetInterfaceEntry>(library.Get(), kJcGetInterfaceName);
    const auto disposeInterface = GetLibraryEntry<JcDisposeInterfaceEntry>(library.Get(), kJcDisposeInterfaceName);
    ASSERT_TRUE(getInterface && disposeInterface);
    JobControlInterface* table = nullptr;
    ASSERT_EQ(getInterface(kJcVersion104, &table), 0u);
    ASSERT_NE(table, nullptr);
    uint32_t connection = 0;
    ASSERT_EQ(table->JcOpen(printer, &connection), 0u);
    for (const auto& [type, value] : values) {
        EXPECT_EQ(table->JcSetValue(connection, type, kJcFormatText, value.c_str(),
                                    static_cast<uint32_t>((value.size() + 1) * sizeof(char16_t))),
                  0u)
            << type;
    }
    table->JcClose(connection);
    disposeInterface(table);
}

}  // namespace tavl::test
