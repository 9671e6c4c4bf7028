// CAOS2PRAY: the "*#" comment lines of a script that say how to package it.
// They are read into the same source document as PRAY source text, so one
// builder makes the package from either.
#pragma once

#include "packages/PRAYSourceParser.h"

#include <functional>
#include <string>
#include <vector>

// True when a line of the script is a "*#" directive.
bool HasCaos2PrayDirectives(const std::vector<std::string>& lines);

struct TCaos2PrayPackage {
    std::string prayFile; // from "Pray-File", may be empty
    TPRAYSourceDocument document;
};

// Reads a script named by "Link" into its text, or gives false and a reason.
using TLinkedScriptReader =
    std::function<bool(const std::string& name, std::string& text, std::string& reason)>;

// Reads the directives of the script whose lines are given into agent blocks
// (with the script, its removal script, linked scripts, dependencies and
// tags) and FILE blocks to inline. False, with the directive's line, when a
// directive cannot be read or the script names no agent block.
bool ReadCaos2Pray(const std::vector<std::string>& lines, const TLinkedScriptReader& readLinked,
                   TCaos2PrayPackage& package, TPRAYSourceError& error);
