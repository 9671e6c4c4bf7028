#include "link/CreatureLabsCommLink.h"

#include "link/LinkTransport.h"

#include "link/SharedMemoryTransport.h"
#include <vector>

#ifdef _WIN32
#include "link/WindowsTransports.h"
#else
#include "link/TcpTransport.h"
#include "link/WineBridgeTransport.h"
#endif

struct TCreatureLabsCommLink::TTransports {
#ifdef _WIN32
    TDdeTransport dde;
    TAutomationTransport automation;
#else
    TAbsentTransport dde{"Creatures 1 is reached over DDE, which only Orvo for Windows has"};
    TAbsentTransport automation{
        "Creatures 2 is reached through its automation object, which only Orvo for Windows has"};
    // A game running under Wine, whose objects only Windows programs see.
    TWineBridgeTransport wine;
    // Linux-native engines serve TCP and create no shared-memory objects.
    TTcpTransport engine;
#endif
    TSharedMemoryTransport sharedMemory;

    // The transports tried in turn for the game while each finds nothing.
    std::vector<TLinkTransport*> For(TLinkTransport& first) {
#ifndef _WIN32
        if (&first == &sharedMemory)
            return {&sharedMemory, &wine, &engine};
#endif
        return {&first};
    }
};

bool LinkErrorSentNothing(const std::string& results) {
    for (const char* text : {kLinkErrorNotConnected, kLinkErrorDdeNil, kLinkErrorBufferTooSmall,
                             kLinkErrorBadMagic, kLinkErrorMutex, kLinkErrorEngineConnect})
        if (results == text)
            return true;
    return false;
}

TCreatureLabsCommLink::TCreatureLabsCommLink() : transports_(std::make_unique<TTransports>()) {
    for (TLinkTransport* t : transports_->For(transports_->sharedMemory))
        t->WatchCancel(&cancel_);
}

TCreatureLabsCommLink::~TCreatureLabsCommLink() {
    if (connected_)
        Disconnect();
}

TLinkTransport& TCreatureLabsCommLink::TransportFor(const std::string& gameName) const {
    if (gameName == "Creatures 1")
        return transports_->dde;
    if (gameName == "Creatures 2")
        return transports_->automation;
    return transports_->sharedMemory;
}

bool TCreatureLabsCommLink::TransportKeepsToItsThread() const {
    const TLinkTransport* transport = &TransportFor(gameName_);
    return transport == &transports_->dde || transport == &transports_->automation;
}

void TCreatureLabsCommLink::SetGameName(const std::string& name) {
    bool wasConnected = connected_;
    if (wasConnected)
        Disconnect();
    gameName_ = name;
    if (wasConnected)
        Connect();
}

void TCreatureLabsCommLink::SetConnected(bool value) {
    if (value)
        Connect();
    else
        Disconnect();
}

bool TCreatureLabsCommLink::Connect() {
    if (connected_)
        Disconnect();
    connectProblem_.clear();
    TLinkTransport* transport = nullptr;
    for (TLinkTransport* candidate : transports_->For(TransportFor(gameName_))) {
        TOpenResult opened = candidate->Open(gameName_, settings_);
        if (opened == TOpenResult::Opened) {
            transport = candidate;
            break;
        }
        if (!candidate->Problem().empty())
            connectProblem_ += (connectProblem_.empty() ? "" : "; ") + candidate->Problem();
        if (opened == TOpenResult::Failed)
            break;
    }
    if (!transport)
        return false;
    connectProblem_.clear();
    open_ = transport;
    connectCommandUnanswered_ = false;
    if (transport->KeepsPendingCommand() && !transaction_.empty()) {
        RunTransaction();
        connectCommandUnanswered_ = !succeeded_;
    }
    connected_ = true;
    return true;
}

void TCreatureLabsCommLink::Disconnect() {
    if (open_)
        open_->Close();
    open_ = nullptr;
    connected_ = false;
}

void TCreatureLabsCommLink::SetTransaction(const std::string& text) {
    transaction_ = text;
    if (!connected_) {
        succeeded_ = false;
        results_ = kLinkErrorNotConnected;
        return;
    }
    RunTransaction();
}

void TCreatureLabsCommLink::RunTransaction() {
    succeeded_ = open_->Transact(transaction_, results_, returnCode_);
    if (succeeded_ && open_->KeepsPendingCommand())
        transaction_.assign(1, '\0');
}
