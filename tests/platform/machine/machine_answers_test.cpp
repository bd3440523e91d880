// The one reader of machine.ini: how its lines are read (as Windows reads an INI file's), which
// lines and files it refuses and why, and a process that selects a root whose file it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/resources/resources.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The answers of a reading as "key=value;" in file order, or its faults as "line N: why;".
std::string Summary(const machine::AnswersReading& reading) {
    std::string text;
    for (const machine::AnswerFault& fault : reading.faults) text += "line " + std::to_string(fault.line) + ": " + fault.why + ";";
    if (!text.empty()) return text;
    for (const machine::AnswerLine& line : reading.answers) text += line.key + "=" + line.value + ";";
    return text;
}

TEST(MachineAnswers, LinesAreReadAsWindowsReadsAnIniFile) {
    const struct {
        std::string text;
        const char* read;
    } rows[] = {
        {"AnsiCodePage=932\nUserLcid=1041\n", "AnsiCodePage=932;UserLcid=1041;"},
        // Key names in any case, blanks around '=' and the value, CR LF and CR line ends.
        {"ansicodepage=932\r\n  USERLCID\t =\t0x411  \r", "AnsiCodePage=932;UserLcid=0x411;"},
        {"AnsiCodePage = 932", "AnsiCodePage=932;"},
        // Quotes around a value go; blank lines, comments and a UTF-8 byte-order mark are no answers.
        {"\xEF\xBB\xBFUserName=\"Ola Nordmann\"\n\n; the user\n   \nOwnKey= kept as it is ", "UserName=Ola Nordmann;OwnKey=kept as it is;"},
        {"UserName=\xC3\x85se\n", "UserName=\xC3\x85se;"},
        // Each number within its field.
        {"OsBuild=4294967295\nOsSuiteMask=0xFFFF\nOsProductType=255\nOsFailQueries=1\n",
         "OsBuild=4294967295;OsSuiteMask=0xFFFF;OsProductType=255;OsFailQueries=1;"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Summary(machine::ReadAnswers(row.text)), row.read);
    }
}

TEST(MachineAnswers, LinesItCannotReadAreRefusedByNumber) {
    const struct {
        std::string text;
        const char* refused;
    } rows[] = {
        {"AnsiCodePage=932\n\x8e\xfd\xff\x01garbage\n", "line 2: bytes that are no text (\\x8E at column 1);"},
        {"AnsiCodePage=932\nUserLcid=1041\n" + std::string(40, '\0'), "line 3: bytes that are no text (\\x00 at column 1);"},
        {"AnsiCodePage=932\nUserLc", "line 2: no '=' (each line is key=value);"},
        {"[machine]\nAnsiCodePage=932\n", "line 1: no '=' (each line is key=value);"},
        {" = 932\n", "line 1: no key before '=';"},
        {"UserLcid=99999999999\n", "line 1: UserLcid=99999999999 is out of range: it takes 0 to 4294967295;"},
        {"UserLcid=123456789012345678901234567890\n",
         "line 1: UserLcid=123456789012345678901234567890 is out of range: it takes 0 to 4294967295;"},
        {"OsSuiteMask=65536\n", "line 1: OsSuiteMask=65536 is out of range: it takes 0 to 65535;"},
        {"UserIsAdministrator=2\n", "line 1: UserIsAdministrator=2 is out of range: it takes 0 to 1;"},
        {"OsMinor=-1\nOsMajor=010x\n", "line 1: OsMinor=-1 is not a number;line 2: OsMajor=010x is not a number;"},
        {"UserLcid=\n", "line 1: UserLcid= is not a number;"},
        {"AnsiCodePage=9\n",
         "line 1: AnsiCodePage=9 is not a code page of this machine: it takes 1252 (Western, English) or 932 (Japanese);"},
        {"UserName=..\\WINDOWS\n",
         "line 1: UserName=..\\WINDOWS is not a Windows user name: it is not empty, not only dots and blanks, and holds "
         "none of \" / \\ [ ] : ; | = , + * ? < >;"},
        {"AnsiCodePage=1252\nansicodepage=932\n", "line 2: AnsiCodePage is given again (line 1 gave it first);"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Summary(machine::ReadAnswers(row.text)), row.refused);
    }
}

TEST(MachineAnswers, FaultsNameTheFileAndTheLine) {
    test::TestMachine scratch;
    const std::string file = scratch.Root() + "/answers.ini";
    std::ofstream(file, std::ios::binary) << "OsMajor=6\nUserLc";
    EXPECT_EQ(machine::DescribeAnswerFaults(file, machine::ReadAnswersFile(file)),
              file + " line 2: no '=' (each line is key=value)\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(64 * 1024 + 1, '\n');
    EXPECT_EQ(machine::DescribeAnswerFaults(file, machine::ReadAnswersFile(file)), file + ": larger than 64 KiB\n");
    EXPECT_TRUE(machine::ReadAnswersFile(scratch.Root() + "/none.ini").faults.empty());
}

// A process never works on a machine under answers it could not read: selecting the root fails and
// says why, and no call reaches the machine; once the file is mended the root is taken with its
// answers.
TEST(MachineAnswers, ARootWhoseAnswersAreRefusedIsNotSelected) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/m";
    ASSERT_TRUE(machine::Create(root));
    std::ofstream(root + "/machine.ini", std::ios::binary | std::ios::trunc) << "AnsiCodePage=932\nUserLcid=99999999999\n";
    EXPECT_FALSE(machine::SetRoot(root));
    EXPECT_EQ(machine::AnswersRefusal(),
              root + "/machine.ini line 2: UserLcid=99999999999 is out of range: it takes 0 to 4294967295\n");
    EXPECT_EQ(machine::Root(), "");
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS"), INVALID_FILE_ATTRIBUTES);

    std::ofstream(root + "/machine.ini", std::ios::binary | std::ios::trunc) << "ansicodepage = 932\nUserLcid=1041\n";
    ASSERT_TRUE(machine::SetRoot(root));
    EXPECT_EQ(machine::AnswersRefusal(), "");
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
}

}  // namespace
}  // namespace tavl
