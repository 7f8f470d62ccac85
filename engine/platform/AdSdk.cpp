// Names of ad events for the log.
#include "engine/platform/AdSdk.h"

namespace groove {

// Turns each ad event kind into a fixed string literal for log lines; a value outside the four
// enumerators falls past the switch and gives "Unknown".
const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Error:
      return "Error";
    case AdEventKind::Opened:
      return "Opened";
    case AdEventKind::Closed:
      return "Closed";
    case AdEventKind::Reward:
      return "Reward";
  }
  return "Unknown";
}

}  // namespace groove
