#include "saver.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex work_mutex;
std::condition_variable work_ready;
std::deque<SaveWork> works;  // handed over, not yet started
bool stopping = false;       // under work_mutex

pthread_t worker;
bool running = false;  // the frame's: whether `worker` is to be joined

// The outcomes the saver has handed back, under outcome_mutex; `waiting`
// lets the frame skip the lock when there are none.
std::mutex outcome_mutex;
std::vector<SaveOutcome> outcomes;
std::atomic<bool> waiting{false};

void hand_back(SaveOutcome outcome) {
  std::lock_guard<std::mutex> lock(outcome_mutex);
  outcomes.push_back(std::move(outcome));
  waiting.store(true, std::memory_order_release);
}

void* work_through(void*) {
  for (;;) {
    SaveWork work;
    {
      std::unique_lock<std::mutex> lock(work_mutex);
      work_ready.wait(lock, [] { return stopping || !works.empty(); });
      if (works.empty()) return nullptr;  // stopping, and nothing left
      work = std::move(works.front());
      works.pop_front();
    }
    hand_back(work());
  }
}

void run_outcomes(std::vector<SaveOutcome>& ready) {
  for (SaveOutcome& outcome : ready) {
    if (outcome) outcome();
  }
  ready.clear();
}

// Stops the thread at exit if the game's own shutdown did not (a test
// binary, a failed start): a thread left running would be killed in the
// middle of a save.
struct FinishAtExit {
  ~FinishAtExit() {
    if (!running) return;
    {
      std::lock_guard<std::mutex> lock(work_mutex);
      stopping = true;
    }
    work_ready.notify_all();
    pthread_join(worker, nullptr);
    running = false;
  }
} finish_at_exit;

}  // namespace

void save_later(SaveWork work) {
  {
    std::lock_guard<std::mutex> lock(work_mutex);
    if (!running) stopping = false;
    works.push_back(std::move(work));
  }
  if (!running) running = pthread_create(&worker, nullptr, work_through, nullptr) == 0;
  if (running) {
    work_ready.notify_one();
    return;
  }
  // No thread: the save is done here, late as that makes this frame.
  SaveWork here;
  {
    std::lock_guard<std::mutex> lock(work_mutex);
    here = std::move(works.front());
    works.pop_front();
  }
  hand_back(here());
}

void saver_poll() {
  if (!waiting.load(std::memory_order_acquire)) return;
  std::vector<SaveOutcome> ready;
  {
    std::unique_lock<std::mutex> lock(outcome_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    ready.swap(outcomes);
    waiting.store(false, std::memory_order_relaxed);
  }
  run_outcomes(ready);
}

void saver_finish() {
  if (running) {
    {
      std::lock_guard<std::mutex> lock(work_mutex);
      stopping = true;
    }
    work_ready.notify_all();
    pthread_join(worker, nullptr);
    running = false;
  }
  std::vector<SaveOutcome> ready;
  {
    std::lock_guard<std::mutex> lock(outcome_mutex);
    ready.swap(outcomes);
    waiting.store(false, std::memory_order_relaxed);
  }
  run_outcomes(ready);
}
