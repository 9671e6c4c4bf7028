#include "packages/PRAYSourceJobs.h"

#include "base/FileIO.h"
#include "packages/Caos2Pray.h"
#include "packages/PRAYSource.h"
#include "packages/PRAYSourceWriter.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxSourceBytes = size_t(64) << 20;

std::string FolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

std::string WithoutExtension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool Save(TPRAYFile& package, const std::string& outPath, std::string& error) {
    TDiagnostics diagnostics;
    if (package.SaveToFile(outPath, diagnostics))
        return true;
    error = "Cannot write the package \"" + outPath + "\".";
    for (const TDiagnostic& problem : diagnostics.Items())
        error += " " + problem.text;
    return false;
}

// True, with error set, when packagePath is one of the files the package
// was built from: saving would replace that file with the package.
bool PackageIsAFileItPacks(const std::vector<std::string>& filesRead,
                           const std::string& packagePath, std::string& error) {
    for (const std::string& file : filesRead) {
        if (IsSameFile(file, packagePath)) {
            error = "The package would be written over \"" + packagePath +
                    "\", a file it packs; name the package another file.";
            return true;
        }
    }
    return false;
}

} // namespace

std::string DefaultPackagePath(const std::string& sourcePath) {
    return (fs::path(FolderOf(sourcePath)) /
            (WithoutExtension(FileNameOfPath(sourcePath)) + ".agents"))
        .string();
}

bool PackageIsItsOwnSource(const std::string& sourcePath, const std::string& packagePath,
                           std::string& error) {
    if (!IsSameFile(sourcePath, packagePath))
        return false;
    error = "The package would be written over its own source, \"" + sourcePath +
            "\"; name the package another file.";
    return true;
}

bool BuildPRAYSourceFile(const std::string& sourcePath, const std::string& outPath,
                         TPRAYSourceBuildOptions options, std::string& error) {
    if (PackageIsItsOwnSource(sourcePath, outPath, error))
        return false;
    std::string text;
    if (!ReadWholeFile(sourcePath, text, error, kMaxSourceBytes))
        return false;
    TPRAYSourceDocument document;
    TPRAYSourceError problem;
    options.folder = FolderOf(sourcePath);
    TPRAYFile package;
    std::vector<std::string> filesRead;
    if (!ParsePRAYSource(text, document, problem) ||
        !BuildPRAYFromSource(document, options, package, problem, &filesRead)) {
        error = problem.Text(sourcePath);
        return false;
    }
    if (PackageIsAFileItPacks(filesRead, outPath, error))
        return false;
    return Save(package, outPath, error);
}

bool BuildCaos2PrayScript(const std::string& scriptPath, const std::vector<std::string>& lines,
                          const std::string& outPath, TPRAYSourceBuildOptions options,
                          std::string& written, std::string& error,
                          const std::function<bool(const std::string&)>& mayReplace) {
    options.folder = FolderOf(scriptPath);
    std::vector<std::string> filesRead;
    auto readLinked = [&](const std::string& name, std::string& text, std::string& reason) {
        std::string path;
        if (!ResolveSourceFile(options.folder, name, options.allowOutsideFolder, path, reason) ||
            !ReadWholeFile(path, text, reason, kMaxSourceBytes))
            return false;
        filesRead.push_back(path);
        return true;
    };
    TCaos2PrayPackage directives;
    TPRAYSourceError problem;
    TPRAYFile package;
    if (!ReadCaos2Pray(lines, readLinked, directives, problem) ||
        !BuildPRAYFromSource(directives.document, options, package, problem, &filesRead)) {
        error = problem.Text(scriptPath);
        return false;
    }
    written = outPath;
    if (written.empty()) {
        std::string reason;
        if (directives.prayFile.empty()) {
            error = scriptPath + ": no Pray-File directive names the package; give -o OUT";
            return false;
        }
        if (!ResolveSourceFile(options.folder, directives.prayFile, options.allowOutsideFolder,
                               written, reason)) {
            error = scriptPath + ": Pray-File " + reason;
            return false;
        }
    }
    if (PackageIsItsOwnSource(scriptPath, written, error) ||
        PackageIsAFileItPacks(filesRead, written, error) || (mayReplace && !mayReplace(written)))
        return false;
    return Save(package, written, error);
}

namespace {

std::vector<std::string> ReplacedBeside(const TPRAYSourceText& source, const std::string& folder) {
    std::vector<std::string> replaced;
    for (const TPRAYSourceFile& file : source.files) {
        const std::string path = JoinPath(folder, file.name);
        if (FileHoldsOtherBytes(path, file.data))
            replaced.push_back(path);
    }
    return replaced;
}

// Replaced together, so that a disk that fills part-way leaves an earlier
// save's source with the files it names, not with another package's.
bool WriteSource(const TPRAYSourceText& source, const std::string& sourcePath,
                 std::vector<std::string>& written, std::string& error) {
    const std::string folder = FolderOf(sourcePath);
    std::vector<std::string> paths;
    for (const TPRAYSourceFile& file : source.files)
        paths.push_back(JoinPath(folder, file.name));
    TAtomicFileGroup group;
    bool added = true;
    for (size_t i = 0; added && i < paths.size(); ++i)
        added = group.Add(paths[i], source.files[i].data, error, TLinkAtName::Replace);
    // The text last: it is the one the user asked for and names the others.
    if (added)
        group.Add(sourcePath, source.text, error);
    // Says again why an Add failed, and that nothing was written.
    if (!group.Commit(error))
        return false;
    paths.push_back(sourcePath);
    written.insert(written.end(), paths.begin(), paths.end());
    return true;
}

// True, with error set, when the source or a file beside it would be the
// package itself (by any name or link).
bool OverThePackage(const TPRAYSourceText& source, const std::string& sourcePath,
                    const std::string& packagePath, std::string& error) {
    std::vector<std::string> targets = {sourcePath};
    for (const TPRAYSourceFile& file : source.files)
        targets.push_back(JoinPath(FolderOf(sourcePath), file.name));
    for (const std::string& target : targets) {
        if (IsSameFile(target, packagePath)) {
            error = "Nothing was written: \"" + target + "\" is the package \"" + packagePath +
                    "\" itself.";
            return true;
        }
    }
    return false;
}

} // namespace

bool PRAYSourceWritesOverPackage(const TPRAYFile& package, const std::string& packagePath,
                                 const std::string& sourcePath, std::string& error) {
    const TPRAYSourceText source =
        WritePRAYSource(package, FileNameOfPath(packagePath), FileNameOfPath(sourcePath));
    return OverThePackage(source, sourcePath, packagePath, error);
}

std::vector<std::string> PRAYSourceFilesReplaced(const TPRAYFile& package,
                                                 const std::string& packageName,
                                                 const std::string& sourcePath) {
    return ReplacedBeside(WritePRAYSource(package, packageName, FileNameOfPath(sourcePath)),
                          FolderOf(sourcePath));
}

bool DecompilePRAYPackage(const TPRAYFile& package, const std::string& packagePath,
                          const std::string& folder, bool overwrite,
                          std::vector<std::string>& written, std::vector<std::string>& replaced,
                          std::string& error) {
    const std::string name = FileNameOfPath(packagePath);
    const std::string sourceName = SafeSourceFileName(WithoutExtension(name) + ".txt");
    const std::string sourcePath = JoinPath(folder, sourceName);
    const TPRAYSourceText source = WritePRAYSource(package, name, sourceName);
    replaced.clear();
    if (!overwrite) {
        replaced = ReplacedBeside(source, FolderOf(sourcePath));
        if (FileHoldsOtherBytes(sourcePath, source.text))
            replaced.push_back(sourcePath);
        if (!replaced.empty()) {
            error = "Nothing was written: files in \"" + folder +
                    "\" hold something else than the PRAY source would write over them.";
            return false;
        }
    }
    // Even when told to replace what is there: not the package being read.
    if (OverThePackage(source, sourcePath, packagePath, error))
        return false;
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed) {
        error = "Cannot create the folder \"" + folder + "\": " + failed.message() + ".";
        return false;
    }
    return WriteSource(source, sourcePath, written, error);
}

bool SavePRAYSource(const TPRAYFile& package, const std::string& packageName,
                    const std::string& sourcePath, std::vector<std::string>& written,
                    std::string& error) {
    return WriteSource(WritePRAYSource(package, packageName, FileNameOfPath(sourcePath),
                                       TPRAYSourceAuthor::PackageWindow),
                       sourcePath, written, error);
}
