#include "packages/PRAYCompiler.h"

#include "base/AsciiCase.h"
#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "caos/ScriptSplitter.h"
#include "caos/unitTokeniser.h"
#include "packages/PRAYSource.h"
#include "platform/WinePrefix.h"

#include <algorithm>

namespace {

// PRAY sizes are signed 32-bit.
constexpr size_t kMaxDependencyBytes = 0x7FFFFFFF;

std::string Extension(const std::string& path) {
    std::string name = FileNameOfPath(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot));
}

std::string WithoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The token without its first and last character, its quotation marks.
std::string Unquoted(const std::string& token) {
    return token.size() < 2 ? std::string() : token.substr(1, token.size() - 2);
}

// The text of the count-th token of rest; raises the tokeniser's errors.
std::string NthToken(std::string_view rest, int count, const TSyntaxData& keywords) {
    TTokenInfo token;
    for (int i = 0; i < count; ++i)
        rest = ParseToken(token, rest, vtCommand, keywords);
    return token.text;
}

std::string ExistingFile(const std::string& path) {
    return ResolvePathIgnoringCase(path);
}

// A sprite is looked for as C16 first, then as S16.
std::vector<std::string> SpritePaths(const std::string& imagesDir, const std::string& name) {
    return {imagesDir + name + ".c16", imagesDir + name + ".s16"};
}

// The paths the file one line names may have, in the order they are tried;
// none for a line that names no file.
std::vector<std::string> LineDependencyPaths(const std::string& line, const std::string& imagesDir,
                                             const std::string& soundsDir,
                                             const TSyntaxData& keywords) {
    TTokenInfo first;
    std::string_view rest = ParseToken(first, TrimCAOS(line), vtCommand, keywords);
    std::string command = LowerAscii(first.text);
    if (command == "snde" || command == "sndl" || command == "sndc" || command == "sndq")
        return {soundsDir + Unquoted(NthToken(rest, 1, keywords)) + ".wav"};
    if (command == "new: simp" || command == "new: vhcl" || command == "new: comp")
        return SpritePaths(imagesDir, Unquoted(NthToken(rest, 4, keywords)));
    if (command == "gall")
        return SpritePaths(imagesDir, Unquoted(NthToken(rest, 1, keywords)));
    return {};
}

// The first of the paths that names an existing file, or empty.
std::string FirstExisting(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::string existing = ExistingFile(path);
        if (FileExists(existing))
            return existing;
    }
    return {};
}

void AddMissing(std::vector<TMissingDependency>& missing, const std::vector<std::string>& paths) {
    std::string name = FileNameOfPath(paths.front());
    for (const TMissingDependency& known : missing)
        if (EqualIgnoringAsciiCase(known.name, name))
            return;
    missing.push_back({std::move(name), paths});
}

bool RefuseName(const std::string& name, TDiagnostics& diagnostics) {
    if (name.size() < kPRAYNameSize)
        return false;
    diagnostics.Error(
        "The block name \"" + name +
        "\" is too long: the length of a block name is restricted to 127 characters.");
    return true;
}

void AddIntegerTags(TStandardPRAYBlock& agent, const TPRAYCompileOptions& options,
                    size_t scriptCount) {
    if (options.moveCamera) {
        agent.AddIntegerTag("Camera X", options.cameraX);
        agent.AddIntegerTag("Camera Y", options.cameraY);
    }
    agent.AddIntegerTag("Agent Bioenergy Value", options.bioenergy);
    agent.AddIntegerTag("Agent Type", 0);
    const std::vector<std::string>& paths = options.dependencies.Paths();
    agent.AddIntegerTag("Dependency Count", static_cast<int32_t>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        agent.AddIntegerTag("Dependency Category " + std::to_string(i + 1),
                            DependencyCategory(paths[i]));
    agent.AddIntegerTag("Script Count", static_cast<int32_t>(scriptCount));
}

void AddStringTags(TStandardPRAYBlock& agent, const TPRAYCompileOptions& options,
                   const TScriptParts& parts, const std::vector<std::string>& eventScripts) {
    const std::vector<std::string>& paths = options.dependencies.Paths();
    for (size_t i = 0; i < paths.size(); ++i)
        agent.AddStringTag("Dependency " + std::to_string(i + 1), FileNameOfPath(paths[i]));
    std::string animationFile = FileNameOfPath(options.thumbnail);
    agent.AddStringTag("Agent Animation File", animationFile);
    agent.AddStringTag("Agent Animation Gallery", WithoutExtension(animationFile));
    agent.AddStringTag("Agent Animation String", options.animation);
    agent.AddStringTag("Script 1", ScriptText(parts.install));
    for (size_t i = 0; i < eventScripts.size(); ++i)
        agent.AddStringTag("Script " + std::to_string(i + 2), eventScripts[i]);
    agent.AddStringTag("Remove Script", ScriptText(parts.removal));
}

std::unique_ptr<TPRAYBlock> BuildFileBlock(const std::string& path, TDiagnostics& diagnostics) {
    std::string name = FileNameOfPath(path), data, error;
    if (RefuseName(name, diagnostics))
        return nullptr;
    if (!ReadWholeFile(path, data, error, kMaxDependencyBytes)) {
        diagnostics.Error("The dependency " + name + " cannot be packed. " + error);
        return nullptr;
    }
    std::unique_ptr<TPRAYBlock> block = CreatePRAYBlock("FILE");
    block->SetName(name);
    block->Load(std::move(data));
    return block;
}

} // namespace

int DependencyCategory(const std::string& path) {
    std::string extension = Extension(path);
    if (extension == ".wav")
        return 1;
    if (extension == ".c16" || extension == ".s16")
        return 2;
    if (extension == ".gen" || extension == ".gno")
        return 3;
    if (extension == ".blk")
        return 6;
    if (extension == ".catalogue")
        return 7;
    return 0;
}

bool IsThumbnailFile(const std::string& path) {
    std::string extension = Extension(path);
    return extension == ".s16" || extension == ".c16";
}

void TDependencyList::Add(const std::string& path) {
    paths_.insert(std::upper_bound(paths_.begin(), paths_.end(), path, LessIgnoringAsciiCase),
                  path);
}

bool TDependencyList::AddIfMissing(const std::string& path) {
    if (Contains(path))
        return false;
    Add(path);
    return true;
}

bool TDependencyList::Contains(const std::string& path) const {
    return std::any_of(paths_.begin(), paths_.end(),
                       [&](const std::string& held) { return EqualIgnoringAsciiCase(held, path); });
}

void TDependencyList::Remove(int index) {
    if (index >= 0 && index < Count())
        paths_.erase(paths_.begin() + index);
}

void ScanScriptDependencies(const std::vector<std::string>& lines, const std::string& imagesDir,
                            const std::string& soundsDir, TDependencyList& list,
                            const TSyntaxData& keywords, std::vector<TMissingDependency>* missing) {
    for (const std::string& line : lines) {
        std::vector<std::string> paths;
        try {
            paths = LineDependencyPaths(line, imagesDir, soundsDir, keywords);
        } catch (const ECAOSLexicalError&) {
            continue;
        }
        if (paths.empty())
            continue;
        std::string found = FirstExisting(paths);
        if (!found.empty())
            list.AddIfMissing(found);
        else if (missing)
            AddMissing(*missing, paths);
    }
}

std::string AgentBlockTypeFor(const std::string& gameName) {
    return gameName == "Docking Station" ? "DSAG" : "AGNT";
}

bool IsAgentBlockType(const std::string& type) {
    return type == "AGNT" || type == "DSAG";
}

std::vector<std::string> CutEventScripts(const std::vector<std::string>& events,
                                         const TSyntaxData& keywords) {
    std::vector<std::vector<std::string>> scripts;
    for (const std::string& line : events) {
        TTokenInfo first;
        ParseToken(first, LowerAscii(line), vtCommand, keywords);
        if (first.text == "scrp" || scripts.empty())
            scripts.emplace_back();
        scripts.back().push_back(line);
    }
    std::vector<std::string> texts;
    for (const std::vector<std::string>& script : scripts)
        texts.push_back(ScriptText(script));
    return texts;
}

bool BuildPRAYPackage(const std::vector<std::string>& lines, const TPRAYCompileOptions& options,
                      const TSyntaxData& keywords, TPRAYFile& out, TDiagnostics& diagnostics) {
    out.Clear();
    if (RefuseName(options.name, diagnostics))
        return false;
    TScriptParts parts = SplitScriptStrings(lines);
    diagnostics.Append(parts.diagnostics);
    std::vector<std::string> eventScripts;
    try {
        eventScripts = CutEventScripts(parts.events, keywords);
    } catch (const ECAOSLexicalError& error) {
        diagnostics.Error(error.what());
        return false;
    }
    auto agent = std::make_unique<TStandardPRAYBlock>();
    agent->SetType(options.agentType);
    agent->SetName(options.name);
    agent->SetCompressed(options.compress);
    AddIntegerTags(*agent, options, 1 + eventScripts.size());
    AddStringTags(*agent, options, parts, eventScripts);
    std::vector<std::unique_ptr<TPRAYBlock>> files;
    for (const std::string& path : options.dependencies.Paths()) {
        files.push_back(BuildFileBlock(path, diagnostics));
        if (!files.back())
            return false;
        // The game installs each file block under its name, so one of two
        // different files of a name would be lost without a word.
        const auto& added = static_cast<const TNullPRAYBlock&>(*files.back());
        for (size_t i = 0; i + 1 < files.size(); ++i)
            if (EqualIgnoringAsciiCase(files[i]->Name(), added.Name()) &&
                static_cast<const TNullPRAYBlock&>(*files[i]).Data() != added.Data()) {
                diagnostics.Error("Two dependencies are named " + added.Name() + " (\"" +
                                  options.dependencies.Paths()[i] + "\" and \"" + path +
                                  "\"): the game would install only one of them.");
                return false;
            }
    }
    out.Append(std::move(agent));
    for (std::unique_ptr<TPRAYBlock>& file : files)
        out.Append(std::move(file));
    return true;
}

namespace {

// True, with an error added, when the package or its source text would
// replace the script or a file it packs (by any name or link): the file
// would be lost.
bool WritesOverAnInput(const TPRAYCompileOptions& options, const std::string& path,
                       TDiagnostics& diagnostics) {
    std::vector<std::string> targets = {path};
    if (options.saveSource)
        targets.push_back(path + ".ps");
    std::vector<std::pair<std::string, const char*>> inputs;
    if (!options.script.empty())
        inputs.emplace_back(options.script, "the script being compiled");
    for (const std::string& dependency : options.dependencies.Paths())
        inputs.emplace_back(dependency, "a file the package packs");
    for (const auto& [input, what] : inputs)
        for (const std::string& target : targets) {
            if (IsSameFile(input, target)) {
                diagnostics.Error("Nothing was written: \"" + target + "\" is \"" + input + "\", " +
                                  what + ". Name the package another file.");
                return true;
            }
        }
    return false;
}

} // namespace

bool CompileToPRAY(const std::vector<std::string>& lines, const TPRAYCompileOptions& options,
                   const TSyntaxData& keywords, const std::string& path, TDiagnostics& diagnostics,
                   const TMayReplaceSource& mayReplace) {
    TPRAYFile package;
    std::string bytes, error;
    if (!BuildPRAYPackage(lines, options, keywords, package, diagnostics) ||
        WritesOverAnInput(options, path, diagnostics))
        return false;
    if (!package.SaveToBytes(bytes, diagnostics)) {
        diagnostics.Error("Nothing was written to \"" + path + "\"; the old file is unchanged.");
        return false;
    }
    // The package and its source text are replaced together or not at all.
    TAtomicFileGroup files;
    bool written = files.Add(path, bytes, error);
    if (written && options.saveSource) {
        const auto& agent = static_cast<const TStandardPRAYBlock&>(package.Block(0));
        const std::string sourcePath = path + ".ps";
        const std::string source = JoinLinesCRLF(CompiledPRAYSourceLines(agent));
        if (mayReplace && FileHoldsOtherBytes(sourcePath, source) && !mayReplace(sourcePath))
            return false;
        written = files.Add(sourcePath, source, error);
    }
    if (!written || !files.Commit(error)) {
        diagnostics.Error(error);
        return false;
    }
    return true;
}
