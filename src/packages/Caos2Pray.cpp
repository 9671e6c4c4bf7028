#include "packages/Caos2Pray.h"

#include "base/AsciiCase.h"
#include "caos/ScriptSplitter.h"
#include "packages/PRAYCompiler.h"
#include "packages/PRAYSource.h"

#include <cctype>
#include <climits>
#include <stdexcept>

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsDirective(std::string_view line) {
    return Trimmed(line).substr(0, 2) == "*#";
}

// The first word of a line, lower-cased, as a command.
std::string FirstWord(std::string_view line) {
    line = Trimmed(line);
    size_t end = 0;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
        ++end;
    return LowerAscii(line.substr(0, end));
}

// Blank-separated words; quoted ones may hold blanks and \\ or \" escapes.
bool SplitWords(std::string_view text, std::vector<std::string>& words, std::string& problem) {
    size_t i = 0;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            return true;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                word += text[i++];
            }
            if (i >= text.size()) {
                problem = "a string is not closed";
                return false;
            }
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                word += text[i++];
        }
        words.push_back(std::move(word));
    }
}

// "key = value" with the '=' before any quotation mark.
bool SplitAssignment(std::string_view text, std::string& key, std::string_view& value) {
    size_t equals = text.find('=');
    if (equals == std::string_view::npos || text.substr(0, equals).find('"') != std::string::npos)
        return false;
    key = std::string(Trimmed(text.substr(0, equals)));
    value = Trimmed(text.substr(equals + 1));
    return !key.empty();
}

std::string TagName(const std::string& key) {
    std::string lower = LowerAscii(key);
    if (lower == "desc")
        return "Agent Description";
    if (lower == "anim")
        return "Agent Animation String";
    if (lower == "anim file")
        return "Agent Animation File";
    return key;
}

TPRAYSourceBlock InlineBlock(std::string type, std::string name, std::string file, int line) {
    TPRAYSourceBlock block;
    block.type = std::move(type);
    block.name = std::move(name);
    block.isInline = true;
    block.file = std::move(file);
    block.line = line;
    return block;
}

struct TAgentName {
    std::string type;
    std::string name; // empty: "C3-Name" without a name, the DS name
    int line = 0;
};

class TDirectiveReader {
public:
    TDirectiveReader(const TLinkedScriptReader& readLinked, TPRAYSourceError& error)
        : readLinked_(readLinked), error_(error) {}

    bool Read(const std::vector<std::string>& lines, TCaos2PrayPackage& package) {
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = Trimmed(lines[i]);
            if (IsDirective(line) && !Directive(Trimmed(line.substr(2)), int(i) + 1, package))
                return false;
        }
        return Finish(lines, package);
    }

private:
    bool Fail(int line, const std::string& message) {
        error_ = {line, 1, message};
        return false;
    }

    bool Directive(std::string_view text, int line, TCaos2PrayPackage& package) {
        std::string key;
        std::string_view value;
        if (SplitAssignment(text, key, value))
            return Tag(TagName(key), value, line);
        std::string command = FirstWord(text);
        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(text.substr(command.size()), words, problem))
            return Fail(line, problem);
        if (command == "pray-file")
            return OneWord(words, line, "Pray-File needs the package's file name",
                           package.prayFile);
        if (command.size() > 5 && command.compare(command.size() - 5, 5, "-name") == 0)
            return AgentBlock(text.substr(0, command.size() - 5), words, line);
        if (command == "depend" || command == "attach") {
            for (const std::string& name : words) {
                dependencies_.push_back(name);
                if (command == "attach")
                    inlined_.push_back(InlineBlock("FILE", FileNameOfPath(name), name, line));
            }
            return true;
        }
        if (command == "inline") {
            if (words.size() != 3 || words[0].size() != 4)
                return Fail(line, "Inline needs a block type, a name and a file");
            inlined_.push_back(InlineBlock(words[0], words[1], words[2], line));
            return true;
        }
        if (command == "link") {
            for (const std::string& name : words)
                if (!Linked(name, line))
                    return false;
            return true;
        }
        return Fail(line, "unknown directive \"" + command + "\"");
    }

    bool OneWord(const std::vector<std::string>& words, int line, const char* problem,
                 std::string& out) {
        if (words.size() != 1)
            return Fail(line, problem);
        out = words[0];
        return true;
    }

    bool AgentBlock(std::string_view prefix, const std::vector<std::string>& words, int line) {
        std::string upper;
        for (char c : prefix)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string type = upper == "DS" ? "DSAG" : upper == "C3" ? "AGNT" : upper;
        if (type.size() != 4)
            return Fail(line, "expected DS-Name, C3-Name or a four-letter block type before -Name");
        if (words.size() > 1 || (words.empty() && type != "AGNT"))
            return Fail(line, upper + "-Name needs one quoted name");
        agents_.push_back({type, words.empty() ? std::string() : words[0], line});
        return true;
    }

    bool Tag(const std::string& name, std::string_view value, int line) {
        TPRAYSourceTag tag;
        tag.name = name;
        tag.line = line;
        std::vector<std::string> words;
        std::string problem;
        if (!value.empty() && value.front() == '"') {
            if (!SplitWords(value, words, problem) || words.size() != 1)
                return Fail(line, problem.empty() ? "expected one quoted string after =" : problem);
            tag.text = words[0];
        } else {
            std::string digits(value);
            size_t used = 0;
            try {
                long long number = std::stoll(digits, &used);
                if (used != digits.size() || number < INT32_MIN || number > INT32_MAX)
                    throw std::out_of_range(digits);
                tag.isInteger = true;
                tag.integer = static_cast<int32_t>(number);
            } catch (const std::exception&) {
                return Fail(line, "expected a whole number or a quoted string after =");
            }
        }
        tags_.push_back(std::move(tag));
        return true;
    }

    bool Linked(const std::string& name, int line) {
        std::string text, reason;
        if (!readLinked_ || !readLinked_(name, text, reason))
            return Fail(line, "cannot read the linked script \"" + name + "\": " + reason);
        linkedScripts_.push_back(std::move(text));
        return true;
    }

    // The script's own text up to its "rscr" line, and the removal script
    // after it.
    static void CutRemovalScript(const std::vector<std::string>& lines, std::string& script,
                                 std::string& removal) {
        std::vector<std::string> own, rest;
        bool inRemoval = false;
        for (const std::string& line : lines) {
            if (!inRemoval && FirstWord(line) == "rscr") {
                inRemoval = true;
                continue;
            }
            (inRemoval ? rest : own).push_back(line);
        }
        script = ScriptText(own);
        removal = ScriptText(rest);
    }

    bool Finish(const std::vector<std::string>& lines, TCaos2PrayPackage& package) {
        if (agents_.empty())
            return Fail(1, "the script has no DS-Name, C3-Name or other -Name directive");
        std::string script, removal;
        CutRemovalScript(lines, script, removal);
        std::string dsName;
        for (const TAgentName& agent : agents_)
            if (agent.type == "DSAG")
                dsName = agent.name;
        for (const TAgentName& agent : agents_) {
            TPRAYSourceBlock block;
            block.type = agent.type;
            block.name = agent.name.empty() ? dsName : agent.name;
            block.line = agent.line;
            if (block.name.empty())
                return Fail(agent.line, "C3-Name without a name needs a DS-Name to take it from");
            AddStandardTags(block, script, removal);
            package.document.blocks.push_back(std::move(block));
        }
        package.document.blocks.insert(package.document.blocks.end(), inlined_.begin(),
                                       inlined_.end());
        return true;
    }

    void AddStandardTags(TPRAYSourceBlock& block, const std::string& script,
                         const std::string& removal) const {
        auto integer = [&](std::string name, int32_t value) {
            TPRAYSourceTag tag;
            tag.name = std::move(name);
            tag.isInteger = true;
            tag.integer = value;
            block.tags.push_back(std::move(tag));
        };
        auto text = [&](std::string name, std::string value) {
            TPRAYSourceTag tag;
            tag.name = std::move(name);
            tag.text = std::move(value);
            block.tags.push_back(std::move(tag));
        };
        integer("Agent Type", 0);
        integer("Dependency Count", static_cast<int32_t>(dependencies_.size()));
        for (size_t i = 0; i < dependencies_.size(); ++i) {
            integer("Dependency Category " + std::to_string(i + 1),
                    DependencyCategory(dependencies_[i]));
            text("Dependency " + std::to_string(i + 1), FileNameOfPath(dependencies_[i]));
        }
        integer("Script Count", static_cast<int32_t>(1 + linkedScripts_.size()));
        text("Script 1", script);
        for (size_t i = 0; i < linkedScripts_.size(); ++i)
            text("Script " + std::to_string(i + 2), linkedScripts_[i]);
        if (!removal.empty())
            text("Remove script", removal);
        block.tags.insert(block.tags.end(), tags_.begin(), tags_.end());
    }

    const TLinkedScriptReader& readLinked_;
    TPRAYSourceError& error_;
    std::vector<TAgentName> agents_;
    std::vector<std::string> dependencies_;
    std::vector<TPRAYSourceBlock> inlined_;
    std::vector<std::string> linkedScripts_;
    std::vector<TPRAYSourceTag> tags_;
};

} // namespace

bool HasCaos2PrayDirectives(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (IsDirective(line))
            return true;
    return false;
}

bool ReadCaos2Pray(const std::vector<std::string>& lines, const TLinkedScriptReader& readLinked,
                   TCaos2PrayPackage& package, TPRAYSourceError& error) {
    package = TCaos2PrayPackage{};
    return TDirectiveReader(readLinked, error).Read(lines, package);
}
