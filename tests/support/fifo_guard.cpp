#include "tests/support/fifo_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <stdexcept>

namespace lexorin::test {

void makeFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0666) != 0)
        throw std::runtime_error("mkfifo failed: " + path.string());
}

void expectNoWaitOn(const std::filesystem::path& fifo, const std::function<void()>& operation) {
    using namespace std::chrono_literals;
    std::future<void> done = std::async(std::launch::async, operation);
    if (done.wait_for(5s) != std::future_status::ready) {
        ADD_FAILURE() << "waits on " << fifo;
        // Both ends opened and closed again: an open that waits for a reader or a writer
        // returns, a read then sees the end and a write fails (without killing us).
        std::signal(SIGPIPE, SIG_IGN);
        while (done.wait_for(10ms) != std::future_status::ready) {
            int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    done.get();
}

}  // namespace lexorin::test
