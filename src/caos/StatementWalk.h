// The statements of one tokenised line as the checker reads them: where each
// statement starts, which keyword each token is a parameter of, and what the
// position after the last token wants. The structure check, completion and
// hover all read a line this way.
#pragma once

#include "caos/unitTokeniser.h"

#include <vector>

struct TTokenRole {
    // vtCommand at a statement start, the parameter's type in a parameter
    // position, vtAnything for a condition operand, vtCondition for a
    // comparison operator or joiner; vtUnknown where the walk stopped.
    TValueType wanted = vtUnknown;
    // The record chosen at the position: the command record at a statement
    // start, the token's own record elsewhere; nullptr for a non-keyword.
    const TKeywordInfo* keyword = nullptr;
    int owner = 0;     // token whose parameter this is; 0 at a statement start
    int parameter = 0; // 1-based parameter of owner; 0 at a statement start
};

class TStatementWalk {
public:
    // Reads tokens 1 to count of the set. Each later statement starts where
    // the one before has taken all its parameters, if a command stands there.
    void Walk(const TTokenSet& set, int count, const TSyntaxData& data);

    int Count() const { return count_; }
    // Positions 1 to Count() + 1; the last is the one after the line's end.
    const TTokenRole& Role(int position) const { return roles_[position]; }
    bool IsStatementStart(int position) const {
        return roles_[position].wanted == vtCommand && roles_[position].owner == 0 &&
               roles_[position].keyword;
    }

private:
    bool Next(TValueType wanted, int owner, int parameter);
    void Parameters(const TKeywordInfo& keyword, int owner);
    void Value(TValueType wanted, int owner, int parameter);
    void Condition(int owner, int parameter);

    const TTokenSet* set_ = nullptr;
    std::vector<TTokenRole> roles_;
    int count_ = 0;
    int p_ = 0;
    bool ended_ = false;
};

bool IsComparisonOperator(std::string_view text);
bool IsConditionJoiner(std::string_view text);
