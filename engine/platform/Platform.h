// What a host provides beyond drawing and input: vibration, quitting, the
// phone's cameras and the player's problem report. The headless host's
// defaults log and record instead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/CameraDevice.h"
#include "engine/platform/CameraTexture.h"

namespace groove {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void Vibrate() { ++vibrations; }
  virtual void Quit() { quitRequested = true; }
  virtual std::vector<CameraDevice> Cameras() { return {}; }
  virtual std::unique_ptr<CameraTexture> OpenCamera(const std::string& name, int width, int height);
  // The player reports a problem: the host keeps the session's recording
  // where the player can send it (report, set by the host) and, after the
  // frame, answers with a short text saying where or why not, through the
  // operation ShowReport (a string) of the component answerTo names (a
  // runner target). A host that keeps no recording never answers.
  void ReportProblem(const std::string& answerTo) {
    ++reports;
    if (report) report(answerTo);
  }
  std::function<void(const std::string& answerTo)> report;

  int vibrations = 0;
  int reports = 0;
  bool quitRequested = false;
};

}  // namespace groove
