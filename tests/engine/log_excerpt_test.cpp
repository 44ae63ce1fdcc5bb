// Stored values shown in log lines: short ones whole, long ones cut with their length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_excerpt.h"

namespace engine {
namespace {

TEST(LogExcerpt, CutsLongValuesOnACharacterBoundaryAndNamesTheirLength) {
  struct Case {
    const char* name;
    std::string value;
    std::size_t max;
    std::string excerpt;
    std::string quoted;
  };
  const std::string big(50'000'000, '7');
  const std::vector<Case> cases = {
      {"short", "-858500", 80, "-858500", "\"-858500\""},
      {"exactly at the limit", std::string(80, 'a'), 80, std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
      {"one byte over", std::string(81, 'a'), 80, std::string(80, 'a') + "\u2026(81 bytes)",
       "\"" + std::string(80, 'a') + "\"\u2026(81 bytes)"},
      {"fifty megabytes", big, 80, std::string(80, '7') + "\u2026(50000000 bytes)",
       "\"" + std::string(80, '7') + "\"\u2026(50000000 bytes)"},
      // "é" is two bytes: a cut through it keeps the whole character out.
      {"cut inside a character", "ab\u00e9cd", 3, "ab\u2026(6 bytes)", "\"ab\"\u2026(6 bytes)"},
      {"cut after a character", "ab\u00e9cd", 4, "ab\u00e9\u2026(6 bytes)", "\"ab\u00e9\"\u2026(6 bytes)"},
      // Not UTF-8 at all: cut where asked rather than searching back forever.
      {"stray continuation bytes", "\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80\u2026(6 bytes)",
       "\"\x80\x80\x80\x80\"\u2026(6 bytes)"},
      {"empty", "", 80, "", "\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logExcerpt(c.value, c.max), c.excerpt) << c.name;
    EXPECT_EQ(logQuoted(c.value, c.max), c.quoted) << c.name;
  }
}

TEST(LogExcerpt, QuotedValuesCannotBreakTheLine) {
  EXPECT_EQ(logQuoted("a\"b\\c\nwarning: forged\r\t\x01\x7f"), R"("a\"b\\c\nwarning: forged\r\t\x01\x7f")");
}

}  // namespace
}  // namespace engine
