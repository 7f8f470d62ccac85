// Destroyed copies of templates, kept whole (objects, their lists, their
// components' memory) so that the next copy of the same template is made in
// them instead of on the heap: coins, enemies and obstacles come and go all
// run long, and a steady frame allocates nothing.
//
// A shelf per template holds its copies one after another, each as its
// objects root first in the order a copy lists them; the last one kept is
// the first one used. The scene decides what may be kept (see Scene.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace groove {

class GameObject;

class TemplateSpares {
 public:
  static constexpr int kCopiesPerTemplate = 32;

  struct Shelf {
    uint32_t slot = 0;  // the template's handle: a destroyed template's shelf is given up
    uint32_t generation = 0;
    size_t treeSize = 0;  // objects in one copy
    int copies = 0;
    int keep = kCopiesPerTemplate;  // at most; more when more copies are kept ready
    std::vector<std::unique_ptr<GameObject>> objects;
  };

  // The template's shelf, or null when there is none.
  Shelf* Find(const GameObject& original);
  // The template's shelf, made (or taken over from a template now gone) when missing.
  Shelf& For(const GameObject& original, size_t treeSize);
  void Clear() { shelves_.clear(); }

 private:
  std::vector<Shelf> shelves_;
};

}  // namespace groove
