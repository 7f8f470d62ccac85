// The state digest: FNV-1a over a fixed-order walk of the scene. Field values
// go through the registry's own writers, so a field added to a component's
// description is covered without touching this file.
#include "hosts/common/StateDigest.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace groove::host {

namespace {

class Hasher {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  void Text(const std::string& s) {
    uint64_t n = s.size();
    Bytes(&n, sizeof n);  // the length keeps "ab"+"c" apart from "a"+"bc"
    Bytes(s.data(), s.size());
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Vec(const Vec3& v) {
    Value(v.x);
    Value(v.y);
    Value(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

uint64_t StateDigest::Of(const Runtime& runtime) {
  Hasher h;
  const Time& t = runtime.time;
  h.Value(t.frameCount);
  h.Value(t.time);
  h.Value(t.unscaledTime);
  h.Value(t.timeScale);
  h.Value(t.fixedAccumulator);
  h.Value(t.targetFrameRate);
  Scene* scene = runtime.scene();
  if (!scene) return h.value();
  h.Text(scene->name());
  for (const auto& owned : scene->Objects()) {
    const GameObject& go = *owned;
    if (go.IsTemplate()) continue;
    h.Text(go.name);
    h.Text(go.tag);
    h.Value(go.activeSelf());
    h.Vec(go.localPosition);
    h.Vec(go.localEulerAngles);
    h.Vec(go.localScale);
    const GameObject* parent = go.parent();
    h.Text(parent ? parent->name : std::string());
    for (const auto& c : go.components()) {
      const ComponentType& type = c->Type();
      h.Text(type.name);
      h.Value(c->enabled());
      for (const FieldInfo& f : type.fields) h.Text(f.write(*c).dump());
    }
  }
  return h.value();
}

std::string StateDigest::Line(const Runtime& runtime) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "digest %lld %016llx",
                static_cast<long long>(runtime.time.frameCount),
                static_cast<unsigned long long>(Of(runtime)));
  return buf;
}

}  // namespace groove::host
