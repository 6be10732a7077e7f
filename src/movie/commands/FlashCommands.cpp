// FLASH, FLASH_CLOSE and FLASH_INFO. No Flash Player exists on this platform, so the
// window opens without a control, as when the control cannot be created: the
// settings are kept and answered, the file is checked, and the debug log says why
// nothing is shown.
#include "app/Engine.h"
#include "messages/MessageNumbers.h"
#include "movie/commands/MovieCommandSupport.h"
#include "movie/commands/MovieCommands.h"
#include "script/CommandTable.h"

namespace vx::movie_commands {

namespace {

constexpr auto kFlash = script::command("FLASH");
constexpr auto kFlashClose = script::command("FLASH_CLOSE");
constexpr auto kFlashInfo = script::command("FLASH_INFO");

// These parameter keys are resolved from the command's names at compile time, and the
// ArgumentBinder is asked with them after bind.
constexpr int kFile = kFlash.param("file");
constexpr int kPlay = kFlash.param("play");
constexpr int kX = kFlash.param("x");
constexpr int kY = kFlash.param("y");
constexpr int kWidth = kFlash.param("width");
constexpr int kHeight = kFlash.param("height");
constexpr int kUserValue = kFlash.param("user_value");

constexpr int kInfoPlaying = kFlashInfo.param("playing");
constexpr int kInfoVariable = kFlashInfo.param("variable");
constexpr int kInfoX = kFlashInfo.param("x");
constexpr int kInfoY = kFlashInfo.param("y");
constexpr int kInfoWidth = kFlashInfo.param("width");
constexpr int kInfoHeight = kFlashInfo.param("height");
constexpr int kInfoFrame = kFlashInfo.param("frame");
constexpr int kInfoUserValue = kFlashInfo.param("user_value");
constexpr int kInfoFrames = kFlashInfo.param("frames");
constexpr int kInfoResult = kFlashInfo.param("result");

// The window takes the screen size once; later calls keep whatever the scripts set.
void sizeOnce(Engine& e, movie::FlashWindow& w) {
  if (w.sized) return;
  w.width = screenWidth(e);
  w.height = screenHeight(e);
  w.sized = true;
}

}  // namespace

int8_t flash(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kFlash.slot) != 0) return -1;
  movie::FlashWindow& w = e.movies.flash;
  sizeOnce(e, w);
  if (a.has(kX)) w.x = applied(a, kX, w.x);
  if (a.has(kY)) w.y = applied(a, kY, w.y);
  if (a.has(kWidth)) w.width = applied(a, kWidth, w.width);
  if (a.has(kHeight)) w.height = applied(a, kHeight, w.height);
  // A new file resets any position or size not given in the same call to the full screen at 0, 0,
  // and it closes the window until play is asked for.
  if (a.has(kFile)) {
    const std::string file = movieFileName(a.text(kFile));
    if (!a.has(kX)) w.x = 0;
    if (!a.has(kY)) w.y = 0;
    if (!a.has(kWidth)) w.width = screenWidth(e);
    if (!a.has(kHeight)) w.height = screenHeight(e);
    // A missing file is reported and fails the command, and w.file keeps its previous value.
    if (!movieFileExists(e, file)) {
      e.messages.reportScript(msg::kFileNotFound, true, {file});
      return -1;
    }
    w.file = file;
    w.open = false;
  }
  // Unless play equals 1, the command only stores settings.
  if (!a.has(kPlay) || a.value(kPlay) != 1) return 0;
  e.debugLog.write(devtools::DebugLog::kFileName, false,
                   "FLASH: Flash content cannot be played on this platform (no Flash Player); "
                   "the window for \"" +
                       w.file + "\" stays empty.");
  // No content is loaded, so the window opens with no frames; the user value defaults to 0.
  w.totalFrames = 0;
  w.userValue = static_cast<int32_t>(a.value(kUserValue, 0));
  w.open = true;
  return 0;
}

int8_t flashClose(Engine& e) {
  if (e.script.args.bind(kFlashClose.slot) != 0) return -1;
  movie::FlashWindow& w = e.movies.flash;
  // Position and size are kept, and sized stays set, so a later FLASH or FLASH_INFO still reports
  // them.
  w.file.clear();
  w.open = false;
  w.userValue = 0;
  w.totalFrames = 0;
  return 0;
}

int8_t flashInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kFlashInfo.slot) != 0) return -1;
  movie::FlashWindow& w = e.movies.flash;
  sizeOnce(e, w);
  const script::VariableReference destination = a.destination(kInfoResult);
  // No control is ever hosted: nothing plays, no frame is shown and no variable can
  // be asked for.
  struct Row {
    int param;
    bool whileOpen;
    int64_t value;
  };
  // whileOpen rows answer only while the window is open and store an empty value otherwise;
  // playing and variable always answer 0.
  const Row rows[] = {{kInfoPlaying, false, 0},
                      {kInfoVariable, false, 0},
                      {kInfoX, false, w.x},
                      {kInfoY, false, w.y},
                      {kInfoWidth, false, w.width},
                      {kInfoHeight, false, w.height},
                      {kInfoFrame, true, 0},
                      {kInfoUserValue, true, w.userValue},
                      {kInfoFrames, true, w.totalFrames}};
  for (const Row& row : rows) {
    // Rows are tried in table order and the first parameter present wins, so one call stores one
    // answer. Example: with frame given and the window closed, the destination gets an empty
    // value; with x given, it gets w.x.
    if (!a.has(row.param)) continue;
    if (row.whileOpen && !w.open)
      m.storeEmpty(destination);
    else
      m.storeNumber(destination, row.value);
    break;
  }
  // An engine abort seen after storing fails the command.
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::movie_commands
