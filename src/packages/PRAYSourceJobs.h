// The file-level jobs of PRAY source: building a package from a source file
// or from a script's CAOS2PRAY directives, and writing a package as source.
// Each names the file, line and column of a problem and writes nothing then.
#pragma once

#include "packages/AgentClasses.h"
#include "packages/PRAYSourceBuild.h"

#include <functional>
#include <string>
#include <vector>

// True, with error set, when packagePath is the file at sourcePath itself (a
// source saved under a package's extension, a Pray-File naming its own
// script): the build would put the package where the only copy of the source
// is.
bool PackageIsItsOwnSource(const std::string& sourcePath, const std::string& packagePath,
                           std::string& error);

// Builds the package the source file describes and saves it to outPath;
// refused when outPath is the source itself.
bool BuildPRAYSourceFile(const std::string& sourcePath, const std::string& outPath,
                         TPRAYSourceBuildOptions options, std::string& error);

// The package name a source file builds by default: its name with ".agents".
std::string DefaultPackagePath(const std::string& sourcePath);

// Builds the package a script's directives describe; outPath empty takes the
// "Pray-File" name beside the script. written gets the path saved, which is
// never the script itself. When
// mayReplace is given it is asked with that path before anything is written;
// false from it writes nothing and returns false with error left empty.
bool BuildCaos2PrayScript(const std::string& scriptPath, const std::vector<std::string>& lines,
                          const std::string& outPath, TPRAYSourceBuildOptions options,
                          std::string& written, std::string& error,
                          const std::function<bool(const std::string&)>& mayReplace = {});

// Writes the package as PRAY source into folder (NAME.txt beside one file per
// raw block and long script); written gets every path, the source last. A
// file there that holds something else than it would write (a script edited
// since an earlier decompile, say) is replaced only when overwrite is set;
// otherwise replaced lists every such file and nothing at all is written.
bool DecompilePRAYPackage(const TPRAYFile& package, const std::string& packagePath,
                          const std::string& folder, bool overwrite,
                          std::vector<std::string>& written, std::vector<std::string>& replaced,
                          std::string& error);

// Writes the package as PRAY source to sourcePath, its raw blocks and long
// scripts as files beside it, as the package window's Save as PRAY Source;
// packageName goes into the opening comment. written gets every path, the
// source last.
bool SavePRAYSource(const TPRAYFile& package, const std::string& packageName,
                    const std::string& sourcePath, std::vector<std::string>& written,
                    std::string& error);

// True, with error set, when SavePRAYSource to sourcePath would write the
// source or a file beside it over the package at packagePath.
bool PRAYSourceWritesOverPackage(const TPRAYFile& package, const std::string& packagePath,
                                 const std::string& sourcePath, std::string& error);

// The files beside sourcePath that SavePRAYSource would replace with other
// bytes than they hold now (a script edited since an earlier save, say).
std::vector<std::string> PRAYSourceFilesReplaced(const TPRAYFile& package,
                                                 const std::string& packageName,
                                                 const std::string& sourcePath);
