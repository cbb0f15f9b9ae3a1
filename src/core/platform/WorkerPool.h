#pragma once

#include <functional>

// Threads kept for short jobs split into parts, such as a rescore of every
// entry: part k of a job always runs on the same thread (the caller takes
// part 0), so a thread finds the data of its part still in its own cache
// from the job before. Waiting threads spin a moment before they sleep, so
// jobs that follow each other closely do not wait for threads to wake.
//
// The kept threads serve one job at a time: a job started while another runs
// (from another thread, or from within a part) gets threads of its own.
namespace WorkerPool {

// Runs part(0) ... part(parts - 1) and returns when all have returned; the
// first exception of a part is rethrown here once all are done. More parts
// than maxParts() are allowed, but then threads share processors; more than
// 16 get threads of their own.
void run(int parts, const std::function<void(int)> &part);

// The processors this process may use (at most 16): the most parts worth
// splitting a job into.
int maxParts();

} // namespace WorkerPool
