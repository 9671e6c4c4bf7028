#include "testgame/TestGameEvaluator.h"

#include "base/AsciiCase.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr const char* kPrefix = "execute\n";

struct TWord {
    std::string text;
    bool isString = false; // text is then the string's value
};

// Words split at blanks; a double-quoted string with \n, \" and \\ escapes is
// one word. Nothing when a string is left open.
std::optional<std::vector<TWord>> SplitWords(const std::string& script) {
    std::vector<TWord> words;
    size_t i = 0;
    while (i < script.size()) {
        unsigned char c = static_cast<unsigned char>(script[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        TWord word;
        if (c == '"') {
            word.isString = true;
            for (++i; i < script.size() && script[i] != '"'; ++i) {
                if (script[i] == '\\' && i + 1 < script.size())
                    ++i, word.text += script[i] == 'n' ? '\n' : script[i];
                else
                    word.text += script[i];
            }
            if (i >= script.size())
                return std::nullopt;
            ++i;
        } else {
            while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i])))
                word.text += script[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The number as the game prints it, or nothing when the word is no number.
std::optional<std::string> NumberText(const std::string& word) {
    char* end = nullptr;
    long integer = std::strtol(word.c_str(), &end, 10);
    if (!word.empty() && *end == '\0')
        return std::to_string(integer);
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0')
        return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return std::string(text);
}

TTestGameReply Failure(const std::string& message) {
    return {"### EXCEPTION: " + message + "\n", 1};
}

} // namespace

TTestGameReply EvaluateScript(const std::string& script) {
    std::optional<std::vector<TWord>> words = SplitWords(script);
    if (!words)
        return {script, 0};
    TTestGameReply reply;
    for (size_t i = 0; i < words->size(); i += 2) {
        std::string command = LowerAscii((*words)[i].text);
        if ((*words)[i].isString || (command != "outs" && command != "outv"))
            return {script, 0};
        if (i + 1 >= words->size())
            return Failure(command + " needs a value");
        const TWord& value = (*words)[i + 1];
        if (command == "outs") {
            if (!value.isString)
                return Failure("outs needs a string");
            reply.text += value.text;
        } else {
            std::optional<std::string> number =
                value.isString ? std::nullopt : NumberText(value.text);
            if (!number)
                return Failure("outv needs a number");
            reply.text += *number;
        }
    }
    return reply;
}

TTestGameReply AnswerRequest(const std::string& request) {
    if (request.compare(0, 8, kPrefix) != 0)
        return {request, 0};
    // The game reads the script as a C string.
    std::string script = request.substr(8);
    return EvaluateScript(script.substr(0, script.find('\0')));
}
