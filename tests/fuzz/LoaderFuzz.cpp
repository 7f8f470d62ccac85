// libFuzzer target over the JSON loader: scene, prefab, animation clip and
// animator controller files. The first byte picks which of the four the rest
// is (S, P, C, K); the rest is the file, read from disk by the loader as a
// real file would be. Every input must load or be refused with a LoadError
// whose message names the file; anything else thrown, or a crash, is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace {

groove::Runtime* g_runtime = nullptr;
std::string g_file;

void Refuse(const std::string& why, const std::string& message) {
  std::fprintf(stderr, "loader fault: %s: %s\n", why.c_str(), message.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_runtime = new groove::Runtime();  // on the build's asset folder
  g_runtime->log.SetSink([](std::string_view) {});
  g_file = "/tmp/groove-loader-fuzz-" + std::to_string(::getpid()) + ".json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  char kind = static_cast<char>(data[0]);
  if (kind != 'S' && kind != 'P' && kind != 'C' && kind != 'K') return -1;  // not in the corpus
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  try {
    if (kind == 'S') {
      auto scene = groove::SceneLoader::Load(*g_runtime, g_file);
    } else if (kind == 'P') {
      // A prefab is only ever loaded by a scene that instantiates it.
      groove::Json doc = {
          {"objects", groove::Json::array({{{"name", "Instance"}, {"prefab", g_file}}})}};
      auto scene = groove::SceneLoader::LoadFromJson(*g_runtime, doc, "fuzz-scene.json");
    } else {
      groove::Json doc = g_runtime->assets().ReadJsonFile(g_file);
      if (kind == 'C')
        groove::AnimationClip::FromJson(doc, g_file, g_runtime->assets());
      else
        groove::AnimatorController::FromJson(doc, g_file, g_runtime->assets());
    }
  } catch (const groove::LoadError& e) {
    std::string m = e.what();
    if (m.find(g_file) == std::string::npos && m.find("fuzz-scene.json") == std::string::npos)
      Refuse("a load error that does not name the file", m);
  } catch (const std::exception& e) {
    Refuse("not a load error", e.what());
  }
  return 0;
}
