// Animators: a controller asset (states, integer parameters, transitions)
// playing clips that animate transforms, colours, sprites and active flags
// and fire events that call operations by name.
#pragma once

#include <string>

#include "engine/Component.h"

namespace groove {

class Scene;
struct Time;

class Animator : public Component {
 public:
  static void Describe(Schema<Animator>& s);
  std::string controller;     // path of the controller asset under assets/
  bool unscaledTime = false;  // update on real time (for things that run while time stands still)
  float speed = 1;

  void Play(const std::string& state);  // the state already playing continues
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  const std::string& CurrentStateName() const;

  static void AdvanceAll(Scene& scene, const Time& time);

  void Attach() override;
  void Detach() override;

 private:
  std::string state_;
};

}  // namespace groove
