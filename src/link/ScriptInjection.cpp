#include "link/ScriptInjection.h"

#include "caos/ScriptSplitter.h"

#include <algorithm>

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

// How a transaction that was sent came back.
enum class TSent { Answered, Refused, Unanswered, NotDelivered };

// The states of the texts sent, in order. After a cancel, or a text that did
// not get through, the rest are not sent and have none: event scripts without
// their install script, or sent to a game that has stopped answering, do
// harm or wait in vain.
std::vector<TSent> SendAll(TCreatureLabsCommLink& link, const std::vector<std::string>& texts,
                           TLinkWaits& waits, TInjectOutcome& outcome) {
    outcome.reached = true;
    std::vector<TSent> sent;
    waits.Run(link, [&] {
        for (const std::string& text : texts) {
            if (link.CancelRequested())
                break;
            link.SetTransaction(text);
            outcome.replies.push_back(link.Results());
            if (link.TransactionSucceeded()) {
                sent.push_back(link.ReturnCode() != 0 ? TSent::Refused : TSent::Answered);
                continue;
            }
            // The user is told of a command that went unanswered; sent again
            // by the next connect, it would run later by surprise, perhaps
            // twice.
            link.ForgetTransaction();
            sent.push_back(LinkErrorSentNothing(link.Results()) ? TSent::NotDelivered
                                                                : TSent::Unanswered);
            break;
        }
        // Ending the Wine bridge may take a moment too.
        link.Disconnect();
    });
    outcome.allAnswered =
        sent.size() == texts.size() &&
        std::all_of(sent.begin(), sent.end(), [](TSent state) { return state == TSent::Answered; });
    return sent;
}

std::string WithoutLastLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Silence would read as success, so every part the game did not take is
// named, with what the link or the game said about it.
void TellPartsNotTaken(const std::vector<std::string>& names, const std::vector<TSent>& sent,
                       bool cancelled, TInjectOutcome& outcome) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string line;
        if (i >= sent.size())
            line = names[i] + (cancelled ? ": not sent, as the wait was cancelled."
                                         : ": not sent, as the part before did not get through.");
        else if (sent[i] == TSent::NotDelivered)
            line = names[i] + ": not sent (" + outcome.replies[i] + ").";
        else if (sent[i] == TSent::Unanswered)
            line = names[i] + ": no answer from the game (" + outcome.replies[i] +
                   "); it may or may not have run.";
        else if (sent[i] == TSent::Refused)
            line = names[i] +
                   ": the game reported an error: " + WithoutLastLineEnd(outcome.replies[i]);
        if (!line.empty())
            text += (text.empty() ? "" : "\n") + line;
    }
    if (!text.empty())
        outcome.diagnostics.Error(text);
}

} // namespace

TInjectOutcome InjectScript(TCreatureLabsCommLink& link, const std::vector<std::string>& lines,
                            TInjectKind kind, TLinkWaits& waits) {
    TInjectOutcome outcome;
    if (!ConnectOrTell(link, waits, outcome))
        return outcome;
    TScriptParts parts = SplitScriptStrings(lines);
    outcome.diagnostics = parts.diagnostics;
    std::vector<std::string> texts, names;
    if (kind == TInjectKind::InstallAndEvents) {
        texts.push_back(ScriptText(parts.install));
        names.push_back("Install script");
    }
    const bool removal = kind == TInjectKind::Removal;
    texts.push_back(ScriptText(removal ? parts.removal : parts.events));
    names.push_back(removal ? "Removal script" : "Event scripts");
    std::vector<TSent> sent = SendAll(link, texts, waits, outcome);
    TellPartsNotTaken(names, sent, link.CancelRequested(), outcome);
    return outcome;
}

TInjectOutcome SendCommand(TCreatureLabsCommLink& link, const std::string& text,
                           TLinkWaits& waits) {
    TInjectOutcome outcome;
    if (ConnectOrTell(link, waits, outcome))
        SendAll(link, {text}, waits, outcome);
    return outcome;
}
