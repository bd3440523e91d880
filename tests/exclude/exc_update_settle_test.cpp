// An update of one job command answers as a set of the header it results in: the same result, the
// same change text and the same base, over every command and value of the job-command table.
#include <string>
#include <vector>

#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

// The four resolution lines at one value, after the required header.
std::string ResolutionHeader(const char* dpi) {
    std::string header = kRequiredHeader;
    for (const char* name : {"DSTRESOLUTIONH", "DSTRESOLUTIONW", "SRCRESOLUTIONH", "SRCRESOLUTIONW"}) {
        header += std::string("@PJL SET ") + name + " = " + dpi + " \r\n";
    }
    return header;
}

// The required header and the four resolution lines in the order given, each at 600 dpi but the
// one named asked, which asks for the value given.
std::string ResolutionsInOrder(const std::vector<const char*>& order, const char* asked, const char* value) {
    std::string header = kRequiredHeader;
    for (const char* name : order) {
        header += std::string("@PJL SET ") + name + " = " + (std::string(name) == asked ? value : "600") + " \r\n";
    }
    return header;
}

// The four resolution lines with the one of the name moved to the position.
std::vector<const char*> OrderWithAt(const char* name, size_t position) {
    std::vector<const char*> order;
    for (const char* other : {"DSTRESOLUTIONH", "DSTRESOLUTIONW", "SRCRESOLUTIONH", "SRCRESOLUTIONW"}) {
        if (std::string(other) != name) order.push_back(other);
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(position), name);
    return order;
}

// A base naming every job command the sample printer keeps, at the printer's own values.
constexpr char kEveryCommandBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = SAME \r\n"
    "@PJL SET TRAY = ALL \r\n@PJL SET DUPLEX = OFF \r\n@PJL SET COPIES = 1 \r\n@PJL SET SCALETYPE = PAPERSCALE \r\n"
    "@PJL SET PAPERSCALEW = 100 \r\n@PJL SET PAPERSCALEH = 100 \r\n@PJL SET COLLATE = OFF \r\n"
    "@PJL SET OUTBIN = UPPER \r\n@PJL SET MARGINODD = 0 \r\n@PJL SET MARGINEVEN = 0 \r\n@PJL SET NUP = OFF \r\n"
    "@PJL SET NUPENCLOSURE = OFF \r\n@PJL SET MEDIATYPE = PLAIN \r\n@PJL SET DSTRESOLUTIONH = 600 \r\n"
    "@PJL SET DSTRESOLUTIONW = 600 \r\n@PJL SET SRCRESOLUTIONH = 600 \r\n@PJL SET SRCRESOLUTIONW = 600 \r\n"
    "@PJL SET COLORSELECT = COLOR \r\n@PJL SET SIMPLEXBINDING = LEFT \r\n@PJL SET BINDING = LEFT \r\n"
    "@PJL SET BOOKLET = OFF \r\n";

// Two-sided booklets in N-up at 1200 dpi, a margin in dots of that resolution, the resolutions
// named with the width's last.
constexpr char kFinishedBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = LANDSCAPE \r\n@PJL SET PAPER = A4 \r\n"
    "@PJL SET TRAY = TRAY1 \r\n@PJL SET DUPLEX = ON \r\n@PJL SET COPIES = 3 \r\n@PJL SET SCALETYPE = OFF \r\n"
    "@PJL SET COLLATE = SORT \r\n@PJL SET NUP = 4IN1P2 \r\n@PJL SET NUPENCLOSURE = CHAINSTITCH \r\n"
    "@PJL SET MEDIATYPE = PLAIN \r\n@PJL SET DSTRESOLUTIONH = 1200 \r\n@PJL SET SRCRESOLUTIONH = 1200 \r\n"
    "@PJL SET SRCRESOLUTIONW = 1200 \r\n@PJL SET DSTRESOLUTIONW = 1200 \r\n@PJL SET COLORSELECT = MONO \r\n"
    "@PJL SET BINDING = TOP \r\n@PJL SET BOOKLET = BOOKLETC \r\n@PJL SET MARGINODD = 10 \r\n";

// The base of kEveryCommandBase's resolutions in another order: the print quality first and the
// destination's height last.
constexpr char kReorderedResolutionsBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A4 \r\n"
    "@PJL SET TRAY = TRAY1 \r\n@PJL SET SRCRESOLUTIONW = 600 \r\n@PJL SET SRCRESOLUTIONH = 600 \r\n"
    "@PJL SET DSTRESOLUTIONW = 600 \r\n@PJL SET COPIES = 2 \r\n@PJL SET DSTRESOLUTIONH = 600 \r\n";

// Every line of a text has a value: a line written without one is no line a printer takes.
void ExpectEveryLineHasAValue(const std::string& text) {
    for (size_t at = 0; (at = text.find(" = ", at)) != std::string::npos; at += 3) {
        EXPECT_NE(text.compare(at + 3, 3, " \r\n"), 0) << "a line without a value in " << text;
    }
}

// What a set or an update leaves: its result, the change text and the base text.
struct Outcome {
    int result;
    std::string change;
    std::string base;
};

class ExcUpdateSettle : public ExcLibrary {
protected:
    Outcome Set(ExcHandle* handle, const std::string& header) {
        int changeSize = -7;
        const int result = api_.SetCommandBase(handle, header.c_str(), &changeSize);
        const std::string change = Change(handle).bytes;
        EXPECT_EQ(changeSize, static_cast<int>(change.size()));
        return {result, change, Base(handle).bytes};
    }
    Outcome Update(ExcHandle* handle, const std::string& base, const std::string& line) {
        int changeSize = -7;
        EXPECT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0) << Change(handle).bytes;
        Change(handle);
        const int result = api_.UpdateCommand(handle, line.c_str(), &changeSize);
        const std::string change = Change(handle).bytes;
        EXPECT_EQ(changeSize, static_cast<int>(change.size()));
        return {result, change, Base(handle).bytes};
    }
    // The values an application may ask for: every listed value of a pick command; for a number
    // command its limits, the numbers just outside them, 0 and one within.
    std::vector<std::string> ValuesToTry(ExcHandle* handle, const std::string& name) {
        std::vector<std::string> values = SplitList(Values(handle, name.c_str(), 0).bytes);
        if (values.size() != 3 || values[0].empty() || values[0][0] < '0' || values[0][0] > '9') return values;
        const unsigned long low = std::stoul(values[0]);
        const unsigned long high = std::stoul(values[1]);
        values = {values[0], values[1], std::to_string(high + 1), "0", std::to_string((low + high) / 2)};
        if (low > 1) values.push_back(std::to_string(low - 1));
        return values;
    }
};

TEST_F(ExcUpdateSettle, ResolutionsSettleAsTheirHeaderDoes) {
    const struct {
        const char* base;  // the dpi of the four resolution lines
        const char* asked;
        const char* settled;
    } rows[] = {
        {"600", "1200", "600"},
        {"1200", "600", "1200"},
    };
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    for (const auto& row : rows) {
        for (const char* name : {"DSTRESOLUTIONH", "DSTRESOLUTIONW", "SRCRESOLUTIONH"}) {
            SCOPED_TRACE(std::string(name) + " " + row.base + " -> " + row.asked);
            const std::string settledLine = std::string("@PJL SET ") + name + " = " + row.settled + " \r\n";
            const Outcome update = Update(handle, ResolutionHeader(row.base), "@PJL SET " + std::string(name) + " = " +
                                                                                  row.asked + " \r\n");
            EXPECT_EQ(update.result, 1);
            EXPECT_EQ(update.change, settledLine + '\0');
            EXPECT_EQ(update.base, ResolutionHeader(row.settled) + '\0');
            // The line's allowed values are the one it settles on.
            EXPECT_EQ(SplitList(Values(handle, name, 1).bytes), std::vector<std::string>{row.settled});
        }
    }
}

// A resolution the printer does not offer beside the others settles as it does in any other order
// of the lines: the quality the asked value implied does not outlive the value the printer keeps.
// The print quality (SRCRESOLUTIONW) decides; the others follow it.
TEST_F(ExcUpdateSettle, ResolutionsSettleWhateverTheirOrder) {
    const struct {
        const char* asked;  // the line asking 1200
        const char* settled;
    } rows[] = {
        {"DSTRESOLUTIONH", "600"},
        {"DSTRESOLUTIONW", "600"},
        {"SRCRESOLUTIONH", "600"},
        {"SRCRESOLUTIONW", "1200"},
    };
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    for (const auto& row : rows) {
        for (size_t position = 0; position < 4; ++position) {
            const std::vector<const char*> order = OrderWithAt(row.asked, position);
            const std::string header = ResolutionsInOrder(order, row.asked, "1200");
            SCOPED_TRACE(header);
            // The change names the lines in the order the printer's settings are written.
            std::string expectedChange;
            for (const char* name : {"SRCRESOLUTIONW", "SRCRESOLUTIONH", "DSTRESOLUTIONW", "DSTRESOLUTIONH"}) {
                const char* value = std::string(name) == row.asked ? "1200" : "600";
                if (std::string(value) != row.settled) {
                    expectedChange += std::string("@PJL SET ") + name + " = " + row.settled + " \r\n";
                }
            }
            std::string expectedBase = kRequiredHeader;
            for (const char* name : order) expectedBase += std::string("@PJL SET ") + name + " = " + row.settled + " \r\n";
            const Outcome set = Set(handle, header);
            const Outcome update = Update(handle, ResolutionsInOrder(order, row.asked, "600"),
                                          std::string("@PJL SET ") + row.asked + " = 1200 \r\n");
            for (const Outcome& outcome : {set, update}) {
                EXPECT_EQ(outcome.result, 1);
                EXPECT_EQ(outcome.change, expectedChange + '\0');
                EXPECT_EQ(outcome.base, expectedBase + '\0');
                ExpectEveryLineHasAValue(outcome.change);
            }
        }
    }
}

// A resolution the printer settles back (1200 beside the printer's 600) stays in the base at the
// value kept, and given again at that value the update answers as a set of the base with it.
TEST_F(ExcUpdateSettle, ALineTheSetSettledIsTakenBack) {
    ExcHandle* updated = Open();
    ExcHandle* set = Open();
    ASSERT_NE(updated, nullptr);
    ASSERT_NE(set, nullptr);
    for (const char* name : {"DSTRESOLUTIONW", "SRCRESOLUTIONH"}) {
        SCOPED_TRACE(name);
        const std::string prefix = std::string("@PJL SET ") + name + " = ";
        const std::string line = prefix + "600 \r\n";
        const Outcome settled = Set(updated, kRequiredHeader + prefix + "1200 \r\n");
        ASSERT_EQ(settled.result, 1);
        EXPECT_EQ(settled.change, line + '\0');
        EXPECT_EQ(settled.base, kRequiredHeader + line + '\0');
        int changeSize = -7;
        EXPECT_EQ(api_.UpdateCommand(updated, line.c_str(), &changeSize), 0);
        EXPECT_EQ(Change(updated).size, 0);
        EXPECT_EQ(Base(updated).bytes, kRequiredHeader + line + '\0');
        EXPECT_EQ(Set(set, kRequiredHeader + line).result, 0);
    }
}

// A value name the command does not have sets nothing: the update is refused, the base keeps its
// line (a required command's too) and the change names the value kept.
TEST_F(ExcUpdateSettle, AValueTheCommandLacksIsRefused) {
    const struct {
        const char* line;
        const char* kept;
    } rows[] = {
        {"@PJL SET APLPAGESIZE = A= \r\n", "@PJL SET APLPAGESIZE = A4 \r\n"},
        {"@PJL SET TRAY = \r\n", "@PJL SET TRAY = TRAY1 \r\n"},
        {"@PJL SET DUPLEX = MAYBE \r\n", "@PJL SET DUPLEX = OFF \r\n"},
        {"@PJL SET DSTRESOLUTIONW = 601 \r\n", "@PJL SET DSTRESOLUTIONW = 600 \r\n"},
    };
    const std::string base = ResolutionHeader("600") + "@PJL SET DUPLEX = OFF \r\n";
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const Outcome update = Update(handle, base, row.line);
        EXPECT_EQ(update.result, 1);
        EXPECT_EQ(update.change, row.kept + std::string(1, '\0'));
        EXPECT_EQ(update.base, base + '\0');
    }
}

TEST_F(ExcUpdateSettle, EveryUpdateAnswersAsTheSetOfItsHeader) {
    ExcHandle* updated = Open();
    ExcHandle* set = Open();
    ASSERT_NE(updated, nullptr);
    ASSERT_NE(set, nullptr);
    for (const char* header : {kEveryCommandBase, kFinishedBase, kReorderedResolutionsBase}) {
        SCOPED_TRACE(header);
        const Outcome first = Set(updated, header);
        ASSERT_EQ(first.result, 0) << first.change;
        const std::string base = first.base.substr(0, first.base.size() - 1);
        for (size_t at = 0; (at = base.find("@PJL SET ", at)) != std::string::npos;) {
            const size_t nameStart = at + 9;
            const std::string name = base.substr(nameStart, base.find(' ', nameStart) - nameStart);
            const size_t end = base.find("\r\n", at) + 2;
            for (const std::string& value : ValuesToTry(updated, name)) {
                const std::string line = "@PJL SET " + name + " = " + value + " \r\n";
                SCOPED_TRACE(line);
                std::string resulting = base;
                resulting.replace(at, end - at, line);
                const Outcome expected = Set(set, resulting);
                const Outcome update = Update(updated, base, line);
                EXPECT_EQ(update.result, expected.result);
                EXPECT_EQ(update.change, expected.change);
                EXPECT_EQ(update.base, expected.base);
            }
            at = end;
        }
    }
}

}  // namespace
}  // namespace tavl::test
