#include "platform/RegFile.h"

#include "base/FileIO.h"

#include <cstdio>

namespace {

enum class TFormat { Unknown, RegEdit, Wine };

TFormat FormatOf(std::string_view header) {
    if (header == "REGEDIT4" || header == "Windows Registry Editor Version 5.00")
        return TFormat::RegEdit;
    if (header == "WINE REGISTRY Version 2")
        return TFormat::Wine;
    return TFormat::Unknown;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters beyond 8 bits have no place in the program's 8-bit text.
char NarrowChar(unsigned code) {
    return code <= 0xFF ? char(code) : '?';
}

// Reads the escape after a backslash at text[pos]; advances pos past it.
char ReadEscape(std::string_view text, size_t& pos) {
    const char c = text[pos++];
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'e':
        return '\x1b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case 'x': {
        unsigned code = 0;
        for (int i = 0; i < 4 && pos < text.size() && HexDigit(text[pos]) >= 0; ++i)
            code = code * 16 + unsigned(HexDigit(text[pos++]));
        return NarrowChar(code);
    }
    default:
        break;
    }
    if (c >= '0' && c <= '7') {
        unsigned code = unsigned(c - '0');
        for (int i = 0; i < 2 && pos < text.size() && text[pos] >= '0' && text[pos] <= '7'; ++i)
            code = code * 8 + unsigned(text[pos++] - '0');
        return NarrowChar(code);
    }
    return c; // backslash, quote and anything else stand for themselves
}

// Reads text up to an unescaped terminator starting at pos; false when the
// line ends first. pos ends just past the terminator.
bool ReadEscaped(std::string_view text, size_t& pos, char terminator, std::string& out) {
    out.clear();
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == terminator)
            return true;
        if (c == '\\' && pos < text.size())
            out += ReadEscape(text, pos);
        else
            out += c;
    }
    return false;
}

bool ParseDword(std::string_view digits, uint32_t& out) {
    if (digits.empty() || digits.size() > 8)
        return false;
    out = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        out = out * 16 + uint32_t(d);
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The lines of a text one by one, as SplitLines cuts them, without a copy of
// each: a Wine prefix's registry runs to millions of lines.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        if (pos_ >= text_.size())
            return false;
        const size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            line = text_.substr(pos_, end - pos_);
            pos_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        ++number_;
        return true;
    }
    // The number of the line Next gave last, from 1.
    int Number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// Whether the key path lies in one of the kept keys (all of them when there
// are none), part by part and without regard to case.
bool IsKept(const std::string& key, const std::vector<std::vector<std::string>>& kept) {
    if (kept.empty())
        return true;
    const std::vector<std::string> parts = SplitKeyPath(key);
    for (const std::vector<std::string>& keep : kept) {
        size_t i = 0;
        while (i < keep.size() && i < parts.size() && SameRegistryName(keep[i], parts[i]))
            ++i;
        if (i == keep.size())
            return true;
    }
    return false;
}

class TRegParser {
public:
    TRegParser(TFormat format, const std::string& rootPrefix,
               const std::vector<std::vector<std::string>>& kept, TRegistryTree& tree,
               TRegParseResult& result)
        : format_(format), rootPrefix_(rootPrefix), kept_(kept), tree_(tree), result_(result) {}

    void KeyLine(std::string_view line) {
        std::string name;
        size_t pos = 1;
        bool closed;
        if (format_ == TFormat::Wine) {
            closed = ReadEscaped(line, pos, ']', name);
        } else {
            const size_t end = line.rfind(']');
            closed = end != std::string_view::npos && end > 0;
            if (closed)
                name = std::string(line.substr(1, end - 1));
        }
        key_ = nullptr;
        // A line break in a key name has no written form.
        if (!closed || name.find_first_of("\r\n") != std::string::npos)
            return Skip();
        if (!name.empty() && name[0] == '-')
            return; // a deletion entry names no key to fill
        if (format_ == TFormat::RegEdit && !StripRoot(name))
            return;
        if (IsKept(name, kept_) && !(key_ = tree_.FindOrCreate(name)))
            return Skip();
    }

    void ValueLine(std::string_view line) {
        std::string name;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else {
            pos = 1;
            if (!ReadEscaped(line, pos, '"', name))
                return Skip();
        }
        std::string_view rest = TrimStart(line.substr(pos));
        if (rest.empty() || rest[0] != '=')
            return Skip();
        rest = TrimStart(rest.substr(1));
        if (!key_)
            return; // values of a key outside the root, or of a faulty key line
        TRegValue value;
        if (!ParseData(rest, value))
            return Skip();
        key_->SetValue(name, std::move(value));
    }

    // The number of the line now read, for the lines passed over.
    void AtLine(int number) { line_ = number; }

    void Skip() {
        if (result_.skippedLines++ == 0)
            result_.firstSkippedLine = line_;
    }

private:
    bool StripRoot(std::string& name) const {
        if (rootPrefix_.empty())
            return true;
        const std::vector<std::string> parts = SplitKeyPath(name);
        if (parts.empty() || !SameRegistryName(parts[0], rootPrefix_))
            return false;
        std::string relative;
        for (size_t i = 1; i < parts.size(); ++i)
            relative += (i > 1 ? "\\" : "") + parts[i];
        name = relative;
        return true;
    }

    static bool ParseData(std::string_view data, TRegValue& value) {
        size_t pos = 1;
        if (StartsWith(data, "\"")) {
            value.type = TRegValueType::String;
            return ReadEscaped(data, pos, '"', value.text);
        }
        if (StartsWith(data, "str(2):\"")) {
            pos = 8;
            value.type = TRegValueType::String;
            return ReadEscaped(data, pos, '"', value.text);
        }
        if (StartsWith(data, "dword:")) {
            value.type = TRegValueType::Integer;
            return ParseDword(TrimEnd(data.substr(6)), value.number);
        }
        // A value still ending in its continuation mark lost its last line.
        if ((StartsWith(data, "hex") || StartsWith(data, "str(")) && data.back() != '\\') {
            value.type = TRegValueType::Other;
            value.rawData = std::string(data);
            return true;
        }
        return false;
    }

    TFormat format_;
    const std::string& rootPrefix_;
    const std::vector<std::vector<std::string>>& kept_;
    TRegistryTree& tree_;
    TRegParseResult& result_;
    TRegKey* key_ = nullptr;
    int line_ = 0;
};

} // namespace

TRegParseResult ParseRegText(std::string_view text, const std::string& rootPrefix,
                             TRegistryTree& tree, const std::vector<std::string>& keptKeys) {
    TRegParseResult result;
    TLineReader lines(text);
    std::string_view header;
    bool any = false;
    while ((any = lines.Next(header)) && TrimEnd(header).empty()) {
    }
    if (!any)
        return result;
    header = TrimEnd(header);
    if (StartsWith(header, "\xEF\xBB\xBF"))
        header.remove_prefix(3);
    TFormat format = FormatOf(header);
    // A .reg file whose header was lost, or deleted by hand, still reads as
    // one from its first key on.
    result.headerMissing = format == TFormat::Unknown && StartsWith(header, "[");
    if (result.headerMissing)
        format = TFormat::RegEdit;
    if (format == TFormat::Unknown)
        return result;
    result.recognised = true;

    std::vector<std::vector<std::string>> kept;
    for (const std::string& key : keptKeys)
        kept.push_back(SplitKeyPath(key));
    TRegParser parser(format, rootPrefix, kept, tree, result);
    size_t after = 0;          // lines read after the first
    std::string_view lastRead; // the text's last line
    auto next = [&](std::string_view& line) {
        if (!lines.Next(line))
            return false;
        ++after;
        lastRead = line;
        return true;
    };
    std::string_view raw = header;
    for (bool first = result.headerMissing; first || next(raw); first = false) {
        parser.AtLine(lines.Number());
        std::string line(TrimStart(TrimEnd(raw)));
        // Binary values continue over lines that end in a backslash.
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos &&
               next(raw)) {
            line.pop_back();
            line += TrimStart(TrimEnd(raw));
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
            parser.KeyLine(line);
        else if (line[0] == '"' || line[0] == '@')
            parser.ValueLine(line);
        else
            parser.Skip();
    }
    result.complete = after > 0 && TrimEnd(lastRead).empty();
    return result;
}

namespace {

std::string EscapeString(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void FormatKey(const TRegKey& key, const std::string& path, std::string& out) {
    if (!key.Values().empty()) {
        out += "[" + path + "]\r\n";
        for (const auto& [name, value] : key.Values()) {
            out += name.empty() ? std::string("@=") : "\"" + EscapeString(name) + "\"=";
            if (value.type == TRegValueType::String) {
                out += "\"" + EscapeString(value.text) + "\"";
            } else if (value.type == TRegValueType::Integer) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "dword:%08x", unsigned(value.number));
                out += digits;
            } else {
                out += value.rawData;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    for (const auto& [name, sub] : key.subKeys)
        FormatKey(*sub, path.empty() ? name : path + "\\" + name, out);
}

} // namespace

std::string FormatRegText(const TRegistryTree& tree, const std::string& rootPrefix) {
    std::string out = "REGEDIT4\r\n\r\n";
    FormatKey(tree.Root(), rootPrefix, out);
    return out;
}
