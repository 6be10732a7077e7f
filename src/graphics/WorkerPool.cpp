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
  // Every record exists before the first thread runs: a worker reads the count.
  for (int i = 0; i < threadCount; ++i) pool->workers_.push_back(std::make_unique<Worker>());
  for (int i = 0; i < threadCount; ++i) {
    try {
      pool->workers_[i]->thread = std::thread([&pool = *pool, i] { pool.loop(i); });
    } catch (const std::system_error&) {
      if (failure)
        failure->boxText =
            sjis::fromUtf8("[エラー]\n\nスレッドが起動できませんでした。").value_or("");
      pool->workers_.resize(i);  // the destructor stops the workers already running
      return nullptr;
    }
  }
  return pool;
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  posted_.notify_all();
  for (auto& w : workers_)
    if (w->thread.joinable()) w->thread.join();
}

void WorkerPool::loop(int index) {
  Worker& self = *workers_[index];
  const int64_t n = threadCount();
  uint64_t seen = 0;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    const int first = static_cast<int>(int64_t{index} * job.rows / n);
    const int end = static_cast<int>(int64_t{index + 1} * job.rows / n);
    if (job.work && end > first) job.work(job.context, first, end, index);
    self.jobs.fetch_add(1, std::memory_order_relaxed);
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --pending_ == 0;
    }
    if (last) finished_.notify_one();
  }
}

void WorkerPool::run(JobCode code, int rows, Work work, const void* context) {
  {
    std::lock_guard lock(mutex_);
    job_ = Job{code, rows, work, context};
    pending_ = threadCount();
    ++generation_;
  }
  posted_.notify_all();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return pending_ == 0; });
}

}  // namespace vx
