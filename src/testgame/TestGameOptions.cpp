#include "testgame/TestGameOptions.h"

#include <cstdio>
#include <cstdlib>

const char* const kTestGameUsage =
    "usage: orvo-testgame [--game NAME] [--capacity BYTES] [--hold-mutex] [--die-on-request]\n"
    "                     [--bad-magic] [--stall] [--reply-size N [--reply-line N]]\n"
    "                     [--log FILE]\n"
    "                     [--tcp PORT [--port-file FILE]] [--ready-file FILE]\n"
    "Plays the game's side of the link: creates the shared-memory objects of the game\n"
    "(default \"Creatures 3\") and answers each request, or serves the TCP protocol of\n"
    "Linux-native engines on 127.0.0.1:PORT.\n";

namespace {

bool ParseNumber(const std::string& text, uint64_t limit, uint64_t& value) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || v > limit)
        return false;
    value = v;
    return true;
}

} // namespace

bool ParseTestGameOptions(const std::vector<std::string>& args, TTestGameOptions& options,
                          std::string& problem) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        uint64_t number = 0;
        if (a == "--hold-mutex")
            options.holdMutex = true;
        else if (a == "--die-on-request")
            options.dieOnRequest = true;
        else if (a == "--bad-magic")
            options.badMagic = true;
        else if (a == "--stall")
            options.stall = true;
        else if (a == "--game" && hasValue)
            options.game = args[++i];
        else if (a == "--log" && hasValue)
            options.logFile = args[++i];
        else if (a == "--port-file" && hasValue)
            options.portFile = args[++i];
        else if (a == "--ready-file" && hasValue)
            options.readyFile = args[++i];
        else if (a == "--capacity" && hasValue && ParseNumber(args[++i], 256u << 20, number) &&
                 number >= 1)
            options.capacity = uint32_t(number);
        else if (a == "--reply-size" && hasValue && ParseNumber(args[++i], UINT32_MAX, number))
            options.replySize = uint32_t(number);
        else if (a == "--reply-line" && hasValue && ParseNumber(args[++i], UINT32_MAX, number) &&
                 number >= 1)
            options.replyLine = uint32_t(number);
        else if (a == "--tcp" && hasValue && ParseNumber(args[++i], 65535, number))
            options.tcpPort = int(number);
        else {
            problem = "bad argument: " + a;
            return false;
        }
    }
    return true;
}

void LogRequest(const std::string& logFile, uint32_t size, const std::string& bytes) {
    if (logFile.empty())
        return;
    std::string line = std::to_string(size) + " ";
    for (char c : bytes) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\0':
            line += "\\0";
            break;
        default:
            line += c;
        }
    }
    line += '\n';
    if (FILE* f = std::fopen(logFile.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

void MarkReady(const std::string& readyFile) {
    if (readyFile.empty())
        return;
    if (FILE* f = std::fopen(readyFile.c_str(), "wb")) {
        std::fputs("ready\n", f);
        std::fclose(f);
    }
}
