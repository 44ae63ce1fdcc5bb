#pragma once
// A size-capped file of analytics events, one JSON line each:
//   {"t":1767000000.123,"name":"start_level_0","params":{}}
//   {"t":1767000001.5,"name":"money_income","params":{"money":340}}
// "t" is universal time in Unix seconds (to the millisecond) at the moment of the push.
//
// Written without holding up the frame: push() copies the event into a ring of
// kRingSlots records allocated up front, under a short lock; it allocates nothing and
// makes no system call. The outbox's own writer thread appends what the ring holds every
// kWriteIntervalMs, or at once when the ring is half full, flush() or requestFlush() is
// called or the outbox closes (closing writes everything the ring holds before it
// returns). A process killed outright (SIGKILL, a power cut) loses what the ring held
// then: at most the events of the last kWriteIntervalMs.
//
// The file never grows past its cap (kDefaultCapBytes, 1 MiB, unless given; caps below
// kMinCapBytes are raised to it). When an append would pass the cap, the oldest lines are
// dropped until the file, with the new lines, holds at most three quarters of the cap,
// and the file is replaced whole (temporary file, then rename), so a reader never sees a
// cut line. A half-written last line left by a killed run is cut off when the writer
// first opens the file.
//
// Never blocks and never throws; what cannot be kept is dropped and counted:
//   - the ring is full (the writer is behind, or stuck on a slow disk): the new event;
//   - the file cannot be opened or written (no folder, a full disk, not a plain file):
//     the lines of that write; a partly written line is cut off again, and the writer
//     tries afresh with the next lines;
//   - a name of kNameRoom bytes or more, more than kMaxParams parameters, or a parameter
//     key of kKeyRoom bytes or more: that event.
// Each kind of loss is warned about once, naming the file, and again only after the
// outbox has worked in between.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace petloom {

class AnalyticsOutbox {
 public:
  static constexpr std::size_t kDefaultCapBytes = 1u << 20;
  static constexpr std::size_t kMinCapBytes = 4096;
  static constexpr std::size_t kRingSlots = 1024;
  static constexpr std::size_t kNameRoom = 96;
  static constexpr std::size_t kKeyRoom = 32;
  static constexpr std::size_t kMaxParams = 2;
  static constexpr int kWriteIntervalMs = 200;

  struct Param {
    std::string_view key;
    std::int64_t value = 0;
  };

  // Starts the writer; the file (and its folder) need not exist yet.
  explicit AnalyticsOutbox(std::filesystem::path file, std::size_t capBytes = kDefaultCapBytes);
  // Writes what the ring still holds, then stops the writer.
  ~AnalyticsOutbox();
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  // Safe from any thread. False when the event was dropped (see above).
  bool push(double unixSeconds, std::string_view name, std::span<const Param> params = {});
  // Returns once everything pushed before the call is in the file or dropped.
  void flush();
  // Wakes the writer to write what the ring holds now, without waiting for it (for the
  // main thread, e.g. when the game goes to the background).
  void requestFlush();

  const std::filesystem::path& file() const { return file_; }
  std::size_t capBytes() const { return cap_; }
  // Events in the file so far, events lost (ring full, unwritable, too long), and old
  // lines removed to keep under the cap.
  std::uint64_t written() const;
  std::uint64_t dropped() const;
  std::uint64_t trimmed() const;

 private:
  struct Record {
    double t = 0;
    std::uint8_t nameLength = 0;
    std::uint8_t paramCount = 0;
    std::array<char, kNameRoom> name{};
    std::array<std::array<char, kKeyRoom>, kMaxParams> keys{};
    std::array<std::uint8_t, kMaxParams> keyLengths{};
    std::array<std::int64_t, kMaxParams> values{};
  };
  enum Loss : unsigned { RingFull = 1, Unwritable = 2, TooLong = 4 };

  void run();
  // Writer thread only.
  void writeBatch(const std::vector<Record>& batch);
  bool openFile();
  void closeFile();
  void lose(std::uint64_t events, Loss kind, std::string_view why);
  void worked();

  const std::filesystem::path file_;
  const std::size_t cap_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::vector<Record> ring_;
  std::size_t head_ = 0;   // next slot to fill
  std::size_t count_ = 0;  // filled slots, oldest at head_ - count_
  std::uint64_t flushWanted_ = 0;
  std::uint64_t flushDone_ = 0;
  bool stop_ = false;
  std::uint64_t written_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t trimmed_ = 0;
  unsigned warned_ = 0;  // Loss bits warned about since the outbox last worked

  // Writer thread only.
  std::FILE* out_ = nullptr;
  std::size_t size_ = 0;
  bool checkedTail_ = false;
  std::string text_;

  std::thread writer_;
};

}  // namespace petloom
