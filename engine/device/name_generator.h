#pragma once
// Plausible player names ("Korami", "Velu42") built from syllables, for the rows of
// made-up opponents. Deterministic for a given random source.
#include <string>

#include "engine/device/rng.h"

namespace engine {

// Two or three syllables, the first letter upper case, sometimes followed by a
// two-digit number. Letters a-z/A-Z and digits only; at most 12 characters.
std::string generatePlayerName(Rng& rng);
// The same into a reused string (no allocation once it has grown).
void generatePlayerName(Rng& rng, std::string& out);

}  // namespace engine
