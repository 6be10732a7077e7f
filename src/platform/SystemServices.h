// What the system commands ask of the desktop beyond the core platform: the user's
// configuration folder, disk space, administrator rights, the program associated with
// a file, the file, folder and text dialogs, and the text-entry box laid over a window.
// Both backends implement it next to Platform (systemServices finds it).
//
// Contract: main thread only; texts are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace vx::platform {

// A file name to save to (with one filter such as "PNG File(*.png)"), or a folder.
struct FileDialogRequest {
  enum class Kind : uint8_t { SaveFile, Folder };
  Kind kind = Kind::SaveFile;
  std::string title;
  std::string filter;   // SaveFile only
  std::string initial;  // initial file name or folder
};

// A modal multi-line text edit with OK and Cancel.
struct TextDialogRequest {
  std::string caption;
  std::string text;       // pre-filled
  int maxCharacters = 0;  // 0: no limit
};

// The single-line text-entry box over a window's picture, at a rectangle in the
// picture's coordinates (scaled with the window).
struct TextEntryRequest {
  int window = 0;
  Rect area;
  std::string text;
  int maxCharacters = 256;
};

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
  virtual std::string configDirectory() = 0;
  // Bytes the user may still write on the file system that holds `path`.
  virtual std::optional<uint64_t> freeDiskBytes(const std::string& path) = 0;
  // Whether the player runs with administrator rights (root).
  virtual bool isAdministrator() = 0;
  // The program the desktop opens the file with (its MIME default, from xdg-mime);
  // empty when there is none.
  virtual std::string associatedProgram(const std::string& file) = 0;

  // The chosen path or folder; nullopt when cancelled.
  virtual std::optional<std::string> showFileDialog(const FileDialogRequest& request) = 0;
  // The entered text for OK; nullopt for Cancel. The last text entered with OK stays
  // readable through lastEnteredText.
  virtual std::optional<std::string> showTextDialog(const TextDialogRequest& request) = 0;
  virtual const std::string& lastEnteredText() const = 0;

  // The text-entry box (at most one; opening replaces an open one). False when it
  // cannot be shown.
  virtual bool openTextEntry(const TextEntryRequest& request) = 0;
  virtual void closeTextEntry() = 0;
  virtual void setTextEntryText(std::string_view text) = 0;
  // The box's text; nullopt when no box is open.
  virtual std::optional<std::string> textEntryText() = 0;
  virtual void focusTextEntry(bool focused) = 0;
};

// The services of a platform made by createSdlPlatform or createHeadlessPlatform.
SystemServices* systemServices(Platform& platform);

// Headless only: the configuration folder to report instead of the real one (tests).
void setHeadlessConfigDirectory(Platform& platform, std::string directory);

}  // namespace vx::platform
