// Reading, checking and caching clip files; curve evaluation.
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"
#include "engine/core/ValueCodec.h"

namespace groove {

namespace {

// Turns a clip's JSON into a checked, read-only AnimationClip and evaluates its curves during
// playback. Load asks the asset library's clip cache and supplies FromJson as the loader; FromJson
// reads the length first, because ReadCurve and ReadEvent check their times against it. The first
// problem found throws LoadError through Fail, so a half-read clip is never handed out. Key values
// are floats for every property: sprite keys hold an index into the curve's own sprite list and
// active keys hold 0 or 1, so playback needs just one Evaluate.
struct PropertyNameEntry {
  const char* name;
  AnimationClip::Property property;
};
// Used in both directions: ReadCurve finds a property by its name, and PropertyName finds the name
// for messages. A new Property needs a row here, or no clip can name it and it prints as "?".
constexpr PropertyNameEntry kProperties[] = {
    {"position.x", AnimationClip::Property::PositionX},
    {"position.y", AnimationClip::Property::PositionY},
    {"position.z", AnimationClip::Property::PositionZ},
    {"rotation", AnimationClip::Property::Rotation},
    {"scale.x", AnimationClip::Property::ScaleX},
    {"scale.y", AnimationClip::Property::ScaleY},
    {"color.r", AnimationClip::Property::ColorR},
    {"color.g", AnimationClip::Property::ColorG},
    {"color.b", AnimationClip::Property::ColorB},
    {"color.a", AnimationClip::Property::ColorA},
    {"sprite", AnimationClip::Property::Sprite},
    {"active", AnimationClip::Property::Active},
};

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw LoadError(file + ": " + what);
}

// Accepts integers as well as fractions, so 1 and 1.0 read the same. A number written as a string
// is refused, not converted.
float Number(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_number()) Fail(file, where + ": expected a number, found " + detail::JsonTypeName(j));
  return j.get<float>();
}

AnimationClip::Curve ReadCurve(AssetLibrary& assets, const Json& c, const std::string& file,
                               const std::string& where, float length) {
  if (!c.is_object()) Fail(file, where + ": expected an object");
  for (auto& [k, v] : c.items())
    if (k != "path" && k != "property" && k != "keys" && k != "calm" && k != "component" &&
        k != "comment")
      Fail(file, where + ": unknown key \"" + k + "\"");
  AnimationClip::Curve curve;
  if (c.contains("path")) {
    if (!c["path"].is_string()) Fail(file, where + ": \"path\" must be a string");
    curve.path = c["path"].get<std::string>();
  }
  if (c.contains("component")) {
    if (!c["component"].is_string()) Fail(file, where + ": \"component\" must be a string");
    curve.component = c["component"].get<std::string>();
  }
  if (!c.contains("property") || !c["property"].is_string())
    Fail(file, where + ": needs a \"property\" string");
  std::string prop = c["property"].get<std::string>();
  auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                         [&](const PropertyNameEntry& e) { return prop == e.name; });
  if (it == std::end(kProperties)) Fail(file, where + ": unknown property \"" + prop + "\"");
  curve.property = it->property;
  bool colourOrSprite = curve.property >= AnimationClip::Property::ColorR &&
                        curve.property <= AnimationClip::Property::Sprite;
  if (!curve.component.empty() && !colourOrSprite)
    Fail(file, where + ": \"component\" only applies to colour and sprite curves");

  auto readKeys = [&](const char* name, const char* label, std::vector<AnimationClip::Key>& out) {
    if (!c[name].is_array() || c[name].empty())
      Fail(file, where + ": needs a non-empty \"" + name + "\" list of [time, value]");
    const Json& keys = c[name];
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kw = where + " " + label + " " + std::to_string(i);
      const Json& k = keys[i];
      if (!k.is_array() || k.size() != 2) Fail(file, kw + ": expected [time, value]");
      AnimationClip::Key key;
      key.time = Number(k[0], file, kw + " time");
      if (key.time < 0 || key.time > length)
        Fail(file, kw + ": time " + std::to_string(key.time) + " is outside the clip (0.." +
                       std::to_string(length) + ")");
      if (!out.empty() && key.time < out.back().time)
        Fail(file, kw + ": keys must be in time order");
      const Json& v = k[1];
      if (curve.property == AnimationClip::Property::Sprite) {
        Sprite s;
        if (!v.is_null()) {
          if (!v.is_string()) Fail(file, kw + ": expected a sprite name or null");
          s.name = v.get<std::string>();
          if (!assets.SpriteExists(s.name)) Fail(file, kw + ": no sprite named \"" + s.name + "\"");
          s.id = assets.SpriteId(s.name);
        }
        key.value = static_cast<float>(curve.sprites.size());
        curve.sprites.push_back(std::move(s));
      } else if (curve.property == AnimationClip::Property::Active) {
        if (!v.is_boolean()) Fail(file, kw + ": expected true or false");
        key.value = v.get<bool>() ? 1.f : 0.f;
      } else {
        key.value = Number(v, file, kw + " value");
      }
      out.push_back(key);
    }
  };
  if (!c.contains("keys")) Fail(file, where + ": needs a non-empty \"keys\" list of [time, value]");
  readKeys("keys", "key", curve.keys);
  if (c.contains("calm")) {
    if (curve.IsStep()) Fail(file, where + ": \"calm\" keys are for moving and colour curves");
    readKeys("calm", "calm key", curve.calmKeys);
  }
  return curve;
}

AnimationClip::Event ReadEvent(const Json& e, const std::string& file, const std::string& where,
                               float length) {
  if (!e.is_object()) Fail(file, where + ": expected an object");
  for (auto& [k, v] : e.items())
    if (k != "time" && k != "op" && k != "arg" && k != "comment")
      Fail(file, where + ": unknown key \"" + k + "\"");
  AnimationClip::Event ev;
  if (!e.contains("time")) Fail(file, where + ": needs a \"time\"");
  ev.time = Number(e["time"], file, where + " time");
  if (ev.time < 0 || ev.time > length)
    Fail(file, where + ": time " + std::to_string(ev.time) + " is outside the clip (0.." +
                   std::to_string(length) + ")");
  if (!e.contains("op") || !e["op"].is_string() || e["op"].get<std::string>().empty())
    Fail(file, where + ": needs an \"op\" name");
  ev.op = e["op"].get<std::string>();
  // A missing "arg" leaves ev.arg null, the same as writing null. Booleans, lists and objects are
  // refused.
  if (e.contains("arg")) {
    const Json& a = e["arg"];
    if (!a.is_null() && !a.is_number() && !a.is_string())
      Fail(file, where + ": \"arg\" must be an integer, a number or a string");
    ev.arg = a;
  }
  return ev;
}

}  // namespace

const char* AnimationClip::PropertyName(Property p) {
  for (const auto& e : kProperties)
    if (e.property == p) return e.name;
  return "?";
}

float AnimationClip::Curve::Evaluate(float t, bool calm) const {
  const std::vector<Key>& played = calm && !calmKeys.empty() ? calmKeys : keys;
  // Keys are few; a linear scan keeps this simple and allocation-free.
  if (t <= played.front().time) return played.front().value;
  if (IsStep()) {
    float v = played.front().value;
    for (const Key& k : played) {
      if (k.time > t) break;
      v = k.value;
    }
    return v;
  }
  for (size_t i = 1; i < played.size(); ++i) {
    const Key& b = played[i];
    if (t < b.time) {
      const Key& a = played[i - 1];
      float span = b.time - a.time;
      return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
    }
  }
  return played.back().value;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const Json& doc,
                                                             const std::string& file,
                                                             AssetLibrary& assets) {
  if (!doc.is_object()) Fail(file, "a clip is a JSON object");
  for (auto& [k, v] : doc.items())
    if (k != "length" && k != "loop" && k != "curves" && k != "events" && k != "comment")
      Fail(file, "unknown key \"" + k + "\"");
  auto clip = std::make_shared<AnimationClip>();
  clip->file = file;
  if (!doc.contains("length")) Fail(file, "needs a \"length\" in seconds");
  clip->length = Number(doc["length"], file, "length");
  if (clip->length < 0) Fail(file, "length must not be negative");
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) Fail(file, "\"loop\" must be true or false");
    clip->loop = doc["loop"].get<bool>();
  }
  // Looping playback divides by the length and takes one length off the remaining time per lap, so
  // a length of 0 would never use that time up.
  if (clip->loop && clip->length <= 0) Fail(file, "a looping clip needs a length above 0");
  if (doc.contains("curves")) {
    if (!doc["curves"].is_array()) Fail(file, "\"curves\" must be a list");
    const Json& cs = doc["curves"];
    // File order is kept, and the animator applies curves in that order, so of two curves on the
    // same property the later one wins.
    for (size_t i = 0; i < cs.size(); ++i)
      clip->curves.push_back(
          ReadCurve(assets, cs[i], file, "curve " + std::to_string(i), clip->length));
  }
  if (doc.contains("events")) {
    if (!doc["events"].is_array()) Fail(file, "\"events\" must be a list");
    const Json& es = doc["events"];
    for (size_t i = 0; i < es.size(); ++i)
      clip->events.push_back(ReadEvent(es[i], file, "event " + std::to_string(i), clip->length));
    // Unlike keys, events may be listed in any order. Playback stops scanning at the first event
    // past its window, so they must be sorted; the stable sort keeps file order for events at the
    // same time.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
  }
  return clip;
}

// The cache key is the resolved path, so two spellings of one path share a clip. Messages show the
// spelling that was passed when it was read.
std::shared_ptr<const AnimationClip> AnimationClip::Load(AssetLibrary& assets,
                                                         const std::string& path) {
  return assets.clips.Get(assets.Resolve(path),
                          [&] { return FromJson(assets.ReadJsonFile(path), path, assets); });
}

}  // namespace groove
