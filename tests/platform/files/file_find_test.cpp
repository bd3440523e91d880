// Folder listing with wildcards: patterns, "." and "..", entry data, errors, symbolic links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

// The names FindFirstFileW/FindNextFileW list for a pattern, in their order; the error instead
// ("<error N>") when the search fails.
std::vector<std::string> List(const char16_t* pattern) {
    WIN32_FIND_DATAW data;
    SetLastError(0xdeadbeef);
    // The second argument marks a find handle, so that ScopedHandle closes it with FindClose and
    // not CloseHandle.
    ScopedHandle find(FindFirstFileW(pattern, &data), true);
    if (!find.Valid()) return {"<error " + std::to_string(GetLastError()) + ">"};
    // FindFirstFileW already delivers the first entry, so the list starts with it and the loop
    // goes on from the second.
    std::vector<std::string> names{Utf8FromWide(data.cFileName)};
    while (FindNextFileW(find.Get(), &data)) names.push_back(Utf8FromWide(data.cFileName));
    // The loop stops at whatever failure comes first; this tells the regular end of the listing
    // from a search that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    return names;
}

using Names = std::vector<std::string>;

// Gives each test a C:\data with six files of four bytes and the folder Sub. Members are built in
// the order they are declared, so machine_ must stay above folder_, whose initializer already
// creates folders on that machine. SetUp runs after both and can then write the files.
class FindFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* name : {u"A.ini", u"b.INI", u"readme", u"Setup.Exe", u"x1.tst", u"x22.tst"}) {
            ASSERT_TRUE(WriteWholeFile((std::u16string(u"C:\\data\\") + name).c_str(), "1234"));
        }
    }
    test::TestMachine machine_;
    bool folder_ = CreateDirectoryW(u"C:\\data", nullptr) && CreateDirectoryW(u"C:\\data\\Sub", nullptr);
};

TEST_F(FindFiles, PatternsMatchWithoutRegardToCase) {
    ASSERT_TRUE(folder_);
    struct Row {
        const char16_t* pattern;
        Names names;
    };
    // The order counts too: after the dots, names are sorted without regard to case, so readme
    // comes before Setup.Exe. A "?" stands for one character, so x?.TST takes x1.tst and leaves
    // x22.tst. "*.*" and "readme.*" also match names that have no dot. A failed search gives a
    // list with the error text as its one entry.
    const Row rows[] = {
        {u"C:\\data\\*", {".", "..", "A.ini", "b.INI", "readme", "Setup.Exe", "Sub", "x1.tst", "x22.tst"}},
        {u"C:\\data\\*.*", {".", "..", "A.ini", "b.INI", "readme", "Setup.Exe", "Sub", "x1.tst", "x22.tst"}},
        {u"C:\\data\\*.ini", {"A.ini", "b.INI"}},
        {u"c:\\DATA\\x?.TST", {"x1.tst"}},
        {u"C:\\data\\x*.tst", {"x1.tst", "x22.tst"}},
        {u"C:\\data\\SETUP.EXE", {"Setup.Exe"}},
        {u"C:\\data\\readme.*", {"readme"}},
        {u"C:\\data\\*e*", {"readme", "Setup.Exe"}},
        {u"C:/data/s*", {"Setup.Exe", "Sub"}},
        {u"C:\\data\\Sub\\*", {".", ".."}},
        {u"C:\\data\\*.doc", {"<error 2>"}},          // ERROR_FILE_NOT_FOUND
        {u"C:\\data\\Sub\\*.ini", {"<error 2>"}},
        {u"C:\\nowhere\\*", {"<error 3>"}},           // ERROR_PATH_NOT_FOUND
        {u"C:\\data\\readme\\*", {"<error 3>"}},
        {u"C:\\data\\", {"<error 2>"}},
        {u"*.ini", {"<error 3>"}},                    // relative paths are not mapped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.pattern));
        EXPECT_EQ(List(row.pattern), row.names);
    }
}

TEST_F(FindFiles, DriveRootListsNoDots) {
    ASSERT_TRUE(folder_);
    // The root may hold other entries than data, so the test looks for single names and does not
    // compare the whole list.
    Names names = List(u"C:\\*");
    EXPECT_TRUE(std::find(names.begin(), names.end(), "data") != names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), ".") == names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "..") == names.end());
}

TEST_F(FindFiles, EntriesCarryAttributesSizeAndTimes) {
    ASSERT_TRUE(folder_);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\data\\readme", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    // FILE_WRITE_ATTRIBUTES is granted although the file is read-only. The handle shares nothing
    // and stays open during the search, which must still fill in the entry.
    HANDLE opened = test::OpenForTest(u"C:\\data\\readme", FILE_WRITE_ATTRIBUTES, 0, OPEN_EXISTING);
    ScopedHandle file(opened);
    // The final 1 is a single 100-nanosecond tick, which any rounding would lose.
    FILETIME written = test::FileTimeOf(130'000'000'000'000'001ull);
    ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));

    WIN32_FIND_DATAW data;
    // Filled with a pattern that is not zero, so that fields expected to be 0, such as
    // nFileSizeHigh and cAlternateFileName, pass only if the call writes them.
    memset(&data, 0xcc, sizeof data);
    ScopedHandle find(FindFirstFileW(u"C:\\data\\README", &data), true);
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(data.nFileSizeLow, 4u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(test::Ticks(data.ftLastWriteTime), 130'000'000'000'000'001ull);
    EXPECT_EQ(data.cAlternateFileName[0], 0);

    // Reuses data, which still holds the 4-byte size of readme; for a folder the size must be set
    // back to 0.
    ScopedHandle folder(FindFirstFileW(u"C:\\data\\sub", &data), true);
    ASSERT_TRUE(folder.Valid());
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(data.nFileSizeLow, 0u);
}

TEST_F(FindFiles, SymbolicLinksAreNeverEntered) {
    ASSERT_TRUE(folder_);
    // The folder and the link to it are made with host calls, so the layer meets a link it did not
    // create.
    std::string outside = machine_.Root() + "/outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    ASSERT_EQ(symlink(outside.c_str(), machine_.HostPath(u"C:\\data\\Link").c_str()), 0);
    Names names = List(u"C:\\data\\L*");
    EXPECT_EQ(names, Names{"Link"});
    WIN32_FIND_DATAW data;
    SetLastError(0xdeadbeef);
    // The link is listed by name, but its target exists, so ERROR_ACCESS_DENIED here is a refusal
    // to go through it and not a missing path. The open below would otherwise create x.txt in the
    // outside folder.
    EXPECT_EQ(FindFirstFileW(u"C:\\data\\Link\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(test::OpenForTest(u"C:\\data\\Link\\x.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
}

TEST(FindHandles, OnlyFindHandlesAreAccepted) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(u"C:\\WINDOWS\\temp\\f.txt", "x"));
    ScopedHandle file(test::OpenForTest(u"C:\\WINDOWS\\temp\\f.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    WIN32_FIND_DATAW data;
    SetLastError(0xdeadbeef);
    // The handle is open and valid, but for a file, so the kind of handle has to be checked and
    // not just whether it exists.
    EXPECT_FALSE(FindNextFileW(file.Get(), &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Refusing leaves the file handle to its owner: it was wrapped without the find flag and is
    // closed with CloseHandle.
    EXPECT_FALSE(FindClose(file.Get()));
    EXPECT_FALSE(FindClose(nullptr));
}

}  // namespace
}  // namespace tavl
