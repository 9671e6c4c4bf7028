// The transports of the two older games, which exist only on Windows: a DDE
// conversation with Creatures 1 and the automation object of Creatures 2.
#pragma once

#ifdef _WIN32

#include "link/LinkTransport.h"

#include <cstdint>
#include <string>

class TDdeTransport : public TLinkTransport {
public:
    ~TDdeTransport() override;
    TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) override;
    void Close() override;
    bool Transact(const std::string& command, std::string& results, int32_t& returnCode) override;

private:
    bool ConnectConversation();

    unsigned long instance_ = 0; // the DDE manager's instance, kept with the link
    void* service_ = nullptr;    // string handles
    void* topic_ = nullptr;
    void* item_ = nullptr;
    void* conversation_ = nullptr;
};

class TAutomationTransport : public TLinkTransport {
public:
    ~TAutomationTransport() override;
    TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) override;
    // The object is kept until the next connect replaces it.
    void Close() override {}
    bool Transact(const std::string& command, std::string& results, int32_t& returnCode) override;

private:
    void Release();

    void* object_ = nullptr; // the game's interface pointer
    bool comStarted_ = false;
};

#endif
