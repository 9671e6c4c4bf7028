// The one connection to a running game: sends a CAOS command text and keeps
// the game's reply. The transport follows the game's name: DDE for
// "Creatures 1", the automation object for "Creatures 2" (both Windows only),
// the named shared-memory buffer for every other game. On Linux the buffer is
// reached through our POSIX stand-in objects, else through the Wine bridge
// when the game is installed in the Wine prefix, else over the TCP port of a
// Linux-native engine. The link never raises and shows no messages: a failed
// connection shows as Connected() false (ConnectProblem() says what was
// tried), a failed transaction as an error text in Results().
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
inline constexpr const char* kLinkErrorReplyTooLarge = "***ERROR: reply too large***";
// A reply whose size in the game's buffer runs past the buffer.
inline constexpr const char* kLinkErrorBadReplySize = "***ERROR: reply size not valid***";

// Whether the error text of a failed transaction says that the command never
// reached the game (no connection, no mutex, a request too large for the
// buffer), as against one that went and was not answered.
bool LinkErrorSentNothing(const std::string& results);

// No game reply comes near this; a larger one is refused on every transport
// rather than cut off or held in memory.
inline constexpr size_t kMaxReplyBytes = size_t(64) << 20;

// Time limits of the link and where it looks for games. Every wait is
// bounded, so a hung game cannot freeze the program; the reply limit of a
// shared-memory game is generous, as a real game may take long over a
// script.
struct TCommLinkSettings {
    int mutexTimeoutMs = 500;
    // 0 waits until the game replies, its process ends or the wait is
    // cancelled.
    int sharedMemoryReplyTimeoutMs = 30000;
    int tcpConnectTimeoutMs = 3000;
    int tcpReplyTimeoutMs = 5000;
    // Where a Linux-native engine writes its port; empty means
    // ~/.creaturesengine/port.
    std::string tcpPortFile;
    // The Wine prefix the games are installed in and the games installed
    // there; the bridge is tried only for those games. Empty: no bridge.
    std::string winePrefix;
    std::vector<std::string> wineGames;
    // The bridge program, kWineBridgeProgram in the program's folder.
    std::string wineBridgePath;
    int bridgeStartTimeoutMs = 20000;
    int bridgeStopTimeoutMs = 3000;
};

inline constexpr int kDefaultEnginePort = 20001;
inline constexpr const char* kWineBridgeProgram = "orvo-winebridge.exe";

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
    // After a Connect that succeeded: whether the command it sent of its own
    // (the one kept in Transaction()) came back unanswered, Results() then
    // holding the error.
    bool ConnectCommandUnanswered() const { return connectCommandUnanswered_; }
    void Disconnect();

    const std::string& Transaction() const { return transaction_; }
    // Sends the text and fills Results() (and ReturnCode()) before returning.
    void SetTransaction(const std::string& text);
    // The next connect sends nothing, where it would send again a command
    // that failed.
    void ForgetTransaction() { transaction_.clear(); }

    const std::string& Results() const { return results_; }
    int32_t ReturnCode() const { return returnCode_; }
    // Whether the last transaction's reply came back, so that Results() holds
    // the game's text rather than one of the error texts.
    bool TransactionSucceeded() const { return succeeded_; }

    // Whether the current game's transport must be used from the thread that
    // opened it: the DDE manager's instance and the automation object belong
    // to their thread and die with it, so the steps of a command cannot each
    // run on a thread of their own.
    bool TransportKeepsToItsThread() const;

    const TCommLinkSettings& Settings() const { return settings_; }
    void SetSettings(const TCommLinkSettings& settings) { settings_ = settings; }

    // After a failed Connect: what was tried, one clause per path, for
    // example "no engine on port 20001".
    const std::string& ConnectProblem() const { return connectProblem_; }

    // Safe from any thread: the wait of a transaction running on another
    // thread ends soon with the wait error, its mutex released. The request
    // stays until ClearCancel().
    void RequestCancel() { cancel_ = true; }
    void ClearCancel() { cancel_ = false; }
    bool CancelRequested() const { return cancel_; }

private:
    TLinkTransport& TransportFor(const std::string& gameName) const;
    void RunTransaction();

    std::string gameName_;
    std::string transaction_;
    std::string results_ = kLinkErrorGeneric;
    int32_t returnCode_ = 0;
    bool connected_ = false;
    bool succeeded_ = false;
    bool connectCommandUnanswered_ = false;
    TCommLinkSettings settings_;
    std::string connectProblem_;
    std::atomic<bool> cancel_{false};

    struct TTransports;
    std::unique_ptr<TTransports> transports_;
    TLinkTransport* open_ = nullptr; // the transport behind Connected()
};
