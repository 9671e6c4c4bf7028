// The file a window's build writes (a package built from its source): while
// it is the one the window wrote last it is replaced without a question, and
// anything else at its path (the package the source was decompiled from,
// another program's file) only when the user agrees.
#pragma once

#include "base/FileIO.h"

#include <string>

class TMessageSink;

class TBuildOutput {
public:
    // False when something the window did not write is at the path and the
    // user chose to keep it.
    bool MayReplace(const std::string& path, TMessageSink& sink) const;
    // Once the build wrote the path.
    void Written(const std::string& path);

private:
    std::string path_;
    TFileStamp stamp_;
};
