// Placeholder until the animation system lands.
#include "engine/Animator.h"

#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace groove {

// Remembers the state name last given to Play and returns it as the current one. Integer
// parameters are not stored, so GetInteger answers 0 for any name. Attach and Detach keep the
// scene's list of animators in step.
void Animator::Describe(Schema<Animator>& s) {
  s.Field("controller", &Animator::controller)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("speed", &Animator::speed);
}
GROOVE_COMPONENT(Animator)

void Animator::Play(const std::string& state) { state_ = state; }
void Animator::SetInteger(const std::string&, int) {}
int Animator::GetInteger(const std::string&) const { return 0; }
const std::string& Animator::CurrentStateName() const { return state_; }
void Animator::AdvanceAll(Scene&, const Time&) {}
void Animator::Attach() { scene().animators.push_back(this); }
void Animator::Detach() { ListRemove(scene().animators, this); }

}  // namespace groove
