// Named objects shared between the link and a game process: a mutex, events,
// a file mapping and a watch on the game's process. On Windows these are the
// Win32 kernel objects; elsewhere POSIX stand-ins with the same names behind
// a leading "/": named semaphores for the mutex (1 when free) and the events,
// a shared memory object for the mapping, a pidfd for the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class TNamedOpen { Ok, Missing, Failed };

// What the mutex and the events have in common: one handle, closed once.
class TNamedSync {
public:
    TNamedSync() = default;
    ~TNamedSync() { Close(); }
    TNamedSync(const TNamedSync&) = delete;
    TNamedSync& operator=(const TNamedSync&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    void Close();

protected:
    TNamedOpen OpenExisting(const std::string& name, bool isMutex);
    // A new mutex is free, a new event unset.
    bool CreateNew(const std::string& name, bool isMutex);

    void* handle_ = nullptr;
    std::string createdName_; // POSIX: the creator removes the name again
};

class TNamedMutex : public TNamedSync {
public:
    TNamedOpen Open(const std::string& name) { return OpenExisting(name, true); }
    bool Create(const std::string& name) { return CreateNew(name, true); }
    // A negative time-out waits for ever.
    bool Obtain(int timeoutMs);
    void Release();
};

class TProcessWatch;
enum class TWaitOutcome { EventSet, ProcessEnded, TimedOut, Failed };

class TNamedEvent : public TNamedSync {
public:
    TNamedOpen Open(const std::string& name) { return OpenExisting(name, false); }
    bool Create(const std::string& name) { return CreateNew(name, false); }
    void Set();
    void Reset();
    // A negative time-out waits for ever; true when the event was set.
    bool Wait(int timeoutMs);
    // Waits for the event or the end of the process, whichever comes first;
    // the event wins when both are ready.
    TWaitOutcome WaitOrProcessEnd(TProcessWatch& process, int timeoutMs);
};

class TNamedMapping {
public:
    TNamedMapping() = default;
    ~TNamedMapping() { Close(); }
    TNamedMapping(const TNamedMapping&) = delete;
    TNamedMapping& operator=(const TNamedMapping&) = delete;

    // Maps the whole mapping read/write.
    TNamedOpen Open(const std::string& name);
    bool Create(const std::string& name, size_t size);
    bool IsOpen() const { return view_ != nullptr; }
    uint8_t* View() const { return view_; }
    size_t Size() const { return size_; }
    // Whether all of the view is still there to touch: on Linux the creator
    // can shrink the object under a view, and touching what it lost ends the
    // program.
    bool Whole() const;
    // Unmaps the view, then closes the mapping.
    void Close();

private:
    uint8_t* view_ = nullptr;
    size_t size_ = 0;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
    std::string createdName_;
#endif
};

class TProcessWatch {
public:
    TProcessWatch() = default;
    ~TProcessWatch() { Close(); }
    TProcessWatch(const TProcessWatch&) = delete;
    TProcessWatch& operator=(const TProcessWatch&) = delete;

    bool Open(uint32_t processId);
    bool IsOpen() const;
    void Close();

private:
    friend class TNamedEvent;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;      // pidfd
    uint32_t pid_ = 0; // without pidfd: polled with kill(pid, 0)
#endif
};

uint32_t CurrentProcessId();

#ifndef _WIN32
// Whether a process of this id exists (it may belong to another user).
bool ProcessRunning(uint32_t processId);
// Removes the name of a mutex or event, or of a mapping, whose creator ended
// without removing it: POSIX names outlive their creator, while Windows
// removes a name with its last handle.
void RemoveLeftoverSync(const std::string& name);
void RemoveLeftoverMapping(const std::string& name);
#endif
