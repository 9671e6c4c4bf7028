// The one connection to a running game: sends a CAOS command text and keeps
// the game's reply. The transport follows the game's name: DDE for
// "Creatures 1", the automation object for "Creatures 2" (both Windows only),
// the named shared-memory buffer for every other game, and on Linux the TCP
// port of a Linux-native engine when that game's shared-memory objects do not
// exist. The link never raises and shows no messages: a failed connection
// shows as Connected() false, a failed transaction as an error text in
// Results().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

inline constexpr const char* kLinkErrorGeneric = "***ERROR***";
inline constexpr const char* kLinkErrorNotConnected = "***ERROR: not connected***";
inline constexpr const char* kLinkErrorDdeNil = "***ERROR: dde is nil***";
inline constexpr const char* kLinkErrorBufferTooSmall = "***ERROR: buffer too small***";
inline constexpr const char* kLinkErrorBadMagic =
    "***ERROR: majic not valid (corrupted buffer?)***";
inline constexpr const char* kLinkErrorMutex = "***ERROR: couldn't obtain mutex***";
inline constexpr const char* kLinkErrorWait = "***ERROR: couldn't wait for objects***";
// Failures of the automation call and of the TCP transport, in the same style.
inline constexpr const char* kLinkErrorAutomation = "***ERROR: automation call failed***";
inline constexpr const char* kLinkErrorEngineConnect =
    "***ERROR: couldn't connect to the engine***";
inline constexpr const char* kLinkErrorEngineReply = "***ERROR: no reply from the engine***";

// Time limits of the link. Waits on the shared-memory game follow the game's
// own protocol (no time-out for the reply unless one is set here); the TCP
// engine is always bounded so a stuck engine cannot freeze the program.
struct TCommLinkSettings {
    int mutexTimeoutMs = 500;
    // 0 waits until the game replies or its process ends.
    int sharedMemoryReplyTimeoutMs = 0;
    int tcpConnectTimeoutMs = 3000;
    int tcpReplyTimeoutMs = 5000;
    // Where a Linux-native engine writes its port; empty means
    // ~/.creaturesengine/port.
    std::string tcpPortFile;
};

inline constexpr int kDefaultEnginePort = 20001;

class TLinkTransport;

class TCreatureLabsCommLink {
public:
    TCreatureLabsCommLink();
    ~TCreatureLabsCommLink();
    TCreatureLabsCommLink(const TCreatureLabsCommLink&) = delete;
    TCreatureLabsCommLink& operator=(const TCreatureLabsCommLink&) = delete;

    const std::string& GameName() const { return gameName_; }
    // Reconnects under the new name when the link is open.
    void SetGameName(const std::string& name);

    bool Connected() const { return connected_; }
    void SetConnected(bool value);
    // Opens the transport of the current game; returns Connected().
    bool Connect();
    void Disconnect();

    const std::string& Transaction() const { return transaction_; }
    // Sends the text and fills Results() (and ReturnCode()) before returning.
    void SetTransaction(const std::string& text);

    const std::string& Results() const { return results_; }
    int32_t ReturnCode() const { return returnCode_; }
    // Whether the last transaction's reply came back, so that Results() holds
    // the game's text rather than one of the error texts.
    bool TransactionSucceeded() const { return succeeded_; }

    const TCommLinkSettings& Settings() const { return settings_; }
    void SetSettings(const TCommLinkSettings& settings) { settings_ = settings; }

private:
    TLinkTransport& TransportFor(const std::string& gameName);
    void RunTransaction();

    std::string gameName_;
    std::string transaction_;
    std::string results_ = kLinkErrorGeneric;
    int32_t returnCode_ = 0;
    bool connected_ = false;
    bool succeeded_ = false;
    TCommLinkSettings settings_;

    struct TTransports;
    std::unique_ptr<TTransports> transports_;
    TLinkTransport* open_ = nullptr; // the transport behind Connected()
};
