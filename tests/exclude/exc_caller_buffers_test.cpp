// The Exc calls with the buffers and texts an application hands them: null, short, announcing more
// than they hold, and garbage. Every caller's buffer ends at an inaccessible page, so a read or write
// past it stops the test.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exclude/exc_library_fixture.h"
#include "support/guarded_bytes.h"

namespace tavl::test {
namespace {

bool IsUnwritten(const GuardedBytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.data()[i] != kCallerBufferFill) return false;
    }
    return true;
}

// Texts of no use to the call: empty, longer than any name or line, bytes of no character set, a
// line that never ends, a value without end.
std::vector<std::string> GarbageTexts() {
    std::mt19937 random(46);
    std::string noise(5000, '\0');
    for (char& byte : noise) byte = static_cast<char>(1 + random() % 255);
    return {"",
            std::string(100000, 'P'),
            std::string(259, 'P'),
            std::string(260, 'P'),
            "\xff\xfe\x81\x40\x82",
            noise,
            "@PJL SET",
            "@PJL SET PAPER",
            "@PJL SET PAPER = " + std::string(70000, 'A') + " \r\n",
            std::string(kRequiredHeader) + "@PJL SET " + std::string(3000, '=') + "\r\n",
            std::string(kRequiredHeader) + std::string(20000, '\n')};
}

// An export that hands out bytes: (buffer size, buffer, needed) with its handle and names bound, and
// what it needs done before each call (a change text is handed out once).
struct HandOutRow {
    const char* name;
    std::function<int(int, char*, int*)> call;
    std::function<void()> prepare = [] {};
};

class ExcCallerBuffers : public ExcLibrary {
protected:
    std::vector<HandOutRow> HandOutRows(ExcHandle* handle) {
        const std::string printer = PrinterName();
        return {
            {"ExcGetIniFileName",
             [=, this](int size, char* buffer, int* needed) { return api_.GetIniFileName(printer.c_str(), size, buffer, needed); }},
            {"ExcGetDriverDevmode",
             [=, this](int size, char* buffer, int* needed) {
                 return api_.GetDriverDevmode(printer.c_str(), 1, size, buffer, needed);
             }},
            {"ExcGetCommandBase",
             [=, this](int size, char* buffer, int* needed) { return api_.GetCommandBase(handle, size, buffer, needed); }},
            {"ExcGetCommandChange",
             [=, this](int size, char* buffer, int* needed) { return api_.GetCommandChange(handle, size, buffer, needed); },
             [=, this] {
                 // An A5 sheet turns the base's duplex off: a change text to hand out.
                 int changeSize = 0;
                 const std::string base = std::string(kRequiredHeader) + "@PJL SET DUPLEX = ON \r\n";
                 ASSERT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0);
                 ASSERT_EQ(api_.UpdateCommand(handle, "@PJL SET PAPER = A5 \r\n", &changeSize), 1);
             }},
            {"ExcGetCommandValue",
             [=, this](int size, char* buffer, int* needed) {
                 return api_.GetCommandValue(handle, "APLPAGELAYOUT", 0, size, buffer, needed);
             }},
            {"ExcGetPrinterOption",
             [=, this](int size, char* buffer, int* needed) {
                 return api_.GetPrinterOption(handle, "OUTBIN", size, buffer, needed);
             }},
            {"ExcGetPrinterValue",
             [=, this](int size, char* buffer, int* needed) {
                 return api_.GetPrinterValue(handle, "TRAYPAPER1", size, buffer, needed);
             }},
            {"ExcGetWaterMarkList",
             [=, this](int size, char* buffer, int* needed) { return api_.GetWaterMarkList(handle, 0, size, buffer, needed); }},
        };
    }
};

// Every export that hands out bytes: a null buffer is a buffer too small whatever size is announced
// (the needed size stored, nothing written); a short or negative size writes nothing; a buffer of
// exactly the needed size, announced as large as it is or larger, gets exactly the answer.
TEST_F(ExcCallerBuffers, NullShortAndOverAnnouncedBuffers) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, kRequiredHeader, &changeSize), 0);
    for (const HandOutRow& row : HandOutRows(handle)) {
        SCOPED_TRACE(row.name);
        row.prepare();
        int size = -7;
        const int empty = row.call(0, nullptr, &size);
        ASSERT_GE(size, 0);
        const int tooSmall = size > 0 ? 1 : 0;
        EXPECT_EQ(empty, tooSmall);
        for (const int announced : {size, 260, INT_MAX}) {
            SCOPED_TRACE(announced);
            int needed = -7;
            EXPECT_EQ(row.call(announced, nullptr, &needed), tooSmall);
            EXPECT_EQ(needed, size);
        }
        if (size == 0) continue;
        for (const int announced : {size - 1, -1, INT_MIN}) {
            SCOPED_TRACE(announced);
            GuardedBytes buffer(static_cast<size_t>(size - 1), kCallerBufferFill);
            int needed = -7;
            EXPECT_EQ(row.call(announced, buffer.As<char>(), &needed), 1);
            EXPECT_EQ(needed, size);
            EXPECT_TRUE(IsUnwritten(buffer));
        }
        for (const int announced : {size, INT_MAX}) {
            SCOPED_TRACE(announced);
            row.prepare();
            GuardedBytes buffer(static_cast<size_t>(size), kCallerBufferFill);
            EXPECT_EQ(row.call(announced, buffer.As<char>(), nullptr), 0);
        }
    }
}

// Printer names, command texts and item names of any length and bytes are read within their NUL.
TEST_F(ExcCallerBuffers, GarbageTexts) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int size = 0;
    EXPECT_EQ(api_.GetExclusive(nullptr), nullptr);
    EXPECT_EQ(api_.GetIniFileName(nullptr, 0, nullptr, &size), -1);
    EXPECT_EQ(api_.GetDriverDevmode(nullptr, 1, INT_MAX, nullptr, &size), 1);
    EXPECT_EQ(api_.SetCommandBase(handle, nullptr, &size), -2);
    EXPECT_EQ(api_.UpdateCommand(handle, nullptr, &size), 0);
    for (const std::string& garbage : GarbageTexts()) {
        SCOPED_TRACE(garbage.substr(0, 40));
        const std::unique_ptr<GuardedBytes> text = GuardedText(garbage);
        const char* bytes = text->As<char>();
        GuardedBytes devmode(2048, kCallerBufferFill);
        EXPECT_EQ(api_.GetExclusive(bytes), nullptr);
        EXPECT_EQ(api_.GetIniFileName(bytes, 0, nullptr, &size), -1);
        EXPECT_EQ(api_.GetDriverDevmode(bytes, 1, static_cast<int>(devmode.size()), devmode.data(), &size), -1);
        api_.SetCommandBase(handle, bytes, &size);
        api_.SetCommandBase(handle, bytes, nullptr);
        ASSERT_EQ(api_.SetCommandBase(handle, kRequiredHeader, &size), 0);
        api_.UpdateCommand(handle, bytes, &size);
        api_.UpdateCommand(handle, bytes, nullptr);
        for (const int allowedOnly : {0, 1}) api_.GetCommandValue(handle, bytes, allowedOnly, 0, nullptr, &size);
        api_.GetPrinterOption(handle, bytes, 0, nullptr, &size);
        api_.GetPrinterValue(handle, bytes, 0, nullptr, &size);
        api_.GetCommandValue(handle, bytes, 0, 0, nullptr, nullptr);
    }
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_LE(api_.GetCommandValue(handle, name, 0, 0, nullptr, &size), 0);
        EXPECT_LE(api_.GetPrinterOption(handle, name, 0, nullptr, &size), 0);
        EXPECT_LE(api_.GetPrinterValue(handle, name, 0, nullptr, &size), 0);
    }
    for (const int kind : {-1, 2, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(kind);
        GuardedBytes list(1, kCallerBufferFill);
        api_.GetWaterMarkList(handle, kind, 1, list.As<char>(), &size);
    }
    for (const int mode : {0, 2, -1, INT_MAX}) {
        SCOPED_TRACE(mode);
        GuardedBytes devmode(2048, kCallerBufferFill);
        EXPECT_EQ(api_.GetDriverDevmode(PrinterName().c_str(), mode, static_cast<int>(devmode.size()), devmode.data(), &size),
                  -1);
        EXPECT_TRUE(IsUnwritten(devmode));
    }
}

}  // namespace
}  // namespace tavl::test
