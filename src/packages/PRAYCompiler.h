// Compile to PRAY without its dialogs: the dependency scan of a script, the
// dependency list, and the package of one "AGNT" block and one "FILE" block
// per dependency, written with its PRAY source text when asked.
#pragma once

#include "caos/unitSyntaxInformation.h"
#include "packages/AgentClasses.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 1 sound, 2 sprite, 3 genetics, 6 background, 7 catalogue, 0 anything else.
int DependencyCategory(const std::string& path);

// True for the sprite files a thumbnail may be: ".s16" and ".c16" in any case.
bool IsThumbnailFile(const std::string& path);

// Full paths of dependent files, kept sorted alphabetically ignoring case.
class TDependencyList {
public:
    void Add(const std::string& path);
    // Adds the path unless the list holds it in any letter case.
    bool AddIfMissing(const std::string& path);
    bool Contains(const std::string& path) const;
    void Remove(int index);
    int Count() const { return static_cast<int>(paths_.size()); }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::vector<std::string> paths_;
};

// A file a script names that is in none of the places it may be.
struct TMissingDependency {
    std::string name;                   // the file name first looked for
    std::vector<std::string> lookedFor; // every path tried, in order
};

// Adds the existing files the first command of each line names: sounds of
// snde, sndl, sndc and sndq, sprites of new: simp, new: vhcl, new: comp and gall.
// The keywords tell the prefix words ("new:") that join the next word. The
// files named but not found go to missing, when given, each once.
void ScanScriptDependencies(const std::vector<std::string>& lines, const std::string& imagesDir,
                            const std::string& soundsDir, TDependencyList& list,
                            const TSyntaxData& keywords,
                            std::vector<TMissingDependency>* missing = nullptr);

// The agent block a package for the game gets: "DSAG" for Docking Station,
// "AGNT" for the others.
std::string AgentBlockTypeFor(const std::string& gameName);
// The agent block types a package can be compiled with.
bool IsAgentBlockType(const std::string& type);

// The answers of the PRAY Compilation dialog.
struct TPRAYCompileOptions {
    std::string name = "Untitled";
    bool moveCamera = false;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    int32_t bioenergy = 0;
    std::string thumbnail; // full path of the thumbnail sprite
    std::string animation = "1";
    bool compress = true;
    bool saveSource = false;
    TDependencyList dependencies;
    std::string agentType = "AGNT";
    std::string script; // the script's own file, when it has one: never written over
};

// The event lines cut into scripts at each "scrp" line. Raises the
// tokeniser's error for a line whose first token cannot be read.
std::vector<std::string> CutEventScripts(const std::vector<std::string>& events,
                                         const TSyntaxData& keywords);

// Builds the package of a script's lines into out. False, with an error and
// out left empty, for a tokeniser error, a name too long for a block or a
// dependency that cannot be read.
bool BuildPRAYPackage(const std::vector<std::string>& lines, const TPRAYCompileOptions& options,
                      const TSyntaxData& keywords, TPRAYFile& out, TDiagnostics& diagnostics);

// Whether the source text may replace the file at the path, which holds
// something else (the source edited since an earlier compile, say).
using TMayReplaceSource = std::function<bool(const std::string& path)>;

// Builds the package and writes it to path, and its source text to path +
// ".ps" when asked; nothing is written when the package cannot be built, and
// the two files are replaced together. A source file that holds something
// else is replaced only when mayReplace, if given, agrees; otherwise nothing
// is written and false is returned without a diagnostic.
bool CompileToPRAY(const std::vector<std::string>& lines, const TPRAYCompileOptions& options,
                   const TSyntaxData& keywords, const std::string& path, TDiagnostics& diagnostics,
                   const TMayReplaceSource& mayReplace = {});
