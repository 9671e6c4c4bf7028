#include "caos/unitSyntaxCheck.h"

#include "caos/StatementWalk.h"

#include <string_view>

namespace {

// Internal signal: a keyword ran out of tokens for its parameters.
class ENotEnoughParams : public EOrvoError {
public:
    ENotEnoughParams() : EOrvoError("not enough params") {}
};

// Internal signal: the findings list is full. Not an EOrvoError, so the
// catch-all of the condition parser cannot swallow it.
struct TFindingsFull {};

class TSyntaxChecker {
public:
    TSyntaxChecker(const TTokenSet& set, TCAOSErrorList& findings, TMessageSink& sink)
        : set_(set), findings_(findings), sink_(sink) {}

    void Run();

private:
    void ParseKeyword(const TTokenInfo& token);
    void ParseCondition();
    void StripConditionParam();
    void Add(TFindingKind kind, int tokenIndex = 0, TValueType expected = vtUnknown,
             TValueType got = vtUnknown);
    int Count() const { return set_.Count(); }

    const TTokenSet& set_;
    TCAOSErrorList& findings_;
    TMessageSink& sink_;
    int p_ = 1;
    int written_ = 0;
    bool mustStart_ = true;
};

void TSyntaxChecker::Add(TFindingKind kind, int tokenIndex, TValueType expected, TValueType got) {
    findings_[written_++] = TCAOSErrorInfo{tokenIndex, expected, got, kind};
    if (written_ == kFindingSlots - 1)
        throw TFindingsFull();
}

void TSyntaxChecker::Run() {
    try {
        if (Count() > 0) {
            try {
                ParseKeyword(set_.Token(1));
            } catch (const ENotEnoughParams&) {
            }
            if (p_ < Count())
                Add(fkTooManyParameters);
        }
    } catch (const TFindingsFull&) {
    }
    findings_[written_] = TCAOSErrorInfo{};
}

void TSyntaxChecker::ParseKeyword(const TTokenInfo& token) {
    if (mustStart_ && token.type != vtCommand) {
        Add(fkMustStartWithCommand);
        return;
    }
    mustStart_ = false;
    if (!token.isKeyword) {
        ShowNumberedMessage(18, true, sink_);
        return;
    }
    const TKeywordInfo& keyword = *token.keyword;
    for (const TKeywordParameter& parameter : keyword.parameters) {
        ++p_;
        if (p_ > Count()) {
            Add(fkNotEnoughParameters);
            throw ENotEnoughParams();
        }
        if (parameter.type == vtCondition) {
            ParseCondition();
        } else {
            const TTokenInfo& actual = set_.Token(p_);
            if (!TypesCompatible(actual.type, parameter.type))
                Add(fkMismatch, p_, parameter.type, actual.type);
        }
        if (p_ <= Count() && set_.Token(p_).isKeyword && parameter.type != vtLabel)
            ParseKeyword(set_.Token(p_));
    }
}

void TSyntaxChecker::ParseCondition() {
    try {
        StripConditionParam();
    } catch (const EOrvoError&) {
        return;
    }
    ++p_;
    if (p_ > Count()) {
        Add(fkNotEnoughParameters);
        p_ = Count();
        return;
    }
    if (!IsComparisonOperator(set_.Token(p_).text)) {
        Add(fkMismatch, p_, vtCondition, set_.Token(p_).type);
        return;
    }
    ++p_;
    try {
        StripConditionParam();
    } catch (const EOrvoError&) {
        return;
    }
    if (p_ >= Count())
        return;
    if (IsConditionJoiner(set_.Token(p_ + 1).text)) {
        p_ += 2;
        ParseCondition();
    }
}

void TSyntaxChecker::StripConditionParam() {
    if (p_ > Count()) {
        Add(fkNotEnoughParameters);
        p_ = Count();
        throw EOrvoError("this is caught by caller (syntaxchecktokenset->stripconditionparam)");
    }
    const TTokenInfo& token = set_.Token(p_);
    if (token.type == vtUnknown || token.type == vtCommand)
        Add(fkMismatch, p_, vtAnything, token.type);
    if (token.isKeyword)
        ParseKeyword(token);
}

} // namespace

void SyntaxCheckTokenSet(const TTokenSet& set, TCAOSErrorList& findings, TMessageSink& sink) {
    TSyntaxChecker(set, findings, sink).Run();
}

std::string FindingText(const TCAOSErrorInfo& finding) {
    switch (finding.kind) {
    case fkMismatch:
        return "mismatch on token " + std::to_string(finding.tokenIndex) + " expected " +
               TypeName(finding.expected) + " got " + TypeName(finding.got);
    case fkNotEnoughParameters:
        return "not enough parameters.";
    case fkTooManyParameters:
        return "too many parameters";
    case fkMustStartWithCommand:
        return "must start with command";
    default:
        return {};
    }
}

std::string FindingsText(const TCAOSErrorList& findings) {
    std::string text;
    for (const TCAOSErrorInfo& finding : findings) {
        if (finding.kind == fkEnd)
            break;
        text += FindingText(finding);
    }
    return text;
}
