// Model descriptions generated in memory for the compiler and cache benchmarks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavl::bench {

// The sample description of the repository (samples/TAVL5000.TPD).
inline std::string SampleDescription() {
    const std::filesystem::path path = std::filesystem::path(TAVL_SOURCE_DIR) / "samples" / "TAVL5000.TPD";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// About totalBytes of numbered command strings.
inline std::string CommandStringLines(size_t totalBytes) {
    std::string text = "*FileVersion: 1.00\n";
    for (size_t i = 1; text.size() < totalBytes; ++i) {
        text += "*CommandString " + std::to_string(i % 65535 + 1) + ": \"@PJL SET RESOLUTION=" +
                std::to_string(i) + "<0D0A>@PJL SET PAPER=A4<0D0A>\"\n";
    }
    return text;
}

// count Judge, Action and Transact rules; each Transact names its Judge and Action by name.
inline std::string NamedRules(size_t count) {
    std::string text;
    for (size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += "*Judge " + n + "=IsPortrait" + n + ": TPD_RADIOLIST_1 == IDC_PAPER_RADIO_PORTRAIT\n";
        text += "*Action " + n + "=ToLandscape" + n + ": { TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE }\n";
        text += "*Transact " + n + "=Turn" + n + ": { IsPortrait" + n + " ToLandscape" + n + " }\n";
    }
    return text;
}

// count Judge, Action and Transact rules; each Transact names its Judge and Action by number.
inline std::string NumberedReferences(size_t count) {
    std::string text;
    for (size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += "*Judge " + n + ": TPD_RADIOLIST_1 == IDC_PAPER_RADIO_PORTRAIT\n";
        text += "*Action " + n + ": { TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE }\n";
        text += "*Transact " + n + ": { Judge" + n + " Action" + n + " }\n";
    }
    return text;
}

// count command strings, all named by one JobStart command group.
inline std::string CommandGroupOfStrings(size_t count) {
    std::string text;
    for (size_t i = 1; i <= count; ++i) text += "*CommandString " + std::to_string(i) + ": \"@PJL COMMENT<0D0A>\"\n";
    text += "*CommandGroup: JobStart {\n";
    for (size_t i = 1; i <= count; ++i) text += "  Type: StringType " + std::to_string(i) + "\n";
    text += "}\n";
    return text;
}

// A base item and up to count variants of it (variant numbers 1..32767 and -1..-32767).
inline std::string VariantItems(size_t count) {
    std::string text =
        "*OpenUI *TPD_RADIOLIST_1: PickOne\n"
        "*TPD_RADIOLIST_1 IDC_PAPER_RADIO_PORTRAIT: \"P\"\n"
        "*TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE: \"L\"\n"
        "*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_PORTRAIT\n"
        "*CloseUI: *TPD_RADIOLIST_1\n";
    for (size_t i = 1; i <= count && i <= 65534; ++i) {
        const long variant = i <= 32767 ? static_cast<long>(i) : -static_cast<long>(i - 32767);
        text += "*OpenUI *TPD_RADIOLIST_1 " + std::to_string(variant) +
                ": PickOne\n*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_LANDSCAPE\n*CloseUI: *TPD_RADIOLIST_1\n";
    }
    return text;
}

// count variant items and count exclusive records of another key, so that every item looks for
// its record among all of them.
inline std::string ItemsAndExclusives(size_t count) {
    std::string text = VariantItems(count);
    for (size_t i = 0; i < count; ++i) text += "*Exclusive: { TPD_DstResolutionW NULL NULL NULL NULL NULL NULL }\n";
    return text;
}

// The sample followed by blocks of rules and command strings, to about totalBytes: a large model.
inline std::string LargeDescription(size_t totalBytes) {
    std::string text = SampleDescription();
    for (size_t i = 1000; text.size() < totalBytes && i < 65535; ++i) {
        const std::string n = std::to_string(i);
        text += "*Judge " + n + "=Big" + n + ": (TPD_RADIOLIST_1 == IDC_PAPER_RADIO_PORTRAIT) && (TPD_RADIOLIST_6 != " +
                n + ")\n";
        text += "*Item " + n + ": { {IDC_PAPER_RADIO_LANDSCAPE Big" + n + " NULL} }\n";
        text += "*Action " + n + ": { TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE TPD_RADIOLIST_6 Default }\n";
        text += "*Transact " + n + ": { Big" + n + " Action" + n + " }\n";
        text += "*CommandString " + n + ": \"@PJL SET OPTION" + n + "=ON<0D0A>\"\n";
        text += "*Exclusive: { TPD_RADIOLIST_1 Big" + n + " NULL Item" + n + " NULL Transact" + n + " NULL }\n";
    }
    return text;
}

}  // namespace tavl::bench
