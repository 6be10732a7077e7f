// The pool of worker threads that take row slices of composition, decoding and
// resampling work. Each worker has three signals — start, accepted, done — and one
// job record. The posting thread fills a worker's record, signals start and waits for
// accepted (so the record is taken before the next one is written), then waits for
// every worker's done. It does no row work itself; even a one-thread pool runs every
// job on its worker.
//
// Contract: run() is called from one thread at a time (the main thread); work
// functions must touch only their rows. Waits block on semaphores; nothing spins.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <semaphore>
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
  uint64_t jobsRun(int worker) const { return workers_[worker]->jobs.load(); }
  std::thread::id threadId(int worker) const { return workers_[worker]->thread.get_id(); }

 private:
  struct Job {
    int workerIndex = 0;
    JobCode code = JobCode::DrawOpaque;
    int firstRow = 0;
    int endRow = 0;
    Work work = nullptr;
    const void* context = nullptr;
  };
  struct Worker {
    std::thread thread;
    std::binary_semaphore start{0};
    std::binary_semaphore accepted{0};
    std::binary_semaphore done{1};
    Job job;
    std::atomic<uint64_t> jobs{0};
  };
  WorkerPool() = default;
  void loop(Worker& worker);

  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<bool> stopping_{false};
};

}  // namespace vx
