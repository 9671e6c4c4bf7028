// The sink of checks that must show nothing for any text: a message is a
// fault the fuzzer reports.
#pragma once

#include "base/unitErrorHandler.h"

#include <cstdio>
#include <cstdlib>

class TNoMessageSink : public TMessageSink {
public:
    TMessageAnswer Show(const std::string& text, TMessageIcon, TMessageButtons) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        std::abort();
    }
};
