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
// not get through, the rest are not sent and have none, and why is said:
// event scripts without their install script, or a script written to a game
// that has stopped answering (which may run it later by surprise), do harm.
// A game that did not answer the command sent at connect gets nothing.
std::vector<TSent> SendAll(TCreatureLabsCommLink& link, const std::vector<std::string>& texts,
                           TLinkWaits& waits, TInjectOutcome& outcome, std::string& whyNotSent) {
    outcome.reached = true;
    std::vector<TSent> sent;
    whyNotSent = "as the part before did not get through";
    if (link.ConnectCommandUnanswered())
        whyNotSent = (LinkErrorSentNothing(link.Results())
                          ? "as the link could not reach the game when it connected ("
                          : "as the game did not answer when the link connected (") +
                     link.Results() + ")";
    waits.Run(link, [&] {
        for (const std::string& text : texts) {
            if (link.CancelRequested() || (sent.empty() && link.ConnectCommandUnanswered()))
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
    if (link.CancelRequested())
        whyNotSent = "as the wait was cancelled";
    outcome.allAnswered =
        sent.size() == texts.size() &&
        std::all_of(sent.begin(), sent.end(), [](TSent state) { return state == TSent::Answered; });
    return sent;
}

// The game reads each text as a C string, so a NUL would end it there and
// the rest would be dropped without a word. Texts holding one are not sent:
// true, with the message, when one of them does.
bool HoldsNul(const std::vector<std::string>& texts, const std::vector<std::string>& names,
              bool fromUtf16, TInjectOutcome& outcome) {
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find('\0') == std::string::npos)
            continue;
        outcome.diagnostics.Error("Nothing was sent: " + names[i] +
                                  " holds a NUL character, where the game would stop reading it" +
                                  (fromUtf16 ? " (the file looks saved as UTF-16)." : "."));
        return true;
    }
    return false;
}

bool StartsAsUtf16(const std::vector<std::string>& lines) {
    return !lines.empty() && lines[0].size() >= 2 &&
           ((lines[0][0] == '\xFF' && lines[0][1] == '\xFE') ||
            (lines[0][0] == '\xFE' && lines[0][1] == '\xFF'));
}

// Closes a link that was opened for texts that are then not sent.
void SendNothing(TCreatureLabsCommLink& link, TLinkWaits& waits) {
    waits.Run(link, [&] { link.Disconnect(); });
}

std::string WithoutLastLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Silence would read as success, so every part the game did not take is
// named, with what the link or the game said about it.
void TellPartsNotTaken(const std::vector<std::string>& names, const std::vector<TSent>& sent,
                       const std::string& whyNotSent, TInjectOutcome& outcome) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string line;
        if (i >= sent.size())
            line = names[i] + ": not sent, " + whyNotSent + ".";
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
    std::vector<std::string> texts, names, inText;
    if (kind == TInjectKind::InstallAndEvents) {
        texts.push_back(ScriptText(parts.install));
        names.push_back("Install script");
        inText.push_back("the install script");
    }
    const bool removal = kind == TInjectKind::Removal;
    texts.push_back(ScriptText(removal ? parts.removal : parts.events));
    names.push_back(removal ? "Removal script" : "Event scripts");
    inText.push_back(removal ? "the removal script" : "the event scripts");
    if (HoldsNul(texts, inText, StartsAsUtf16(lines), outcome)) {
        SendNothing(link, waits);
        return outcome;
    }
    std::string whyNotSent;
    std::vector<TSent> sent = SendAll(link, texts, waits, outcome, whyNotSent);
    TellPartsNotTaken(names, sent, whyNotSent, outcome);
    return outcome;
}

TInjectOutcome SendCommand(TCreatureLabsCommLink& link, const std::string& text,
                           TLinkWaits& waits) {
    TInjectOutcome outcome;
    std::string whyNotSent;
    if (!ConnectOrTell(link, waits, outcome))
        return outcome;
    if (HoldsNul({text}, {"the command"}, false, outcome))
        SendNothing(link, waits);
    else
        SendAll(link, {text}, waits, outcome, whyNotSent);
    return outcome;
}
