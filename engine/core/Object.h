// Identity of everything a scene owns (objects and components): each Object
// holds a slot in the handle table and the generation it was taken in.
#pragma once

#include <cstdint>

namespace groove {

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new thing with an identity of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  uint32_t SlotIndex() const { return slot_; }
  // A new identity for a thing the scene keeps to use again: every handle
  // taken so far reads as null, as if it had been destroyed.
  void Renew();
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace groove
