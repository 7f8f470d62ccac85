// Scene and prefab files to objects.
#include "engine/core/SceneLoader.h"

#include <map>

#include "engine/core/AssetLibrary.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/ValueCodec.h"
#include "engine/physics/PhysicsWorld.h"

namespace groove {

namespace {

// Turns a scene file's JSON into objects in two passes. Build creates the object tree, records ids
// and queues each listed component with its JSON; SetFields then fills in the queued fields, so a
// reference can point at an object listed later in the file. A prefab file goes through the same
// passes in a FileContext of its own, while Shared carries templates and requested copies across
// files. LoadFromJson sets the order: Build for the root objects, SetFields, then MakeCopiesReady.
struct PendingComponent {
  Component* component;
  // Points into the parsed file, so that document must stay alive until SetFields has run.
  const Json* data;
  std::string where;  // file: object "name": component Type
};

// One file's objects: scene files and each prefab file get their own, so
// ids are local to the file that names them.
class FileContext final : public LoadContext {
 public:
  // Templates and the copies asked of them, shared by a scene file and the
  // prefab files it loads.
  struct Shared {
    // Keyed by the path as written. Once a path is in here, asking for it again returns the same
    // template without reading the file.
    std::map<std::string, GameObject*> prefabs;
    std::vector<std::pair<GameObject*, int>> copiesReady;
  };

  FileContext(Scene& scene, std::string file, Shared& shared, int depth)
      : scene_(scene), file_(std::move(file)), shared_(shared), depth_(depth) {}

  // Splits the id at the first slash: "player/arm/hand" looks up "player" in this file's ids and
  // passes "arm/hand" to FindChild. That is how a reference reaches a child cloned from a prefab,
  // since ids_ holds only objects built from this file's own entries.
  GameObject* ResolveObject(const std::string& id) override {
    std::string head = id, rest;
    if (auto slash = id.find('/'); slash != std::string::npos) {
      head = id.substr(0, slash);
      rest = id.substr(slash + 1);
    }
    auto it = ids_.find(head);
    if (it == ids_.end())
      throw LoadError("reference to nothing: no object with id \"" + head + "\"");
    if (it->second == nullptr)
      throw LoadError("ambiguous reference: several objects are named \"" + head +
                      "\"; give them ids");
    if (rest.empty()) return it->second;
    GameObject* child = it->second->FindChild(rest);
    if (!child)
      throw LoadError("reference to nothing: \"" + head + "\" has no child \"" + rest + "\"");
    return child;
  }

  AssetLibrary* Assets() override { return &scene_.runtime().assets(); }

  GameObject* LoadPrefab(const std::string& path) override {
    auto it = shared_.prefabs.find(path);
    if (it != shared_.prefabs.end()) return it->second;
    // The cache learns a path only after its Build is over, so prefab files that instance each
    // other in a loop would recurse without end; this limit stops them. The scene file has depth
    // 0, a context at depth 16 may still load one more file, and one at depth 17 throws.
    if (depth_ > 16) throw LoadError("prefabs nest too deep at \"" + path + "\"");
    Json doc = scene_.runtime().assets().ReadJsonFile(path);
    FileContext sub(scene_, path, shared_, depth_ + 1);
    const Json* root = nullptr;
    if (doc.contains("root"))
      root = &doc["root"];
    else if (doc.contains("objects") && doc["objects"].is_array() && doc["objects"].size() == 1)
      root = &doc["objects"][0];
    if (!root || !root->is_object())
      throw LoadError(path + ": a prefab file holds one object under \"root\"");
    GameObject* go = sub.Build(*root, nullptr, true);
    shared_.prefabs[path] = go;  // before fields, so a prefab may refer to itself
    // The queued components point into doc, which is local, so their fields must be set before
    // this method returns.
    sub.SetFields();
    return go;
  }

  void KeepCopiesReady(GameObject& original, const Json& copies) override {
    // The type test comes first because get would throw a Json exception on a string. It also
    // refuses 3.0, which parses as a float.
    if (!copies.is_number_integer() || copies.get<long long>() < 0 ||
        copies.get<long long>() > Scene::kMaxCopiesReady)
      throw LoadError("\"copiesReady\" must be a whole number from 0 to " +
                      std::to_string(Scene::kMaxCopiesReady) + ", found " + copies.dump());
    shared_.copiesReady.emplace_back(&original, copies.get<int>());
  }

  // Copies asked of templates, made once every template is complete.
  void MakeCopiesReady() {
    for (const auto& [original, copies] : shared_.copiesReady)
      scene_.KeepCopiesReady(*original, copies);
  }

  // Pass 1: objects and components.
  GameObject* Build(const Json& o, GameObject* parent, bool asTemplate) {
    if (!o.is_object()) throw LoadError(file_ + ": an object entry must be a JSON object");
    if (o.contains("name") && !o["name"].is_string())
      throw LoadError(file_ + ": an object's \"name\" must be a string, found " +
                      detail::JsonTypeName(o["name"]));
    std::string name = o.value("name", std::string("GameObject"));
    std::string where = file_ + ": object \"" + name + "\"";
    if (o.contains("id") && !o["id"].is_string())
      throw LoadError(where + ": \"id\" must be a string, found " + detail::JsonTypeName(o["id"]));
    if (o.contains("tag") && !o["tag"].is_string())
      throw LoadError(where + ": \"tag\" must be a string, found " +
                      detail::JsonTypeName(o["tag"]));
    GameObject* go = nullptr;
    if (o.contains("prefab")) {  // an instance of a prefab file, with overrides
      if (!o["prefab"].is_string()) throw LoadError(where + ": \"prefab\" must be a path");
      GameObject* tmpl;
      try {
        tmpl = LoadPrefab(o["prefab"].get<std::string>());
      } catch (const LoadError& e) {
        // Each level puts its own place in front, so an error deep in nested prefabs reads as a
        // trail from the outer file to the inner one.
        throw LoadError(where + ": " + e.what());
      }
      // asTemplate stays the same down the tree: a prefab nested in a prefab file is cloned as
      // part of the template, while one named in a scene file is instantiated.
      go = asTemplate ? CloneAsTemplate(*tmpl, parent) : scene_.Instantiate(*tmpl, parent);
      // Without a "name" key the clone keeps the name it came with instead of taking the
      // "GameObject" default.
      if (o.contains("name")) go->name = name;
    } else {
      go = asTemplate ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
    }
    for (auto& [key, value] : o.items()) {
      // Must list each key that Build reads, plus "comment". A key missing here is refused, which
      // catches misspellings such as "positon".
      static const char* const known[] = {"id",       "name",     "tag",    "active",
                                          "position", "rotation", "scale",  "components",
                                          "children", "prefab",   "comment"};
      bool ok = false;
      for (const char* k : known) ok = ok || key == k;
      if (!ok) throw LoadError(where + ": unknown key \"" + key + "\"");
      (void)value;
    }
    // An absent key leaves the object as it was created or cloned, so a prefab entry overrides
    // just what it names.
    try {
      if (o.contains("tag")) go->tag = o["tag"].get<std::string>();
      if (o.contains("position")) {
        Vec3 p;
        ValueCodec<Vec3>::Read(o["position"], p, *this);
        go->localPosition = p;
      }
      if (o.contains("rotation")) {
        if (!o["rotation"].is_number()) throw LoadError("rotation must be a number of degrees");
        go->localEulerAngles.z = o["rotation"].get<float>();
      }
      if (o.contains("scale")) {
        Vec3 s{1, 1, 1};
        ValueCodec<Vec3>::Read(o["scale"], s, *this);
        // Two numbers set x and y only: [2, 3] gives (2, 3, 1), whatever the codec did with z.
        if (o["scale"].size() == 2) s.z = 1;
        go->localScale = s;
      }
      if (o.contains("active")) {
        if (!o["active"].is_boolean()) throw LoadError("active must be true or false");
        go->SetActive(o["active"].get<bool>());
      }
    } catch (const LoadError& e) {
      throw LoadError(where + ": " + e.what());
    } catch (const Json::exception& e) {
      // Json errors become LoadError too, the type that SceneManager::Step catches.
      throw LoadError(where + ": " + e.what());
    }
    std::string id = o.contains("id") ? o["id"].get<std::string>() : name;
    // An explicit id beats a name in either order: it overwrites a name already in ids_, and later
    // objects of that name leave it alone. Without ids, a second object named "Coin" turns the
    // entry to null, and a third keeps it null.
    if (o.contains("id")) {
      if (explicitIds_.count(id)) throw LoadError(where + ": id \"" + id + "\" is used twice");
      explicitIds_.insert({id, true});
      ids_[id] = go;
    } else if (!explicitIds_.count(id)) {
      auto it = ids_.find(id);
      ids_[id] = (it == ids_.end()) ? go : nullptr;  // null marks an ambiguous name
    }
    if (o.contains("components")) {
      if (!o["components"].is_array()) throw LoadError(where + ": \"components\" must be a list");
      for (const Json& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw LoadError(where + ": each component needs a \"type\"");
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = Registry::Get().Find(typeName);
        if (!type) throw LoadError(where + ": unknown component type \"" + typeName + "\"");
        Component* comp = go->GetComponent(*type);
        // On a prefab entry, a component the clone already has is reused, so the listed fields
        // override its values. On a plain object each entry calls AddComponent, even for a type
        // listed before.
        if (!comp || !o.contains("prefab")) comp = go->AddComponent(*type);
        pending_.push_back({comp, &c, where + ": component " + typeName});
      }
    }
    if (o.contains("children")) {
      if (!o["children"].is_array()) throw LoadError(where + ": \"children\" must be a list");
      // Children go into the same ids_ and pending_ as their parent. Under a prefab entry they are
      // built in addition to what the clone came with.
      for (const Json& ch : o["children"]) Build(ch, go, asTemplate);
    }
    return go;
  }

  // Pass 2: field values, with every object of the file in place.
  void SetFields() {
    // A read that loads a prefab through this context fills the pending_ of that file's own
    // FileContext, so this loop's iterators stay valid.
    for (auto& p : pending_) {
      for (auto& [key, value] : p.data->items()) {
        if (key == "type" || key == "comment") continue;
        // Handled ahead of FindField, so a component type need not describe it.
        if (key == "enabled") {
          if (!value.is_boolean()) throw LoadError(p.where + ": field \"enabled\": expected bool");
          p.component->SetEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = p.component->Type().FindField(key);
        if (!f) throw LoadError(p.where + ": unknown field \"" + key + "\"");
        if (!f->sceneSettable)
          throw LoadError(p.where + ": field \"" + key +
                          "\" is internal state and cannot be set by a scene");
        try {
          f->read(*p.component, value, *this);
        } catch (const LoadError& e) {
          throw LoadError(p.where + ": field \"" + key + "\": " + e.what());
        }
      }
    }
    // Looks at the component's current value after all reads, not at the JSON, so a reference the
    // clone already holds passes even when this file leaves the field out.
    for (auto& p : pending_) {
      for (const FieldInfo& f : p.component->Type().fields)
        if (f.required && !f.follow(*p.component, -1))
          throw LoadError(p.where + ": field \"" + f.name + "\": a required reference is not set");
    }
    // Validation has a loop of its own so that a component can look at others from this file with
    // their fields already set.
    for (auto& p : pending_) {
      try {
        p.component->Validate();
      } catch (const LoadError& e) {
        throw LoadError(p.where + ": " + e.what());
      }
    }
  }

 private:
  GameObject* CloneAsTemplate(const GameObject& src, GameObject* parent) {
    return scene_.CloneTemplate(src, parent);
  }

  Scene& scene_;
  std::string file_;
  Shared& shared_;
  int depth_;
  // Holds objects of every depth in the file, so a name works as a reference only if no other
  // entry shares it, wherever that entry sits in the tree.
  std::map<std::string, GameObject*> ids_;
  // Used as a set: only the presence of a key counts.
  std::map<std::string, bool> explicitIds_;
  std::vector<PendingComponent> pending_;
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::Load(Runtime& runtime, const std::string& path) {
  return LoadFromJson(runtime, runtime.assets().ReadJsonFile(path), path);
}

// If a step throws, the unique_ptr destroys the partly built scene and the caller receives none.
std::unique_ptr<Scene> SceneLoader::LoadFromJson(Runtime& runtime, const Json& doc,
                                                 const std::string& fileLabel) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw LoadError(fileLabel + ": a scene file holds a list of \"objects\"");
  auto scene = std::make_unique<Scene>(runtime, doc.value("name", fileLabel));
  scene->BeginLoad();
  // Declared ahead of ctx, which keeps a reference to it.
  FileContext::Shared shared;
  FileContext ctx(*scene, fileLabel, shared, 0);
  for (const Json& o : doc["objects"]) ctx.Build(o, nullptr, false);
  ctx.SetFields();
  // Comes last because SetFields can still load prefabs and so add requests.
  ctx.MakeCopiesReady();
  return scene;  // the caller installs it, then FinishLoad wakes it up
}

}  // namespace groove
