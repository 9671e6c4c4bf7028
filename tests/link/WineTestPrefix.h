// A Wine prefix of the test program's own, made once on first use and
// removed with its wineserver at exit, holding one installed game.
#pragma once

#ifndef _WIN32

#include <string>
#include <vector>

// The game whose key the prefix's registry holds.
inline constexpr const char* kWineInstalledGame = "Orvo Wine Test";

class TWineTestPrefix {
public:
    // Made on the first call; later calls return the same prefix.
    static const TWineTestPrefix& Shared();
    ~TWineTestPrefix();

    // Why the tests needing the prefix skip: wine or the bridge is missing.
    const std::string& Unavailable() const { return unavailable_; }
    // Why they fail: wine is there but the prefix could not be made.
    const std::string& Failure() const { return failure_; }
    bool Ready() const { return unavailable_.empty() && failure_.empty(); }
    const std::string& Path() const { return path_; }
    // The built bridge, beside the test program.
    static std::string BridgePath();
    // Runs the program with WINEPREFIX set to the prefix; its exit status.
    int Run(const std::vector<std::string>& args) const { return RunCapturing(args, nullptr); }
    // The same, giving what the program printed.
    std::string Output(const std::vector<std::string>& args) const {
        std::string out;
        RunCapturing(args, &out);
        return out;
    }

private:
    TWineTestPrefix();
    int RunCapturing(const std::vector<std::string>& args, std::string* out) const;

    std::string path_;
    std::string unavailable_;
    std::string failure_;
};

// The processes this process has started and not yet reaped.
int ChildProcessCount();

#endif
