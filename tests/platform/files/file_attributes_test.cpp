// File attributes kept by the layer: read-only enforced also for root, NORMAL, ARCHIVE, DIRECTORY.
#include <gtest/gtest.h>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

// Checks that file attributes are stored, reported and enforced as the Win32 calls promise. Each
// test sets up its own TestMachine before anything else, since the paths below lie on that
// machine, and then writes the files it needs through the helpers. The core of each test is a
// table: a row gives the input, the loop makes the call and compares the attributes, the last
// error or the file's content with the row. Within a test the rows work on the same machine, so
// what one row leaves behind is there for the next.
constexpr const char16_t* kSettingsIni = u"C:\\WINDOWS\\temp\\settings.ini";
constexpr const char16_t* kOther = u"C:\\WINDOWS\\temp\\other.ini";

TEST(FileAttributes, SetAndReportedAsOnWindows) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSettingsIni, "x"));
    EXPECT_EQ(GetFileAttributesW(kSettingsIni), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));  // a new file
    struct Row {
        DWORD set;
        DWORD reported;
    };
    // The rows run in order on one file, so a set must replace what the row before left: after
    // READONLY | HIDDEN the second row has to report NORMAL alone. This also shows that a
    // read-only file still accepts new attributes.
    const Row rows[] = {
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
        {FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},  // NORMAL only counts alone
        {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_ARCHIVE},  // a file stays a file
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.set);
        ASSERT_TRUE(SetFileAttributesW(kSettingsIni, row.set));
        // Asked with another spelling than the one used to set, so the attributes must belong to
        // the file and not to the text of its path.
        EXPECT_EQ(GetFileAttributesW(u"c:\\windows\\TEMP\\SETTINGS.INI"), row.reported);
    }
    // DIRECTORY is not named in the call and must still be reported beside HIDDEN, and the parent
    // folder must not take HIDDEN over from its child.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\WINDOWS\\temp", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\temp"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(FileAttributes, MissingEntriesReportTheirError) {
    test::TestMachine machine;
    // The first path lacks only its last part, the second a folder on the way there; the two cases
    // have different codes.
    const std::pair<const char16_t*, DWORD> rows[] = {
        {u"C:\\WINDOWS\\temp\\missing.ini", ERROR_FILE_NOT_FOUND},
        {u"C:\\WINDOWS\\missing\\x.ini", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& [path, error] : rows) {
        // The marker shows that the code compared below comes from this call. It is set again
        // before the second call, which must leave the same code as the first and could otherwise
        // pass on a leftover.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), error);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(GetLastError(), error);
    }
}

// The tests may run as root, whom the host's permission bits do not stop: the layer must.
TEST(FileAttributes, ReadOnlyRefusesWritingDeletingAndReplacing) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSettingsIni, "kept"));
    // Source of the copy and move rows; it is an ordinary file, so their refusal can only come
    // from the read-only target.
    ASSERT_TRUE(WriteWholeFile(kOther, "other"));
    ASSERT_TRUE(SetFileAttributesW(kSettingsIni, FILE_ATTRIBUTE_READONLY));

    struct Row {
        const char* what;
        BOOL (*attempt)();
    };
    // "open to replace" asks for reading only, so its refusal must come from CREATE_ALWAYS and not
    // from the access. A temporary ScopedHandle closes at the end of its return statement and
    // leaves no handle open for the next row.
    const Row rows[] = {
        {"open for writing", [] { return ScopedHandle(OpenForTest(kSettingsIni, GENERIC_WRITE, 0, OPEN_EXISTING)).Valid() ? TRUE : FALSE; }},
        {"open to replace", [] { return ScopedHandle(OpenForTest(kSettingsIni, GENERIC_READ, 0, CREATE_ALWAYS)).Valid() ? TRUE : FALSE; }},
        {"delete", [] { return DeleteFileW(kSettingsIni); }},
        {"copy onto", [] { return CopyFileW(kOther, kSettingsIni, FALSE); }},
        {"move onto", [] { return MoveFileExW(kOther, kSettingsIni, MOVEFILE_REPLACE_EXISTING); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(row.attempt());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // Read after each attempt, so a call that empties the file before it refuses fails under
        // its own row name.
        EXPECT_EQ(ReadWholeFile(kSettingsIni), "kept");
    }
    // Reading stays allowed, and NORMAL lifts the protection.
    EXPECT_EQ(ReadWholeFile(kSettingsIni), "kept");
    ASSERT_TRUE(SetFileAttributesW(kSettingsIni, FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(WriteWholeFile(kSettingsIni, "changed"));
    EXPECT_TRUE(DeleteFileW(kSettingsIni));
}

TEST(FileAttributes, CreationGivesArchiveAndTheRequestedAttributes) {
    test::TestMachine machine;
    struct Row {
        DWORD flags;
        DWORD reported;
    };
    const Row rows[] = {
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        // Makes room for CREATE_NEW. NORMAL goes first because a read-only file refuses deletion,
        // which lets the rows stand in any order. In the first row there is no file yet and both
        // calls fail, so their results are not checked.
        SetFileAttributesW(kSettingsIni, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kSettingsIni);
        ScopedHandle file(CreateFileW(kSettingsIni, GENERIC_WRITE, 0, nullptr, CREATE_NEW, row.flags, nullptr));
        ASSERT_TRUE(file.Valid());
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file.Get(), "x", 1, &written, nullptr));  // the creating handle may write
        EXPECT_EQ(GetFileAttributesW(kSettingsIni), row.reported);
    }
    // Replacing a hidden file must name HIDDEN again.
    ASSERT_TRUE(SetFileAttributesW(kSettingsIni, FILE_ATTRIBUTE_HIDDEN));
    SetLastError(0xdeadbeef);
    // OpenForTest passes FILE_ATTRIBUTE_NORMAL, so HIDDEN is not named here and the replacement is
    // refused.
    EXPECT_FALSE(ScopedHandle(OpenForTest(kSettingsIni, GENERIC_WRITE, 0, CREATE_ALWAYS)).Valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ScopedHandle replaced(CreateFileW(kSettingsIni, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    EXPECT_TRUE(replaced.Valid());
    // The file had HIDDEN alone before; replacing it adds ARCHIVE just as creating it does.
    EXPECT_EQ(GetFileAttributesW(kSettingsIni), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

}  // namespace
}  // namespace tavl
