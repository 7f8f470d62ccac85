// groove.js: the game in a browser page. The page (index.html) passes the
// runner's flags it accepts from its address (?scene=, ?seed=, ?log,
// ?digest=) as arguments; the functions below are the page's test hook,
// which reads and sets the game's fields by the runner's field paths, finds
// where a UI object is on the page and gives the state digest. The session
// keeps its recording for the player's problem report, which the page
// offers as a download.
#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UISystem.h"
#include "hosts/common/FieldPath.h"
#include "hosts/common/PlaySession.h"
#include "hosts/common/RunnerOptions.h"
#include "hosts/common/StateDigest.h"
#include "hosts/web/WebHost.h"

namespace {

groove::WebHost* host = nullptr;
groove::host::PlaySession* session = nullptr;
std::string reply;  // the last answer, alive until the next call

const char* Error(const std::string& what) {
  reply = groove::Json{{"error", what}}.dump();
  return reply.c_str();
}

}  // namespace

extern "C" {

void groove_js_failed(const char* why);  // js/page.js: the page says so
void groove_js_download(const char* name, const char* text, int length);  // js/page.js

// The value at a field path as JSON, or {"error": ...}.
EMSCRIPTEN_KEEPALIVE const char* groove_web_read(const char* path) {
  if (!host) return Error("the game has not started");
  try {
    groove::Json value = groove::host::FieldPath::Parse(path).Read(host->runtime());
    groove::host::FieldPath::TidyFloats(value);
    reply = value.dump();
  } catch (const std::exception& e) {
    return Error(e.what());
  }
  return reply.c_str();
}

// Sets a field from JSON; "" when done, else the reason.
EMSCRIPTEN_KEEPALIVE const char* groove_web_write(const char* path, const char* json) {
  if (!host) return Error("the game has not started");
  try {
    const groove::Json value = groove::Json::parse(json);
    groove::host::FieldPath::Parse(path).Write(host->runtime(), value);
    // A change made between frames, as the runner's set: the recording keeps it.
    session->Command(std::string("set ") + path + " " + value.dump());
    reply.clear();
  } catch (const std::exception& e) {
    reply = e.what();
  }
  return reply.c_str();
}

// The centre of an active UI object on the page, [x, y] in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* groove_web_locate(const char* name) {
  if (!host) return Error("the game has not started");
  groove::GameObject* go = groove::host::FieldPath::FindObject(host->runtime(), name);
  if (!go || !go->activeInHierarchy()) return Error(std::string("no active object ") + name);
  groove::Vec2 min, max;
  if (!groove::UISystem::ScreenRect(*go, min, max))
    return Error(std::string(name) + " has no rectangle on the screen");
  groove::Vec2 at = host->GameToClient((min + max) * 0.5f);
  reply = groove::Json::array({at.x, at.y}).dump();
  return reply.c_str();
}

// The state digest of the last frame, as --digest prints it.
EMSCRIPTEN_KEEPALIVE const char* groove_web_digest() {
  if (!host) return Error("the game has not started");
  reply = groove::Json(groove::host::StateDigest::Line(host->runtime())).dump();
  return reply.c_str();
}

// js/page.js: the page is being left.
EMSCRIPTEN_KEEPALIVE void groove_web_leave() {
  if (host) host->Leave();
}

// The frame function's cost in milliseconds at a quantile (0.5: the median);
// game != 0: the runtime's frame alone, without sound and painting.
EMSCRIPTEN_KEEPALIVE double groove_web_frame_cost(double quantile, int game) {
  return host ? host->FrameCostMs(quantile, game != 0) : 0;
}

EMSCRIPTEN_KEEPALIVE int groove_web_frame_samples() {
  return host ? host->frameSamples() : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  groove::host::RunnerOptions options;
  std::string error;
  static groove::WebHost web;
  static groove::host::PlaySession play(std::cout, std::cerr);
  web.Open();
  options.dataDir = "/data";  // the page mounts IndexedDB there before we start
  options.screenWidth = web.runtime().input.screenWidth();
  options.screenHeight = web.runtime().input.screenHeight();
  play.KeepForReport();
  if (!options.Parse(args, error) || !play.Prepare(options, error) ||
      !options.Apply(web.runtime(), std::cout, error) || !play.Start(web.runtime(), error)) {
    std::fprintf(stderr, "groove: %s\n", error.c_str());
    groove_js_failed(error.c_str());
    return 1;
  }
  web.beforeFrame = [](groove::Runtime& rt, double dt) { play.BeforeFrame(rt, dt); };
  web.afterFrame = [](groove::Runtime& rt) { play.AfterFrame(rt); };
  web.focusChanged = [](bool focused) { play.Command(focused ? "focus back" : "focus lost"); };
  // The report is the player's download; the settings panel names the file.
  play.OfferReports(web.runtime().platform(), [](const std::string& text) {
    const std::string name = groove::host::PlaySession::ReportName();
    groove_js_download(name.c_str(), text.data(), static_cast<int>(text.size()));
    return "Report downloaded:\n" + name;
  });
  session = &play;
  host = &web;
  emscripten_set_main_loop([] { host->Frame(); }, 0, false);
  return 0;
}
