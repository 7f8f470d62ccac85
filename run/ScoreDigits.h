// The score's digits as every label shows them: one decimal, a midway value
// rounded away from zero (3.25 shows 3.3). printf rounds an exact tie to
// even, so the rounding is done on the exact decimal expansion.
#pragma once

#include <cstddef>
#include <string>

namespace groove {

// Into a caller's buffer, so the labels are written each frame without
// touching the heap; returns the length (the text is cut to size - 1).
size_t ScoreDigitsInto(float seconds, char* out, size_t size);
// The same text read off printf's exact expansion: what very large values
// and inf or nan take, and what the quick path is checked against.
size_t ScoreDigitsByExpansion(float seconds, char* out, size_t size);
std::string ScoreDigits(float seconds);

}  // namespace groove
