/*
 * Spreads n independent jobs over a pool of threads and hands each finished one back on the
 * caller's thread. Workers take indexes from a shared atomic counter and queue the finished ones
 * under a lock; the caller drains that queue until n have been handed on, then joins the pool.
 */
#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ZESTORIA_NO_THREADS 1
#endif

namespace eng {

void runInParallel(std::size_t n, [[maybe_unused]] std::size_t maxThreads, const std::function<void(std::size_t)>& work,
                   const std::function<void(std::size_t)>& then) {
#ifndef ZESTORIA_NO_THREADS
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. An n of 0
    // gives no threads and falls through to the plain loop.
    const std::size_t threads = std::min({n, maxThreads, std::size_t(std::max(1u, std::thread::hardware_concurrency()))});
    if (threads > 1) {
        std::atomic<std::size_t> next{0};
        std::mutex m;
        std::condition_variable ready;
        std::deque<std::size_t> done;
        std::vector<std::thread> pool;
        pool.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i; (i = next++) < n;) {
                    work(i);
                    std::lock_guard lock(m);
                    done.push_back(i);
                    ready.notify_one();
                }
            });
        for (std::size_t handed = 0; handed < n; ++handed) {
            std::size_t i;
            {
                std::unique_lock lock(m);
                ready.wait(lock, [&] { return !done.empty(); });
                i = done.front();
                done.pop_front();
            }
            // Called with the lock released, so workers can go on queueing results meanwhile.
            then(i);
        }
        for (auto& t : pool) t.join();
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
        work(i);
        then(i);
    }
}

}  // namespace eng
