// The CAOS fragments the calculator builds from its choices.
#pragma once

#include <string>

// One comparison: the texts of its three fields as they stand.
struct TComparison {
    std::string left;
    std::string op;
    std::string right;
};

// kind ("doif" or "elif") and the first comparison; when joiner is "AND" or
// "OR", also the joiner and the second comparison. Empty fields keep their
// blanks.
std::string ConditionFragment(const std::string& kind, const TComparison& first,
                              const std::string& joiner, const TComparison& second);
// Whether the joiner brings in the second comparison: "AND" and "OR" do.
bool JoinsSecondComparison(const std::string& joiner);
// "chem " + the chemical's number; -1 when none is chosen.
std::string ChemFragment(int chemical);
// kind ("attr" or "bhvr") + " " + the sum of its checked bits.
std::string FlagsFragment(const std::string& kind, int sum);
