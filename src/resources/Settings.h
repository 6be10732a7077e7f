// The three configuration files read at start-up: the user's engine settings
// ("vxcfg.dat"), the save location ("vxsfs.dat") and the game's compiled configuration
// ("vxbin\vxcfg.vbn"). Every field keeps its built-in default when a file is missing or
// a word holds a value outside its range.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vx::platform {
class Platform;
}

namespace vx::resources {

class ResourceStore;

// "vxcfg.dat": 32 little-endian words chosen by the user in the settings tool.
struct MachineSettings {
  bool fileFound = false;
  uint32_t movieOption = 1;            // word 0
  uint32_t word1 = 1;                  // kept, no effect
  bool allowSecondKernelLevel = true;  // word 2
  bool allowThirdKernelLevel = true;   // word 3
  bool multiThreadedDrawing = true;    // word 4: off limits the workers to 1
  uint32_t word5 = 0;                  // kept, no effect
  bool fullscreenDisplayMode = false;  // word 6
  uint8_t windowScalingMode = 1;       // word 7 (0,1,2,3 stored as 1,2,3,0)
  uint8_t gpuLevel = 0;                // word 8
  uint8_t drawingFlag = 1;             // word 8
  bool direct3D = false;               // word 8 values 2 and 3 turn it off
  bool secondDirect3DSwitch = false;
  bool captionDoubleClickFullscreen = false;  // word 9
  uint32_t scriptValue = 0;                   // word 10, system variable 121
  bool noHardwareVertexProcessing = false;    // word 12
  uint32_t textureFormat = 0;                 // word 13: 21 (A8R8G8B8) or 26 (A4R4G4B4)
  uint32_t textureBits = 0;                   // 32 or 16
  bool ditherTextures = true;                 // word 14
  uint32_t word15 = 0;                        // kept, no effect
  bool disableDesktopComposition = false;     // word 22
  uint32_t textureTileWidth = 0;              // set to 512 / 256 when the file exists,
  uint32_t textureTileHeight = 0;             // else from the screen size

  // The maximum worker setting of start-up: 4, or 1 without multi-threaded drawing.
  int maxWorkers() const { return multiThreadedDrawing ? 4 : 1; }
};

// "vxbin\vxcfg.vbn".
struct GameConfiguration {
  bool loaded = false;
  int screenWidth = 0;
  int screenHeight = 0;
  bool mainWindowShown = true;
  std::array<uint8_t, 7> imageExtensions{};  // 1 png, 2 bmp, 3 jpg, 4 gif, 5 psb, 6 webp
  std::array<uint8_t, 2> soundExtensions{};  // 1 ogg, 2 wav
  bool frameThread = false;
  bool debugMode = false;
  uint8_t soundMode = 0;
  bool resizableWindow = false;
  uint8_t windowFrameStyle = 0;
  uint32_t word60 = 0;  // kept, no effect
  uint8_t sourceOrder = 0;
  uint8_t secondSourceOrder = 0;
  std::string title;  // CP932, 1 ... 128 bytes
};

struct Settings {
  MachineSettings machine;
  int saveLocation = 0;  // "vxsfs.dat" word 21: 0 save\, 1 app data, 2 documents, 3 My Games
  GameConfiguration game;
};

// Appliers over file images (exposed for tests and fuzzing).
void applyMachineSettings(MachineSettings& settings, std::span<const uint8_t> file);
int saveLocationFrom(std::span<const uint8_t> file);

// ReadEngineSettings (start-up step 2): "vxcfg.dat" in the game directory. Returns 0.
int readEngineSettings(Settings& settings, ResourceStore& store);
// ReadSaveLocation (step 3): "vxsfs.dat" and the process's save directory (the per-user
// folders come from the platform). Returns 0.
int readSaveLocation(Settings& settings, ResourceStore& store, platform::Platform& platform);
// Builds the process's save directory from the save location and the title code; run
// again once the title code is known (it may come from the game's archive).
void composeSaveDirectory(const Settings& settings, ResourceStore& store,
                          platform::Platform& platform);
// LoadCompiledConfiguration (step 22): 0, 1 (invalid contents, message shown) or -1
// (not loaded, message shown).
int loadCompiledConfiguration(Settings& settings, ResourceStore& store);
// The same over a file image (no loader messages).
int applyGameConfiguration(Settings& settings, ResourceStore& store, std::span<const uint8_t> file);

}  // namespace vx::resources
