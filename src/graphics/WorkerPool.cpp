#include "graphics/WorkerPool.h"

#include <algorithm>
#include <system_error>

#include "base/ShiftJis.h"

namespace vx {

int WorkerPool::threadCountFor(int processors, bool multithreading) {
  const int maximum = multithreading ? kMaxThreads : 1;
  return std::min(maximum, std::max(1, processors));
}

std::unique_ptr<WorkerPool> WorkerPool::start(int threadCount, Failure* failure) {
  std::unique_ptr<WorkerPool> pool(new WorkerPool);
  threadCount = std::clamp(threadCount, 1, kMaxThreads);
  for (int i = 0; i < threadCount; ++i) {
    auto worker = std::make_unique<Worker>();
    Worker& w = *worker;
    w.job.workerIndex = i;
    try {
      w.thread = std::thread([&pool = *pool, &w] { pool.loop(w); });
    } catch (const std::system_error&) {
      if (failure)
        failure->boxText =
            sjis::fromUtf8("[エラー]\n\nスレッドが起動できませんでした。").value_or("");
      return nullptr;  // the destructor stops the workers already running
    }
    pool->workers_.push_back(std::move(worker));
  }
  return pool;
}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  for (auto& w : workers_) w->start.release();
  for (auto& w : workers_)
    if (w->thread.joinable()) w->thread.join();
}

void WorkerPool::loop(Worker& w) {
  for (;;) {
    w.start.acquire();
    (void)w.done.try_acquire();  // reset: the poster waits for the next release
    const Job job = w.job;
    w.accepted.release();
    if (stopping_.load()) {
      w.done.release();
      return;
    }
    if (job.work && job.endRow > job.firstRow)
      job.work(job.context, job.firstRow, job.endRow, job.workerIndex);
    w.jobs.fetch_add(1);
    w.done.release();
  }
}

void WorkerPool::run(JobCode code, int rows, Work work, const void* context) {
  const int n = threadCount();
  for (int i = 0; i < n; ++i) {
    Worker& w = *workers_[i];
    w.job.code = code;
    w.job.firstRow = static_cast<int>(int64_t{i} * rows / n);
    w.job.endRow = static_cast<int>(int64_t{i + 1} * rows / n);
    w.job.work = work;
    w.job.context = context;
    w.start.release();
    w.accepted.acquire();
  }
  for (int i = 0; i < n; ++i) workers_[i]->done.acquire();
}

}  // namespace vx
