#include "link/ScriptInjection.h"

#include "base/unitErrorHandler.h"
#include "caos/ScriptSplitter.h"

namespace {

constexpr int kGameNotReachableMessage = 9;

bool ConnectOrTell(TCreatureLabsCommLink& link) {
    if (link.Connect())
        return true;
    ShowNumberedMessage(kGameNotReachableMessage, true);
    return false;
}

void Send(TCreatureLabsCommLink& link, const std::string& text, TInjectOutcome& outcome) {
    link.SetTransaction(text);
    outcome.replies.push_back(link.Results());
    if (!link.TransactionSucceeded() || link.ReturnCode() != 0)
        outcome.allAnswered = false;
}

} // namespace

TInjectOutcome InjectScript(TCreatureLabsCommLink& link, const std::vector<std::string>& lines,
                            TInjectKind kind) {
    TInjectOutcome outcome;
    if (!ConnectOrTell(link))
        return outcome;
    outcome.reached = outcome.allAnswered = true;
    TScriptParts parts = SplitScriptStrings(lines);
    outcome.diagnostics = parts.diagnostics;
    if (kind == TInjectKind::InstallAndEvents)
        Send(link, ScriptText(parts.install), outcome);
    if (kind == TInjectKind::Removal)
        Send(link, ScriptText(parts.removal), outcome);
    else
        Send(link, ScriptText(parts.events), outcome);
    link.Disconnect();
    return outcome;
}

TInjectOutcome SendCommand(TCreatureLabsCommLink& link, const std::string& text) {
    TInjectOutcome outcome;
    if (!ConnectOrTell(link))
        return outcome;
    outcome.reached = outcome.allAnswered = true;
    Send(link, text, outcome);
    link.Disconnect();
    return outcome;
}
