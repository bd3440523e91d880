// An update of one job command works on the handle's own settled settings: it changes its own line
// and what the model's rules and its setting's actions move because of it, nothing else; a value
// the printer does not take, a number that is no number and a value name the command lacks change
// nothing; the printer's stored settings are never read again.
#include <cstring>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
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

// Updates that once rewrote lines they did not name, or lost the caller's earlier value: each
// answers with the base kept but for what its line moves.
TEST_F(ExcUpdateSettle, AnUpdateKeepsWhatItsLineDoesNotMove) {
    const struct {
        const char* base;  // after the required commands, a settled base
        std::vector<const char*> updates;
        int result;           // of each update
        const char* change;   // of each update
        const char* settled;  // the base after the updates, after the required commands
    } rows[] = {
        {"@PJL SET SRCRESOLUTIONW = 1200 \r\n@PJL SET MARGINODD = 100 \r\n@PJL SET COLORSELECT = COLOR \r\n",
         {"@PJL SET COLORSELECT = MONO \r\n", "@PJL SET COLORSELECT = COLOR \r\n", "@PJL SET COLORSELECT = MONO \r\n",
          "@PJL SET COLORSELECT = COLOR \r\n"},
         0, "",
         "@PJL SET SRCRESOLUTIONW = 1200 \r\n@PJL SET MARGINODD = 100 \r\n@PJL SET COLORSELECT = COLOR \r\n"},
        {"@PJL SET SRCRESOLUTIONW = 150 \r\n@PJL SET MARGINODD = 100 \r\n@PJL SET COLORSELECT = COLOR \r\n",
         {"@PJL SET COLORSELECT = MONO \r\n", "@PJL SET COLORSELECT = COLOR \r\n"},
         0, "",
         "@PJL SET SRCRESOLUTIONW = 150 \r\n@PJL SET MARGINODD = 100 \r\n@PJL SET COLORSELECT = COLOR \r\n"},
        {"@PJL SET DSTRESOLUTIONW = 600 \r\n@PJL SET MARGINODD = 10 \r\n@PJL SET MARGINEVEN = 10 \r\n",
         {"@PJL SET DSTRESOLUTIONW = 1200 \r\n"}, 1, "@PJL SET DSTRESOLUTIONW = 600 \r\n",
         "@PJL SET DSTRESOLUTIONW = 600 \r\n@PJL SET MARGINODD = 10 \r\n@PJL SET MARGINEVEN = 10 \r\n"},
        {"@PJL SET COPIES = 3 \r\n", {"@PJL SET COPIES = abc \r\n", "@PJL SET COPIES = \r\n"}, 1,
         "@PJL SET COPIES = 3 \r\n", "@PJL SET COPIES = 3 \r\n"},
        {"@PJL SET MEDIATYPE = TRANSPARENCY \r\n@PJL SET DSTRESOLUTIONW = 600 \r\n",
         {"@PJL SET MEDIATYPE = GLOSSY \r\n"}, 1, "@PJL SET MEDIATYPE = TRANSPARENCY \r\n",
         "@PJL SET MEDIATYPE = TRANSPARENCY \r\n@PJL SET DSTRESOLUTIONW = 600 \r\n"},
    };
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.base);
        const std::string base = kRequiredHeader + std::string(row.base);
        int changeSize = -7;
        ASSERT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0) << Change(handle).bytes;
        for (const char* line : row.updates) {
            SCOPED_TRACE(line);
            EXPECT_EQ(api_.UpdateCommand(handle, line, &changeSize), row.result);
            EXPECT_EQ(Change(handle).bytes, row.result ? row.change + std::string(1, '\0') : "");
        }
        EXPECT_EQ(Base(handle).bytes, kRequiredHeader + std::string(row.settled) + '\0');
    }
    // A page size the printer does not take leaves the base's.
    const std::string a3 = "@PJL SET APLPAGESIZE = A3 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = SAME \r\n"
                           "@PJL SET TRAY = TRAY1 \r\n";
    const Outcome update = Update(handle, a3, "@PJL SET APLPAGESIZE = A0 \r\n");
    EXPECT_EQ(update.result, 1);
    EXPECT_EQ(update.change, std::string("@PJL SET APLPAGESIZE = A3 \r\n") + '\0');
    EXPECT_EQ(update.base, a3 + '\0');
}

// Under a uniform scale the length is the width after every update, as after a set: an update that
// writes the length, or makes the scale uniform, answers the length the width moves it to, and the
// base it leaves is one a set keeps.
TEST_F(ExcUpdateSettle, AUniformScalesLengthFollowsItsWidthAfterEveryUpdate) {
    const struct {
        const char* base;  // the scale lines after the required commands, a settled base
        const char* line;
        const char* change;
        const char* settled;  // the scale lines after the update
    } rows[] = {
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 100 \r\n@PJL SET PAPERSCALEH = 100 \r\n",
         "@PJL SET PAPERSCALEH = 50 \r\n", "@PJL SET PAPERSCALEH = 100 \r\n",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 100 \r\n@PJL SET PAPERSCALEH = 100 \r\n"},
        {"@PJL SET SCALETYPE = PAPERDEFSCALE \r\n@PJL SET PAPERSCALEW = 200 \r\n@PJL SET PAPERSCALEH = 50 \r\n",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n", "@PJL SET PAPERSCALEH = 200 \r\n",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 200 \r\n@PJL SET PAPERSCALEH = 200 \r\n"},
        // The printer's own scale is uniform, its width 100 and not in the base.
        {"@PJL SET PAPERSCALEH = 100 \r\n", "@PJL SET PAPERSCALEH = 50 \r\n", "@PJL SET PAPERSCALEH = 100 \r\n",
         "@PJL SET PAPERSCALEH = 100 \r\n"},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 100 \r\n@PJL SET PAPERSCALEH = 100 \r\n",
         "@PJL SET PAPERSCALEW = 75 \r\n", "@PJL SET PAPERSCALEH = 75 \r\n",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 75 \r\n@PJL SET PAPERSCALEH = 75 \r\n"},
    };
    ExcHandle* handle = Open();
    ExcHandle* again = Open();
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(again, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.base) + row.line);
        const Outcome update = Update(handle, kRequiredHeader + std::string(row.base), row.line);
        EXPECT_EQ(update.result, 1);
        EXPECT_EQ(update.change, row.change + std::string(1, '\0'));
        EXPECT_EQ(update.base, kRequiredHeader + std::string(row.settled) + '\0');
        const Outcome set = Set(again, kRequiredHeader + std::string(row.settled));
        EXPECT_EQ(set.result, 0) << set.change;
    }
}

// The handle keeps its own copy of the settings: what another program stores for the printer after
// the set, and a settings file grown past its bound, reach no update.
TEST_F(ExcUpdateSettle, AnUpdateNeverReadsTheStoredSettingsAgain) {
    ExcHandle* handle = Open();
    ASSERT_NE(handle, nullptr);
    const std::string base = kRequiredHeader + std::string("@PJL SET MEDIATYPE = TRANSPARENCY \r\n@PJL SET COPIES = 3 \r\n");
    int changeSize = -7;
    ASSERT_EQ(api_.SetCommandBase(handle, base.c_str(), &changeSize), 0) << Change(handle).bytes;

    // Another program stores thick paper and two copies as the printer's default.
    ASSERT_TRUE(StorePrinterDefault([](PrinterContext* context) {
        SetItemValue(context, kSettingMediaType, 257);
        SetItemValue(context, kSettingCopies, 2);
    }));
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET MEDIATYPE = GLOSSY \r\n", &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET MEDIATYPE = TRANSPARENCY \r\n") + '\0');
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET COPIES = abc \r\n", &changeSize), 1);
    EXPECT_EQ(Change(handle).bytes, std::string("@PJL SET COPIES = 3 \r\n") + '\0');
    EXPECT_EQ(Base(handle).bytes, base + '\0');

    // The settings file grows past its bound: updates still answer from the handle's settings.
    char ini[261] = {};
    int size = 0;
    ASSERT_EQ(api_.GetIniFileName(PrinterName().c_str(), sizeof ini, ini, &size), 0);
    const std::u16string iniPath(ini, ini + std::strlen(ini));
    std::string grown = machine_.ReadHostFile(iniPath) + "[Grown]\r\nk=";
    grown += std::string((8u << 20) + 1 - grown.size() - 2, 'x') + "\r\n";
    ASSERT_TRUE(machine_.WriteHostFile(iniPath, grown));
    FlushContextCache(1);
    EXPECT_EQ(Open(), nullptr);  // a new handle is refused
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET COPIES = 4 \r\n", &changeSize), 0);
    EXPECT_EQ(api_.UpdateCommand(handle, "@PJL SET MEDIATYPE = PLAIN \r\n", &changeSize), 0);
    EXPECT_EQ(Base(handle).bytes, kRequiredHeader + std::string("@PJL SET MEDIATYPE = PLAIN \r\n@PJL SET COPIES = 4 \r\n") + '\0');
}

}  // namespace
}  // namespace tavl::test
