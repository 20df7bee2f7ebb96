// Independent pieces of work spread over a few threads, for the rare place where a frame
// waits on several of them at once (the first frame's sprite rasters on a first launch).
#pragma once
#include <cstddef>
#include <functional>

namespace eng {

// Runs work(i) for every i in [0, n) on up to maxThreads threads, and then(i) on the calling
// thread for each as soon as its work is done (in the order they finish), so that what a
// piece of work makes can be handed on and freed while the rest is still being made. work
// must be safe to run beside itself; then runs on the caller's thread only; neither may
// throw. Returns when
// every then has run. Where there are no threads (a build without them) or a single piece
// of work, each work(i) is followed by then(i) in order, here.
void runInParallel(std::size_t n, std::size_t maxThreads, const std::function<void(std::size_t)>& work,
                   const std::function<void(std::size_t)>& then);

}  // namespace eng
