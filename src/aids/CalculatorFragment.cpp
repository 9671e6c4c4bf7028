#include "aids/CalculatorFragment.h"

namespace {

std::string Compared(const TComparison& c) {
    return c.left + " " + c.op + " " + c.right;
}

} // namespace

std::string ConditionFragment(const std::string& kind, const TComparison& first,
                              const std::string& joiner, const TComparison& second) {
    std::string fragment = kind + " " + Compared(first);
    if (JoinsSecondComparison(joiner))
        fragment += " " + joiner + " " + Compared(second);
    return fragment;
}

bool JoinsSecondComparison(const std::string& joiner) {
    return joiner == "AND" || joiner == "OR";
}

std::string ChemFragment(int chemical) {
    return "chem " + std::to_string(chemical);
}

std::string FlagsFragment(const std::string& kind, int sum) {
    return kind + " " + std::to_string(sum);
}
