#include "engine/lx_band_pool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lx {

namespace {

constexpr int kMaxThreads = 4;

// Every band on the calling thread, in order; as on the pool, the first exception is thrown
// again once every band has ended.
void RunBandsHere(int Count, const std::function<void(int)>& Fn) {
  std::exception_ptr Error;
  for (int Band = 0; Band < Count; ++Band) {
    try {
      Fn(Band);
    } catch (...) {
      if (!Error) Error = std::current_exception();
    }
  }
  if (Error) std::rethrow_exception(Error);
}
// Frames from this size on are worth cutting into bands (about a quarter of 1920 x 1080).
constexpr std::int64_t kBandedPixels = 512 * 1024;
// Bands per composing thread: a few, so that a thread that finishes early takes another.
constexpr int kBandsPerThread = 2;

// The workers. Created at the first banded frame; each waits on Wake for a new round of
// bands, takes bands from Next until none are left, and reports on Done.
class TBandPool {
 public:
  explicit TBandPool(int Workers) : FPid(getpid()) {
    for (int I = 0; I < Workers; ++I) FThreads.emplace_back([this] { WorkerLoop(); });
  }
  ~TBandPool() {
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    for (std::thread& T : FThreads) T.join();
  }
  TBandPool(const TBandPool&) = delete;
  TBandPool& operator=(const TBandPool&) = delete;

  int Workers() const { return static_cast<int>(FThreads.size()); }

  void Run(int Count, const std::function<void(int)>& Fn) {
    // A forked child has no workers; a band that asks for bands runs them itself.
    bool Idle = false;
    if (FThreads.empty() || getpid() != FPid || !FRunning.compare_exchange_strong(Idle, true)) {
      RunBandsHere(Count, Fn);
      return;
    }
    {
      std::lock_guard<std::mutex> Lock(FMutex);
      FFn = &Fn;
      FCount = Count;
      FFinished = 0;
      FError = nullptr;
      ++FRound;
      // The round and the next band in one word: a worker that wakes after the round has
      // ended cannot take a band of the next one.
      FNext.store(FRound << 32);
    }
    FWake.notify_all();
    TakeBands(FRound);
    // Only bands that were taken are waited for: a worker that the system has not scheduled
    // yet does not hold the frame up.
    std::exception_ptr Error;
    {
      std::unique_lock<std::mutex> Lock(FMutex);
      FDone.wait(Lock, [this] { return FFinished == FCount; });
      FFn = nullptr;
      Error = FError;
    }
    FRunning = false;
    if (Error) std::rethrow_exception(Error);
  }

 private:
  // Takes bands of round Round until none is left.
  void TakeBands(std::uint64_t Round) {
    for (;;) {
      std::uint64_t Word = FNext.load();
      int Band;
      do {
        if ((Word >> 32) != Round) return;
        Band = static_cast<int>(Word & 0xFFFFFFFFu);
        if (Band >= FCount) return;
      } while (!FNext.compare_exchange_weak(Word, Word + 1));
      std::exception_ptr Error;
      try {
        (*FFn)(Band);
      } catch (...) {
        Error = std::current_exception();
      }
      bool Last;
      {
        std::lock_guard<std::mutex> Lock(FMutex);
        if (Error && !FError) FError = Error;
        Last = ++FFinished == FCount;
      }
      if (Last) FDone.notify_all();
    }
  }

  void WorkerLoop() {
    std::uint64_t Seen = 0;
    for (;;) {
      std::uint64_t Round;
      {
        std::unique_lock<std::mutex> Lock(FMutex);
        FWake.wait(Lock, [&] { return FStop || FRound != Seen; });
        if (FStop) return;
        Seen = Round = FRound;
      }
      TakeBands(Round);
    }
  }

  const pid_t FPid;
  std::vector<std::thread> FThreads;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  bool FStop = false;
  std::atomic<bool> FRunning{false};  // a round of bands is under way
  std::uint64_t FRound = 0;           // written under FMutex by the calling thread
  std::atomic<int> FCount{0};
  int FFinished = 0;  // bands of this round that have ended, under FMutex
  std::atomic<std::uint64_t> FNext{0};
  const std::function<void(int)>* FFn = nullptr;
  std::exception_ptr FError;
};

int GChosenThreads = 0;  // 0: by the processor
std::int64_t GBandedPixels = kBandedPixels;

int DefaultThreads() {
  const unsigned Cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(Cores), 1, kMaxThreads);
}

// The pool lives from the first banded frame to the end of the process; its workers are
// joined when it is destroyed at exit.
TBandPool& Pool() {
  static TBandPool Instance(DefaultThreads() - 1);
  return Instance;
}

}  // namespace

int ComposeThreads() { return GChosenThreads > 0 ? GChosenThreads : DefaultThreads(); }

void SetComposeThreads(int Threads) { GChosenThreads = std::clamp(Threads, 0, kMaxThreads); }

void SetBandedPixels(std::int64_t Pixels) { GBandedPixels = Pixels > 0 ? Pixels : kBandedPixels; }

int FrameBands(std::int64_t Pixels) {
  const int Threads = ComposeThreads();
  if (Threads <= 1 || Pixels < GBandedPixels) return 1;
  return Threads * kBandsPerThread;
}

void BandRows(int N, int Band, int Count, int& Lo, int& Hi) {
  Lo = static_cast<int>(static_cast<std::int64_t>(N) * Band / Count);
  Hi = static_cast<int>(static_cast<std::int64_t>(N) * (Band + 1) / Count);
}

void RunBands(int Count, const std::function<void(int)>& Fn) {
  if (Count <= 0) return;
  if (Count == 1) {
    Fn(0);
    return;
  }
  // One composing thread (chosen, or all the processor has) runs every band itself.
  if (ComposeThreads() <= 1) {
    RunBandsHere(Count, Fn);
    return;
  }
  Pool().Run(Count, Fn);
}

}  // namespace lx
