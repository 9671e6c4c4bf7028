#include "aids/CatalogueRules.h"

#include <gtest/gtest.h>

namespace {

using Style = TCatalogueStyle;

// "K0-3 C5-9": the ranges of a line as Keyword/Comment/Fault start-end.
std::string Describe(const std::vector<TCatalogueRange>& ranges) {
    std::string text;
    for (const TCatalogueRange& r : ranges) {
        text += text.empty() ? "" : " ";
        text += r.style == Style::Keyword ? 'K' : r.style == Style::Comment ? 'C' : 'F';
        text += std::to_string(r.start) + "-" + std::to_string(r.start + r.length);
    }
    return text;
}

std::string Describe(const std::vector<TCatalogueFault>& faults) {
    std::string text;
    for (const TCatalogueFault& f : faults)
        text += std::to_string(f.line) + ":" + std::to_string(f.start) + "-" +
                std::to_string(f.start + f.length) + " " + f.reason + "\n";
    return text;
}

} // namespace

TEST(CatalogueRules, LineColouring) {
    struct Case {
        const char* line;
        const char* ranges;
    } cases[] = {
        {"TAG \"Agent Help 2 8 1000\"", "K0-3"},
        {"ARRAY \"Names\" 3", "K0-5"},
        {"# a comment", "C1-11"},
        {"name # note", "C6-11"},
        {"tag \"x\"", ""},
        {"", ""},
        {"TAGS", "K0-3"},
        {"ARRAYS", "K0-5"},
        {"TAG \"x\" # note", "K0-3"},
        {" TAG \"x\"", ""},
        {"\"a\" # b # c", "C5-11"},
        {"\"ends in #\"#", "C10-12"},
        {"ARRA", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Describe(CatalogueLineColour(k.line)), k.ranges) << k.line;
}

TEST(CatalogueRules, Checks) {
    struct Case {
        std::vector<std::string> lines;
        const char* faults;
    } cases[] = {
        {{"# header", "TAG \"ok\"", "\"one\"", "\"two\"", "", "ARRAY \"Lobes\" 2", "\"a\"",
          "# between", "", "\"b\""},
         ""},
        {{"TAG \"open", "\"x\""}, "0:4-9 The name of this TAG has no closing quotation mark.\n"},
        {{"ARRAY \"open 2", "\"x\""},
         "0:6-13 The name of this ARRAY has no closing quotation mark.\n"},
        {{"ARRAY \"Names\" 3", "\"a\"", "\"b\"", "TAG \"t\"", "\"c\""},
         "0:14-15 ARRAY \"Names\" declares 3 strings, but 2 follow it.\n"},
        {{"ARRAY OVERRIDE \"N\" 1", "\"a\"", "\"b\""},
         "0:19-20 ARRAY \"N\" declares 1 string, but 2 follow it.\n"},
        {{"TAG \"t\"", "\"fine \\\" quote\"", "  \"no end", "\"ends in backslash\\\""},
         "2:2-9 This string has no closing quotation mark.\n"
         "3:0-20 This string has no closing quotation mark.\n"},
        {{"ARRAY \"A\" 12", "\"x", "ARRAY \"B\" 0"},
         "0:10-12 ARRAY \"A\" declares 12 strings, but 1 follows it.\n"
         "1:0-2 This string has no closing quotation mark.\n"},
        {{"ARRAY \"A\" 0", "TAG \"t\" #word library 1", "\"x\" # the \" in comments"}, ""},
        {{"ARRAY \"no count\"", "\"x\"", "tag \"lower\"", "TAGS \"open"}, ""},
        // A count too long for any number is underlined and quoted whole.
        {{"ARRAY \"x\" 999999999999", "\"a\""},
         "0:10-22 ARRAY \"x\" declares 999999999999 strings, but 1 follows it.\n"},
        {{"ARRAY \"x\" 1000000001", "\"a\""},
         "0:10-20 ARRAY \"x\" declares 1000000001 strings, but 1 follows it.\n"},
        {{"ARRAY \"x\" 99999999999999999999999", "\"a\""},
         "0:10-33 ARRAY \"x\" declares 99999999999999999999999 strings, but 1 follows it.\n"},
        {{"ARRAY \"x\" 0000000000002", "\"a\"", "\"b\""}, ""},
        {{"ARRAY \"x\" 01"}, "0:10-12 ARRAY \"x\" declares 01 string, but 0 follow it.\n"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Describe(CheckCatalogue(k.lines)), k.faults) << k.lines[0];
}

TEST(CatalogueRules, FaultIsDrawnOverTheColouring) {
    struct Case {
        const char* line;
        TCatalogueFault fault;
        const char* ranges;
    } cases[] = {
        {"TAG \"open", {0, 4, 5, ""}, "K0-3 F4-9"},
        {"ARRAY \"N\" 3", {0, 10, 1, ""}, "K0-5 F10-11"},
        {"TAGGED", {0, 2, 2, ""}, "K0-2 F2-4"},
        {"ARRAY", {0, 1, 2, ""}, "K0-1 F1-3 K3-5"},
        {"\"x # y", {0, 0, 6, ""}, "F0-6"},
        {"# note", {0, 0, 0, ""}, "C1-6"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Describe(CatalogueLineRanges(k.line, &k.fault)), k.ranges) << k.line;
    EXPECT_EQ(Describe(CatalogueLineRanges("# x", nullptr)), "C1-3");
}
