// Where tests find the shipped data and the optional real sample files.
#pragma once

#include <string>
#include <vector>

// The repository's data/ folder (the per-game keyword files).
std::string RepoDataDir();
// The folder the programs are built into, with the keyword folders and the
// help pages copied beside them.
std::string BuiltProgramDir();
// The shared sample folder; empty when it is not on this machine, in which
// case tests that need it skip.
std::string SamplesDir();
// The real sample files of one kind (the folder under samples/), sorted;
// empty when there are none on this machine.
std::vector<std::string> SampleFiles(const std::string& kind);
// A fresh, empty temporary folder for one test; removed by the caller's
// TTempDir.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
