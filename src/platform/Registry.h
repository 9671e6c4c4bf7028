// A small registry-like store: keys named by backslash paths and compared
// without regard to case, each holding typed values (strings and 32-bit
// integers) and ordered subkeys. The settings and the installed games are
// read through it whatever stands behind it: the Windows registry, a .reg
// text file, a Wine prefix's system.reg, or memory in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class TRegRead { Ok, Missing, WrongType };

class TRegistry {
public:
    virtual ~TRegistry() = default;

    virtual bool KeyExists(const std::string& key) const = 0;
    // Opens the key, creating it and its parents when absent; false when the
    // store cannot hold it.
    virtual bool CreateKey(const std::string& key) = 0;
    // In the order the registry enumerates them (by name, without regard to
    // case); empty for a missing key.
    virtual std::vector<std::string> SubKeyNames(const std::string& key) const = 0;

    virtual TRegRead ReadString(const std::string& key, const std::string& name,
                                std::string& out) const = 0;
    virtual TRegRead ReadInteger(const std::string& key, const std::string& name,
                                 int32_t& out) const = 0;
    // The key must exist (CreateKey); false on failure.
    virtual bool WriteString(const std::string& key, const std::string& name,
                             const std::string& value) = 0;
    virtual bool WriteInteger(const std::string& key, const std::string& name, int32_t value) = 0;

    // Makes the writes so far permanent; error names the reason on failure.
    virtual bool Commit(std::string& error) = 0;
};

// Key names compare as the registry compares them: ASCII letters without
// regard to case; leading, trailing and doubled backslashes do not count.
std::vector<std::string> SplitKeyPath(const std::string& key);
bool SameRegistryName(const std::string& a, const std::string& b);

class TDiagnostics;

// The platform's per-user root (the settings) and local-machine root (the
// installed games); loading problems are added to diagnostics as warnings.
// A machine root read from a file holds only the keptKeys (all of it when
// there are none), and their subkeys also where a 64-bit prefix keeps them
// for 32-bit programs: a Wine prefix's registry is large and the games' keys
// are a few of it.
std::unique_ptr<TRegistry> MakeDefaultUserRegistry(TDiagnostics& diagnostics);
std::unique_ptr<TRegistry> MakeDefaultMachineRegistry(TDiagnostics& diagnostics,
                                                      const std::vector<std::string>& keptKeys);

// Where a store comes from: made on first use, so that loading it (and any
// warning that gives) happens when it is first needed, or lent by its owner.
class TStoreSource {
public:
    using TMaker = std::unique_ptr<TRegistry> (*)(TDiagnostics&);
    TStoreSource(TMaker make) : make_(make) {}
    TStoreSource(TRegistry& lent) : store_(&lent) {}

    // The problems of making it go to diagnostics.
    TRegistry& Get(TDiagnostics& diagnostics);

private:
    TMaker make_ = nullptr;
    std::unique_ptr<TRegistry> owned_;
    TRegistry* store_ = nullptr;
};
