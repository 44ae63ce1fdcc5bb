/*
 * Carries events from callers to a capped file through a ring and one writer thread. push() fills
 * slots under mutex_; run() copies them out under the same lock and calls writeBatch() with it
 * released, so disk time does not hold up callers. The counters, the flush tickets and warned_ are
 * shared and need mutex_, while the open file and its size belong to the writer until the
 * destructor has joined it. Failures end in lose() and successes in worked(), which between them
 * keep the warnings rare.
 */
#include "game/services/analytics_outbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/log/log.h"
#include "engine/storage/json.h"

namespace petloom {

namespace {

// Reads errno, so call it straight after the failing call, before another library call can
// overwrite it.
std::string reason() { return std::strerror(errno); }

// The whole of a plain file, or nullopt.
std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  // An empty file comes back as an empty string, not as nullopt.
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(s).str();
}

// Replaces `file` by `content` through a temporary file beside it; the reason when it fails.
std::string replaceFile(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return reason();
  // The content is forced to disk before the rename, so the new name does not appear ahead of its
  // bytes. The chain stops at the first failure, which leaves errno describing that step.
  const bool wrote = std::fwrite(content.data(), 1, content.size(), f) == content.size() && std::fflush(f) == 0 &&
                     ::fsync(fileno(f)) == 0;
  // Taken before fclose(), which may change errno.
  const std::string why = wrote ? std::string() : reason();
  std::fclose(f);
  if (!wrote || std::rename(temp.c_str(), file.c_str()) != 0) {
    // A failed rename is also described before the clean-up below can overwrite errno.
    const std::string failed = wrote ? reason() : why;
    std::remove(temp.c_str());
    return failed;
  }
  return {};
}

// Drops whole lines from the front of `text` until it is at most `limit` bytes long.
// Returns how many lines went.
std::uint64_t dropOldestLines(std::string& text, std::size_t limit) {
  std::uint64_t lines = 0;
  std::size_t cut = 0;
  // With "aa\nbbb\ncc\n" (10 bytes) and a limit of 6, cut moves to 3 (7 bytes left), then to 7 (3
  // left), and 2 is returned. The text is erased once at the end, not line by line. A rest without
  // a newline goes whole and counts as one line.
  while (text.size() - cut > limit) {
    const std::size_t end = text.find('\n', cut);
    cut = end == std::string::npos ? text.size() : end + 1;
    ++lines;
  }
  text.erase(0, cut);
  return lines;
}

void appendLine(std::string& out, double t, std::string_view name, std::span<const std::string_view> keys,
                std::span<const std::int64_t> values) {
  engine::Json line = engine::Json::object();
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["name"] = name;
  engine::Json params = engine::Json::object();
  // keys sets the count, so values must be at least as long.
  for (std::size_t i = 0; i < keys.size(); ++i) params[std::string(keys[i])] = values[i];
  line["params"] = std::move(params);
  out += engine::dumpJson(line);
  out.push_back('\n');
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file, std::size_t capBytes)
    : file_(std::move(file)), cap_(std::max(capBytes, kMinCapBytes)), ring_(kRingSlots) {
  text_.reserve(64 * 1024);
  // Started last, because run() uses the ring and the text buffer at once.
  writer_ = std::thread([this] { run(); });
}

AnalyticsOutbox::~AnalyticsOutbox() {
  {
    // Set under the lock, so the writer cannot test its wait condition, miss the change and then
    // sleep through the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  // After the join no other thread uses out_, so it can be closed here.
  closeFile();
}

bool AnalyticsOutbox::push(double unixSeconds, std::string_view name, std::span<const Param> params) {
  // The longest accepted name is 95 bytes and the longest key 31, so the lengths also fit the
  // uint8_t fields of Record. Only the arguments are read, so no lock is needed yet.
  bool tooLong = name.size() >= kNameRoom || params.size() > kMaxParams;
  for (const Param& p : params) tooLong = tooLong || p.key.size() >= kKeyRoom;
  bool full = false;
  bool wakeWriter = false;
  {
    std::lock_guard lock(mutex_);
    if (tooLong || count_ == kRingSlots) {
      ++dropped_;
      // An event that is too long is counted as such even when the ring is full as well.
      full = !tooLong;
      const Loss kind = tooLong ? TooLong : RingFull;
      // Repeated losses of a kind already warned about end here, with a counter raised and no text
      // built.
      if (warned_ & kind) return false;
      warned_ |= kind;
    } else {
      Record& r = ring_[head_];
      r.t = unixSeconds;
      // The copied text has no terminator and older bytes may follow it, so readers must use the
      // stored lengths.
      r.nameLength = static_cast<std::uint8_t>(name.size());
      std::memcpy(r.name.data(), name.data(), name.size());
      r.paramCount = static_cast<std::uint8_t>(params.size());
      for (std::size_t i = 0; i < params.size(); ++i) {
        r.keyLengths[i] = static_cast<std::uint8_t>(params[i].key.size());
        std::memcpy(r.keys[i].data(), params[i].key.data(), params[i].key.size());
        r.values[i] = params[i].value;
      }
      head_ = (head_ + 1) % kRingSlots;
      ++count_;
      // Equality wakes the writer once, at slot 512, not on each later push. If the writer is busy
      // then, it still sees the count when it next tests its wait condition.
      wakeWriter = count_ == kRingSlots / 2;
    }
  }
  if (wakeWriter) {
    // Notified after the lock is released, so the woken writer does not run straight into it.
    wake_.notify_one();
    return true;
  }
  if (!tooLong && !full) return true;
  // Only the first loss of its kind gets here; building the text may allocate.
  if (full)
    engine::Log::warnf("analytics: the outbox '{}' is not keeping up; events are dropped until it catches up",
                       file_.string());
  else
    engine::Log::warnf("analytics: event '{}' does not fit the outbox '{}' (a name under {} bytes, at most {} "
                       "parameters with keys under {} bytes); dropped",
                       name.substr(0, kNameRoom), file_.string(), kNameRoom, kMaxParams, kKeyRoom);
  return false;
}

void AnalyticsOutbox::flush() {
  std::unique_lock lock(mutex_);
  // If flushWanted_ was 3 the ticket is 4, and a pass already under way that publishes 3 does not
  // end the wait; the next one does. The writer thread must not call this, since it alone advances
  // flushDone_.
  const std::uint64_t ticket = ++flushWanted_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return flushDone_ >= ticket; });
}

void AnalyticsOutbox::requestFlush() {
  std::lock_guard lock(mutex_);
  // Several requests made before the writer's next pass are served by that one pass.
  ++flushWanted_;
  wake_.notify_one();
}

std::uint64_t AnalyticsOutbox::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}
std::uint64_t AnalyticsOutbox::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}
std::uint64_t AnalyticsOutbox::trimmed() const {
  std::lock_guard lock(mutex_);
  return trimmed_;
}

void AnalyticsOutbox::run() {
  std::vector<Record> batch;
  // Room for a full ring, so copying under the lock does not allocate.
  batch.reserve(kRingSlots);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, std::chrono::milliseconds(kWriteIntervalMs),
                   [&] { return stop_ || flushWanted_ > flushDone_ || count_ >= kRingSlots / 2; });
    // Read under the same lock as the copy below, so events pushed before a flush are in the batch
    // that answers it.
    const std::uint64_t ticket = flushWanted_;
    const bool stopping = stop_;
    batch.clear();
    // Oldest first: with head_ 2 and count_ 5 the slots are 1021, 1022, 1023, 0, 1. Adding
    // kRingSlots keeps the unsigned subtraction from going below zero.
    for (std::size_t i = 0; i < count_; ++i) batch.push_back(ring_[(head_ + kRingSlots - count_ + i) % kRingSlots]);
    // The slots are free again before the write starts, so push() can refill them meanwhile.
    count_ = 0;
    lock.unlock();
    if (!batch.empty()) writeBatch(batch);
    lock.lock();
    // The batch is out of the writer's hands: a later overflow is worth a fresh
    // warning (not while the write itself is stuck, which is the same loss).
    warned_ &= ~RingFull;
    // Publishes the ticket taken before the write; a flush asked for since then needs another
    // pass.
    flushDone_ = ticket;
    flushed_.notify_all();
    // If stop_ was set during the write, stopping is still false and one more pass collects what
    // arrived late.
    if (stopping && count_ == 0) break;
  }
}

void AnalyticsOutbox::writeBatch(const std::vector<Record>& batch) {
  text_.clear();
  std::array<std::string_view, kMaxParams> keys;
  for (const Record& r : batch) {
    // These views point into the batch and are used up by appendLine() before the next record
    // replaces them.
    for (std::size_t i = 0; i < r.paramCount; ++i) keys[i] = std::string_view(r.keys[i].data(), r.keyLengths[i]);
    appendLine(text_, r.t, std::string_view(r.name.data(), r.nameLength), std::span(keys.data(), r.paramCount),
               std::span(r.values.data(), r.paramCount));
  }
  const std::uint64_t events = batch.size();
  if (!openFile()) return lose(events, Unwritable, reason());

  if (size_ + text_.size() <= cap_) {
    const std::size_t before = size_;
    if (std::fwrite(text_.data(), 1, text_.size(), out_) == text_.size() && std::fflush(out_) == 0) {
      size_ += text_.size();
      std::lock_guard lock(mutex_);
      written_ += events;
      worked();
      return;
    }
    // Kept before ftruncate() and closeFile() can change errno.
    const std::string why = reason();
    // A line cut by a full disk would spoil the file for its reader.
    // When even that fails, the next open looks for the cut line again.
    if (::ftruncate(fileno(out_), static_cast<off_t>(before)) != 0) checkedTail_ = false;
    // The next batch reopens the file and reads its real size again.
    closeFile();
    return lose(events, Unwritable, why);
  }

  // Over the cap: keep the newest lines, three quarters of the cap at most, and replace the file.
  std::string kept = readFile(file_).value_or(std::string());
  kept.resize(std::min(kept.size(), size_));
  kept += text_;
  // For a cap of 4096 the limit is 3072: 4000 old bytes and 200 new ones lose their oldest lines
  // down to that. The quarter left free spares the next appends a rewrite.
  const std::uint64_t gone = dropOldestLines(kept, cap_ / 4 * 3);
  // After the rename an open handle would still write to the replaced file, so the next batch must
  // open the new one.
  closeFile();
  const std::string why = replaceFile(file_, kept);
  if (!why.empty()) return lose(events, Unwritable, why);
  size_ = kept.size();
  std::lock_guard lock(mutex_);
  written_ += events;
  trimmed_ += gone;
  worked();
}

bool AnalyticsOutbox::openFile() {
  if (out_) return true;
  std::error_code ec;
  // A failure here is not examined; it shows when fopen() fails.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  out_ = std::fopen(file_.c_str(), "ab");
  if (!out_) return false;
  struct stat st{};
  // A target that is not a regular file counts as size 0, which also skips the tail check.
  size_ = ::fstat(fileno(out_), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
  if (!checkedTail_ && size_ > 0) {
    // A run killed in the middle of a write leaves part of a line at the end: cut it off.
    std::optional<std::string> text = readFile(file_);
    if (text && !text->empty() && text->back() != '\n') {
      const std::size_t end = text->rfind('\n');
      // For "ab\ncd" the last newline is at 2, so 3 bytes stay; with no newline at all the file is
      // emptied.
      const std::size_t keep = end == std::string::npos ? 0 : end + 1;
      if (::ftruncate(fileno(out_), static_cast<off_t>(keep)) == 0) {
        size_ = keep;
        engine::Log::warnf("analytics: the outbox '{}' ended in a cut line; it was removed", file_.string());
      }
    }
  }
  checkedTail_ = true;
  return true;
}

void AnalyticsOutbox::closeFile() {
  if (!out_) return;
  std::fclose(out_);
  out_ = nullptr;
}

// Takes mutex_ itself, so the caller must not hold it.
void AnalyticsOutbox::lose(std::uint64_t events, Loss kind, std::string_view why) {
  {
    std::lock_guard lock(mutex_);
    dropped_ += events;
    if (warned_ & kind) return;
    warned_ |= kind;
  }
  engine::Log::warnf("analytics: cannot write the outbox '{}' ({}); events are dropped until it can be written",
                     file_.string(), why);
}

// The caller must hold mutex_, as writeBatch() does. It logs only after an Unwritable warning, so
// ordinary batches stay silent.
void AnalyticsOutbox::worked() {
  if (warned_ & Unwritable)
    engine::Log::infof("analytics: the outbox '{}' can be written again", file_.string());
  warned_ &= ~Unwritable;
}

}  // namespace petloom
