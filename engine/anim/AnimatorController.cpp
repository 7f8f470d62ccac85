// Reading, checking and caching controller files.
#include "engine/anim/AnimatorController.h"

#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"

namespace groove {

namespace {

// Every failed check ends here. It never returns, so code after a check can take the value as
// good. The file name leads the message.
[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw LoadError(file + ": " + what);
}

// Refuses misspelt keys, which would otherwise be ignored and leave a default in force: "atend"
// would silently mean no end condition. A "comment" key is let through in every object checked
// here.
void OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& file,
              const std::string& where) {
  for (auto& [k, v] : j.items()) {
    bool ok = k == "comment";
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) Fail(file, where + "unknown key \"" + k + "\"");
  }
}

// Clips starting with "./" or "../" are joined to the controller's folder. For anim/hero/c.json,
// "./run.json" gives anim/hero/run.json, while "../run.json" gives anim/hero/../run.json with the
// dots left in. Other paths come back unchanged.
std::string ClipPath(const std::string& controllerPath, const std::string& clip) {
  if (clip.rfind("./", 0) != 0 && clip.rfind("../", 0) != 0) return clip;
  size_t slash = controllerPath.rfind('/');
  std::string rest = clip.rfind("./", 0) == 0 ? clip.substr(2) : clip;
  return slash == std::string::npos ? rest : controllerPath.substr(0, slash + 1) + rest;
}

}  // namespace

// The index is what transitions and defaultState store, so the order of states must not change
// once they are resolved.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& doc,
                                                                       const std::string& file,
                                                                       AssetLibrary& assets) {
  if (!doc.is_object()) Fail(file, "a controller is a JSON object");
  OnlyKeys(doc, {"states", "parameters", "defaultState", "transitions"}, file, "");
  auto c = std::make_shared<AnimatorController>();
  c->file = file;

  // At least one state must exist because defaultState stays 0 when the file names none.
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
    Fail(file, "needs a non-empty \"states\" list");
  // States and parameters are read before defaultState and transitions, which turn names into
  // indices and so need the complete lists.
  for (const Json& s : doc["states"]) {
    // A state is appended only at the end of the loop body, so the size is the zero-based index of
    // the one being read.
    std::string where = "state " + std::to_string(c->states.size()) + ": ";
    if (!s.is_object()) Fail(file, where + "expected an object");
    OnlyKeys(s, {"name", "clip", "speed", "loop"}, file, where);
    State st;
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      Fail(file, where + "needs a \"name\"");
    st.name = s["name"].get<std::string>();
    where = "state \"" + st.name + "\": ";
    if (st.name == "*") Fail(file, where + "\"*\" stands for any state and cannot be a name");
    // The new state is not in the list yet, so a match can only be an earlier one.
    if (c->FindState(st.name) >= 0) Fail(file, where + "defined twice");
    if (!s.contains("clip") || !s["clip"].is_string()) Fail(file, where + "needs a \"clip\" path");
    st.clipPath = ClipPath(file, s["clip"].get<std::string>());
    // A clip's own error is thrown again with the controller and state in front, so the message
    // shows which state asked for the clip.
    try {
      st.clip = AnimationClip::Load(assets, st.clipPath);
    } catch (const LoadError& e) {
      Fail(file, where + e.what());
    }
    if (s.contains("speed")) {
      if (!s["speed"].is_number()) Fail(file, where + "\"speed\" must be a number");
      st.speed = s["speed"].get<float>();
    }
    st.loop = st.clip->loop;
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) Fail(file, where + "\"loop\" must be true or false");
      st.loop = s["loop"].get<bool>();
    }
    // Checked after the override above, so a clip of zero length that loops by default is still
    // accepted when the state says "loop": false.
    if (st.loop && st.clip->length <= 0)
      Fail(file, where + "a looping state needs a clip longer than 0 s");
    // Both maxima are taken before the move below, which leaves st without its name and clip.
    c->longestStateName = std::max(c->longestStateName, st.name.size());
    c->mostCurves = std::max(c->mostCurves, st.clip->curves.size());
    c->states.push_back(std::move(st));
  }

  if (doc.contains("parameters")) {
    if (!doc["parameters"].is_object())
      Fail(file, "\"parameters\" must be an object of name: default value");
    for (auto& [name, v] : doc["parameters"].items()) {
      // A number written as 1.0 is refused too, since it is parsed as floating point.
      if (!v.is_number_integer())
        Fail(file, "parameter \"" + name + "\": the default must be an integer");
      c->parameters.push_back({name, v.get<int>()});
    }
  }

  if (doc.contains("defaultState")) {
    if (!doc["defaultState"].is_string()) Fail(file, "\"defaultState\" must be a state name");
    std::string name = doc["defaultState"].get<std::string>();
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) Fail(file, "defaultState: unknown state \"" + name + "\"");
  }

  if (doc.contains("transitions")) {
    if (!doc["transitions"].is_array()) Fail(file, "\"transitions\" must be a list");
    for (const Json& t : doc["transitions"]) {
      std::string where = "transition " + std::to_string(c->transitions.size()) + ": ";
      if (!t.is_object()) Fail(file, where + "expected an object");
      OnlyKeys(t, {"from", "to", "parameter", "equals", "atEnd"}, file, where);
      Transition tr;
      // Turns a state name into its index. "*" is handled before the lookup because kAnyState is
      // -1, the same value FindState gives for an unknown name. As a "to" it goes on to the lookup
      // and fails, since no state may be called "*".
      auto state = [&](const char* key) {
        if (!t.contains(key) || !t[key].is_string())
          Fail(file, where + "needs \"" + key + "\" (a state name" +
                         (std::string(key) == "from" ? " or \"*\")" : ")"));
        std::string name = t[key].get<std::string>();
        if (name == "*" && std::string(key) == "from") return kAnyState;
        int i = c->FindState(name);
        if (i < 0) Fail(file, where + "unknown state \"" + name + "\"");
        return i;
      };
      tr.from = state("from");
      tr.to = state("to");
      if (t.contains("atEnd")) {
        if (!t["atEnd"].is_boolean()) Fail(file, where + "\"atEnd\" must be true or false");
        tr.atEnd = t["atEnd"].get<bool>();
      }
      // A transition needs a parameter test, atEnd or both; with neither it would have no
      // condition at all. "atEnd" is read first because the last branch depends on it: "atEnd":
      // false alone is refused.
      if (t.contains("parameter")) {
        if (!t["parameter"].is_string()) Fail(file, where + "\"parameter\" must be a name");
        std::string p = t["parameter"].get<std::string>();
        tr.parameter = c->FindParameter(p);
        if (tr.parameter < 0) Fail(file, where + "unknown parameter \"" + p + "\"");
        if (!t.contains("equals") || !t["equals"].is_number_integer())
          Fail(file, where + "needs an integer \"equals\"");
        tr.equals = t["equals"].get<int>();
      } else if (t.contains("equals")) {
        Fail(file, where + "\"equals\" without a \"parameter\"");
      } else if (!tr.atEnd) {
        Fail(file, where + "needs a \"parameter\" and \"equals\", or \"atEnd\": true");
      }
      c->transitions.push_back(tr);
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(AssetLibrary& assets,
                                                                   const std::string& path) {
  // The resolved path is the cache key, but FromJson gets the path as given, so error messages and
  // clips beside the controller are built from that one.
  return assets.controllers.Get(assets.Resolve(path),
                                [&] { return FromJson(assets.ReadJsonFile(path), path, assets); });
}

}  // namespace groove
