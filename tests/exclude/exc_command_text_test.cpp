// The job-command engine as an application drives it: the line grammar, the base and change texts
// over the sample printer, and the buffer-size contract of the texts handed out.
#include <map>
#include <string>

#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

std::string WithRequired(const std::string& lines) { return std::string(kRequiredHeader) + lines; }

struct GrammarCase {
    const char* line;
    int result;  // of ExcSetCommandBase with the required header before the line
};

TEST_F(ExcLibrary, SetLinesFollowTheExactGrammar) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    const GrammarCase cases[] = {
        {"@PJL SET COPIES = 2 \r\n", 0},
        {"@PJL SET COPIES =2\r\n", 0},                  // a blank before "=" and none after it
        {"@PJL  \tSET \t COPIES  \t=\t 2 \t\r\n", 0},   // blanks and tabs between the tokens
        {"  @PJL SET COPIES = 2\r\n", 0},               // blanks before the line
        {"@PJL SET COPIES= 2\r\n", -1},                 // "=" belongs to the name
        {"@pjl SET COPIES = 2\r\n", -1},                // the prefix is case-sensitive
        {"@PJL SET COPIES = 2\n", -1},                  // LF alone
        {"@PJL SET COPIES = 2", -1},                    // no line end at the end of the text
        {"\r\n", -1},                                   // an empty line
        {"@PJL JOB NAME = X\r\n", -1},                  // another PJL command
        {"@PJL SET COPIES = \x01\r\n", -1},             // a control byte in the value
        // A double-quoted value keeps its blanks, as the job header writes names (here a Shift-JIS
        // name); an unclosed quote or text after the closing one leaves blanks that end the value.
        {"@PJL SET OWNERNAME = \"Hanna  Bauer\" \r\n", 0},
        {"@PJL SET DOCUMENTNAME = \"\x8f\x54\x95\xf1 \x91\xe6\x32\x94\xc5\"\r\n", 0},
        {"@PJL SET SUBFONTTABLE = \"Arial+Univers/Times New Roman+CG Times\" \r\n", 0},
        {"@PJL SET OWNERNAME = \"Hanna Bauer\r\n", -1},
        {"@PJL SET OWNERNAME = \"Hanna\" Bauer\r\n", -1},
        {"@PJL SET OWNERNAME = \"Hanna \x01" "Bauer\"\r\n", -1},
        {"@PJL SET OWNERNAME = \"Hanna \r\n\" \r\n", -1},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.line)));
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(c.line).c_str(), &changeSize), c.result);
        EXPECT_EQ(changeSize, 0);
    }
    // A job command's value of 259 bytes is taken; 260 bytes make the line malformed, quoted or not
    // (the quotes counted). A line that names no job command is skipped whatever its length.
    int changeSize = 0;
    const std::string quoted = "\"" + std::string(128, '1') + ' ' + std::string(128, '2') + "\"";
    const struct {
        std::string line;
        int result;
    } bounds[] = {
        {"@PJL SET COPIES = " + std::string(259, '7') + "\r\n", 1},
        {"@PJL SET COPIES = " + std::string(260, '7') + "\r\n", -1},
        {"@PJL SET COPIES = " + quoted + "\r\n", 1},
        {"@PJL SET COPIES = " + quoted + "3\r\n", -1},
        {"@PJL SET " + std::string(259, 'N') + " = 1\r\n", 0},
        {"@PJL SET " + std::string(4000, 'N') + " = 1\r\n", 0},
        {"@PJL SET OWNERNAME = " + quoted + "c\r\n", 0},
        {"@PJL SET JOBNAME = \"" + std::string(3000, 'j') + " " + std::string(3000, 'k') + "\"\r\n", 0},
        {"@PJL SET JOBNAME = \"" + std::string(300, 'j') + " \x01\"\r\n", -1},
    };
    for (const auto& c : bounds) {
        SCOPED_TRACE(c.line.substr(0, 40));
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(c.line).c_str(), &changeSize), c.result);
    }
}

// The job header the driver writes names the document in JOBNAME (and DOCUMENTNAME) whole: a name
// of 258 letters or 129 double-byte characters makes a line longer than the engine's fields. Such a
// line names no job command, so it is skipped as any other such line: the header is taken back, the
// lines after it too, and an update of such a line changes nothing.
TEST_F(ExcLibrary, TheDriversLongNameLinesAreTakenBack) {
    std::string kanji;
    for (int i = 0; i < 129; ++i) kanji += "\x8a\xbf";
    const std::string names[] = {std::string(258, 'd'), std::string(600, 'd'), kanji, "Quarterly report " + std::string(300, 'q')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        const std::string header = "@PJL SET JOBNAME = \"" + name + "\"\r\n" + kRequiredHeader +
                                   "@PJL SET DOCUMENTNAME = \"" + name + "\" \r\n@PJL SET COPIES = 3 \r\n";
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, header.c_str(), &changeSize), 0);
        EXPECT_EQ(changeSize, 0);
        EXPECT_EQ(Base(handle).bytes, WithRequired("@PJL SET COPIES = 3 \r\n") + '\0');
        EXPECT_EQ(api_.UpdateCommand(handle, ("@PJL SET JOBNAME = \"" + name + "\"\r\n").c_str(), &changeSize), 0);
        EXPECT_EQ(changeSize, 0);
        EXPECT_EQ(api_.UpdateCommand(handle, ("@PJL SET COPIES = " + std::string(260, '4') + "\r\n").c_str(), &changeSize), -1);
    }
}

// A job command given with an empty value keeps the printer's value, and the change names the value
// the base then holds, as for any other value the printer settles.
TEST_F(ExcLibrary, AnEmptyValueThePrinterSettlesIsReported) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = -7;
    EXPECT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET COPIES = \r\n").c_str(), &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, "@PJL SET COPIES = 1 \r\n" + std::string(1, '\0'));
    EXPECT_EQ(Base(handle).bytes, WithRequired("@PJL SET COPIES = 1 \r\n") + '\0');
}

// A line whose value the base does not hold is reported, alone or after a line of the same name:
// the change names the value the base settles on (the printer's own alone, the earlier line's when
// it repeats one), and a later line the printer takes is the one that stands.
TEST_F(ExcLibrary, RepeatedLinesTheBaseSettlesAreReported) {
    const struct {
        const char* lines;
        const char* change;  // empty: kept as it is
    } cases[] = {
        {"@PJL SET COPIES = abc \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = abc \r\n", "@PJL SET COPIES = 2 \r\n"},
        {"@PJL SET COPIES = \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = \r\n", "@PJL SET COPIES = 2 \r\n"},
        {"@PJL SET COPIES = \x82 \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = \x82 \r\n", "@PJL SET COPIES = 2 \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = 3\x82 \r\n", "@PJL SET COPIES = 2 \r\n"},
        {"@PJL SET MEDIATYPE = NOSUCH \r\n", "@PJL SET MEDIATYPE =  \r\n"},
        {"@PJL SET MEDIATYPE = PLAIN \r\n@PJL SET MEDIATYPE = NOSUCH \r\n", "@PJL SET MEDIATYPE = PLAIN \r\n"},
        {"@PJL SET MEDIATYPE = COATED \r\n@PJL SET MEDIATYPE = GLOSSY \r\n", "@PJL SET MEDIATYPE = COATED \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = 3 \r\n", "@PJL SET COPIES = 3 \r\n"},
        {"@PJL SET COPIES = 2 \r\n@PJL SET COPIES = 2 \r\n", ""},
        {"@PJL SET MEDIATYPE = PLAIN \r\n@PJL SET MEDIATYPE = THICK \r\n", "@PJL SET MEDIATYPE = THICK \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.lines)));
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = -7;
        const std::string expected = *c.change ? std::string(c.change) + '\0' : "";
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(c.lines).c_str(), &changeSize), *c.change ? 1 : 0);
        EXPECT_EQ(changeSize, static_cast<int>(expected.size()));
        EXPECT_EQ(Change(handle).bytes, expected);
    }
}

// A job command whose quoted value holds blanks is read whole: a value the command does not know
// leaves the printer's setting, and the change names the line as dropped, never a piece of it.
TEST_F(ExcLibrary, QuotedValuesAreReadWhole) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    EXPECT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET MEDIATYPE = \"PLAIN PAPER\" \r\n").c_str(), &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, "@PJL SET MEDIATYPE =  \r\n" + std::string(1, '\0'));
    EXPECT_EQ(Base(handle).bytes, std::string(kRequiredHeader) + '\0');
}

TEST_F(ExcLibrary, BaseIsRewrittenInTheEngineFormatWithJobCommandsOnly) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = -7;
    const std::string text = "@PJL SET APLPAGESIZE=A4\r\n"  // not a blank before "=": malformed
                             "@PJL SET TRAY = TRAY1\r\n";
    EXPECT_EQ(api_.SetCommandBase(handle, text.c_str(), &changeSize), -1);

    const std::string loose = "@PJL SET APLPAGESIZE =A4\r\n@PJL SET APLPAGELAYOUT\t=\tPORTRAIT\r\n"
                              "@PJL SET MEMORYSIZE = 64 \r\n@PJL SET UNKNOWN = 1 \r\n"
                              "@PJL SET PAPER = A4\r\n@PJL SET TRAY = TRAY1\r\n";
    EXPECT_EQ(api_.SetCommandBase(handle, loose.c_str(), &changeSize), 0);
    EXPECT_EQ(changeSize, 0);
    EXPECT_EQ(Base(handle).bytes, std::string(kRequiredHeader) + '\0');
    EXPECT_EQ(Change(handle).size, 0);
}

TEST_F(ExcLibrary, MissingRequiredCommandOrTextLeavesNoBase) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = -7;
    EXPECT_EQ(api_.SetCommandBase(handle, kRequiredHeader, &changeSize), 0);
    const std::string noTray = "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A4 \r\n";
    EXPECT_EQ(api_.SetCommandBase(handle, noTray.c_str(), &changeSize), -2);
    EXPECT_EQ(Base(handle).size, 0);
    EXPECT_EQ(api_.SetCommandBase(handle, "", &changeSize), -2);
    EXPECT_EQ(api_.SetCommandBase(handle, nullptr, &changeSize), -2);
    EXPECT_EQ(api_.SetCommandBase(nullptr, kRequiredHeader, &changeSize), -1);
    // Without a base an update answers 0 and changes nothing.
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET TRAY = TRAY1 \r\n", &changeSize), 0);
    EXPECT_EQ(Base(handle).size, 0);
}

struct ChangeCase {
    const char* base;    // lines after the required header
    const char* update;  // null: the set's own change
    int result;
    const char* change;
};

TEST_F(ExcLibrary, ChangeTextsNameWhatTheModelSettlesDifferently) {
    const ChangeCase cases[] = {
        // Duplex on a small sheet is switched off by the model's rules; an A5 page printed on an A4
        // sheet keeps it.
        {"@PJL SET DUPLEX = ON \r\n@PJL SET PAPER = A5 \r\n", nullptr, 1,
         "@PJL SET PAPER = A5 \r\n@PJL SET DUPLEX = OFF \r\n"},
        {"@PJL SET DUPLEX = OFF \r\n", "@PJL SET PAPER = A5 \r\n", 0, ""},
        {"@PJL SET DUPLEX = ON \r\n", "@PJL SET PAPER = A5 \r\n", 1, "@PJL SET DUPLEX = OFF \r\n"},
        {"@PJL SET DUPLEX = OFF \r\n", "@PJL SET DUPLEX = ON \r\n", 0, ""},
        {"@PJL SET DUPLEX = ON \r\n", "@PJL SET APLPAGESIZE = A5 \r\n", 0, ""},
        // A command the base lacks cannot be updated.
        {"", "@PJL SET DUPLEX = ON \r\n", 0, ""},
        // A COLLATE of OFF keeps sorting off and is rebuilt as OFF.
        {"@PJL SET COLLATE = OFF \r\n", nullptr, 0, ""},
        {"@PJL SET DUPLEX = ON \r\n", "@PJL SET DUPLEX = OFF\r\n", 0, ""},
        {"", "@PJL SET DUPLEX = ON", -1, ""},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " / " + (c.update ? c.update : "set"));
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = -7;
        const int set = api_.SetCommandBase(handle, WithRequired(c.base).c_str(), &changeSize);
        int result = set;
        if (c.update) {
            Change(handle);
            result = api_.UpdateCommand(handle, c.update, &changeSize);
        }
        EXPECT_EQ(result, c.result);
        const std::string expected = *c.change ? std::string(c.change) + '\0' : "";
        EXPECT_EQ(changeSize, static_cast<int>(expected.size()));
        EXPECT_EQ(Change(handle).bytes, expected);
    }
}

TEST_F(ExcLibrary, UpdatesRewriteTheBase) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET DUPLEX = ON \r\n").c_str(), &changeSize), 0);
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET PAPER = A5 \r\n", &changeSize), 1);
    EXPECT_EQ(Base(handle).bytes,
              "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A5 \r\n"
              "@PJL SET TRAY = TRAY1 \r\n@PJL SET DUPLEX = OFF \r\n" + std::string(1, '\0'));
}

// A number outside the limits the command lists (ExcGetCommandValue) is settled into them, and a
// value that is no decimal number leaves the printer's own; either way the change names what the
// printer keeps, in a set and in an update alike.
TEST_F(ExcLibrary, NumbersOutsideTheListedLimitsAreSettledAndReported) {
    const struct {
        const char* line;
        const char* change;  // empty: taken as it is
    } cases[] = {
        {"@PJL SET COPIES = 999 \r\n", ""},
        {"@PJL SET COPIES = 1000 \r\n", "@PJL SET COPIES = 999 \r\n"},
        {"@PJL SET COPIES = 0 \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = 2147483648 \r\n", "@PJL SET COPIES = 999 \r\n"},
        {"@PJL SET COPIES = 4294967297 \r\n", "@PJL SET COPIES = 999 \r\n"},
        {"@PJL SET COPIES = +5 \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = 0x10 \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET COPIES = -1 \r\n", "@PJL SET COPIES = 1 \r\n"},
        {"@PJL SET MARGINODD = 472 \r\n", ""},
        {"@PJL SET MARGINODD = 500 \r\n", "@PJL SET MARGINODD = 472 \r\n"},
        // One percentage scales both ways: the length's follows the width's, settled or not, and the
        // printer's width (100) when the header names none.
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 401 \r\n@PJL SET PAPERSCALEH = 100 \r\n",
         "@PJL SET PAPERSCALEW = 400 \r\n@PJL SET PAPERSCALEH = 400 \r\n"},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 24 \r\n", "@PJL SET PAPERSCALEW = 25 \r\n"},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEH = 24 \r\n", "@PJL SET PAPERSCALEH = 100 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(c.line).c_str(), &changeSize), *c.change ? 1 : 0);
        const std::string expected = *c.change ? std::string(c.change) + '\0' : "";
        EXPECT_EQ(Change(handle).bytes, expected);
    }
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = -7;
    ASSERT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET COPIES = 5 \r\n").c_str(), &changeSize), 0);
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET COPIES = 1000 \r\n", &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET COPIES = 999 \r\n") + '\0');
    EXPECT_NE(Base(handle).bytes.find("@PJL SET COPIES = 999 \r\n"), std::string::npos);
}

// The names of a text's "@PJL SET" lines, with the value of each (the text's first line of a name).
std::map<std::string, std::string> PjlSetValues(const std::string& text) {
    std::map<std::string, std::string> values;
    for (size_t at = 0; (at = text.find("@PJL SET ", at)) != std::string::npos;) {
        const size_t nameStart = at + 9;
        const size_t nameEnd = text.find(' ', nameStart);
        const size_t valueStart = text.find("= ", nameEnd) + 2;
        const size_t valueEnd = text.find(" \r\n", valueStart);
        values.emplace(text.substr(nameStart, nameEnd - nameStart), text.substr(valueStart, valueEnd - valueStart));
        at = valueEnd;
    }
    return values;
}

// A job command the base does not keep is named in the change with an empty value, so the result
// says the header was not kept whole: resolutions the model settles to no line of their command and
// a FORCEFEED line the finishing does not call for.
TEST_F(ExcLibrary, LinesTheBaseDropsAreReported) {
    // Resolutions the printer does not offer beside its print quality are settled, never dropped:
    // the base keeps each line at the value kept and the change names it.
    const struct {
        const char* lines;
        const char* settled;
    } resolutions[] = {
        {"@PJL SET DSTRESOLUTIONW = 1200 \r\n", "@PJL SET DSTRESOLUTIONW = 600 \r\n"},
        {"@PJL SET DSTRESOLUTIONW = 1200 \r\n@PJL SET DSTRESOLUTIONH = 1200 \r\n",
         "@PJL SET DSTRESOLUTIONW = 600 \r\n@PJL SET DSTRESOLUTIONH = 600 \r\n"},
        {"@PJL SET SRCRESOLUTIONH = 1200 \r\n", "@PJL SET SRCRESOLUTIONH = 600 \r\n"},
    };
    for (const auto& row : resolutions) {
        SCOPED_TRACE(row.lines);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(row.lines).c_str(), &changeSize), 1);
        EXPECT_EQ(Change(handle).bytes, row.settled + std::string(1, '\0'));
        EXPECT_EQ(Base(handle).bytes, WithRequired(row.settled) + '\0');
    }
    const char* cases[] = {
        "@PJL SET FORCEFEED = SEF \r\n",
        "@PJL SET FORCEFEED = ALL \r\n@PJL SET COPIES = 2 \r\n",
    };
    for (const char* lines : cases) {
        SCOPED_TRACE(lines);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = -7;
        const std::string header = WithRequired(lines);
        EXPECT_EQ(api_.SetCommandBase(handle, header.c_str(), &changeSize), 1);
        const std::map<std::string, std::string> change = PjlSetValues(Change(handle).bytes);
        const std::map<std::string, std::string> base = PjlSetValues(Base(handle).bytes);
        int dropped = 0;
        for (const auto& [name, value] : PjlSetValues(header)) {
            if (base.count(name)) continue;
            ++dropped;
            ASSERT_EQ(change.count(name), 1u) << name << " left the base unreported";
            EXPECT_EQ(change.at(name), "") << name;
        }
        EXPECT_GT(dropped, 0);
    }
    // A base the model keeps whole reports nothing.
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = -7;
    EXPECT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET DSTRESOLUTIONW = 600 \r\n").c_str(), &changeSize), 0);
    EXPECT_EQ(Change(handle).size, 0);
}

// Rows whose values come from a model item (copies, the two scales) stay in the base in the
// engine's own line form, whatever command template the model gives them, and every later line
// still merges behind them.
class ExcModelItemRows : public ExcLibrary {
protected:
    void ExpectRowsKept(ExcHandle* handle) {
        int changeSize = -7;
        const std::string lines = "@PJL SET COPIES = 5 \r\n@PJL SET SCALETYPE = PAPERSCALE \r\n"
                                  "@PJL SET PAPERSCALEW = 50 \r\n@PJL SET PAPERSCALEH = 50 \r\n";
        ASSERT_EQ(api_.SetCommandBase(handle, WithRequired(lines).c_str(), &changeSize), 0);
        EXPECT_EQ(changeSize, 0);
        EXPECT_EQ(Base(handle).bytes, WithRequired(lines) + '\0');

        EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET COPIES = 3 \r\n", &changeSize), 0);
        EXPECT_EQ(Change(handle).size, 0);
        // One percentage scales both ways: the length's follows, and the change says so; a width
        // beyond the limit is settled into it, and the length's follows that.
        EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET PAPERSCALEW = 75 \r\n", &changeSize), 1);
        EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET PAPERSCALEH = 75 \r\n") + '\0');
        EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET PAPERSCALEW = 401 \r\n", &changeSize), 1);
        EXPECT_EQ(Change(handle).bytes,
                  std::string("@PJL SET PAPERSCALEW = 400 \r\n@PJL SET PAPERSCALEH = 400 \r\n") + '\0');
        const std::string base = Base(handle).bytes;
        for (const char* kept : {"@PJL SET APLPAGESIZE = A4 \r\n", "@PJL SET PAPER = A4 \r\n", "@PJL SET TRAY = TRAY1 \r\n",
                                 "@PJL SET COPIES = 3 \r\n", "@PJL SET SCALETYPE = PAPERSCALE \r\n",
                                 "@PJL SET PAPERSCALEW = 400 \r\n", "@PJL SET PAPERSCALEH = 400 \r\n"}) {
            EXPECT_NE(base.find(kept), std::string::npos) << kept << " in " << base;
        }
    }
};

TEST_F(ExcModelItemRows, StayInTheBaseInTheEngineForm) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    ExpectRowsKept(handle);
}

// The same on a model whose copies template has no blanks ("@PJL SET COPIES=", a line the engine's
// reader refuses) and whose width scale has no template at all.
TEST_F(ExcModelItemRows, StayInTheBaseWhateverTheModelsTemplates) {
    ASSERT_TRUE(EditModelDescription([](const std::string& text) {
        std::string edited = text;
        const std::string copies = "*OptionCommand: { \"@PJL SET COPIES = \" \" <0D0A>\" }";
        const std::string scale = "*OptionCommand: { \"@PJL SET PAPERSCALEW = \" \" <0D0A>\" }\r\n";
        const size_t atCopies = edited.find(copies);
        if (atCopies == std::string::npos) return std::string();
        edited.replace(atCopies, copies.size(), "*OptionCommand: { \"@PJL SET COPIES=\" \"<0D0A>\" }");
        const size_t atScale = edited.find(scale);
        if (atScale == std::string::npos) return std::string();
        edited.erase(atScale, scale.size());
        return edited;
    }));
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    ExpectRowsKept(handle);
}

TEST_F(ExcLibrary, BookletAndBindingMeetInEitherOrder) {
    for (const char* lines : {"@PJL SET DUPLEX = ON \r\n@PJL SET BINDING = LEFT \r\n@PJL SET BOOKLET = BOOKLETC \r\n",
                              "@PJL SET DUPLEX = ON \r\n@PJL SET BOOKLET = BOOKLETC \r\n@PJL SET BINDING = LEFT \r\n"}) {
        SCOPED_TRACE(lines);
        ExcHandle* handle = Open();
        ASSERT_NE(handle, nullptr);
        int changeSize = 0;
        EXPECT_EQ(api_.SetCommandBase(handle, WithRequired(lines).c_str(), &changeSize), 0);
        const std::string base = Base(handle).bytes;
        EXPECT_NE(base.find("@PJL SET BINDING = LEFT \r\n"), std::string::npos) << base;
        EXPECT_NE(base.find("@PJL SET BOOKLET = BOOKLETC \r\n"), std::string::npos) << base;
    }
}

TEST_F(ExcLibrary, TextsAreHandedOutWithinTheCallersBuffer) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    int changeSize = 0;
    ASSERT_EQ(api_.SetCommandBase(handle, WithRequired("@PJL SET DUPLEX = ON \r\n@PJL SET PAPER = A5 \r\n").c_str(),
                                  &changeSize), 1);
    const int baseSize = Base(handle).size;
    ASSERT_GT(baseSize, 0);
    for (const int bufferSize : {0, baseSize - 1, baseSize}) {
        SCOPED_TRACE(bufferSize);
        std::string buffer(static_cast<size_t>(baseSize) + 4, '#');
        int needed = -7;
        EXPECT_EQ(api_.GetCommandBase(handle, bufferSize, buffer.data(), &needed), bufferSize < baseSize ? 1 : 0);
        EXPECT_EQ(needed, baseSize);
        if (bufferSize < baseSize) EXPECT_EQ(buffer, std::string(buffer.size(), '#'));
        else EXPECT_EQ(buffer[static_cast<size_t>(baseSize) - 1], '\0');
        EXPECT_EQ(buffer[static_cast<size_t>(baseSize)], '#');
    }
    // A change text is handed out once; a buffer too small keeps it.
    std::string buffer(static_cast<size_t>(changeSize), '#');
    int needed = 0;
    EXPECT_EQ(api_.GetCommandChange(handle, changeSize - 1, buffer.data(), &needed), 1);
    EXPECT_EQ(needed, changeSize);
    EXPECT_EQ(api_.GetCommandChange(handle, changeSize, buffer.data(), &needed), 0);
    EXPECT_EQ(buffer.back(), '\0');
    EXPECT_EQ(api_.GetCommandChange(handle, changeSize, buffer.data(), &needed), 0);
    EXPECT_EQ(needed, 0);
    EXPECT_EQ(api_.GetCommandChange(nullptr, 0, nullptr, &needed), -1);
    EXPECT_EQ(api_.GetCommandBase(nullptr, 0, nullptr, &needed), -1);
}

}  // namespace
}  // namespace tavl::test
