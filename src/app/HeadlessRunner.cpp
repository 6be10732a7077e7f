/*
 * Turns the player's command-line options into headless behaviour: box answers for the headless
 * backend, an input script whose events are queued before each pass, captures written as PNG after
 * chosen passes, and a pass limit that closes the run. prepare must succeed before observer() for
 * the script to be fed. The callbacks observer() returns capture this runner, so the runner must
 * outlive the main loop run.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/Engine.h"
#include "platform/headless/Headless.h"
#include "resources/codecs/Png.h"

namespace vx {

platform::HeadlessOptions headlessPlatformOptions(const PlayerOptions& options) {
  platform::HeadlessOptions h;
  h.audioOut = options.audioOut;
  // An answer beginning "text:" becomes an entered reply of the rest, so "text:abc" enters "abc".
  // The words "ok", "cancel" and "yes" choose those buttons, and any other word chooses No.
  for (const auto& a : options.boxAnswers) {
    using A = platform::BoxAnswer;
    if (a.rfind("text:", 0) == 0)
      h.boxAnswers.push_back(platform::BoxReply::entered(a.substr(5)));
    else
      h.boxAnswers.push_back(a == "ok"       ? A::Ok
                             : a == "cancel" ? A::Cancel
                             : a == "yes"    ? A::Yes
                                             : A::No);
  }
  return h;
}

HeadlessRunner::HeadlessRunner(Engine& engine, const PlayerOptions& options)
    : engine_(engine), options_(options) {}

bool HeadlessRunner::prepare(std::string& error) {
  if (options_.inputScript.empty()) return true;
  if (!options_.headless) {
    error = "--input needs --headless";
    return false;
  }
  input_ = platform::InputScript::load(options_.inputScript, error);
  return input_.has_value();
}

FrameObserver HeadlessRunner::observer() {
  FrameObserver o;
  // beforeFrame is installed only when a script was loaded, because it reads input_ without
  // checking it.
  if (input_) o.beforeFrame = [this](uint64_t frame) { beforeFrame(frame); };
  o.afterFrame = [this](uint64_t frame, bool presented) { afterFrame(frame, presented); };
  return o;
}

// The frame's scripted events are queued before it polls, so the frame sees them.
void HeadlessRunner::beforeFrame(uint64_t frame) {
  // headlessControl yields null when the platform is not the headless backend; the scripted events
  // are then dropped.
  platform::HeadlessControl* control = platform::headlessControl(engine_.platform);
  if (!control) return;
  for (const platform::Event& event : input_->eventsForFrame(frame)) control->queueEvent(event);
}

void HeadlessRunner::afterFrame(uint64_t frame, bool) {
  // Several captures may name the same pass, and each one is written. The check runs after held
  // passes too, since afterFrame is called for them as well.
  for (const CaptureRequest& c : options_.captures)
    if (c.frame == frame) capture(c.path);
  // With a limit of 100, pass 100 closes the run as the program. Passes after that, while the run
  // ends, match again, which is harmless because abort is already set.
  if (options_.frameLimit && frame >= *options_.frameLimit) requestCloseByProgram(engine_);
}

bool HeadlessRunner::capture(const std::string& path) {
  platform::HeadlessControl* control = platform::headlessControl(engine_.platform);
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  // Only window 0 is captured. Before the first present there is no picture, so a capture asked
  // for an early pass fails with a message.
  if (!control || !control->lastPresented(0, pixels, width, height)) {
    std::fprintf(stderr, "vxplay: nothing presented yet; no capture written to %s\n", path.c_str());
    return false;
  }
  // A window shows no transparency: the capture is what the player sees.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  std::vector<uint8_t> png = codecs::encodePng(pixels.data(), width, height, width * 4);
  std::ofstream out(path, std::ios::binary);
  // An empty encoding counts as a failure as well as a failed write, so no zero-byte file is
  // reported as a success.
  if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), png.size())) {
    std::fprintf(stderr, "vxplay: could not write the capture %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace vx
