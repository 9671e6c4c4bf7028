#include "shell/ui/BuildOutput.h"

#include "base/unitErrorHandler.h"

bool TBuildOutput::MayReplace(const std::string& path, TMessageSink& sink) const {
    const TFileStamp now = StampOfFile(path);
    if (!now.exists || (path == path_ && now == stamp_))
        return true;
    return sink.Show("Building the package replaces \"" + path +
                         "\", which this window did not build. Replace it?",
                     TMessageIcon::Warning, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TBuildOutput::Written(const std::string& path) {
    path_ = path;
    stamp_ = StampOfFile(path);
}
