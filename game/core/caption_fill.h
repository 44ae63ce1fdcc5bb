#pragma once
// Captions with a value written into them: the first '#' of the caption, in the
// language shown, is replaced by `value` ("Claim x#" -> "Claim x3"). A caption whose
// field for that language is empty reads its English text, and one with no English
// either reads `english` (the text built into the code). A caption without '#'
// is shown as it is.
//
// The result is written into `out`, cut at a whole UTF-8 character when it does not
// fit, so a per-second countdown fills it without a heap allocation.
#include <span>
#include <string_view>

namespace petloom {

struct LocalizationData;

std::string_view FillCaption(const LocalizationData& caption, std::string_view english, std::string_view value,
                             std::span<char> out);

}  // namespace petloom
