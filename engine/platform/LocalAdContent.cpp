// Reading and checking the built-in ads' asset file.
#include "engine/platform/LocalAdContent.h"

#include "engine/core/AssetLibrary.h"
#include "engine/core/LoadError.h"

namespace groove {

namespace {

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw LoadError(file_ + ": field \"" + field + "\": " + what);
  }
  const Json& Object(const Json& parent, const std::string& key, const std::string& field) const {
    if (!parent.contains(key) || !parent[key].is_object()) Fail(field, "expected an object");
    return parent[key];
  }
  // A misspelt key would be a text silently left at nothing: it is refused.
  void Keys(const Json& j, std::initializer_list<const char*> allowed,
            const std::string& where) const {
    for (auto& [k, v] : j.items()) {
      bool ok = k == "comment";
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) Fail(where.empty() ? k : where + "." + k, "unknown key");
    }
  }
  std::string Text(const Json& parent, const std::string& key, const std::string& field) const {
    if (!parent.contains(key) || !parent[key].is_string() || parent[key].get<std::string>().empty())
      Fail(field, "expected a non-empty string");
    return parent[key].get<std::string>();
  }
  double Number(const Json& parent, const std::string& key, const std::string& field,
                double min) const {
    if (!parent.contains(key) || !parent[key].is_number()) Fail(field, "expected a number");
    const double v = parent[key].get<double>();
    if (!(v >= min)) Fail(field, "must be at least " + std::to_string(static_cast<int>(min)));
    return v;
  }

 private:
  std::string file_;
};

}  // namespace

LocalAdContent LocalAdContent::Load(const AssetLibrary& assets, const std::string& file) {
  const Json doc = assets.ReadJsonFile(file);
  const Reader r(file);
  if (!doc.is_object()) r.Fail("", "the file is a JSON object");
  LocalAdContent c;
  r.Keys(doc, {"sprites", "interstitial", "rewarded", "badge", "moves"}, "");
  const Json& sprites = r.Object(doc, "sprites", "sprites");
  r.Keys(sprites, {"logo", "coin", "close", "closeBack"}, "sprites");
  c.logo = r.Text(sprites, "logo", "sprites.logo");
  c.coin = r.Text(sprites, "coin", "sprites.coin");
  c.close = r.Text(sprites, "close", "sprites.close");
  c.closeBack = r.Text(sprites, "closeBack", "sprites.closeBack");
  const Json& inter = r.Object(doc, "interstitial", "interstitial");
  r.Keys(inter, {"title", "footer"}, "interstitial");
  c.interstitialTitle = r.Text(inter, "title", "interstitial.title");
  c.interstitialFooter = r.Text(inter, "footer", "interstitial.footer");
  const Json& rew = r.Object(doc, "rewarded", "rewarded");
  r.Keys(rew, {"title", "done", "countdown", "limit"}, "rewarded");
  c.rewardedTitle = r.Text(rew, "title", "rewarded.title");
  c.rewardedDone = r.Text(rew, "done", "rewarded.done");
  const std::string countdown = r.Text(rew, "countdown", "rewarded.countdown");
  const size_t at = countdown.find("{s}");
  if (at == std::string::npos) r.Fail("rewarded.countdown", "needs {s} where the seconds go");
  c.countdownBefore = countdown.substr(0, at);
  c.countdownAfter = countdown.substr(at + 3);
  const Json& limit = r.Object(rew, "limit", "rewarded.limit");
  r.Keys(limit, {"videos", "minutes"}, "rewarded.limit");
  c.rewardedPerWindow = static_cast<int>(r.Number(limit, "videos", "rewarded.limit.videos", 1));
  c.rewardedWindowSeconds = 60 * r.Number(limit, "minutes", "rewarded.limit.minutes", 1);
  c.badge = r.Text(doc, "badge", "badge");
  if (!doc.contains("moves") || !doc["moves"].is_array() || doc["moves"].empty())
    r.Fail("moves", "expected a non-empty list");
  for (size_t i = 0; i < doc["moves"].size(); ++i) {
    const std::string field = "moves[" + std::to_string(i) + "]";
    const Json& m = doc["moves"][i];
    if (!m.is_object()) r.Fail(field, "expected an object");
    r.Keys(m, {"sprite", "name", "line"}, field);
    c.moves.push_back({r.Text(m, "sprite", field + ".sprite"), r.Text(m, "name", field + ".name"),
                       r.Text(m, "line", field + ".line")});
  }
  return c;
}

}  // namespace groove
