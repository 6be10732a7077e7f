// The SDL sound device: a 16-bit stereo stream whose callback pulls the engine's mix
// in blocks of at most 1,024 frames on SDL's audio thread.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace vx::platform::sdl {

std::unique_ptr<AudioDevice> openSdlAudio(AudioPull pull, AudioOpenStatus& status);

}  // namespace vx::platform::sdl
