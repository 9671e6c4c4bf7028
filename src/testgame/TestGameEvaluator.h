// The test game's answer to one request: a tiny evaluator for "outs" and
// "outv" commands after the "execute" line, an echo for anything else.
#pragma once

#include <cstdint>
#include <string>

struct TTestGameReply {
    std::string text;
    int32_t resultCode = 0;
};

// A request of the shared-memory protocol, "execute\n" and a script, or any
// other text, which is echoed whole.
TTestGameReply AnswerRequest(const std::string& request);
// A script alone, as the TCP protocol carries it.
TTestGameReply EvaluateScript(const std::string& script);
