// The pool of worker threads that take row slices of composition, decoding and
// resampling work. The posting thread publishes one job for all workers at once and
// waits until the last of them reports it done; each worker takes its own slice of
// the rows. The posting thread does no row work itself: even a one-thread pool runs
// every job on its worker (callers that want small work done inline do it before
// posting).
//
// Contract: run() is called from one thread at a time (the main thread); work
// functions must touch only their rows.
//
// Waiting: a job and its completion travel through two atomic counters, with no lock.
// An idle worker sleeps on the job counter and the poster on the pending count (both
// futexes); a wake call is made only when somebody sleeps. Nothing spins: with as many
// workers as processors a spinning thread holds the very processor the thread it
// waits for needs, which measured slower than sleeping on a busy two-core machine.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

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
  // Starts the threads; none when one of them cannot start.
  static std::unique_ptr<WorkerPool> start(int threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threadCount() const { return threadCount_; }
  // Splits `rows` among the workers (worker i: [i rows / n, (i + 1) rows / n)) and
  // returns when all are done.
  void run(JobCode code, int rows, Work work, const void* context);

  // Jobs each worker has run, and the thread ids (for tests and statistics).
  uint64_t jobsRun(int worker) const {
    return workers_[worker]->jobs.load(std::memory_order_relaxed);
  }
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
  explicit WorkerPool(int threadCount) : threadCount_(threadCount) {}
  void loop(int index);

  // Fixed before the first thread starts: running workers read it, so it never
  // changes, not even when a later thread fails to start.
  const int threadCount_;
  // One record per thread, all made before the first thread starts; never resized.
  std::vector<std::unique_ptr<Worker>> workers_;
  // The job: written by the poster only while no worker runs (before it bumps
  // `generation_`, after `pending_` reached zero), read by the workers in between.
  Job job_;
  // Bumped once per job (and once to stop); the workers sleep on it. The two words
  // sit on lines of their own: the poster writes one, the workers the other.
  alignas(64) std::atomic<uint32_t> generation_{0};
  // Workers still running the current job; the poster sleeps on it.
  alignas(64) std::atomic<uint32_t> pending_{0};
  // Sleepers on either word, so that nobody makes a wake call for nobody.
  std::atomic<int> sleepingWorkers_{0};
  std::atomic<bool> posterSleeping_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace vx
