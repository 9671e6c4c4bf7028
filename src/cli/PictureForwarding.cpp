// orvo-cli blk, s16 and sprite: run by orvo-cli-pictures beside this program.
#include "cli/CliCommand.h"
#include "cli/PictureCommands.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

std::string PictureProgramPath() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string self = n > 0 ? std::string(buffer, size_t(n)) : std::string();
    size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" +
           kPictureProgram;
}

int Forward(const char* command, const std::vector<std::string>& args) {
    const std::string program = PictureProgramPath();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(command)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "orvo-cli: cannot run %s: %s\n", program.c_str(), std::strerror(errno));
    return kExitUsage;
}

TCliRegistrar gBlk({"blk", kBlkUsage, [](const auto& args) { return Forward("blk", args); }});
TCliRegistrar gS16({"s16", kS16Usage, [](const auto& args) { return Forward("s16", args); }});
TCliRegistrar gSprite({"sprite", kSpriteUsage,
                       [](const auto& args) { return Forward("sprite", args); }});

} // namespace
