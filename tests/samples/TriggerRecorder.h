// Sample component for data files: remembers the trigger contacts its
// object started, so a scene can show physics working without game code.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace groove {

class TriggerRecorder : public Component {
 public:
  static void Describe(Schema<TriggerRecorder>& s);
  bool logHits = false;  // write "TriggerRecorder NAME: hit OTHER (TAG)" to the log
  int hits = 0;
  std::string lastTag;
  std::string lastName;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace groove
