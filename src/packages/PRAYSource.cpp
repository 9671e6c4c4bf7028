#include "packages/PRAYSource.h"

#include "packages/PRAYSourceParser.h"

namespace {

constexpr const char* kLanguageLine = "\"en-gb\" # Targetted for british :) (US english etc)";

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string IntegerLine(const std::string& name, long long value) {
    return Quoted(name) + " " + std::to_string(value);
}

std::string StringLine(const std::string& name, const std::string& value) {
    return Quoted(name) + " " + Quoted(value);
}

std::vector<std::string> HeaderLines(const char* kind, const std::string& path) {
    return {"(-",
            std::string(" ") + kind,
            " Generated from " + FileNameOfPath(path) + " by OrvoPRAY",
            std::string(" ") + kMakerWebAddress,
            "-)",
            "",
            kLanguageLine,
            ""};
}

void AppendTags(std::vector<std::string>& lines, const TStandardPRAYBlock& block) {
    for (const TPRAYIntegerTag& tag : block.IntegerTags())
        lines.push_back(IntegerLine(tag.name, tag.value));
    for (const TPRAYStringTag& tag : block.StringTags())
        lines.push_back(StringLine(tag.name, tag.value));
}

void AppendAgent(std::vector<std::string>& lines, const TAgentBlock& agent) {
    lines.push_back("group AGNT " + Quoted(agent.name));
    lines.push_back(IntegerLine("Expires Day", agent.expiresDay));
    lines.push_back(IntegerLine("Expires Month", agent.expiresMonth));
    lines.push_back(IntegerLine("Expires Year", agent.expiresYear));
    lines.push_back(IntegerLine("Quantity Remaining", agent.quantityRemaining));
    lines.push_back(IntegerLine("Last Usage", agent.lastUsage));
    lines.push_back(IntegerLine("Reuse Interval", agent.reuseInterval));
    lines.push_back(IntegerLine("Thumbnail Width", agent.thumbnailWidth));
    lines.push_back(IntegerLine("Thumbnail Height", agent.thumbnailHeight));
    lines.push_back(StringLine("Agent Description", agent.description));
    lines.push_back(StringLine("Install Script", agent.installScript));
    lines.push_back(StringLine("Removal Script", agent.removalScript));
    lines.push_back(
        IntegerLine("Number of Events", static_cast<long long>(agent.eventScripts.size())));
    for (size_t i = 0; i < agent.eventScripts.size(); ++i)
        lines.push_back(StringLine("Event Script " + std::to_string(i + 1), agent.eventScripts[i]));
    lines.push_back(IntegerLine("Number of File Dependancies",
                                static_cast<long long>(agent.dependencies.size())));
    for (size_t i = 0; i < agent.dependencies.size(); ++i) {
        std::string prefix = "File Dependancy " + std::to_string(i + 1);
        lines.push_back(StringLine(prefix + " Name", agent.dependencies[i].fileName));
        lines.push_back(IntegerLine(prefix + " Type", agent.dependencies[i].type));
    }
}

void AppendAuthor(std::vector<std::string>& lines, const TAuthBlock& author) {
    lines.push_back("group AUTH \"Author Information\"");
    lines.push_back(IntegerLine("Day", author.day));
    lines.push_back(IntegerLine("Month", author.month));
    lines.push_back(IntegerLine("Year", author.year));
    lines.push_back(IntegerLine("Version", author.version));
    lines.push_back(IntegerLine("Revision", author.revision));
    lines.push_back(StringLine("Author Name", author.authorName));
    lines.push_back(StringLine("Author E-Mail", author.authorEmail));
    lines.push_back(StringLine("Author URL", author.authorURL));
    lines.push_back(StringLine("Author Comments", author.authorComments));
}

void AppendFile(std::vector<std::string>& lines, const TFileBlock& file) {
    lines.push_back("group AUTH " + Quoted(file.fileName));
    lines.push_back(IntegerLine("FileType", file.fileType));
    lines.push_back(IntegerLine("FileSize", file.DataLength()));
}

} // namespace

std::string FileNameOfPath(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsExtractableBlock(const TPRAYBlock& block) {
    return block.Type() == "FILE" && dynamic_cast<const TNullPRAYBlock*>(&block) != nullptr;
}

std::vector<std::string> PRAYBlockSourceLines(const TPRAYBlock& block, const std::string& path) {
    std::vector<std::string> lines = HeaderLines("CEngine PRAY File", path);
    lines.push_back("group " + block.Type() + " " + Quoted(block.Name()));
    if (block.Compressed())
        lines.push_back("# this block was compressed");
    if (auto* tagged = dynamic_cast<const TStandardPRAYBlock*>(&block))
        AppendTags(lines, *tagged);
    else if (IsExtractableBlock(block))
        lines.push_back("# file block - use Extract button to extract");
    else
        lines.push_back("# unknown block type, data may be missing");
    return lines;
}

std::vector<std::string> CobBlockSourceLines(const TCobBlock& block, bool creatures1,
                                             const std::string& path) {
    std::vector<std::string> lines =
        HeaderLines(creatures1 ? "Creatures 1 COB File" : "Creatures 2 COB File", path);
    if (auto* file = dynamic_cast<const TFileBlock*>(&block))
        AppendFile(lines, *file);
    else if (auto* agent = dynamic_cast<const TAgentBlock*>(&block))
        AppendAgent(lines, *agent);
    else if (auto* author = dynamic_cast<const TAuthBlock*>(&block))
        AppendAuthor(lines, *author);
    else
        lines.push_back("# unknown block type, data may be missing");
    return lines;
}

// Written to be built again: a quotation mark or backslash in a script is
// escaped, or the build would end the string there or read an escape; line
// ends stay as they are, so scripts span lines.
std::vector<std::string> CompiledPRAYSourceLines(const TStandardPRAYBlock& agent) {
    auto quoted = [](const std::string& text) { return QuotePRAYSourceString(text, false); };
    std::vector<std::string> lines = {
        "# PRAY Source File (generated by Orvo)",
        "# WARNING: this PRAY file may not compile properly using Zizuzudi Zodu tools...",
        "",
        kLanguageLine,
        "",
        "group " + agent.Type() + " " + quoted(agent.Name())};
    for (const TPRAYIntegerTag& tag : agent.IntegerTags())
        lines.push_back(quoted(tag.name) + " " + std::to_string(tag.value));
    for (const TPRAYStringTag& tag : agent.StringTags())
        lines.push_back(quoted(tag.name) + " " + quoted(tag.value));
    return lines;
}
