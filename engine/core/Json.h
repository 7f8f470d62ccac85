// The JSON library every data file goes through.
#pragma once

#include <nlohmann/json.hpp>

namespace groove {
using Json = nlohmann::json;
}
