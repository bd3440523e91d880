// A header settles to one answer: a settled base set again is kept byte for byte, a header of
// distinct commands settles alike in every order of its lines, a refused update keeps the base, and
// the base an update leaves is one a set keeps.
// Cases that once went wrong first, then headers of valid values generated over every job command
// of the sample model.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "exclude/exc_library_fixture.h"

namespace tavl::test {
namespace {

// A header's lines, each with its line end.
std::vector<std::string> HeaderLines(const std::string& header) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < header.size();) {
        const size_t end = header.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(header.substr(at, end + 2 - at));
        at = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// The value of each name in a text of lines (the last line of a name stands).
std::map<std::string, std::string> LastLineValues(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const std::string& line : HeaderLines(text)) {
        const size_t name = line.find("SET ") + 4;
        const size_t equals = line.find(" = ", name);
        values[line.substr(name, equals - name)] = line.substr(equals + 3, line.size() - 3 - (equals + 3));
    }
    return values;
}

std::string Line(const std::string& name, const std::string& value) { return "@PJL SET " + name + " = " + value + " \r\n"; }

// What a set leaves: its result, its change text and its base text, without their NULs.
struct Settled {
    int result;
    std::string change;
    std::string base;
};

class ExcHeaderSettle : public ExcLibrary {
protected:
    void SetUp() override {
        ExcLibrary::SetUp();
        if (HasFatalFailure()) return;
        handle_ = Open();
        ASSERT_NE(handle_, nullptr);
    }
    static std::string WithoutNul(std::string text) {
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }
    Settled Set(const std::string& header) {
        int changeSize = -7;
        const int result = api_.SetCommandBase(handle_, header.c_str(), &changeSize);
        return {result, WithoutNul(Change(handle_).bytes), WithoutNul(Base(handle_).bytes)};
    }
    Settled Update(const std::string& line) {
        int changeSize = -7;
        const int result = api_.UpdateCommand(handle_, line.c_str(), &changeSize);
        return {result, WithoutNul(Change(handle_).bytes), WithoutNul(Base(handle_).bytes)};
    }
    // The settled base of the header is kept when set again, and every order of the header's lines
    // settles alike: the same result, change and values, each line where the caller put it.
    void ExpectOneAnswer(const std::string& header, std::mt19937& random, int orders) {
        SCOPED_TRACE(testing::PrintToString(header));
        const Settled first = Set(header);
        ASSERT_GE(first.result, 0);
        const Settled again = Set(first.base);
        EXPECT_EQ(again.result, 0) << again.change;
        EXPECT_EQ(again.base, first.base);
        std::vector<std::string> lines = HeaderLines(header);
        for (int order = 0; order < orders; ++order) {
            std::shuffle(lines.begin(), lines.end(), random);
            const Settled other = Set(Joined(lines));
            SCOPED_TRACE(testing::PrintToString(Joined(lines)));
            EXPECT_EQ(other.result, first.result);
            EXPECT_EQ(LastLineValues(other.change), LastLineValues(first.change));
            EXPECT_EQ(LastLineValues(other.base), LastLineValues(first.base));
            EXPECT_EQ(HeaderLines(other.base).size(), HeaderLines(first.base).size());
        }
    }

    ExcHandle* handle_ = nullptr;
};

TEST_F(ExcHeaderSettle, CasesThatOnceSettledTwoWays) {
    const struct {
        const char* why;
        const char* lines;  // after the required commands
    } rows[] = {
        {"a margin read at the print quality's destination resolution",
         "@PJL SET SRCRESOLUTIONW = 1200 \r\n@PJL SET MARGINODD = 100 \r\n"},
        {"a margin beside a destination resolution the printer settles back",
         "@PJL SET DSTRESOLUTIONW = 1200 \r\n@PJL SET MARGINODD = 100 \r\n@PJL SET MARGINEVEN = 7 \r\n"},
        {"margins at 150 dpi", "@PJL SET SRCRESOLUTIONW = 150 \r\n@PJL SET DSTRESOLUTIONW = 150 \r\n"
                               "@PJL SET MARGINODD = 100 \r\n@PJL SET MARGINEVEN = 472 \r\n"},
        {"a uniform scale's two percentages",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 200 \r\n@PJL SET PAPERSCALEH = 50 \r\n"},
        {"a uniform scale's length beside a width that is no number",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = abc \r\n@PJL SET PAPERSCALEH = 50 \r\n"},
        {"a uniform scale's length beside an empty width",
         "@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = \r\n@PJL SET PAPERSCALEH = 50 \r\n"},
        {"duplex bindings and a booklet",
         "@PJL SET DUPLEX = ON \r\n@PJL SET BINDING = LEFT \r\n@PJL SET BOOKLET = BOOKLETC \r\n"},
    };
    std::mt19937 random(17);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        ExpectOneAnswer(std::string(kRequiredHeader) + row.lines, random, 5);
    }
    // Transparencies fed by hand at 1200 dpi: no resolution line is dropped.
    const std::string manual =
        "@PJL SET APLPAGESIZE = A4 \r\n@PJL SET APLPAGELAYOUT = PORTRAIT \r\n@PJL SET PAPER = A4 \r\n"
        "@PJL SET TRAY = MANUAL \r\n@PJL SET MEDIATYPE = TRANSPARENCY \r\n@PJL SET DSTRESOLUTIONW = 1200 \r\n"
        "@PJL SET SRCRESOLUTIONW = 1200 \r\n";
    ExpectOneAnswer(manual, random, 5);
    const Settled settled = Set(manual);
    EXPECT_EQ(HeaderLines(settled.base).size(), HeaderLines(manual).size()) << settled.base;
    for (const auto& [name, value] : LastLineValues(settled.change)) EXPECT_FALSE(value.empty()) << name;
}

// A margin names dots at the destination resolution the header settles to, wherever its line
// stands: 100 dots at 1200 dpi stay 100, and no number settles outside the listed limits.
TEST_F(ExcHeaderSettle, AMarginIsReadAtTheResolutionItsHeaderSettlesTo) {
    const Settled fine = Set(std::string(kRequiredHeader) + "@PJL SET MARGINODD = 100 \r\n@PJL SET SRCRESOLUTIONW = 1200 \r\n");
    EXPECT_EQ(fine.result, 0) << fine.change;
    EXPECT_EQ(LastLineValues(fine.base).at("MARGINODD"), "100");
    const Settled over = Set(std::string(kRequiredHeader) + "@PJL SET MARGINODD = 100000 \r\n");
    const std::vector<std::string> limits = SplitList(Values(handle_, "MARGINODD", 0).bytes);
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_EQ(over.result, 1);
    EXPECT_EQ(LastLineValues(over.change).at("MARGINODD"), limits[1]);
}

// The values an application may send for a command: every value a pick command names, and numbers
// within a number command's limits.
struct CommandValues {
    std::string name;
    std::vector<std::string> values;  // empty for a number command
    unsigned long low = 0;
    unsigned long high = 0;
};

class GeneratedHeaders : public ExcHeaderSettle {
protected:
    std::vector<CommandValues> EveryCommand() {
        std::vector<CommandValues> commands;
        for (const char* name : {"COLLATE", "OUTBIN", "TRAY", "DUPLEX", "APLPAGESIZE", "APLPAGELAYOUT", "PAPER", "COPIES",
                                 "SCALETYPE", "PAPERSCALEH", "PAPERSCALEW", "BINDING", "MARGINODD", "MARGINEVEN", "NUP",
                                 "NUPENCLOSURE", "MEDIATYPE", "DSTRESOLUTIONH", "DSTRESOLUTIONW", "SRCRESOLUTIONH",
                                 "SRCRESOLUTIONW", "COLORSELECT", "SIMPLEXBINDING", "BOOKLET"}) {
            CommandValues command{name, SplitList(Values(handle_, name, 0).bytes)};
            EXPECT_FALSE(command.values.empty()) << name;
            if (command.values.size() == 3 && std::isdigit(static_cast<unsigned char>(command.values[0][0]))) {
                command.low = std::stoul(command.values[0]);
                command.high = std::stoul(command.values[1]);
                command.values.clear();
            }
            commands.push_back(command);
        }
        return commands;
    }
    static std::string AnyValue(const CommandValues& command, std::mt19937& random) {
        if (command.values.empty()) {
            return std::to_string(std::uniform_int_distribution<unsigned long>(command.low, command.high)(random));
        }
        return command.values[std::uniform_int_distribution<size_t>(0, command.values.size() - 1)(random)];
    }
    // A header of the required commands and some others, each once, in a random order.
    static std::string AnyHeader(const std::vector<CommandValues>& commands, std::mt19937& random) {
        std::vector<std::string> lines;
        for (const CommandValues& command : commands) {
            const bool required = command.name == "APLPAGESIZE" || command.name == "APLPAGELAYOUT" ||
                                  command.name == "PAPER" || command.name == "TRAY";
            if (required || random() % 3 == 0) lines.push_back(Line(command.name, AnyValue(command, random)));
        }
        std::shuffle(lines.begin(), lines.end(), random);
        return Joined(lines);
    }
    // A value an application may send in an update: mostly one the command names or a number within
    // its limits, sometimes one just outside them, 0, no number or an empty value.
    static std::string AnyUpdateValue(const CommandValues& command, std::mt19937& random) {
        switch (random() % 8) {
            case 0: return "abc";
            case 1: return "";
            case 2:
                if (command.values.empty()) return std::to_string(random() % 2 ? command.high + 1 : 0);
                [[fallthrough]];
            default: return AnyValue(command, random);
        }
    }
    // Updates of the settled base's lines one after another, each to a generated value: the base
    // each leaves, set again, answers 0 and is kept byte for byte, so an update settles as a set.
    void ExpectUpdatesSettleAsSets(const std::vector<CommandValues>& commands, const std::string& base,
                                   std::mt19937& random) {
        std::vector<std::string> lines = HeaderLines(base);
        std::shuffle(lines.begin(), lines.end(), random);
        for (const std::string& line : lines) {
            const std::string name = line.substr(9, line.find(' ', 9) - 9);
            const auto command = std::find_if(commands.begin(), commands.end(),
                                              [&](const CommandValues& each) { return each.name == name; });
            if (command == commands.end()) continue;
            const std::string value = AnyUpdateValue(*command, random);
            // SCALETYPE = OFF turns scaling off and keeps the scale type the settings hold: an
            // update keeps the handle's, a set the printer's, so the pair may settle otherwise.
            if (name == "SCALETYPE" && value == "OFF") continue;
            const std::string update = Line(name, value);
            const Settled updated = Update(update);
            SCOPED_TRACE(update);
            ASSERT_GE(updated.result, 0);
            const Settled again = Set(updated.base);
            EXPECT_EQ(again.result, 0) << updated.change << again.change;
            EXPECT_EQ(again.base, updated.base);
        }
    }
    // A hundred generated headers from the seed: each settles to one answer, an update of one of
    // its lines to a value no command has (and no number) keeps the base, and updates of each of
    // its lines leave bases a set keeps.
    void CheckHeaders(unsigned seed) {
        const std::vector<CommandValues> commands = EveryCommand();
        std::mt19937 random(seed);
        for (int count = 0; count < 100; ++count) {
            const std::string header = AnyHeader(commands, random);
            ExpectOneAnswer(header, random, 5);
            const Settled settled = Set(header);
            const std::vector<std::string> lines = HeaderLines(settled.base);
            ASSERT_FALSE(lines.empty());
            const std::map<std::string, std::string> values = LastLineValues(settled.base);
            const std::string line = lines[random() % lines.size()];
            const std::string name = line.substr(9, line.find(' ', 9) - 9);
            const Settled refused = Update(Line(name, "abc"));
            SCOPED_TRACE(settled.base + name);
            EXPECT_EQ(refused.result, 1);
            EXPECT_EQ(refused.change, Line(name, values.at(name)));
            EXPECT_EQ(refused.base, settled.base);
            ExpectUpdatesSettleAsSets(commands, settled.base, random);
        }
    }
};

TEST_F(GeneratedHeaders, FirstHundred) { CheckHeaders(1); }
TEST_F(GeneratedHeaders, SecondHundred) { CheckHeaders(2); }
TEST_F(GeneratedHeaders, ThirdHundred) { CheckHeaders(3); }

}  // namespace
}  // namespace tavl::test
