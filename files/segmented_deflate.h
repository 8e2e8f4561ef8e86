// One zlib stream of data whose length is known in advance, deflated on several threads:
// the data is cut into segments of a fixed size, each deflated on its own, primed with the
// 32 KiB before it and ended on a byte boundary, so that the pieces join into one stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <pthread.h>

namespace kaleidra {

class segmentedDeflate {
public:
  // Each segment's own last block and flush cost some 50 bytes, which in a sparse poster,
  // deflated to 2 KB a megabyte, are 2 % of the file at a segment a megabyte and 0.7 % at
  // two; larger segments cost time in the last one, deflated after the paint has ended,
  // and memory.
  static constexpr std::size_t segmentBytes = std::size_t{2} << 20;

  // Consecutive pieces of the zlib stream, in order; the first begins with the stream's
  // header, the last ends with its checksum. What the function raises leaves put() or
  // finish().
  using pieceSink = std::function<void(std::string_view piece)>;

  // Deflates at level 6 on `threads` threads, or on the caller's when that is one. The
  // segments do not depend on the count, so neither do the bytes. Everything is taken
  // here, about 5 MiB a thread: the threads, their deflate states and a segment for each
  // and two more (with room for their output), so that the memory is held before a draw's
  // threads take what is left under an address-space limit. A thread that cannot be
  // started leaves its share to the others.
  explicit segmentedDeflate(unsigned threads);
  // Stops the threads; segments not yet passed on are dropped.
  ~segmentedDeflate();
  segmentedDeflate(const segmentedDeflate &) = delete;
  segmentedDeflate &operator=(const segmentedDeflate &) = delete;

  // The number of segments of totalBytes, so that a caller takes no more threads than that.
  static std::uint64_t segmentsOf(std::uint64_t totalBytes) {
    return (totalBytes + segmentBytes - 1) / segmentBytes;
  }

  // Once, before the data: its length (more than none) and where the stream goes.
  void start(std::uint64_t totalBytes, pieceSink out);
  // The next bytes of the data. Waits when the threads are that far behind; raises an
  // error a thread met (bad_alloc) or the sink's.
  void put(const std::uint8_t *data, std::size_t length);
  // After the last byte: passes on the rest of the stream.
  void finish();

private:
  struct segment;
  class deflater;

  segment &slotOf(std::uint64_t index) { return *slots_[index % slots_.size()]; }
  void beginSegment();
  void handOver();
  void passOnFinished(bool wait);
  void work(deflater &own);
  static void *threadMain(void *start);

  std::uint64_t totalBytes_ = 0, segmentCount_ = 0;
  pieceSink out_;
  std::vector<std::unique_ptr<segment>> slots_;
  std::vector<std::unique_ptr<deflater>> deflaters_; // one a thread, or the caller's
  std::uint64_t filled_ = 0;                         // segments handed over
  bool filling_ = false;                             // slotOf(filled_) is taking data
  std::uint64_t passedOn_ = 0;                       // segments given to the sink
  std::uint32_t adler_ = 1;                          // of the data passed on

  std::mutex mutex_;
  std::condition_variable queued_, deflated_;
  std::uint64_t queuedCount_ = 0, taken_ = 0; // under mutex_
  bool stopping_ = false;                     // under mutex_

  // The threads are POSIX threads rather than the standard library's: those free their
  // start-up record on the new thread, and that first call into malloc gives the thread an
  // arena of its own, 64 MiB of address space, which under an address-space limit takes
  // the room the paint's threads need for their stacks. These threads allocate nothing
  // (their segments and deflaters are allocated on the caller's thread).
  struct workerThread {
    segmentedDeflate *owner;
    deflater *own;
    pthread_t id;
  };
  std::vector<workerThread> threads_; // none: segments are deflated on the caller's thread
};

} // namespace kaleidra
