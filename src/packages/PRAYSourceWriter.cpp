#include "packages/PRAYSourceWriter.h"

#include "base/AsciiCase.h"
#include "packages/PRAYSourceParser.h"

#include <set>

namespace {

// A string tag goes to a file of its own when it would not read well on one
// line: scripts, mostly.
constexpr size_t kLongValue = 200;

bool IsLong(const std::string& value) {
    return value.size() > kLongValue || value.find_first_of("\r\n") != std::string::npos;
}

std::string TagLine(const std::string& name, const std::string& value) {
    return QuotePRAYSourceString(name) + " " + value + "\n";
}

class TSourceWriter {
public:
    TSourceWriter(TPRAYSourceText& out, const std::string& reserved) : out_(out) {
        used_.insert(LowerAscii(reserved));
    }

    void Block(const TPRAYBlock& block) {
        const std::string head = block.Type() + " " + QuotePRAYSourceString(block.Name());
        if (auto* tagged = dynamic_cast<const TStandardPRAYBlock*>(&block)) {
            out_.text += "group " + head + "\n";
            for (const TPRAYIntegerTag& tag : tagged->IntegerTags())
                out_.text += TagLine(tag.name, std::to_string(tag.value));
            for (const TPRAYStringTag& tag : tagged->StringTags())
                out_.text += TagLine(tag.name, StringValue(block, tag));
        } else {
            std::string scratch;
            std::string_view data = block.Serialize(scratch);
            std::string name =
                AddFile(block.Type() == "FILE" ? block.Name() : block.Name() + "." + block.Type(),
                        std::string(data));
            out_.text += "inline " + head + " " + QuotePRAYSourceString(name) + "\n";
        }
        out_.text += "\n";
    }

private:
    std::string StringValue(const TPRAYBlock& block, const TPRAYStringTag& tag) {
        if (!IsLong(tag.value))
            return QuotePRAYSourceString(tag.value);
        bool script = LowerAscii(tag.name).find("script") != std::string::npos;
        std::string name =
            AddFile(block.Name() + " - " + tag.name + (script ? ".cos" : ".txt"), tag.value);
        return "@ " + QuotePRAYSourceString(name);
    }

    // Adds a file under a safe name not yet used, and returns that name.
    std::string AddFile(const std::string& wanted, std::string data) {
        std::string base = SafeSourceFileName(wanted), name = base;
        for (int n = 2; !used_.insert(LowerAscii(name)).second; ++n) {
            size_t dot = base.rfind('.');
            name = dot == std::string::npos || dot == 0
                       ? base + "-" + std::to_string(n)
                       : base.substr(0, dot) + "-" + std::to_string(n) + base.substr(dot);
        }
        out_.files.push_back({name, std::move(data)});
        return name;
    }

    TPRAYSourceText& out_;
    std::set<std::string> used_;
};

bool IsDeviceName(const std::string& name) {
    std::string stem = LowerAscii(name.substr(0, name.find('.')));
    static const std::set<std::string> devices = {"con", "prn", "aux", "nul"};
    if (devices.count(stem))
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

std::string SafeSourceFileName(const std::string& name) {
    std::string safe;
    for (unsigned char c : name)
        safe +=
            (c < 32 || c == 127 || std::string("/\\:*?\"<>|").find(char(c)) != std::string::npos)
                ? '_'
                : char(c);
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.'))
        safe.pop_back();
    size_t start = safe.find_first_not_of(". ");
    safe = start == std::string::npos ? std::string() : safe.substr(start);
    if (safe.empty() || IsDeviceName(safe))
        safe = "block" + (safe.empty() ? std::string() : "-" + safe);
    return safe;
}

TPRAYSourceText WritePRAYSource(const TPRAYFile& package, const std::string& packageName,
                                const std::string& sourceName, TPRAYSourceAuthor author) {
    TPRAYSourceText out;
    std::string shown = SafeSourceFileName(packageName);
    for (size_t at; (at = shown.find("-)")) != std::string::npos;)
        shown.replace(at, 2, "- )");
    const char* how = author == TPRAYSourceAuthor::PackageWindow
                          ? ", written by Save as PRAY Source;\n Build Package (F8) in the PRAY "
                            "source window makes the package again."
                          : ", written by orvo-cli pray decompile;\n orvo-cli pray build makes "
                            "the package again.";
    out.text = "(-\n PRAY source of " + shown + how + "\n-)\n\n\"en-GB\"\n\n";
    TSourceWriter writer(out, sourceName);
    for (int i = 0; i < package.Count(); ++i)
        writer.Block(package.Block(i));
    return out;
}
