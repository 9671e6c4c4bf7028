// Fuzzed files show many messages; they are answered without being printed.
#pragma once

#include "base/unitErrorHandler.h"

class TSilentSink : public TMessageSink {
public:
    TMessageAnswer Show(const std::string&, TMessageIcon, TMessageButtons) override {
        return TMessageAnswer::Ok;
    }
};

inline void InstallSilentSink() {
    static TSilentSink sink;
    SetMessageSink(&sink);
}
