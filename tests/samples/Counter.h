// Sample component for data files: a number that buttons, animation events
// and scripts can raise through its operations. Fixtures and the docs use it
// to show a click or an event arriving without any game code.
#pragma once

#include "engine/core/Component.h"

namespace groove {

class Counter : public Component {
 public:
  static void Describe(Schema<Counter>& s);
  int count = 0;
  bool logChanges = false;  // write "Counter NAME: N" to the log at every change

  void Increment();
  void Add(int amount);
  void ResetCount();

 private:
  void Changed();
};

}  // namespace groove
