// The score's digits as every label shows them: one decimal, a midway value
// rounded away from zero (3.25 shows 3.3). printf rounds an exact tie to
// even, so the rounding is done on the exact decimal expansion.
#pragma once

#include <string>

namespace groove {

std::string ScoreDigits(float seconds);

}  // namespace groove
