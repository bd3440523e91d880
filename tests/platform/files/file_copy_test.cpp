// Copying and moving files: content, attributes and last-write time kept, replacement rules.
#include <gtest/gtest.h>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

// Checks that copying and moving carry content, attributes and last-write time to the target, and
// that a refused call leaves the files as they were. Each test makes its files on a fresh
// TestMachine with the shared file helpers, runs CopyFileW or MoveFileExW, and looks at the
// outcome through separate opens by path. SetWriteTime and WriteTime serve the copy test, which
// stamps the source before copying and reads the stamp back from the target. The refusals are
// tables of paths with the error code expected for each.
constexpr const char16_t* kSource = u"C:\\WINDOWS\\temp\\source.txt";
constexpr const char16_t* kTarget = u"C:\\WINDOWS\\temp\\target.txt";
// Counted in 100-nanosecond ticks. The digits below a second, 1'234'567, make a copy that rounds
// the time to seconds, or even to microseconds, miss the comparison.
constexpr ULONGLONG kSourceTime = 131'000'000'001'234'567ull;

// Opens with FILE_WRITE_ATTRIBUTES only, which is enough for SetFileTime. A failed ASSERT_TRUE
// ends this function and not the calling test, which goes on with the failure recorded.
void SetWriteTime(const char16_t* path, ULONGLONG ticks) {
    ScopedHandle file(OpenForTest(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, OPEN_EXISTING));
    FILETIME time = test::FileTimeOf(ticks);
    ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &time));
}

// Needs no access right to ask for the time. Returns 0 when the open or the query fails, a value
// that cannot be mistaken for kSourceTime.
ULONGLONG WriteTime(const char16_t* path) {
    ScopedHandle file(OpenForTest(path, 0, FILE_SHARE_READ, OPEN_EXISTING));
    FILETIME time{};
    return GetFileTime(file.Get(), nullptr, nullptr, &time) ? test::Ticks(time) : 0;
}

TEST(CopyFile, KeepsContentAttributesAndWriteTime) {
    test::TestMachine machine;
    // 204,800 bytes of filler and a tail of 3 make 204,803, so a copy done in blocks must also get
    // a short last block right. The tail differs from the filler, so losing it shows.
    std::string content(200 * 1024, 'x');
    content += "end";
    ASSERT_TRUE(WriteWholeFile(kSource, content));
    // Stamped after the content is written, since writing would move the time again.
    SetWriteTime(kSource, kSourceTime);
    ASSERT_TRUE(SetFileAttributesW(kSource, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteWholeFile(kTarget, "old"));

    // The target already exists under another case, so the copy must find and replace that file;
    // the checks below read it by its first spelling.
    ASSERT_TRUE(CopyFileW(kSource, u"c:\\windows\\temp\\TARGET.TXT", FALSE));
    EXPECT_EQ(ReadWholeFile(kTarget), content);
    EXPECT_EQ(WriteTime(kTarget), kSourceTime);
    EXPECT_EQ(GetFileAttributesW(kTarget), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(ReadWholeFile(kSource), content);  // the read-only source stays as it was
}

TEST(CopyFile, RefusalsLeaveTheTargetAlone) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSource, "source"));
    ASSERT_TRUE(WriteWholeFile(kTarget, "target"));
    struct Row {
        const char16_t* source;
        const char16_t* target;
        BOOL failIfExists;
        DWORD error;
    };
    // Rows with FALSE allow replacing, so their refusal has another cause than the existing
    // target. The last row names one file in two spellings, which must be recognized as the same
    // file.
    const Row rows[] = {
        {kSource, kTarget, TRUE, ERROR_FILE_EXISTS},
        {u"C:\\WINDOWS\\temp\\missing.txt", kTarget, FALSE, ERROR_FILE_NOT_FOUND},
        {kSource, u"C:\\WINDOWS\\missing\\target.txt", FALSE, ERROR_PATH_NOT_FOUND},
        {u"C:\\WINDOWS\\temp", kTarget, FALSE, ERROR_ACCESS_DENIED},
        {kTarget, u"C:\\WINDOWS\\TEMP\\target.TXT", FALSE, ERROR_SHARING_VIOLATION},  // onto itself
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.source) + " -> " + Utf8FromWide(row.target));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CopyFileW(row.source, row.target, row.failIfExists));
        EXPECT_EQ(GetLastError(), row.error);
        // Catches a copy that empties the target before it finds out that the source is missing or
        // is a folder.
        EXPECT_EQ(ReadWholeFile(kTarget), "target");
    }
    // A target held open without shared writing is not overwritten either.
    ScopedHandle reader(OpenForTest(kTarget, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    // The reader shares reading only, which conflicts with the copy's need to write to the target.
    EXPECT_FALSE(CopyFileW(kSource, kTarget, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(MoveFile, RenamesAndReplacesAtomically) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSource, "new content"));
    ASSERT_TRUE(SetFileAttributesW(kSource, FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteWholeFile(kTarget, "old content"));

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(MoveFileExW(kSource, kTarget, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadWholeFile(kTarget), "old content");

    // A reader that opened the old target keeps reading the old content after the swap.
    ScopedHandle reader(OpenForTest(kTarget, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING));
    // The reader above was opened with FILE_SHARE_DELETE, so its handle does not stand in the way
    // of the replacement.
    ASSERT_TRUE(MoveFileExW(kSource, kTarget, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadWholeFile(kTarget), "new content");
    // HIDDEN alone, without the ARCHIVE a new file gets: the attributes are those of the source
    // and not a mix with the old target's.
    EXPECT_EQ(GetFileAttributesW(kTarget), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));  // attributes travel along
    EXPECT_EQ(GetFileAttributesW(kSource), INVALID_FILE_ATTRIBUTES);
    char buffer[16];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(reader.Get(), buffer, sizeof buffer, &got, nullptr));
    // Both contents are 11 bytes long, so only the text tells the old file from the new one.
    EXPECT_EQ(std::string(buffer, got), "old content");
}

TEST(MoveFile, ErrorsAndFolders) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSource, "s"));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\WINDOWS\\temp\\folder", nullptr));
    struct Row {
        const char16_t* source;
        const char16_t* target;
        DWORD error;
    };
    // Replacing is allowed in each row, so the folder is not refused for want of the flag. The
    // source must survive the failed moves, because later rows and the rename below use it again.
    const Row rows[] = {
        {u"C:\\WINDOWS\\temp\\missing.txt", kTarget, ERROR_FILE_NOT_FOUND},
        {kSource, u"C:\\WINDOWS\\missing\\x.txt", ERROR_PATH_NOT_FOUND},
        {kSource, u"C:\\WINDOWS\\temp\\folder", ERROR_ACCESS_DENIED},  // a folder is never replaced
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.source) + " -> " + Utf8FromWide(row.target));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(MoveFileExW(row.source, row.target, MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(GetLastError(), row.error);
    }
    // Folders move, and a change of case renames.
    EXPECT_TRUE(MoveFileExW(u"C:\\WINDOWS\\temp\\folder", u"C:\\WINDOWS\\temp\\Folder2", 0));
    // Both names lead to the same file when case is ignored. The move has no replace flag and must
    // still not fail over an existing target.
    EXPECT_TRUE(MoveFileExW(kSource, u"C:\\WINDOWS\\temp\\SOURCE.TXT", 0));
    WIN32_FIND_DATAW data;
    // The listing gives the stored spelling. Opening the path would prove nothing, since either
    // spelling finds the file.
    ScopedHandle find(FindFirstFileW(u"C:\\WINDOWS\\temp\\source.txt", &data), true);
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(std::u16string(data.cFileName), u"SOURCE.TXT");
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\temp\\folder2"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace tavl
