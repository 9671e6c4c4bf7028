// Sending a script's parts, or one typed command, to the running game through
// the link: connect, one or two transactions, disconnect. Shared by the agent
// editor's inject commands, the Comm Link Center and orvo-cli.
#pragma once

#include "base/Diagnostics.h"
#include "link/CreatureLabsCommLink.h"
#include "link/LinkTask.h"

#include <string>
#include <vector>

enum class TInjectKind {
    InstallAndEvents, // the install text, then the event text
    Removal,
    Events,
};

struct TInjectOutcome {
    bool reached = false;             // false: nothing sent
    bool allAnswered = false;         // every transaction came back without an error
    std::vector<std::string> replies; // Results after each transaction sent
    // Numbered message 9 when the game was not reached, else the lines of
    // the script that were left out.
    TDiagnostics diagnostics;
};

// The waits on the game go through waits. After a cancel the remaining texts
// are not sent.
TInjectOutcome InjectScript(TCreatureLabsCommLink& link, const std::vector<std::string>& lines,
                            TInjectKind kind, TLinkWaits& waits);

// Sends the text exactly as given.
TInjectOutcome SendCommand(TCreatureLabsCommLink& link, const std::string& text, TLinkWaits& waits);
