// POSIX stand-ins for the Win32 named objects, so that any program on Linux
// can play the game's side of the shared-memory protocol.
#include "link/NamedObjects.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How often a wait looks at the game's process while its event stays unset.
constexpr int kProcessPollMs = 10;

std::string PosixName(const std::string& name) {
    return "/" + name;
}

sem_t* Sem(void* handle) {
    return static_cast<sem_t*>(handle);
}

TNamedOpen OpenFailure() {
    return errno == ENOENT ? TNamedOpen::Missing : TNamedOpen::Failed;
}

timespec DeadlineAfter(int ms) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += long(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

bool Passed(const timespec& deadline) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec > deadline.tv_sec ||
           (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec);
}

// Takes one count of the semaphore within the time-out (negative: no limit).
bool TakeSem(sem_t* sem, int timeoutMs) {
    if (timeoutMs < 0) {
        while (sem_wait(sem) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    timespec deadline = DeadlineAfter(timeoutMs);
    while (sem_clockwait(sem, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

TNamedOpen TNamedSync::OpenExisting(const std::string& name, bool) {
    Close();
    sem_t* sem = sem_open(PosixName(name).c_str(), 0);
    if (sem == SEM_FAILED)
        return OpenFailure();
    handle_ = sem;
    return TNamedOpen::Ok;
}

bool TNamedSync::CreateNew(const std::string& name, bool isMutex) {
    Close();
    std::string posixName = PosixName(name);
    sem_unlink(posixName.c_str()); // a name left behind by a killed game
    sem_t* sem = sem_open(posixName.c_str(), O_CREAT | O_EXCL, 0600, isMutex ? 1u : 0u);
    if (sem == SEM_FAILED)
        return false;
    handle_ = sem;
    createdName_ = posixName;
    return true;
}

void TNamedSync::Close() {
    if (!handle_)
        return;
    sem_close(Sem(handle_));
    handle_ = nullptr;
    if (!createdName_.empty())
        sem_unlink(createdName_.c_str());
    createdName_.clear();
}

bool TNamedMutex::Obtain(int timeoutMs) {
    return handle_ && TakeSem(Sem(handle_), timeoutMs);
}

void TNamedMutex::Release() {
    if (handle_)
        sem_post(Sem(handle_));
}

// An event is set or not, as on Windows: raised again before it was taken,
// a counting semaphore would be taken twice, and the game would read the
// buffer for a second request that was never made. Only the one client that
// holds the game's mutex raises the request, and only the game the result.
void TNamedEvent::Set() {
    int value = 0;
    if (handle_ && sem_getvalue(Sem(handle_), &value) == 0 && value <= 0)
        sem_post(Sem(handle_));
}

void TNamedEvent::Reset() {
    if (handle_)
        while (sem_trywait(Sem(handle_)) == 0) {
        }
}

bool TNamedEvent::Wait(int timeoutMs) {
    return handle_ && TakeSem(Sem(handle_), timeoutMs);
}

TWaitOutcome TNamedEvent::WaitOrProcessEnd(TProcessWatch& process, int timeoutMs) {
    if (!handle_ || !process.IsOpen())
        return TWaitOutcome::Failed;
    timespec deadline = DeadlineAfter(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (TakeSem(Sem(handle_), kProcessPollMs))
            return TWaitOutcome::EventSet;
        if (errno != ETIMEDOUT)
            return TWaitOutcome::Failed;
        bool ended;
        if (process.fd_ >= 0) {
            pollfd p{process.fd_, POLLIN, 0};
            ended = poll(&p, 1, 0) != 0;
        } else {
            ended = kill(pid_t(process.pid_), 0) != 0 && errno == ESRCH;
        }
        if (ended)
            return TWaitOutcome::ProcessEnded;
        if (timeoutMs >= 0 && Passed(deadline))
            return TWaitOutcome::TimedOut;
    }
}

TNamedOpen TNamedMapping::Open(const std::string& name) {
    Close();
    fd_ = shm_open(PosixName(name).c_str(), O_RDWR, 0);
    if (fd_ < 0)
        return OpenFailure();
    struct stat st;
    if (fstat(fd_, &st) != 0 || st.st_size <= 0) {
        Close();
        return TNamedOpen::Failed;
    }
    void* view = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        Close();
        return TNamedOpen::Failed;
    }
    view_ = static_cast<uint8_t*>(view);
    size_ = size_t(st.st_size);
    return TNamedOpen::Ok;
}

bool TNamedMapping::Create(const std::string& name, size_t size) {
    Close();
    std::string posixName = PosixName(name);
    shm_unlink(posixName.c_str());
    fd_ = shm_open(posixName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd_ < 0)
        return false;
    createdName_ = posixName;
    void* view = MAP_FAILED;
    if (size > 0 && ftruncate(fd_, off_t(size)) == 0)
        view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        Close();
        return false;
    }
    view_ = static_cast<uint8_t*>(view);
    size_ = size;
    return true;
}

bool TNamedMapping::Whole() const {
    struct stat st;
    return view_ && fstat(fd_, &st) == 0 && st.st_size >= 0 && size_t(st.st_size) >= size_;
}

void TNamedMapping::Close() {
    if (view_)
        munmap(view_, size_);
    view_ = nullptr;
    size_ = 0;
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!createdName_.empty())
        shm_unlink(createdName_.c_str());
    createdName_.clear();
}

bool TProcessWatch::Open(uint32_t processId) {
    Close();
    if (processId == 0 || processId > uint32_t(INT32_MAX))
        return false;
    int fd = int(syscall(SYS_pidfd_open, pid_t(processId), 0));
    if (fd < 0 && errno != ENOSYS)
        return false;
    if (fd < 0 && kill(pid_t(processId), 0) != 0 && errno == ESRCH)
        return false;
    fd_ = fd;
    pid_ = processId;
    return true;
}

bool TProcessWatch::IsOpen() const {
    return pid_ != 0;
}

void TProcessWatch::Close() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    pid_ = 0;
}

uint32_t CurrentProcessId() {
    return uint32_t(getpid());
}

bool ProcessRunning(uint32_t processId) {
    if (processId == 0 || processId > uint32_t(INT32_MAX))
        return false;
    return kill(pid_t(processId), 0) == 0 || errno == EPERM;
}

void RemoveLeftoverSync(const std::string& name) {
    sem_unlink(PosixName(name).c_str());
}

void RemoveLeftoverMapping(const std::string& name) {
    shm_unlink(PosixName(name).c_str());
}
