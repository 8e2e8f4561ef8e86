// The segments of a zlib stream deflated on a pool of threads and passed on in order.
#include "files/segmented_deflate.h"

#include <pthread.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kaleidra {

namespace {

constexpr std::size_t dictionaryBytes = std::size_t{32} << 10; // deflate's window
constexpr std::size_t headerRoom = 2, trailerRoom = 4;         // the stream's own bytes
// Deflate's frames are small; the default stack would reserve 8 MiB of address space each.
constexpr std::size_t workerStackBytes = std::size_t{512} << 10;

} // namespace

struct segmentedDeflate::segment {
  std::uint64_t index = 0;
  bool last = false;
  // The dictionary (the 32 KiB before the segment, none for the first), then the data.
  std::unique_ptr<std::uint8_t[]> input;
  std::size_t dictionaryBytes = 0, dataBytes = 0, dataTarget = 0;
  // Room for the stream's header, the deflated data up to outputBytes, room for the
  // checksum.
  std::unique_ptr<std::uint8_t[]> output;
  std::size_t outputCapacity = 0, outputBytes = 0;
  std::uint32_t adler = 1; // of the segment's data alone
  std::exception_ptr error;
  bool deflated = false; // under the mutex
};

// A raw deflate stream (no header, no checksum: the segments share the stream's),
// reset for every segment.
class segmentedDeflate::deflater {
public:
  deflater() {
    // Level 6 with the default strategy: see the choice of compression in image_file.cpp.
    if (deflateInit2(&stream_, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::bad_alloc();
  }
  ~deflater() { deflateEnd(&stream_); }
  deflater(const deflater &) = delete;
  deflater &operator=(const deflater &) = delete;

  // The room a segment of `bytes` may take, with its flush and the stream's own bytes.
  std::size_t outputBound(std::size_t bytes) {
    return headerRoom + deflateBound(&stream_, static_cast<uLong>(bytes)) + 16 + trailerRoom;
  }

  void run(segment &s) {
    deflateReset(&stream_);
    if (s.dictionaryBytes)
      deflateSetDictionary(&stream_, s.input.get(), static_cast<uInt>(s.dictionaryBytes));
    std::uint8_t *data = s.input.get() + s.dictionaryBytes;
    s.adler = static_cast<std::uint32_t>(
        adler32(adler32(0, Z_NULL, 0), data, static_cast<uInt>(s.dataBytes)));
    stream_.next_in = data;
    stream_.avail_in = static_cast<uInt>(s.dataBytes);
    // Every segment but the last ends on a byte boundary and leaves the stream open, so
    // that the next one's blocks follow straight on.
    const int flush = s.last ? Z_FINISH : Z_SYNC_FLUSH;
    std::size_t at = headerRoom;
    for (;;) {
      const std::size_t room = s.outputCapacity - trailerRoom - at;
      stream_.next_out = s.output.get() + at;
      stream_.avail_out = static_cast<uInt>(room);
      const int result = deflate(&stream_, flush);
      at += room - stream_.avail_out;
      if (result == Z_STREAM_ERROR) throw std::logic_error("deflate: inconsistent stream");
      if (s.last ? result == Z_STREAM_END : stream_.avail_out != 0) break;
      // Beyond the bound: not expected, but not wrong either.
      const std::size_t capacity = s.outputCapacity + s.outputCapacity / 4 + 64;
      std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[capacity]);
      std::memcpy(larger.get(), s.output.get(), at);
      s.output = std::move(larger);
      s.outputCapacity = capacity;
    }
    s.outputBytes = at;
  }

private:
  z_stream stream_{};
};

segmentedDeflate::segmentedDeflate(unsigned threads) {
  const unsigned workers = std::max(threads, 1u);
  // Each thread deflates one, one is filled and one waits to be passed on (measured: twice
  // as many are no faster); on the caller's thread, one is filled while the one before
  // lends it its dictionary.
  slots_.resize(workers > 1 ? std::size_t{workers} + 2 : 2);
  for (unsigned t = 0; t < workers; ++t) deflaters_.push_back(std::make_unique<deflater>());
  const std::size_t outputBound = deflaters_[0]->outputBound(segmentBytes);
  for (auto &slot : slots_) {
    slot = std::make_unique<segment>();
    slot->input.reset(new std::uint8_t[dictionaryBytes + segmentBytes]);
    slot->output.reset(new std::uint8_t[outputBound]);
    slot->outputCapacity = outputBound;
  }
  // Nothing below raises.
  if (workers > 1) {
    threads_.reserve(workers);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, workerStackBytes);
    for (unsigned t = 0; t < workers; ++t) {
      threads_.push_back({this, deflaters_[t].get(), {}});
      if (pthread_create(&threads_.back().id, &attributes, &segmentedDeflate::threadMain,
                         &threads_.back()) != 0) {
        threads_.pop_back();
        break;
      }
    }
    pthread_attr_destroy(&attributes);
  }
}

segmentedDeflate::~segmentedDeflate() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (const workerThread &t : threads_) pthread_join(t.id, nullptr);
}

void *segmentedDeflate::threadMain(void *start) {
  const auto *t = static_cast<const workerThread *>(start);
  t->owner->work(*t->own);
  return nullptr;
}

void segmentedDeflate::start(std::uint64_t totalBytes, pieceSink out) {
  if (segmentCount_ || !totalBytes) throw std::logic_error("deflate: started twice or empty");
  totalBytes_ = totalBytes;
  segmentCount_ = segmentsOf(totalBytes);
  out_ = std::move(out);
}

void segmentedDeflate::put(const std::uint8_t *data, std::size_t length) {
  while (length) {
    if (!filling_) beginSegment();
    segment &s = slotOf(filled_);
    const std::size_t n = std::min(length, s.dataTarget - s.dataBytes);
    std::memcpy(s.input.get() + s.dictionaryBytes + s.dataBytes, data, n);
    s.dataBytes += n;
    data += n;
    length -= n;
    if (s.dataBytes == s.dataTarget) handOver();
  }
}

void segmentedDeflate::finish() {
  if (!segmentCount_ || filled_ != segmentCount_)
    throw std::logic_error("deflate: the data is not complete");
  while (passedOn_ < segmentCount_) passOnFinished(true);
}

void segmentedDeflate::beginSegment() {
  const std::uint64_t index = filled_;
  if (index >= segmentCount_) throw std::logic_error("deflate: more data than announced");
  // The slot's last segment must be passed on first.
  while (passedOn_ + slots_.size() <= index) passOnFinished(true);
  segment &s = slotOf(index);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    s.deflated = false;
  }
  s.index = index;
  s.last = index + 1 == segmentCount_;
  s.error = nullptr;
  s.dataBytes = 0;
  s.dataTarget = static_cast<std::size_t>(
      std::min<std::uint64_t>(segmentBytes, totalBytes_ - index * std::uint64_t{segmentBytes}));
  s.dictionaryBytes = index ? dictionaryBytes : 0;
  if (index) {
    // Read only, also while a thread deflates it.
    const segment &before = slotOf(index - 1);
    std::memcpy(s.input.get(),
                before.input.get() + before.dictionaryBytes + before.dataBytes - dictionaryBytes,
                dictionaryBytes);
  }
  filling_ = true;
}

void segmentedDeflate::handOver() {
  segment &s = slotOf(filled_);
  filling_ = false;
  ++filled_;
  if (threads_.empty()) {
    deflaters_[0]->run(s);
    const std::lock_guard<std::mutex> lock(mutex_);
    s.deflated = true;
  } else {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++queuedCount_;
    }
    queued_.notify_one();
  }
  passOnFinished(false);
}

// Passes on the segments deflated by now, in order; with wait, at least the next one.
void segmentedDeflate::passOnFinished(bool wait) {
  while (passedOn_ < filled_) {
    segment &s = slotOf(passedOn_);
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!s.deflated) {
        if (!wait) return;
        deflated_.wait(lock, [&s] { return s.deflated; });
      }
    }
    wait = false;
    if (s.error) std::rethrow_exception(s.error);
    std::uint8_t *begin = s.output.get() + headerRoom;
    std::size_t length = s.outputBytes - headerRoom;
    if (s.index == 0) {
      // Deflate with a 32 KiB window at the default level; the header's check bits make
      // it a multiple of 31.
      begin -= headerRoom;
      begin[0] = 0x78;
      begin[1] = 0x9C;
      length += headerRoom;
    }
    adler_ = static_cast<std::uint32_t>(
        adler32_combine(adler_, s.adler, static_cast<z_off_t>(s.dataBytes)));
    if (s.last) {
      for (int k = 0; k < 4; ++k)
        begin[length + k] = static_cast<std::uint8_t>(adler_ >> (24 - 8 * k));
      length += trailerRoom;
    }
    out_(std::string_view(reinterpret_cast<const char *>(begin), length));
    ++passedOn_;
  }
}

void segmentedDeflate::work(deflater &own) {
  for (;;) {
    segment *s = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      queued_.wait(lock, [this] { return stopping_ || taken_ < queuedCount_; });
      if (stopping_) return;
      s = &slotOf(taken_++);
    }
    try {
      own.run(*s);
    } catch (...) {
      s->error = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      s->deflated = true;
    }
    deflated_.notify_one();
  }
}

} // namespace kaleidra
