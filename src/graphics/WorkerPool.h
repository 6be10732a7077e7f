// The pool of worker threads that take row slices of composition, decoding and
// resampling work. The posting thread publishes one job for all workers at once and
// blocks until the last of them reports it done; each worker takes its own slice of
// the rows. The posting thread does no row work itself: even a one-thread pool runs
// every job on its worker (callers that want small work done inline do it before
// posting).
//
// Contract: run() is called from one thread at a time (the main thread); work
// functions must touch only their rows. Waits block on a condition variable (a futex
// underneath); nothing spins or yields in a loop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "messages/Failure.h"

namespace vx {

// Job codes; the draws use their draw kind 101 ... 104.
enum class JobCode : int {
  NearestRows = 11,
  BilinearRows = 21,
  ResampleRows = 41,
  TextureTiles = 42,
  ClearRows = 100,
  DrawOpaque = 101,
  DrawOpaqueMasked = 102,
  DrawAlpha = 103,
  DrawAlphaMasked = 104,
  // Bands of a set's rows, each through every draw of one compose.
  ComposeBands = 110,
  ImagePart = 1000,
};

class WorkerPool {
 public:
  static constexpr int kMaxThreads = 4;
  // Rows [firstRow, endRow) of the job; `context` is the poster's description.
  using Work = void (*)(const void* context, int firstRow, int endRow, int workerIndex);

  // The thread count for this machine: min(4, processors), 1 with multithreading off.
  static int threadCountFor(int processors, bool multithreading);
  // Starts the threads; none and a failure (the start-up boxes) when one cannot start.
  static std::unique_ptr<WorkerPool> start(int threadCount, Failure* failure = nullptr);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return static_cast<int>(workers_.size()); }
  // Splits `rows` among the workers (worker i: [i rows / n, (i + 1) rows / n)) and
  // returns when all are done.
  void run(JobCode code, int rows, Work work, const void* context);

  // Jobs each worker has run, and the thread ids (for tests and statistics).
  uint64_t jobsRun(int worker) const { return workers_[worker]->jobs.load(std::memory_order_relaxed); }
  std::thread::id threadId(int worker) const { return workers_[worker]->thread.get_id(); }

 private:
  struct Job {
    JobCode code = JobCode::DrawOpaque;
    int rows = 0;
    Work work = nullptr;
    const void* context = nullptr;
  };
  struct Worker {
    std::thread thread;
    std::atomic<uint64_t> jobs{0};
  };
  WorkerPool() = default;
  void loop(int index);

  std::vector<std::unique_ptr<Worker>> workers_;
  // Guards everything below. A job is published by bumping `generation_`; the worker
  // that brings `pending_` to zero wakes the poster.
  std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  Job job_;
  uint64_t generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};

}  // namespace vx
