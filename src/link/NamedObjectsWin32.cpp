// The Win32 named kernel objects of a game, opened with full access and not
// inheritable.
#include "link/NamedObjects.h"

#include <windows.h>

namespace {

HANDLE H(void* handle) {
    return static_cast<HANDLE>(handle);
}

DWORD Milliseconds(int timeoutMs) {
    return timeoutMs < 0 ? INFINITE : DWORD(timeoutMs);
}

TNamedOpen OpenFailure() {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TNamedOpen::Missing
                                                                          : TNamedOpen::Failed;
}

} // namespace

TNamedOpen TNamedSync::OpenExisting(const std::string& name, bool isMutex) {
    Close();
    HANDLE h = isMutex ? OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str())
                       : OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
    if (!h)
        return OpenFailure();
    handle_ = h;
    return TNamedOpen::Ok;
}

bool TNamedSync::CreateNew(const std::string& name, bool isMutex) {
    Close();
    HANDLE h = isMutex ? CreateMutexA(nullptr, FALSE, name.c_str())
                       : CreateEventA(nullptr, FALSE, FALSE, name.c_str());
    if (!h)
        return false;
    handle_ = h;
    return true;
}

void TNamedSync::Close() {
    if (handle_)
        CloseHandle(H(handle_));
    handle_ = nullptr;
}

bool TNamedMutex::Obtain(int timeoutMs) {
    if (!handle_)
        return false;
    // An abandoned mutex is still handed over to the waiter.
    DWORD r = WaitForSingleObject(H(handle_), Milliseconds(timeoutMs));
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

void TNamedMutex::Release() {
    if (handle_)
        ReleaseMutex(H(handle_));
}

void TNamedEvent::Set() {
    if (handle_)
        SetEvent(H(handle_));
}

void TNamedEvent::Reset() {
    if (handle_)
        ResetEvent(H(handle_));
}

bool TNamedEvent::Wait(int timeoutMs) {
    return handle_ && WaitForSingleObject(H(handle_), Milliseconds(timeoutMs)) == WAIT_OBJECT_0;
}

TWaitOutcome TNamedEvent::WaitOrProcessEnd(TProcessWatch& process, int timeoutMs) {
    HANDLE handles[2] = {H(handle_), H(process.handle_)};
    switch (WaitForMultipleObjects(2, handles, FALSE, Milliseconds(timeoutMs))) {
    case WAIT_OBJECT_0:
        return TWaitOutcome::EventSet;
    case WAIT_OBJECT_0 + 1:
        return TWaitOutcome::ProcessEnded;
    case WAIT_TIMEOUT:
        return TWaitOutcome::TimedOut;
    default:
        return TWaitOutcome::Failed;
    }
}

TNamedOpen TNamedMapping::Open(const std::string& name) {
    Close();
    handle_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    if (!handle_)
        return OpenFailure();
    view_ = static_cast<uint8_t*>(MapViewOfFile(H(handle_), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    MEMORY_BASIC_INFORMATION info;
    if (!view_ || VirtualQuery(view_, &info, sizeof info) != sizeof info) {
        Close();
        return TNamedOpen::Failed;
    }
    size_ = info.RegionSize;
    return TNamedOpen::Ok;
}

bool TNamedMapping::Create(const std::string& name, size_t size) {
    Close();
    handle_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                 DWORD(uint64_t(size) >> 32), DWORD(size), name.c_str());
    if (!handle_)
        return false;
    view_ = static_cast<uint8_t*>(MapViewOfFile(H(handle_), FILE_MAP_ALL_ACCESS, 0, 0, size));
    if (!view_) {
        Close();
        return false;
    }
    size_ = size;
    return true;
}

// A view keeps its pages however the creator's handles change.
bool TNamedMapping::Whole() const {
    return view_ != nullptr;
}

void TNamedMapping::Close() {
    if (view_)
        UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
    if (handle_)
        CloseHandle(H(handle_));
    handle_ = nullptr;
}

bool TProcessWatch::Open(uint32_t processId) {
    Close();
    handle_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, DWORD(processId));
    return handle_ != nullptr;
}

bool TProcessWatch::IsOpen() const {
    return handle_ != nullptr;
}

void TProcessWatch::Close() {
    if (handle_)
        CloseHandle(H(handle_));
    handle_ = nullptr;
}

uint32_t CurrentProcessId() {
    return uint32_t(GetCurrentProcessId());
}
