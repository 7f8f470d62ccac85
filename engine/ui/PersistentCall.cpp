// Click list entries: reading, checking and calling them.
#include "engine/ui/PersistentCall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UISystem.h"

namespace groove {

// Reads a call from JSON, checks it against the registered operations and runs it on the target
// object. ReadJson checks the form alone; whether the component and operation exist is left to
// Check, which needs the target's components. Invoke and InvokeWith both end in Call, which looks
// the operation up by name each time and does not repeat the argument check. An empty component
// name means every component of the target that has the operation, in Check and Call alike.
void PersistentCall::ReadJson(const Json& j, PersistentCall& out, LoadContext& ctx) {
  if (!j.is_object())
    throw LoadError("expected a call {\"target\": {\"ref\": ID}, \"op\": NAME}, found " +
                    detail::JsonTypeName(j));
  if (!j.contains("op") || !j["op"].is_string()) throw LoadError("a call needs an \"op\" name");
  out.op = j["op"].get<std::string>();
  std::string where = "operation \"" + out.op + "\": ";
  // Unknown keys are errors, so a misspelt "arg" can't pass unnoticed. "comment" is accepted but
  // not stored, so ToJson doesn't write it back.
  for (auto& [key, value] : j.items()) {
    (void)value;
    if (key != "target" && key != "component" && key != "op" && key != "arg" && key != "comment")
      throw LoadError(where + "unknown key \"" + key + "\" in a call");
  }
  if (!j.contains("target")) throw LoadError(where + "a call needs a \"target\"");
  // Rethrown with the operation's name in front, so the message tells which call is wrong.
  try {
    ValueCodec<Ref<GameObject>>::Read(j["target"], out.target, ctx);
  } catch (const LoadError& e) {
    throw LoadError(where + "\"target\": " + e.what());
  }
  if (!out.target) throw LoadError(where + "\"target\": a call needs an object");
  // Cleared first, since out may still hold a component from earlier use.
  out.component.clear();
  if (j.contains("component")) {
    if (!j["component"].is_string()) throw LoadError(where + "\"component\" must be a type name");
    out.component = j["component"].get<std::string>();
  }
  // A missing argument and an explicit null both end up as null, which means "no argument" from
  // here on.
  out.arg = j.contains("arg") ? j["arg"] : Json();
  if (!out.arg.is_null() && !out.arg.is_primitive())
    throw LoadError(where + "\"arg\" must be a number, a boolean or a string");
}

Json PersistentCall::ToJson() const {
  Json j = Json::object();
  GameObject* go = target.get();
  // The reference is written as the target's name; a target that is gone becomes null.
  j["target"] = go ? Json{{"ref", go->name}} : Json(nullptr);
  if (!component.empty()) j["component"] = component;
  j["op"] = op;
  if (!arg.is_null()) j["arg"] = arg;
  return j;
}

void PersistentCall::Remap(const CloneMap& m) {
  if (GameObject* go = target.get()) target = static_cast<GameObject*>(m.Map(go));
}

namespace {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::String:
      return "a string";
  }
  return "?";
}

// A Float operation also takes an integer such as 2, but an Int operation refuses 2.0. None
// demands that no argument was given.
bool ArgFits(ArgKind k, const Json& a) {
  switch (k) {
    case ArgKind::None:
      return a.is_null();
    case ArgKind::Int:
      return a.is_number_integer();
    case ArgKind::Float:
      return a.is_number();
    case ArgKind::Bool:
      return a.is_boolean();
    case ArgKind::String:
      return a.is_string();
  }
  return false;
}

}  // namespace

void PersistentCall::Check(bool allowValue) const {
  GameObject* go = target.get();
  if (!go) throw LoadError("operation \"" + op + "\": the target is missing");
  std::string where = "operation \"" + op + "\" on \"" + go->name + "\"";
  auto checkArg = [&](const OpInfo& info) {
    // The value arrives later through InvokeWith, so its absence is no error here.
    if (allowValue && info.arg == ArgKind::Float && arg.is_null()) return;
    if (!ArgFits(info.arg, arg))
      throw LoadError(where + ": takes " + ArgKindName(info.arg) + ", the call gives " +
                      (arg.is_null() ? std::string("none") : detail::JsonTypeName(arg)));
  };
  // With a component named, three things must hold: the type is registered, it has the operation,
  // and the target carries such a component.
  if (!component.empty()) {
    const ComponentType* type = Registry::Get().Find(component);
    if (!type) throw LoadError(where + ": unknown component type \"" + component + "\"");
    const OpInfo* info = type->FindOp(op);
    if (!info) throw LoadError(where + ": " + component + " has no such operation");
    if (!go->GetComponent(*type)) throw LoadError(where + ": the object has no " + component);
    checkArg(*info);
    return;
  }
  // Without a name, each component that has the operation must accept the argument, because Call
  // will run them all.
  bool found = false;
  for (const auto& c : go->components())
    if (const OpInfo* info = c->Type().FindOp(op)) {
      found = true;
      checkArg(*info);
    }
  if (!found) throw LoadError(where + ": no component of the object has it");
}

void PersistentCall::Call(const Json& argument, Log& log) const {
  GameObject* go = target.get();
  if (!go) {
    // The target went away after loading (destroyed by the game): say so.
    log.Write("UI: call \"" + op + "\" skipped: its target is gone");
    return;
  }
  // By index: an operation may add components to its own object.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!component.empty() && c->Type().name != component) continue;
    if (const OpInfo* info = c->Type().FindOp(op)) {
      info->call(*c, argument);
      // A named component is called once, at the first match; otherwise the loop goes on to the
      // rest.
      if (!component.empty()) return;
    }
  }
}

void PersistentCall::Invoke(Log& log) const {
  Call(arg, log);
}

void PersistentCall::InvokeWith(float v, Log& log) const {
  // The call's own argument wins over the new value: with "arg" 5, a slider moved to 0.3 still
  // passes 5.
  if (!arg.is_null()) {
    Call(arg, log);
    return;
  }
  Call(Json(v), log);
}

}  // namespace groove
