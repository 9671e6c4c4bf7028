#include "caos/BlockStructure.h"

#include "base/AsciiCase.h"
#include "caos/StatementWalk.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <string_view>

namespace {

struct TBlockKind {
    const char* opener;
    std::vector<const char*> closers;
    const char* closerText;
};

const std::vector<TBlockKind>& BlockKinds() {
    static const std::vector<TBlockKind> kinds = {
        {"doif", {"endi"}, "endi"},
        {"enum", {"next"}, "next"},
        {"esee", {"next"}, "next"},
        {"etch", {"next"}, "next"},
        {"epas", {"next"}, "next"},
        {"econ", {"next"}, "next"},
        {"escn", {"nscn"}, "nscn"},
        {"reps", {"repe"}, "repe"},
        {"loop", {"untl", "ever"}, "untl or ever"},
    };
    return kinds;
}

const TBlockKind* OpenerKind(std::string_view word) {
    for (const TBlockKind& kind : BlockKinds())
        if (word == kind.opener)
            return &kind;
    return nullptr;
}

bool Closes(const TBlockKind& kind, std::string_view word) {
    for (const char* closer : kind.closers)
        if (word == closer)
            return true;
    return false;
}

// "doif", or "enum, esee, etch, epas or econ": the openers a closer ends.
std::string OpenersOf(std::string_view closer) {
    std::vector<const char*> openers;
    for (const TBlockKind& kind : BlockKinds())
        if (Closes(kind, closer))
            openers.push_back(kind.opener);
    std::string text;
    for (size_t i = 0; i < openers.size(); ++i) {
        if (i > 0)
            text += i + 1 == openers.size() ? " or " : ", ";
        text += openers[i];
    }
    return text;
}

bool IsBlockCloser(std::string_view word) {
    for (const TBlockKind& kind : BlockKinds())
        if (Closes(kind, word))
            return true;
    return false;
}

std::string Quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

struct TOpenBlock {
    const TBlockKind* kind; // nullptr for a subr
    int line;
    bool hadElse = false;
    const char* Word() const { return kind ? kind->opener : "subr"; }
};

enum class TState { Install, Event, Removal, AfterEnd };

class TStructureChecker {
public:
    TStructureChecker(const TSyntaxData& data, TBlockStructure& out) : data_(data), out_(out) {}

    void Line(const std::string& text, int line);
    void Finish();

private:
    void Statement(std::string_view word, int start, int line, bool first);
    void StartPart(TState state, TScriptPartKind kind, int start, int line);
    void EndPart();
    void Open(const TBlockKind& kind, int line);
    void Close(std::string_view word, int line);
    void Middle(std::string_view word, int line);
    void Subroutine(int start, int line);
    void Return(int line);
    std::string Label(int start) const;
    int Integer(int position) const;
    int Depth() const {
        const bool inPart = state_ == TState::Event || state_ == TState::Removal ||
                            (state_ == TState::Install && explicitInstall_);
        return (inPart ? 1 : 0) + static_cast<int>(blocks_.size());
    }
    void Report(int line, std::string text) { out_.findings.push_back({line, std::move(text)}); }

    const TSyntaxData& data_;
    TBlockStructure& out_;
    std::unique_ptr<TTokenSet> set_ = std::make_unique<TTokenSet>();
    TStatementWalk walk_;
    std::string lower_;
    int count_ = 0;

    TState state_ = TState::Install;
    bool explicitInstall_ = false;
    bool partListed_ = false; // the implicit install part is listed at its first statement
    int partLine_ = 0;
    std::vector<TOpenBlock> blocks_;
    std::set<std::string> subroutineNames_;
    std::vector<std::pair<std::string, int>> calls_;
    int indent_ = 0;
};

void TStructureChecker::Line(const std::string& text, int line) {
    const int before = Depth();
    indent_ = before;
    lower_.assign(TrimCAOS(text));
    LowerAsciiInPlace(lower_);
    if (!lower_.empty() && lower_[0] != '*') {
        try {
            TokenizeLine(*set_, lower_, data_);
            count_ = set_->Count();
        } catch (const ECAOSLexicalError&) {
            count_ = std::max(0, set_->Count() - 1); // the token being read is incomplete
        }
        walk_.Walk(*set_, count_, data_);
        bool first = true;
        for (int p = 1; p <= count_; ++p) {
            if (!walk_.IsStatementStart(p))
                continue;
            Statement(walk_.Role(p).keyword->name, p, line, first);
            if (first)
                indent_ = std::min(indent_, Depth());
            first = false;
        }
    }
    out_.indents.push_back(std::max(0, indent_));
}

void TStructureChecker::Statement(std::string_view word, int start, int line, bool first) {
    if (word == "scrp" || word == "iscr" || word == "rscr") {
        if (word == "scrp")
            StartPart(TState::Event, TScriptPartKind::Event, start, line);
        else if (word == "iscr")
            StartPart(TState::Install, TScriptPartKind::Install, start, line);
        else
            StartPart(TState::Removal, TScriptPartKind::Removal, start, line);
        if (first)
            indent_ = 0;
        return;
    }
    if (word == "endm") {
        if (state_ == TState::AfterEnd)
            Report(line, "'endm' without a script to end");
        else
            EndPart();
        state_ = TState::AfterEnd;
        return;
    }
    if (state_ == TState::AfterEnd) {
        if (first)
            Report(line, Quoted(word) + " after 'endm' outside any script");
        return;
    }
    if (state_ == TState::Install && !explicitInstall_ && !partListed_) {
        out_.parts.push_back({TScriptPartKind::Install, line});
        partListed_ = true;
    }
    if (const TBlockKind* kind = OpenerKind(word))
        Open(*kind, line);
    else if (IsBlockCloser(word))
        Close(word, line);
    else if (word == "elif" || word == "else") {
        Middle(word, line);
        if (first && !blocks_.empty() && blocks_.back().kind == OpenerKind("doif"))
            indent_ = Depth() - 1;
    } else if (word == "subr")
        Subroutine(start, line);
    else if (word == "retn")
        Return(line);
    else if (word == "gsub")
        calls_.emplace_back(Label(start), line);
}

void TStructureChecker::StartPart(TState state, TScriptPartKind kind, int start, int line) {
    if (state_ == TState::Event)
        Report(partLine_, "'scrp' is not closed by 'endm'");
    if (state_ != TState::AfterEnd)
        EndPart();
    state_ = state;
    explicitInstall_ = state == TState::Install;
    partListed_ = true;
    partLine_ = line;
    TScriptPart part{kind, line};
    if (kind == TScriptPartKind::Event) {
        part.family = Integer(start + 1);
        part.genus = Integer(start + 2);
        part.species = Integer(start + 3);
        part.event = Integer(start + 4);
    }
    out_.parts.push_back(part);
}

// Everything still open is reported at its own line; an event script must
// end with endm, the install and removal scripts may run to the file's end.
void TStructureChecker::EndPart() {
    for (const TOpenBlock& block : blocks_)
        if (block.kind)
            Report(block.line, Quoted(block.kind->opener) + " is not closed by " +
                                   Quoted(block.kind->closerText));
    blocks_.clear();
    for (const auto& [name, line] : calls_)
        if (!subroutineNames_.count(name))
            Report(line, "'gsub " + name + "': no 'subr " + name + "' in this script");
    calls_.clear();
    subroutineNames_.clear();
}

void TStructureChecker::Finish() {
    out_.depthAtEnd = Depth();
    if (state_ == TState::Event)
        Report(partLine_, "'scrp' is not closed by 'endm'");
    if (state_ != TState::AfterEnd)
        EndPart();
    std::stable_sort(
        out_.findings.begin(), out_.findings.end(),
        [](const TStructureFinding& a, const TStructureFinding& b) { return a.line < b.line; });
}

void TStructureChecker::Open(const TBlockKind& kind, int line) {
    blocks_.push_back({&kind, line});
}

// A closer ends the innermost block it fits; blocks opened inside that one
// and left open are reported. A closer that fits none is reported itself.
void TStructureChecker::Close(std::string_view word, int line) {
    auto fits = std::find_if(blocks_.rbegin(), blocks_.rend(), [&](const TOpenBlock& block) {
        return block.kind && Closes(*block.kind, word);
    });
    if (fits == blocks_.rend()) {
        Report(line, Quoted(word) + " without a matching " + OpenersOf(word));
        return;
    }
    const size_t keep = static_cast<size_t>(blocks_.rend() - fits) - 1;
    for (size_t i = blocks_.size() - 1; i > keep; --i)
        if (blocks_[i].kind)
            Report(blocks_[i].line, Quoted(blocks_[i].kind->opener) + " is not closed by " +
                                        Quoted(blocks_[i].kind->closerText));
    blocks_.resize(keep);
}

void TStructureChecker::Middle(std::string_view word, int line) {
    if (blocks_.empty() || blocks_.back().kind != OpenerKind("doif")) {
        Report(line, Quoted(word) + " without a matching doif");
        return;
    }
    if (blocks_.back().hadElse)
        Report(line, Quoted(word) + " after 'else'");
    if (word == "else")
        blocks_.back().hadElse = true;
}

// A subroutine runs to its retn; one that ends without it (every branch
// returning) ends where the next subr or the script begins.
void TStructureChecker::Subroutine(int start, int line) {
    const std::string name = Label(start);
    out_.subroutines.push_back({name, line});
    subroutineNames_.insert(name);
    if (!blocks_.empty() && !blocks_.back().kind)
        blocks_.pop_back();
    if (!blocks_.empty()) {
        Report(line, "'subr' inside an open " + Quoted(blocks_.back().Word()));
        return;
    }
    blocks_.push_back({nullptr, line});
}

// retn ends the subroutine when it stands at the subroutine's own level;
// deeper inside, it is an early return.
void TStructureChecker::Return(int line) {
    if (!blocks_.empty() && !blocks_.back().kind) {
        blocks_.pop_back();
        return;
    }
    if (std::none_of(blocks_.begin(), blocks_.end(),
                     [](const TOpenBlock& block) { return !block.kind; }))
        Report(line, "'retn' outside a subr");
}

std::string TStructureChecker::Label(int start) const {
    return start + 1 <= count_ && walk_.Role(start + 1).owner == start ? set_->Token(start + 1).text
                                                                       : std::string();
}

int TStructureChecker::Integer(int position) const {
    return position <= count_ && set_->Token(position).type == vtInteger
               ? set_->Token(position).integerValue
               : 0;
}

} // namespace

TBlockStructure CheckBlockStructure(const std::vector<std::string>& lines,
                                    const TSyntaxData& data) {
    TBlockStructure structure;
    structure.indents.reserve(lines.size());
    TStructureChecker checker(data, structure);
    for (size_t i = 0; i < lines.size(); ++i)
        checker.Line(lines[i], static_cast<int>(i));
    checker.Finish();
    return structure;
}

std::vector<TSyntaxAreaEntry> StructureEntries(const TBlockStructure& structure) {
    std::vector<TSyntaxAreaEntry> entries;
    entries.reserve(structure.findings.size());
    for (const TStructureFinding& finding : structure.findings)
        entries.push_back(
            {"line " + std::to_string(finding.line) + ": " + finding.text, finding.line});
    return entries;
}

int SubroutineLine(const TBlockStructure& structure, std::string_view name, int fromLine) {
    int partStart = 0, partEnd = INT_MAX;
    for (const TScriptPart& part : structure.parts) {
        if (part.line <= fromLine)
            partStart = part.line;
        else {
            partEnd = part.line;
            break;
        }
    }
    for (const TSubroutineLabel& label : structure.subroutines)
        if (label.name == name && label.line >= partStart && label.line < partEnd)
            return label.line;
    return -1;
}
