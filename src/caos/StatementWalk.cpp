#include "caos/StatementWalk.h"

namespace {

const char* const kComparisonOperators[] = {"eq", "ne", "gt", "ge", "lt", "le",
                                            "=",  "<>", ">",  ">=", "<",  "<="};

} // namespace

bool IsComparisonOperator(std::string_view text) {
    for (const char* op : kComparisonOperators)
        if (text == op)
            return true;
    return false;
}

bool IsConditionJoiner(std::string_view text) {
    return text == "and" || text == "or";
}

void TStatementWalk::Walk(const TTokenSet& set, int count, const TSyntaxData& data) {
    set_ = &set;
    count_ = count;
    roles_.assign(static_cast<size_t>(count) + 2, TTokenRole{});
    ended_ = false;
    int start = 1;
    while (start <= count_) {
        const TTokenInfo& token = set.Token(start);
        if (token.text.empty() || token.text[0] == '*')
            return; // a trailing comment
        const TKeywordInfo* command = start == 1
                                          ? (token.type == vtCommand ? token.keyword : nullptr)
                                          : data.GetKeywordData(token.text, vtCommand);
        if (!command || command->resultType != vtCommand)
            return;
        roles_[start] = {vtCommand, command, 0, 0};
        p_ = start;
        Parameters(*command, start);
        if (ended_)
            return;
        start = p_ + 1;
    }
    roles_[count_ + 1] = {vtCommand, nullptr, 0, 0};
}

// Moves to the next position; past the last token it records what that
// position wants and ends the walk.
bool TStatementWalk::Next(TValueType wanted, int owner, int parameter) {
    ++p_;
    if (p_ <= count_)
        return true;
    roles_[count_ + 1] = {wanted, nullptr, owner, parameter};
    ended_ = true;
    return false;
}

void TStatementWalk::Parameters(const TKeywordInfo& keyword, int owner) {
    for (int i = 1; i <= keyword.parameterCount && !ended_; ++i) {
        const TValueType type = keyword.parameters[static_cast<size_t>(i) - 1].type;
        if (type == vtCondition)
            Condition(owner, i);
        else if (Next(type, owner, i))
            Value(type, owner, i);
    }
}

void TStatementWalk::Value(TValueType wanted, int owner, int parameter) {
    const TTokenInfo& token = set_->Token(p_);
    roles_[p_] = {wanted, token.isKeyword ? token.keyword : nullptr, owner, parameter};
    if (wanted != vtLabel && token.isKeyword && token.keyword->resultType != vtCommand)
        Parameters(*token.keyword, p_);
}

void TStatementWalk::Condition(int owner, int parameter) {
    for (;;) {
        if (!Next(vtAnything, owner, parameter))
            return;
        Value(vtAnything, owner, parameter);
        if (ended_ || !Next(vtCondition, owner, parameter))
            return;
        roles_[p_] = {vtCondition, nullptr, owner, parameter};
        if (!Next(vtAnything, owner, parameter))
            return;
        Value(vtAnything, owner, parameter);
        if (ended_ || p_ + 1 > count_ || !IsConditionJoiner(set_->Token(p_ + 1).text))
            return;
        ++p_;
        roles_[p_] = {vtCondition, nullptr, owner, parameter};
    }
}
