// Swallows the readers' messages so a fuzzing run is not slowed by printing.
#pragma once

#include "base/unitErrorHandler.h"

class TSilentSink : public TMessageSink {
public:
    TSilentSink() { SetMessageSink(this); }
    TMessageAnswer Show(const std::string&, TMessageIcon, TMessageButtons) override {
        return TMessageAnswer::Ok;
    }
};
