#ifdef _WIN32

#include "link/WindowsTransports.h"

#include <windows.h>

#include <ddeml.h>
#include <oleauto.h>

namespace {

constexpr const char* kDdeService = "Vivarium";
constexpr const char* kDdeTopic = "Macro";
constexpr const char* kDdeItem = "Macro";
constexpr DWORD kDdeRequestTimeoutMs = 10000;

HDDEDATA CALLBACK DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

HSZ Hsz(void* handle) {
    return static_cast<HSZ>(handle);
}

// The game's interface: IUnknown's three methods, nine the link does not
// use, then the command method in the tenth place after IUnknown.
struct ICreatures2SFC : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Unused1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Command(short kind, BSTR command, BSTR* reply) = 0;
};

std::wstring Widen(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const wchar_t* text, int length) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

} // namespace

TDdeTransport::~TDdeTransport() {
    Close();
    if (instance_)
        DdeUninitialize(DWORD(instance_));
}

bool TDdeTransport::ConnectConversation() {
    CONVCONTEXT context{};
    context.cb = sizeof context;
    context.iCodePage = CP_WINANSI;
    conversation_ = DdeConnect(DWORD(instance_), Hsz(service_), Hsz(topic_), &context);
    return conversation_ != nullptr;
}

TOpenResult TDdeTransport::Open(const std::string&, const TCommLinkSettings&) {
    Close();
    problem_ = "no DDE server of Creatures 1";
    DWORD instance = DWORD(instance_);
    if (!instance_ &&
        DdeInitializeA(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return TOpenResult::Failed;
    instance_ = instance;
    service_ = DdeCreateStringHandleA(instance, kDdeService, CP_WINANSI);
    topic_ = DdeCreateStringHandleA(instance, kDdeTopic, CP_WINANSI);
    item_ = DdeCreateStringHandleA(instance, kDdeItem, CP_WINANSI);
    if (!ConnectConversation()) {
        // The game's DDE server may be started by its service name.
        std::string commandLine = std::string(kDdeService) + " " + kDdeTopic;
        if (WinExec(commandLine.c_str(), SW_SHOWMINNOACTIVE) < 32 || !ConnectConversation()) {
            Close();
            return TOpenResult::Failed;
        }
    }
    problem_.clear();
    return TOpenResult::Opened;
}

void TDdeTransport::Close() {
    if (conversation_)
        DdeDisconnect(static_cast<HCONV>(conversation_));
    conversation_ = nullptr;
    for (void** handle : {&service_, &topic_, &item_}) {
        if (*handle)
            DdeFreeStringHandle(DWORD(instance_), Hsz(*handle));
        *handle = nullptr;
    }
}

bool TDdeTransport::Transact(const std::string& command, std::string& results, int32_t&) {
    if (!conversation_) {
        results = kLinkErrorDdeNil;
        return false;
    }
    HCONV conversation = static_cast<HCONV>(conversation_);
    std::string data = command;
    data.push_back('\0');
    DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()), DWORD(data.size()), conversation,
                         Hsz(item_), CF_TEXT, XTYP_POKE, TIMEOUT_ASYNC, nullptr);
    HDDEDATA reply = DdeClientTransaction(nullptr, 0, conversation, Hsz(item_), CF_TEXT,
                                          XTYP_REQUEST, kDdeRequestTimeoutMs, nullptr);
    results.clear();
    if (!reply)
        return true;
    DWORD size = DdeGetData(reply, nullptr, 0, 0);
    std::string bytes(size, '\0');
    DdeGetData(reply, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    DdeFreeDataHandle(reply);
    results = bytes.substr(0, bytes.find('\0'));
    return true;
}

TAutomationTransport::~TAutomationTransport() {
    Release();
    if (comStarted_)
        CoUninitialize();
}

void TAutomationTransport::Release() {
    if (object_)
        static_cast<IUnknown*>(object_)->Release();
    object_ = nullptr;
}

TOpenResult TAutomationTransport::Open(const std::string&, const TCommLinkSettings&) {
    if (!comStarted_)
        comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    Release();
    problem_ = "no automation object of Creatures 2";
    CLSID classId;
    if (FAILED(CLSIDFromProgID(L"SFC2.OLE", &classId)))
        return TOpenResult::Failed;
    void* object = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                IID_IDispatch, &object)))
        return TOpenResult::Failed;
    object_ = object;
    problem_.clear();
    return TOpenResult::Opened;
}

bool TAutomationTransport::Transact(const std::string& command, std::string& results, int32_t&) {
    std::wstring wide = Widen(command);
    BSTR text = SysAllocStringLen(wide.data(), UINT(wide.size()));
    BSTR reply = nullptr;
    HRESULT hr = static_cast<ICreatures2SFC*>(object_)->Command(1, text, &reply);
    SysFreeString(text);
    if (FAILED(hr)) {
        results = kLinkErrorAutomation;
        return false;
    }
    results = reply ? Narrow(reply, int(SysStringLen(reply))) : std::string();
    SysFreeString(reply);
    return true;
}

#endif
