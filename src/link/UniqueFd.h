// A POSIX descriptor closed when its owner goes.
#pragma once

#ifndef _WIN32

#include <unistd.h>

class TUniqueFd {
public:
    explicit TUniqueFd(int fd) : fd_(fd) {}
    ~TUniqueFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

#endif
