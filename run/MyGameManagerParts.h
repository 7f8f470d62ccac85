// The game manager's own helpers, shared by its files (the run, deaths and
// breaks, story, back key); nothing outside them includes it.
#pragma once

#include <cstring>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "run/ScoreDigits.h"

namespace groove::manager_parts {

// The score as the labels show it, written over the label's own text: the
// HUD's label changes every frame, and its string keeps its capacity.
inline void SetScoreText(const Ref<Text>& t, float seconds) {
  if (!t) return;
  static constexpr char kPrefix[] = "Score: ";
  char buf[80];
  std::memcpy(buf, kPrefix, sizeof kPrefix - 1);
  size_t n = ScoreDigitsInto(seconds, buf + sizeof kPrefix - 1, sizeof buf - (sizeof kPrefix - 1));
  t->text.assign(buf, sizeof kPrefix - 1 + n);
}

inline void SetActive(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

inline void Play(const Ref<Animator>& a, const std::string& state) {
  if (a) a->Play(state);
}

inline void SetText(const Ref<Text>& t, std::string s) {
  if (t) t->text = std::move(s);
}

}  // namespace groove::manager_parts
