#include "platform/TerminationSignal.h"

#include <atomic>
#include <csignal>

namespace orv {

namespace {

// Set by the handler: only a lock-free atomic may be touched there.
std::atomic<bool> terminationSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onTerminationSignal(int) { terminationSignalled.store(true, std::memory_order_relaxed); }

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A sleep or read the signal interrupts is resumed; the loops see the flag at their
    // next poll.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

bool terminationRequested() { return terminationSignalled.load(std::memory_order_relaxed); }

}  // namespace orv
