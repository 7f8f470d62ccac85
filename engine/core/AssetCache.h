// Loaded assets by key. The asset library keeps its sprite sizes, animation
// clips and controllers in one of these each. Entries are shared and
// immutable: a holder keeps its copy after the cache is emptied (a new asset
// root), and the next Get loads the file again.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace groove {

template <class T>
class AssetCache {
 public:
  // load() makes the value for a key not seen yet; what it throws reaches the
  // caller and nothing is cached, so a fixed file is read again next time.
  template <class Load>
  std::shared_ptr<const T> Get(const std::string& key, Load&& load) {
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    std::shared_ptr<const T> value = load();
    entries_.emplace(key, value);
    return value;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const T>> entries_;
};

}  // namespace groove
