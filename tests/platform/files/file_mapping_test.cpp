// Read-only file mapping: whole-file views that outlive their handles, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

// Checks read-only mapping through CreateFileMappingW and MapViewOfFile, each test on its own
// TestMachine. The first test follows one view from its creation, past the end of both handles, to
// its unmapping, and shows that the view by itself blocks shortening the file. The second runs
// tables of bad arguments through the two calls, compares the error codes, and ends with a view
// that exactly fills its mapping.
constexpr const char16_t* kImageFile = u"C:\\WINDOWS\\temp\\image.bin";

TEST(FileMapping, ViewOutlivesTheHandlesAndProtectsTheFile) {
    test::TestMachine machine;
    std::string content = "mapped content";
    ASSERT_TRUE(WriteWholeFile(kImageFile, content));
    const void* view = nullptr;
    {
        ScopedHandle file(OpenForTest(kImageFile, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
        ASSERT_TRUE(file.Valid());
        ScopedHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        ASSERT_TRUE(mapping.Valid());
        view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0);
        ASSERT_NE(view, nullptr);
    }
    // Both ScopedHandles ended with the block above, so the view alone must keep the content
    // readable here.
    EXPECT_EQ(std::memcmp(view, content.data(), content.size()), 0);

    // While the view lives nobody cuts the file short under it.
    ScopedHandle writer(OpenForTest(kImageFile, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING));
    ASSERT_TRUE(writer.Valid());
    // Offset 3 lies inside the 14 bytes of content, so setting the end here would cut the file.
    EXPECT_EQ(SetFilePointer(writer.Get(), 3, nullptr, FILE_BEGIN), 3u);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetEndOfFile(writer.Get()));
    EXPECT_EQ(GetLastError(), 1224u);  // ERROR_USER_MAPPED_FILE
    // Closed first because the next open shares only reading: with this write handle still open it
    // could fail on the share mode instead of the mapping.
    writer.Close();
    // CREATE_ALWAYS empties an existing file, so it counts as shortening too.
    EXPECT_FALSE(ScopedHandle(OpenForTest(kImageFile, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS)).Valid());
    EXPECT_EQ(GetLastError(), 1224u);

    EXPECT_TRUE(UnmapViewOfFile(view));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), 487u);  // ERROR_INVALID_ADDRESS
    EXPECT_TRUE(WriteWholeFile(kImageFile, "x"));  // no longer mapped
}

TEST(FileMapping, RefusedMappingsAndViews) {
    test::TestMachine machine;
    constexpr const char16_t* kEmpty = u"C:\\WINDOWS\\temp\\empty.bin";
    ASSERT_TRUE(WriteWholeFile(kEmpty, ""));
    ASSERT_TRUE(WriteWholeFile(kImageFile, std::string(100, 'z')));
    ScopedHandle empty(OpenForTest(kEmpty, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    ScopedHandle file(OpenForTest(kImageFile, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    ScopedHandle noRead(OpenForTest(kImageFile, 0, FILE_SHARE_READ, OPEN_EXISTING));
    struct MappingRow {
        HANDLE file;
        DWORD protect;
        DWORD size;
        const char16_t* name;
        DWORD error;
    };
    // Each row spoils one argument of a valid call, so its error has one cause. Size 0 asks for
    // the file's current length, and 101 is one byte more than the 100 written.
    const MappingRow mappings[] = {
        {empty.Get(), PAGE_READONLY, 0, nullptr, 1006},  // ERROR_FILE_INVALID
        {noRead.Get(), PAGE_READONLY, 0, nullptr, ERROR_ACCESS_DENIED},
        {file.Get(), PAGE_READONLY, 101, nullptr, ERROR_ACCESS_DENIED},  // cannot grow the file
        {file.Get(), 0x04, 0, nullptr, ERROR_INVALID_PARAMETER},        // PAGE_READWRITE
        {file.Get(), PAGE_READONLY, 0, u"Shared", ERROR_NOT_SUPPORTED},
        {nullptr, PAGE_READONLY, 0, nullptr, ERROR_INVALID_HANDLE},
    };
    for (size_t i = 0; i < std::size(mappings); ++i) {
        const MappingRow& row = mappings[i];
        SCOPED_TRACE(i);
        // Neighbouring rows can expect the same code, so a leftover one must not pass for a new
        // one.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateFileMappingW(row.file, nullptr, row.protect, 0, row.size, row.name), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }

    ScopedHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 50, nullptr));
    ASSERT_TRUE(mapping.Valid());
    struct ViewRow {
        DWORD access;
        DWORD offset;
        SIZE_T bytes;
        DWORD error;
    };
    // The mapping covers 50 of the file's 100 bytes. Offset 1 is off the 64 KB granularity, 51
    // bytes end one past the mapping though still inside the file, and 65536 is aligned but starts
    // beyond the end.
    const ViewRow views[] = {
        {FILE_MAP_READ, 1, 10, 1132},  // ERROR_MAPPED_ALIGNMENT
        {FILE_MAP_READ, 0, 51, ERROR_ACCESS_DENIED},
        {FILE_MAP_READ, 65536, 0, ERROR_ACCESS_DENIED},
        {0x0002, 0, 0, ERROR_ACCESS_DENIED},  // FILE_MAP_WRITE
    };
    for (size_t i = 0; i < std::size(views); ++i) {
        const ViewRow& row = views[i];
        SCOPED_TRACE(i);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(MapViewOfFile(mapping.Get(), row.access, 0, row.offset, row.bytes), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
    const void* view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 50);
    ASSERT_NE(view, nullptr);
    // Index 49 is the last byte of the 50 mapped.
    EXPECT_EQ(static_cast<const char*>(view)[49], 'z');
    EXPECT_TRUE(UnmapViewOfFile(view));
}

}  // namespace
}  // namespace tavl
