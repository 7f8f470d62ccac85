// Field paths: parsing, following references, reading and writing values.
#include "hosts/common/FieldPath.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/ValueCodec.h"

namespace groove::host {

namespace {

// Reads and writes values of the running game that are named by text. Parse splits the text into a
// target and segments without touching the game. Read and Write resolve the target anew on each
// call, let Walk follow the segments before the last, and apply the last one to whatever was
// reached. Component fields go through their FieldInfo, where write turns the field into JSON,
// read sets it from JSON and follow yields the object behind a reference. A path holds just text
// and indices, no pointers, so it can be kept across scene changes.
const char* const kObjectFields[] = {"active",   "activeSelf",    "name",    "tag",
                                     "position", "localPosition", "rotation"};
// These names serve the error message in Read; the values come from the chain of comparisons
// there, so a new time field has to be added in both places.
const char* const kTimeFields[] = {"timeScale",       "deltaTime",     "unscaledDeltaTime",
                                   "frameCount",      "time",          "unscaledTime",
                                   "targetFrameRate", "fixedDeltaTime"};

// Walk uses this to tell a plain value from a mistyped name, and Read and Write use it to let a
// component path fall through to the component's object.
bool IsObjectField(const std::string& n) {
  for (const char* f : kObjectFields)
    if (n == f) return true;
  return false;
}

// Going through JSON also escapes inner quotes and backslashes, so a name such as a"b stays
// readable in a message.
std::string Quote(const std::string& s) {
  return Json(s).dump();
}

// Also called for its throw alone, where a path needs a loaded scene but not the scene itself.
Scene& SceneOf(Runtime& rt) {
  if (!rt.scene()) throw FieldPathError("no scene is loaded");
  return *rt.scene();
}

// Every live component of a type, in creation order.
std::vector<Component*> LiveOfType(Scene& scene, const ComponentType& type) {
  // Types are compared by address, so a component counts only under its exact type; null entries
  // in the live list are skipped.
  std::vector<Component*> out;
  for (Component* c : scene.LiveComponents())
    if (c && &c->Type() == &type) out.push_back(c);
  return out;
}

// References are written as object names (or paths) by the script.
class ScriptContext final : public LoadContext {
 public:
  explicit ScriptContext(Runtime& rt) : rt_(rt) {}
  // Uses the same lookup as path targets, so "Parent/Child" works here too. It throws LoadError
  // because Write catches that type and puts the field's name in front.
  GameObject* ResolveObject(const std::string& id) override {
    GameObject* go = FieldPath::FindObject(rt_, id);
    if (!go) throw LoadError("no object named \"" + id + "\"");
    return go;
  }
  GameObject* LoadPrefab(const std::string& path) override {
    throw LoadError("a script cannot load the prefab \"" + path + "\"");
  }

 private:
  Runtime& rt_;
};

// The comparison is exact: a field whose typeName is spelled differently would get its names
// unwrapped, as plain strings.
bool IsReferenceType(const std::string& typeName) {
  return typeName == "reference" || typeName == "list of reference";
}

// A bare name stands for {"ref": name} in reference fields.
Json AsReferenceJson(const Json& v) {
  // "Door" becomes {"ref": "Door"} and ["A", null] becomes [{"ref": "A"}, null]. Values that are
  // already objects pass unchanged.
  if (v.is_string()) return Json{{"ref", v.get<std::string>()}};
  if (v.is_array()) {
    Json out = Json::array();
    for (const Json& e : v) out.push_back(AsReferenceJson(e));
    return out;
  }
  return v;
}

Json Vec3Json(Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}

// A negative index means that none was written, and the whole value is returned. With a list of 3,
// indices 0 to 2 work and 3 throws. Testing for negatives first keeps the cast to size_t valid.
Json IndexInto(const Json& value, int index, const std::string& where) {
  if (index < 0) return value;
  if (!value.is_array()) throw FieldPathError(where + " is not a list");
  if (static_cast<size_t>(index) >= value.size())
    throw FieldPathError(where + "[" + std::to_string(index) + "] is past the end (size " +
                         std::to_string(value.size()) + ")");
  return value[static_cast<size_t>(index)];
}

// Names the target by the object's current name rather than by the path text, so a message shows
// where the path really led. The object or component pointer must be set to match the kind.
std::string Describe(const Target& t) {
  switch (t.kind) {
    case Target::Kind::Time:
      return "Time";
    case Target::Kind::Scene:
      return "Scene";
    case Target::Kind::Object:
      return "object " + Quote(t.object->name);
    case Target::Kind::Component:
      return Quote(t.component->gameObject().name) + "/" + t.component->Type().name;
  }
  return "?";
}

}  // namespace

// Spawner.items[2] gives the target Spawner and one segment, items with index 2. Whether any of
// these names exist is found out later, by Read or Write.
FieldPath FieldPath::Parse(std::string_view text) {
  FieldPath p;
  p.text_ = std::string(text);
  // Starting with one empty part keeps back() valid for the first character, and lets empty text
  // end in the missing target error below.
  std::vector<std::string> parts(1);
  bool quoted = false, anyQuote = false;
  for (char c : text) {
    if (c == '"') {
      // The quote itself is dropped and just switches whether a dot separates, so "Main
      // Camera".position splits into Main Camera and position. There is no escape, so a name
      // cannot contain a quote.
      quoted = !quoted;
      anyQuote = true;
    } else if (c == '.' && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (quoted) throw FieldPathError("unclosed quote in \"" + p.text_ + "\"");
  (void)anyQuote;
  p.target_ = parts[0];
  if (p.target_.empty()) throw FieldPathError("missing target in \"" + p.text_ + "\"");
  for (size_t i = 1; i < parts.size(); ++i) {
    Segment s;
    std::string& part = parts[i];
    if (auto open = part.find('['); open != std::string::npos) {
      if (part.back() != ']') throw FieldPathError("bad index in \"" + part + "\"");
      // The length leaves out both brackets: in items[2] the bracket is at 5 and the size is 8, so
      // one character is taken.
      std::string digits = part.substr(open + 1, part.size() - open - 2);
      int index = -1;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // from_chars stops at the first character it cannot use, so the end must be compared too: 2x
      // would otherwise pass as 2, and a[1][2] as 1. It accepts a minus sign, hence the test for
      // negatives; a number too large for int comes back as an error code.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index < 0)
        throw FieldPathError("bad index in \"" + part + "\"");
      s.index = index;
      part.resize(open);
    }
    // Catches a doubled or trailing dot, and an index without a name such as A.[2], whose name is
    // empty once the bracket is cut off.
    if (part.empty()) throw FieldPathError("empty field name in \"" + p.text_ + "\"");
    s.name = part;
    p.segments_.push_back(std::move(s));
  }
  return p;
}

// Rebuilds the text from the parsed segments, leaving out the target and the quotes.
std::string FieldPath::FieldText() const {
  std::string out;
  for (const Segment& s : segments_) {
    if (!out.empty()) out += '.';
    out += s.name;
    if (s.index >= 0) out.append("[").append(std::to_string(s.index)).append("]");
  }
  return out;
}

// Splits at the first slash: for A/B/C the scene is searched for A, and B/C goes to FindChild in
// one piece. Returns null when nothing matches, so callers make their own error, but throws when
// no scene is loaded.
GameObject* FieldPath::FindObject(Runtime& rt, const std::string& path) {
  Scene& scene = SceneOf(rt);
  std::string head = path, rest;
  if (auto slash = path.find('/'); slash != std::string::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  GameObject* go = scene.Find(head);
  if (!go) go = scene.FindIncludingInactive(head);
  if (go && !rest.empty()) go = go->FindChild(rest);
  return go;
}

// The order decides who wins when names clash: Time and Scene, then Object/Type, then a component
// type, and last an object. Time is answered before the scene is asked for, so it works with no
// scene loaded.
Target FieldPath::ResolveTarget(Runtime& rt, const std::string& target) {
  Target t;
  if (target == "Time") {
    t.kind = Target::Kind::Time;
    return t;
  }
  if (target == "Scene") {
    SceneOf(rt);
    t.kind = Target::Kind::Scene;
    return t;
  }
  Scene& scene = SceneOf(rt);
  const Registry& reg = Registry::Get();
  // "Object/Type": the last part names a component type.
  if (auto slash = target.rfind('/'); slash != std::string::npos) {
    // Cuts at the last slash, unlike FindObject, so A/B/Type looks for the type on the object A/B.
    // When the last part is no registered type, the whole text falls through to the object lookup
    // at the end and can still name a child.
    if (const ComponentType* type = reg.Find(target.substr(slash + 1))) {
      std::string objectPath = target.substr(0, slash);
      GameObject* go = FindObject(rt, objectPath);
      if (!go) throw FieldPathError("no object named " + Quote(objectPath));
      Component* c = go->GetComponent(*type);
      if (!c) throw FieldPathError("object " + Quote(objectPath) + " has no " + type->name);
      t.kind = Target::Kind::Component;
      t.object = go;
      t.component = c;
      return t;
    }
  }
  if (const ComponentType* type = reg.Find(target)) {
    std::vector<Component*> all = LiveOfType(scene, *type);
    // With several live components there is no rule for picking one, so the error lists the
    // objects that carry them.
    if (all.size() == 1) {
      t.kind = Target::Kind::Component;
      t.component = all[0];
      t.object = &all[0]->gameObject();
      return t;
    }
    if (all.size() > 1) {
      std::string names;
      for (Component* c : all) names += (names.empty() ? "" : ", ") + Quote(c->gameObject().name);
      throw FieldPathError(std::to_string(all.size()) + " live components of type " + target +
                           " (on " + names + "); write Object/" + target);
    }
    // A type name with no live component may still be the name of an object. The kind stays at its
    // default, Object.
    if (GameObject* go = FindObject(rt, target)) {
      t.object = go;
      return t;
    }
    throw FieldPathError("no live component of type " + target + " and no object of that name");
  }
  if (GameObject* go = FindObject(rt, target)) {
    t.object = go;
    return t;
  }
  throw FieldPathError("no object or component type named " + Quote(target));
}

namespace {

// Walks all segments but the last; returns where the last one applies.
Target Walk(Runtime& rt, const FieldPath& path, size_t upTo) {
  // For Player.weapon.ammo[1], Read and Write pass 1 as upTo: weapon is followed here, and ammo[1]
  // is left for the caller to apply to the result. The text in where grows with each step, so an
  // error shows how far the path got.
  Target at = FieldPath::ResolveTarget(rt, path.target());
  std::string where = path.target();
  for (size_t i = 0; i < upTo; ++i) {
    const FieldPath::Segment& s = path.segments()[i];
    if (at.kind == Target::Kind::Time || at.kind == Target::Kind::Scene)
      throw FieldPathError(where + "." + s.name + " is a value, not an object");
    if (at.kind == Target::Kind::Component) {
      // The component's own fields come first, so a field hides a component type or a child of the
      // same name.
      const FieldInfo* f = at.component->Type().FindField(s.name);
      if (f) {
        if (!f->follow)
          throw FieldPathError(where + "." + s.name + " is a " + f->typeName +
                               ", not a reference to follow");
        // Searching backwards from position 0 tests just the start of the type name, so this
        // matches a list of any element type.
        if (s.index < 0 && f->typeName.rfind("list of", 0) == 0)
          throw FieldPathError(where + "." + s.name + " is a list: give an index");
        if (s.index >= 0) {
          // The list is turned into JSON just for the range check; the result is dropped. It must
          // come before follow, which is then given an index known to be in range.
          Json list = f->write(*at.component);
          IndexInto(list, s.index, where + "." + s.name);
        }
        Object* next = f->follow(*at.component, s.index);
        where.append(".").append(s.name);
        if (s.index >= 0) where.append("[").append(std::to_string(s.index)).append("]");
        // By now where includes this segment and its index, so the message names the very
        // reference that is null.
        if (!next) throw FieldPathError(where + " is null");
        if (auto* go = dynamic_cast<GameObject*>(next)) {
          at = Target{Target::Kind::Object, go, nullptr};
        } else {
          // A followed reference must be a GameObject or a Component. A new kind of Object would
          // need its own branch here, as the assert is gone in builds with NDEBUG.
          auto* c = dynamic_cast<Component*>(next);
          assert(c);
          at = Target{Target::Kind::Component, &c->gameObject(), c};
        }
        continue;
      }
      // With no such field, the search steps back to the component's object, so a path can go from
      // one component to another beside it. The object is set here because each place that makes a
      // component target fills in both pointers.
      at = Target{Target::Kind::Object, at.object, nullptr};  // a sibling type, say
    }
    // At an object: the next segment names one of its components, or a child.
    const ComponentType* type = Registry::Get().Find(s.name);
    // A registered type name is taken as a component even when a child has the same name; children
    // are tried just for names that are no type.
    if (!type) {
      if (IsObjectField(s.name))
        throw FieldPathError(where + "." + s.name + " is a value, not an object");
      if (GameObject* child = at.object->FindChild(s.name)) {
        at = Target{Target::Kind::Object, child, nullptr};
        where += "." + s.name;
        continue;
      }
      throw FieldPathError(where + " has no field, component or child " + Quote(s.name));
    }
    Component* c = at.object->GetComponent(*type);
    if (!c)
      throw FieldPathError(where + " (object " + Quote(at.object->name) + ") has no " + s.name);
    at = Target{Target::Kind::Component, at.object, c};
    where += "." + s.name;
  }
  return at;
}

std::string FieldList(const ComponentType& type) {
  std::string names;
  for (const FieldInfo& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
  return names.empty() ? "none" : names;
}

}  // namespace

// Each case fills v with the whole value, and the index is applied once after the switch. A path
// without a field is refused first, since segments_.size() - 1 would wrap around on an empty list.
Json FieldPath::Read(Runtime& rt) const {
  if (segments_.empty()) throw FieldPathError(Quote(text_) + " names no field");
  Target at = Walk(rt, *this, segments_.size() - 1);
  const Segment& s = segments_.back();
  std::string where = Describe(at) + "." + s.name;
  Json v;
  switch (at.kind) {
    case Target::Kind::Time: {
      const Time& t = rt.time;
      if (s.name == "timeScale")
        v = t.timeScale;
      else if (s.name == "deltaTime")
        v = t.deltaTime;
      else if (s.name == "unscaledDeltaTime")
        v = t.unscaledDeltaTime;
      else if (s.name == "frameCount")
        v = t.frameCount;
      else if (s.name == "time")
        v = t.time;
      else if (s.name == "unscaledTime")
        v = t.unscaledTime;
      else if (s.name == "targetFrameRate")
        v = t.targetFrameRate;
      else if (s.name == "fixedDeltaTime")
        v = t.fixedDeltaTime;
      else {
        std::string names;
        for (const char* f : kTimeFields) names += (names.empty() ? "" : ", ") + std::string(f);
        throw FieldPathError("Time has no field " + Quote(s.name) + " (it has " + names + ")");
      }
      break;
    }
    case Target::Kind::Scene: {
      Scene& scene = SceneOf(rt);
      if (s.name == "name")
        v = scene.name();
      else if (s.name == "buildIndex")
        v = scene.buildIndex;
      else if (s.name == "loading")
        v = rt.scenes.Loading();
      else if (s.name == "quitRequested")
        v = rt.platform().quitRequested;
      else
        throw FieldPathError("Scene has no field " + Quote(s.name) +
                             " (name, buildIndex, loading, quitRequested)");
      break;
    }
    case Target::Kind::Component: {
      // The lookup goes from the component's fields to its enabled flag to the fields of its
      // object, so a declared field called enabled would hide the flag.
      if (const FieldInfo* f = at.component->Type().FindField(s.name)) {
        v = f->write(*at.component);
        break;
      }
      if (s.name == "enabled") {
        v = at.component->enabled();
        break;
      }
      if (!IsObjectField(s.name))
        throw FieldPathError(Describe(at) + " has no field " + Quote(s.name) +
                             " (fields: " + FieldList(at.component->Type()) + ")");
      [[fallthrough]];  // an object field of the component's object
    }
    case Target::Kind::Object: {
      GameObject& go = *at.object;
      if (s.name == "active")
        v = go.activeInHierarchy();
      else if (s.name == "activeSelf")
        v = go.activeSelf();
      else if (s.name == "name")
        v = go.name;
      else if (s.name == "tag")
        v = go.tag;
      else if (s.name == "position")
        v = Vec3Json(go.position());
      else if (s.name == "localPosition")
        v = Vec3Json(go.localPosition);
      else if (s.name == "rotation")
        v = go.rotation();
      else if (Registry::Get().Find(s.name))
        throw FieldPathError(where + " is a component: name one of its fields");
      else
        throw FieldPathError("object " + Quote(go.name) + " has no field or component " +
                             Quote(s.name));
      break;
    }
  }
  // This applies to each kind of target, so position[1] reads y, while an index on a value that is
  // no list throws.
  v = IndexInto(v, s.index, where);
  TidyFloats(v);
  return v;
}

void FieldPath::Write(Runtime& rt, const Json& value) const {
  if (segments_.empty()) throw FieldPathError(Quote(text_) + " names no field");
  Target at = Walk(rt, *this, segments_.size() - 1);
  const Segment& s = segments_.back();
  std::string where = Describe(at) + "." + s.name;
  auto need = [&](bool ok, const char* what) {
    if (!ok) throw FieldPathError(where + " takes " + what + ", not " + value.dump());
  };
  if (s.index >= 0 && at.kind != Target::Kind::Component)
    throw FieldPathError(where + " is not a list");
  switch (at.kind) {
    case Target::Kind::Time:
      if (s.name == "timeScale") {
        need(value.is_number() && value.get<double>() >= 0, "a number of at least 0");
        rt.time.SetTimeScale(value.get<double>(), &rt.log);
      } else if (s.name == "targetFrameRate") {
        need(value.is_number_integer(), "an integer");
        rt.time.targetFrameRate = value.get<int>();
      } else {
        throw FieldPathError("Time." + s.name +
                             " cannot be set (timeScale and targetFrameRate can)");
      }
      return;
    case Target::Kind::Scene:
      throw FieldPathError("Scene fields cannot be set");
    case Target::Kind::Component: {
      Component& c = *at.component;
      if (const FieldInfo* f = c.Type().FindField(s.name)) {
        Json v = IsReferenceType(f->typeName) ? AsReferenceJson(value) : value;
        if (s.index >= 0) {  // one element of a list: the rest stays as it is
          Json list = f->write(c);
          IndexInto(list, s.index, where);
          if (IsReferenceType(f->typeName)) list = AsReferenceJson(list);
          list[static_cast<size_t>(s.index)] = v;
          v = std::move(list);
        }
        ScriptContext ctx(rt);
        try {
          f->read(c, v, ctx);
        } catch (const LoadError& e) {
          throw FieldPathError(where + ": " + e.what());
        }
        return;
      }
      if (s.name == "enabled") {
        need(value.is_boolean(), "true or false");
        c.SetEnabled(value.get<bool>());
        return;
      }
      if (!IsObjectField(s.name))
        throw FieldPathError(Describe(at) + " has no field " + Quote(s.name) +
                             " (fields: " + FieldList(c.Type()) + ")");
      if (s.index >= 0) throw FieldPathError(where + " is not a list");
      [[fallthrough]];
    }
    case Target::Kind::Object: {
      GameObject& go = *at.object;
      auto vec3 = [&](Vec3 current) {  // [x, y] keeps the current z
        Vec3 p;
        ScriptContext ctx(rt);
        try {
          ValueCodec<Vec3>::Read(value, p, ctx);
        } catch (const LoadError& e) {
          throw FieldPathError(where + ": " + e.what());
        }
        if (value.size() == 2) p.z = current.z;
        return p;
      };
      if (s.name == "active" || s.name == "activeSelf") {
        need(value.is_boolean(), "true or false");
        go.SetActive(value.get<bool>());
      } else if (s.name == "name") {
        need(value.is_string(), "a string");
        go.name = value.get<std::string>();
      } else if (s.name == "tag") {
        need(value.is_string(), "a string");
        go.tag = value.get<std::string>();
      } else if (s.name == "position") {
        go.SetPosition(vec3(go.position()));
      } else if (s.name == "localPosition") {
        go.localPosition = vec3(go.localPosition);
      } else if (s.name == "rotation") {
        need(value.is_number(), "a number of degrees");
        go.SetRotation(value.get<float>());
      } else {
        throw FieldPathError("object " + Quote(go.name) + " has no field " + Quote(s.name));
      }
      return;
    }
  }
}

// Works in place and goes down into arrays and objects, so lists and vectors are tidied number by
// number. Integers, strings and booleans stay as they are.
void FieldPath::TidyFloats(Json& value) {
  if (value.is_array() || value.is_object()) {
    for (Json& e : value) TidyFloats(e);
    return;
  }
  if (!value.is_number_float()) return;
  double d = value.get<double>();
  if (!std::isfinite(d)) return;
  float f = static_cast<float>(d);
  // A float 0.1 widened to double is 0.10000000149011612; it survives the trip through float, so
  // it is replaced. A double 0.1 comes back changed and is left alone.
  if (static_cast<double>(f) != d) return;  // a true double keeps all its digits
  // The shortest text, such as 0.1, is parsed as a double, so the JSON printer then finds the
  // short form by itself.
  value = std::strtod(FloatText::Shortest(f).c_str(), nullptr);
}

}  // namespace groove::host
