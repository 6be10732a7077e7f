// The sound steps of start-up, the frame and shutdown: the sound tree's root records,
// starting the sound system after the window exists (telling the user when the device
// fails), handing it the window's activity each frame, and stopping it first at
// shutdown.
#pragma once

namespace vx {

class Engine;

// Root objects step: the root's and "S0"'s channel records.
void createSoundRoot(Engine& engine);
// Starts sound (device, thread, keep-alive). False when start-up must stop.
bool startSound(Engine& engine);
// Once per frame.
void soundFrame(Engine& engine);
// Waits for the sound thread to end and closes the device.
void stopSound(Engine& engine);

}  // namespace vx
