// Notices the window losing or gaining focus between two frames, for the
// recording, without taking part in the host's own event handling: SDL hands
// every event to the watch as it is queued.
#pragma once

#include <SDL.h>

#include "hosts/common/Recording.h"

namespace groove {

class FocusWatch {
 public:
  FocusWatch() { SDL_AddEventWatch(&FocusWatch::Watch, this); }
  ~FocusWatch() { SDL_DelEventWatch(&FocusWatch::Watch, this); }
  FocusWatch(const FocusWatch&) = delete;
  FocusWatch& operator=(const FocusWatch&) = delete;

  // The last change since the previous call.
  host::Recording::Focus Take() {
    host::Recording::Focus f = pending_;
    pending_ = host::Recording::Focus::Unchanged;
    return f;
  }

 private:
  static int Watch(void* self, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT) {
      auto* w = static_cast<FocusWatch*>(self);
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) w->pending_ = host::Recording::Focus::Lost;
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        w->pending_ = host::Recording::Focus::Gained;
    }
    return 1;
  }

  host::Recording::Focus pending_ = host::Recording::Focus::Unchanged;
};

}  // namespace groove
