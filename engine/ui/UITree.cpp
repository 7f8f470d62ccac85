// Building the flattened canvases.
#include "engine/ui/UITree.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UIElement.h"

namespace groove {

static_assert(offsetof(UITree::Node, rectRotation) + sizeof(float) -
                      offsetof(UITree::Node, anchorMin) ==
                  UITree::kInputBytes,
              "the rect's inputs are one run");
static_assert(offsetof(UITree::Node, localScale) + sizeof(Vec3) -
                      offsetof(UITree::Node, localPosition) ==
                  UITree::kTransformBytes,
              "the transform is one run");

namespace {
[[maybe_unused]] ptrdiff_t Span(const void* first, const void* last, size_t lastSize) {
  return static_cast<const char*>(last) + lastSize - static_cast<const char*>(first);
}
}  // namespace

bool UITree::Holds(const GameObject& object) const {
  return stamp_ != 0 && object.uiStamp_ == stamp_;
}

void UITree::Touch(const GameObject* object) {
  if (object && Holds(*object)) dirty_ = true;
}

void UITree::Stamp(GameObject& object) {
  object.uiStamp_ = stamp_;
}

void UITree::Update(Scene& scene) {
  if (!dirty_) return;
  dirty_ = false;
  if (++stamp_ == 0) stamp_ = 1;  // 0 marks objects never in a tree
  nodes_.clear();
  rest_.clear();
  elements_.clear();
  roots_.clear();
  for (Canvas* c : scene.canvases) {
    Root r;
    r.canvas = c;
    r.first = static_cast<uint32_t>(nodes_.size());
    Add(c->gameObject(), r.first);
    r.end = static_cast<uint32_t>(nodes_.size());
    roots_.push_back(r);
  }
}

void UITree::Add(GameObject& object, uint32_t parent) {
  const auto index = static_cast<uint32_t>(nodes_.size());
  Stamp(object);
  Node& n = nodes_.emplace_back();
  Rest& more = rest_.emplace_back();
  n.object = &object;
  n.rect = object.GetComponent<RectTransform>();
  // The runs compared as one (see kInputBytes): no padding between fields.
  assert(Span(&object.localPosition, &object.localScale, sizeof(Vec3)) == kTransformBytes);
  assert(!n.rect || Span(&n.rect->anchorMin, &n.rect->localRotation, sizeof(float)) ==
                        static_cast<ptrdiff_t>(kInputBytes));
  n.parent = parent;
  more.spaceNode = n.rect || parent == index ? index : rest_[parent].spaceNode;
  // The ones Fit finds: the first of each kind.
  more.safeAreaFitter = object.GetComponent<SafeAreaFitter>();
  more.ratioFitter = object.GetComponent<RatioFitter>();
  n.fitted = more.safeAreaFitter || more.ratioFitter;
  more.firstElement = static_cast<uint32_t>(elements_.size());
  for (const auto& c : object.components())
    if (auto* e = dynamic_cast<UIElement*>(c.get())) elements_.push_back(e);
  more.endElement = static_cast<uint32_t>(elements_.size());
  for (GameObject* child : object.children()) {
    // A canvas below lays out and draws as a root of its own. Stamped all the
    // same: should it lose that canvas, its subtree joins this one.
    if (child->GetComponent<Canvas>()) {
      Stamp(*child);
      continue;
    }
    Add(*child, index);
  }
  rest_[index].end = static_cast<uint32_t>(nodes_.size());  // more may have moved
}

const std::vector<uint32_t>& UITree::SortedRoots() {
  // An insertion sort into a kept buffer: stable and free of allocation.
  sorted_.clear();
  for (uint32_t i = 0; i < roots_.size(); ++i) {
    sorted_.push_back(i);
    const int order = roots_[i].canvas->sortingOrder;
    size_t j = sorted_.size() - 1;
    for (; j > 0 && roots_[sorted_[j - 1]].canvas->sortingOrder > order; --j)
      sorted_[j] = sorted_[j - 1];
    sorted_[j] = i;
  }
  return sorted_;
}

}  // namespace groove
