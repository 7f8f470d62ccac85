// The canvases flattened: every object under a live canvas in hierarchy
// order, with the parts that layout and drawing look for (its rect, its
// fitters, its UI elements) found once, and what the last layout pass read
// and wrote for it. A steady frame then neither searches components nor
// lays out again a rect whose inputs are the same bits as last time.
//
// The scene tells the tree when its shape may have changed (an object added
// under, moved from or destroyed in a canvas's tree; a component added to or
// removed from one of its objects; a canvas joining or leaving), and the tree
// is built again before its next use. Values (anchors, transforms, activity,
// enabled flags) are never cached as such: each pass compares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/platform/ScreenInsets.h"
#include "engine/ui/UISpace.h"

namespace groove {

class Canvas;
class GameObject;
class RatioFitter;
class RectTransform;
class SafeAreaFitter;
class Scene;
class UIElement;

class UITree {
 public:
  // What a steady pass reads of a node, and nothing else: the pass goes
  // through all of them in a row, so every byte here is one it loads.
  struct alignas(64) Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null: fills its UI parent
    uint32_t parent = 0;            // a root's is itself
    bool fitted = false;            // has a safe-area or ratio fitter (see Rest)

    // What the last pass that reached this node saw and made.
    bool valid = false;           // the rest holds
    bool stable = false;          // its placement found the object where it belongs
    bool spaceChanged = false;    // this pass: its space differs from the last one
    bool childWorldSame = false;  // this pass: its world transform is as it was last time
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 rectScale;
    float rectRotation = 0;
    Vec3 localPosition, localEulerAngles, localScale;  // the object's, after its placement
  };
  // What a fitted rect's layout reads of its fitters and the screen's safe
  // area, besides what every rect's reads.
  struct Fitting {
    bool safeArea = false;  // the safe-area fitter is there and enabled
    bool top = false, bottom = false, left = false, right = false;
    bool ratio = false;  // the ratio fitter is there and enabled
    int aspectMode = 0;
    float aspectRatio = 0;
    ScreenInsets insets;
  };
  // The rest of a node, beside it in rest(): read when a rect is laid out
  // again, and by drawing.
  struct Rest {
    uint32_t end = 0;        // one past the last node of its subtree
    uint32_t spaceNode = 0;  // holds the space it is laid out in: itself with a rect
    uint32_t firstElement = 0, endElement = 0;
    Vec2 screenPivot;  // as the last pass placed it
    UISpace space;
    // A fitted rect's fitters, and what its last layout read of them.
    const SafeAreaFitter* safeAreaFitter = nullptr;
    const RatioFitter* ratioFitter = nullptr;
    Fitting fitting;
  };
  // The rect's inputs (anchorMin to rectRotation) and the object's transform
  // (localPosition to localScale) are runs of floats, laid out as in
  // RectTransform (anchorMin to localRotation) and GameObject: compared as
  // one run each.
  static constexpr size_t kInputBytes = 5 * sizeof(Vec2) + sizeof(Vec3) + sizeof(float);
  static constexpr size_t kTransformBytes = 3 * sizeof(Vec3);
  struct Root {
    Canvas* canvas = nullptr;
    uint32_t first = 0, end = 0;  // its nodes; the first is the canvas's object
    // What its last pass saw of the canvas, the screen and the main camera.
    bool valid = false;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0;
    bool expand = false;
    int width = 0, height = 0;
    bool camera = false;
    Vec2 viewCentre, screenCentre;
    float pixelsPerUnit = 0;
  };

  // Every pass builds the tree again and lays out and places everything as
  // if for the first time: what the kept results are checked against.
  bool layOutEverything = false;

  // The shape may have changed: built again before its next use.
  void Invalidate() { dirty_ = true; }
  // The same, if the object is in the tree (or stands just below it).
  void Touch(const GameObject* object);
  bool Holds(const GameObject& object) const;
  // Builds the tree again if its shape may have changed since.
  void Update(Scene& scene);

  std::vector<Node>& nodes() { return nodes_; }
  std::vector<Rest>& rest() { return rest_; }
  std::vector<Root>& roots() { return roots_; }
  const std::vector<UIElement*>& elements() const { return elements_; }
  // Root indices in drawing order: sortingOrder, ties in the scene's order.
  const std::vector<uint32_t>& SortedRoots();

 private:
  void Add(GameObject& object, uint32_t parent);
  void Stamp(GameObject& object);
  std::vector<Node> nodes_;
  std::vector<Rest> rest_;
  std::vector<Root> roots_;
  std::vector<UIElement*> elements_;
  std::vector<uint32_t> sorted_;
  uint32_t stamp_ = 0;  // objects of the tree as last built carry it
  bool dirty_ = true;
};

}  // namespace groove
