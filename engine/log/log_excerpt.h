#pragma once
// Values from files and the store shown in log lines. A damaged save can hold a
// value of any length and any bytes; a log line shows at most `maxBytes` of it (cut
// before a UTF-8 character that would not fit), then "…(N bytes)" with the full
// length, so one bad value never becomes a megabyte line.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLogExcerptBytes = 80;

// `text` as it is when short enough, else its start followed by "…(N bytes)".
std::string logExcerpt(std::string_view text, std::size_t maxBytes = kLogExcerptBytes);
// The excerpt inside double quotes, with quotes, backslashes and control bytes
// escaped (\", \\, \n, \xNN) so a stored value cannot start a line of its own.
std::string logQuoted(std::string_view value, std::size_t maxBytes = kLogExcerptBytes);

}  // namespace engine
