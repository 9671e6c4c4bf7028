#include "link/LinkTask.h"

TLinkTask::TLinkTask(TCreatureLabsCommLink& link, std::function<void()> step)
    : link_(link), thread_([this, step = std::move(step)] {
          step();
          finished_ = true;
      }) {}

TLinkTask::~TLinkTask() {
    thread_.join();
}
