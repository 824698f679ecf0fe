// Work of build-game spread over every core: the pictures and sounds of a game encode
// independently of one another, and an author waits for the slowest of them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/ToolCommand.h"

namespace orv::tool {

// The cores this process may run on: fewer than the machine has where it was started on
// some of them only (taskset, a container's share).
unsigned usableCores();

// What one item of the work gave: its result, or the ToolError it ended with.
template <typename Result>
struct WorkOutcome {
    std::optional<Result> result;
    std::string problem;
};

// Calls make(i) for every i below `count` on as many threads as there are cores (and
// items), and returns the outcomes in the order of i, so that what is built does not
// depend on which thread finished first. `make` may only read what the threads share.
// Any exception other than a ToolError is thrown again here, after every thread ended.
// `costs`, when given, holds a rough cost of each item: the dearest start first, so that
// no long item is left to run alone at the end.
template <typename Result, typename Make>
std::vector<WorkOutcome<Result>> makeInParallel(size_t count, const Make& make, const std::vector<uint64_t>& costs = {}) {
    std::vector<WorkOutcome<Result>> outcomes(count);
    std::vector<std::exception_ptr> failures(count);
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    if (costs.size() == count)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return costs[a] > costs[b]; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t n; (n = next.fetch_add(1)) < count;) {
            const size_t i = order[n];
            try {
                outcomes[i].result = make(i);
            } catch (const ToolError& error) {
                outcomes[i].problem = error.what();
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const size_t threads = std::min<size_t>(count, usableCores());
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return outcomes;
}

}  // namespace orv::tool
