#include "link/ScriptInjection.h"

#include "caos/ScriptSplitter.h"

namespace {

constexpr int kGameNotReachableMessage = 9;

bool ConnectOrTell(TCreatureLabsCommLink& link, TLinkWaits& waits, TInjectOutcome& outcome) {
    // A cancel belongs to the command it was given in.
    link.ClearCancel();
    // Connecting may send the command the link keeps, and so wait.
    waits.Run(link, [&] { link.Connect(); });
    if (link.Connected())
        return true;
    outcome.diagnostics.Numbered(kGameNotReachableMessage, true);
    return false;
}

void SendAll(TCreatureLabsCommLink& link, const std::vector<std::string>& texts, TLinkWaits& waits,
             TInjectOutcome& outcome) {
    outcome.reached = outcome.allAnswered = true;
    waits.Run(link, [&] {
        for (const std::string& text : texts) {
            if (link.CancelRequested()) {
                outcome.allAnswered = false;
                break;
            }
            link.SetTransaction(text);
            outcome.replies.push_back(link.Results());
            if (!link.TransactionSucceeded() || link.ReturnCode() != 0)
                outcome.allAnswered = false;
        }
        // Ending the Wine bridge may take a moment too.
        link.Disconnect();
    });
}

} // namespace

TInjectOutcome InjectScript(TCreatureLabsCommLink& link, const std::vector<std::string>& lines,
                            TInjectKind kind, TLinkWaits& waits) {
    TInjectOutcome outcome;
    if (!ConnectOrTell(link, waits, outcome))
        return outcome;
    TScriptParts parts = SplitScriptStrings(lines);
    outcome.diagnostics = parts.diagnostics;
    std::vector<std::string> texts;
    if (kind == TInjectKind::InstallAndEvents)
        texts.push_back(ScriptText(parts.install));
    texts.push_back(ScriptText(kind == TInjectKind::Removal ? parts.removal : parts.events));
    SendAll(link, texts, waits, outcome);
    return outcome;
}

TInjectOutcome SendCommand(TCreatureLabsCommLink& link, const std::string& text,
                           TLinkWaits& waits) {
    TInjectOutcome outcome;
    if (ConnectOrTell(link, waits, outcome))
        SendAll(link, {text}, waits, outcome);
    return outcome;
}
