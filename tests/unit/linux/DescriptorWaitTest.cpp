// The wait on descriptors: a ready descriptor, the deadline, a signal that only interrupts, and a
// termination signal before and during a wait without end.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "DescriptorWait.h"
#include "MonotonicClock.h"
#include "Termination.h"

namespace zerpo {
namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
    pollfd Readable() const { return pollfd{ends[0], POLLIN, 0}; }
};

TEST(DescriptorWaitTest, AReadyDescriptorWakesItAndOnlyItsReventsAreSet) {
    Pipe quiet, busy;
    ASSERT_EQ(write(busy.ends[1], "x", 1), 1);
    pollfd fds[2] = {quiet.Readable(), busy.Readable()};
    fds[0].revents = POLLERR;  // left over from an earlier wait
    EXPECT_EQ(WaitForDescriptors(fds, std::nullopt), Woken::Ready);
    EXPECT_EQ(fds[0].revents, 0);
    EXPECT_EQ(fds[1].revents, POLLIN);
}

TEST(DescriptorWaitTest, NothingReadyWaitsUntilTheDeadline) {
    Pipe quiet;
    pollfd fd = quiet.Readable();
    const std::uint64_t deadline = MonotonicMs() + 30;
    EXPECT_EQ(WaitForDescriptors(std::span(&fd, 1), deadline), Woken::Deadline);
    EXPECT_GE(MonotonicMs(), deadline);
    EXPECT_EQ(WaitForDescriptors(std::span(&fd, 1), MonotonicMs() - 5), Woken::Deadline);  // already past
}

// A signal with a handler that is not termination (SIGUSR1, without SA_RESTART) interrupts poll;
// the wait goes on until its deadline.
TEST(DescriptorWaitTest, AnInterruptingSignalDoesNotEndTheWait) {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    Pipe quiet;
    pollfd fd = quiet.Readable();
    const pthread_t waiter = pthread_self();
    std::thread interrupter([waiter] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(waiter, SIGUSR1);
    });
    const std::uint64_t deadline = MonotonicMs() + 200;
    const Woken woken = WaitForDescriptors(std::span(&fd, 1), deadline);
    interrupter.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(woken, Woken::Deadline);
    EXPECT_GE(MonotonicMs(), deadline);
}

// Termination stays requested for the rest of the process: these run in a child of their own.
TEST(DescriptorWaitDeathTest, TerminationEndsAWaitWithoutEnd) {
    const auto waitFor = [](bool before) {
        termination::Install();
        Pipe quiet;
        pollfd fd = quiet.Readable();
        const pid_t self = getpid();
        if (before) {
            kill(self, SIGTERM);
        } else if (fork() == 0) {
            usleep(50'000);
            kill(self, SIGTERM);
            _exit(0);
        }
        std::exit(WaitForDescriptors(std::span(&fd, 1), std::nullopt) == Woken::Termination ? 0 : 1);
    };
    EXPECT_EXIT(waitFor(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(waitFor(false), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zerpo
