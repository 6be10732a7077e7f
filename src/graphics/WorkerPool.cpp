#include "graphics/WorkerPool.h"

#include <algorithm>
#include <system_error>

#include "platform/posix/WaitWord.h"

namespace vx {

int WorkerPool::threadCountFor(int processors, bool multithreading) {
  const int maximum = multithreading ? kMaxThreads : 1;
  return std::min(maximum, std::max(1, processors));
}

std::unique_ptr<WorkerPool> WorkerPool::start(int threadCount) {
  threadCount = std::clamp(threadCount, 1, kMaxThreads);
  std::unique_ptr<WorkerPool> pool(new WorkerPool(threadCount));
  // Every record exists before the first thread runs: a worker reads its own.
  for (int i = 0; i < threadCount; ++i) pool->workers_.push_back(std::make_unique<Worker>());
  for (int i = 0; i < threadCount; ++i) {
    try {
      pool->workers_[i]->thread = std::thread([&pool = *pool, i] { pool.loop(i); });
    } catch (const std::system_error&) {
      // The records stay as they are (the running workers read them); the destructor
      // stops and joins the threads that did start.
      return nullptr;
    }
  }
  return pool;
}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  generation_.fetch_add(1);
  platform::posix::wakeAll(generation_);
  for (auto& w : workers_)
    if (w->thread.joinable()) w->thread.join();
}

void WorkerPool::loop(int index) {
  Worker& self = *workers_[index];
  const int64_t n = threadCount();
  uint32_t seen = 0;
  for (;;) {
    if (generation_.load(std::memory_order_acquire) == seen) {
      // Announce the sleep before the last look: a poster that bumps the counter after
      // that look sees the announcement and wakes us (both sides are sequentially
      // consistent, so one of them sees the other).
      sleepingWorkers_.fetch_add(1);
      while (generation_.load() == seen) platform::posix::waitWhileEqual(generation_, seen);
      sleepingWorkers_.fetch_sub(1);
    }
    seen = generation_.load(std::memory_order_acquire);
    if (stopping_.load(std::memory_order_acquire)) return;
    const Job job = job_;
    const int first = static_cast<int>(int64_t{index} * job.rows / n);
    const int end = static_cast<int>(int64_t{index + 1} * job.rows / n);
    if (job.work && end > first) job.work(job.context, first, end, index);
    self.jobs.fetch_add(1, std::memory_order_relaxed);
    if (pending_.fetch_sub(1) == 1 && posterSleeping_.load()) platform::posix::wakeOne(pending_);
  }
}

void WorkerPool::run(JobCode code, int rows, Work work, const void* context) {
  job_ = Job{code, rows, work, context};
  pending_.store(static_cast<uint32_t>(threadCount()), std::memory_order_relaxed);
  // Publishes the job and the count to the workers that see the new generation.
  generation_.fetch_add(1);
  if (sleepingWorkers_.load() > 0) platform::posix::wakeAll(generation_);
  if (pending_.load(std::memory_order_acquire) == 0) return;
  posterSleeping_.store(true);
  for (uint32_t left; (left = pending_.load()) != 0;)
    platform::posix::waitWhileEqual(pending_, left);
  posterSleeping_.store(false, std::memory_order_relaxed);
}

}  // namespace vx
