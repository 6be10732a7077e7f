// SYSTEM_COMMAND: the numbered sub-commands, one row each in kSubCommands. Numbers
// without a row do nothing, as the command's description wants.
#include <algorithm>
#include <array>
#include <filesystem>

#include "app/GameWindows.h"
#include "base/ShiftJis.h"
#include "messages/Failure.h"
#include "script/commands/CommandSupport.h"
#include "system/FileListing.h"
#include "system/FileOperations.h"
#include "system/ScriptPaths.h"
#include "system/SettingsStoreFile.h"
#include "system/Tokeniser.h"
#include "system/commands/CommandPaths.h"
#include "system/commands/ShellOpen.h"
#include "system/commands/SystemCommands.h"

namespace vx::system_commands {

namespace fs = std::filesystem;

namespace {

constexpr auto kSystemCommand = script::command("SYSTEM_COMMAND");
// The number sub-command 1 reports to the script.
constexpr int64_t kCommandSetRevision = 502;
// The byte limit lastDialogText trims the entered text to, in whole characters.
constexpr size_t kDialogTextBytes = 4096;
// The character limit given to both the text entry and the text dialog.
constexpr int kTextLimit = 256;

// One call's operands.
struct Call {
  // Filled once per call by systemCommand from the bound parameters; each sub-command reads only
  // the operands it needs.
  Engine& e;
  script::ScriptMachine& m;
  script::VariableReference dest;
  std::string_view text1, text2, text3;
  int64_t int1, int2, int3, int4;
};

using SubCommand = int8_t (*)(Call&);
// A row of the dispatch table; rows must ascend by number for the binary search in systemCommand.
struct SubCommandRow {
  int number;
  SubCommand run;
};

// The common ending of every sub-command: -1 when the engine reports an abort, otherwise 0.
int8_t done(Call& c) {
  return c.m.engineAborted() ? -1 : 0;
}

// Text that cannot be converted becomes empty rather than failing the sub-command.
std::string cp932Of(std::string_view utf8) {
  return sjis::fromUtf8(utf8).value_or(std::string());
}
std::string utf8Of(std::string_view cp932) {
  // Text that is not valid CP932 is converted lossily instead of being dropped.
  return sjis::toUtf8(cp932).value_or(sjis::toUtf8Lossy(cp932));
}

// A reference number: the variable in the high 32 bits, the element in the low ones.
struct Reference {
  int64_t variable, element;
};
Reference referenceOf(int64_t number) {
  // Example: 0x0000000300000005 gives variable 3, element 5.
  return {number >> 32, number & 0xFFFFFFFF};
}

void box(Call& c, std::string_view utf8) {
  c.e.messages.showBox({}, cp932Of(utf8));
}

// The listing sub-commands publish their names as the file list (system variables
// 14 and 15), and say once when the limit stopped them.
void publish(Call& c, system::Listing listing) {
  // The limit box shows before the list is replaced, and the count is taken from the same names
  // that are stored.
  if (listing.reachedLimit) c.e.messages.showBox({}, system::limitBoxText());
  c.e.windows.events.fileListCount = static_cast<int64_t>(listing.names.size());
  c.e.windows.events.fileList = std::move(listing.names);
}

// Changes the settings store; a damaged store is left as it is.
template <typename Change>
void changeSettings(Call& c, Change&& change) {
  const fs::path file = settingsFile(c.e);
  if (file.empty()) return;
  auto store = system::loadSettingsStore(file);
  if (!store) return;
  // The store is written back only when the change reports true, so a request that removed nothing
  // leaves the file untouched.
  if (change(*store)) system::saveSettingsStore(file, *store, *c.e.saves.files);
}

std::string keyUnder(std::string_view root, std::string_view cp932Key) {
  // Example: root "HKEY_LOCAL_MACHINE" and key "Game\Save" give "HKEY_LOCAL_MACHINE\Game\Save".
  return std::string(root) + "\\" + utf8Of(cp932Key);
}

int8_t revision(Call& c) {
  c.m.storeNumber(c.dest, kCommandSetRevision);
  return done(c);
}

int8_t showText(Call& c) {
  c.e.messages.showBox({}, "= " + std::string(c.text1));
  return done(c);
}

template <int kNumber>
int8_t retired(Call& c) {
  // A retired number only shows a box naming itself, such as "COM:30 Deleted.".
  box(c, "COM:" + std::to_string(kNumber) + " Deleted.");
  return done(c);
}

int8_t resourceToFile(Call& c) {
  resources::ResourceBuffer buffer;
  const std::string name = resources::normaliseDataName(system::scriptPathText(c.text1, false), {});
  // The resource name keeps its case; a resource that fails to load ends the command with -1 and
  // nothing is written.
  if (resources::loadResourceFile(c.e.resources, name, buffer) != 0) return -1;
  const fs::path target = diskPath(c.e, c.text2, false);
  // The target must map and pass the folder rule; otherwise the loaded resource is dropped without
  // a message.
  if (!target.empty() && mayTouch(c.e, target))
    system::writeFile(
        target, std::string_view(reinterpret_cast<const char*>(buffer.bytes.data()), buffer.size()),
        *c.e.saves.files);
  return done(c);
}

int8_t textToFile(Call& c) {
  const fs::path target = diskPath(c.e, c.text1, false);
  if (mayTouch(c.e, target))
    system::writeFile(target, std::string(c.text2) + "\r\n", *c.e.saves.files);
  return done(c);
}

int8_t listFolder(Call& c) {
  const fs::path folder = diskPath(c.e, c.text1, false);
  publish(c, system::listDirectory(folder, c.text2, c.int1 != 0));
  return done(c);
}

int8_t tokeniseLine(Call& c) {
  // int1, int2 and int3 are reference numbers for the token-text array, the token-code array and
  // the comment-state element; the state is read before tokenising and written back after, so
  // calling this line by line carries a block comment from one line to the next.
  const Reference texts = referenceOf(c.int1), codes = referenceOf(c.int2),
                  state = referenceOf(c.int3);
  const bool insideComment = c.m.readInteger(state.variable, state.element) != 0;
  system::TokenisedLine line = system::tokenise(c.text1, insideComment);
  const script::Variable* codeArray = c.m.variables.find(codes.variable);
  // Codes go into a real array as reals, into any other array as integers.
  const bool realCodes = codeArray && codeArray->kind == script::kKindReal;
  int64_t stored = 0;
  for (const system::Token& token : line.tokens) {
    // Storing stops at the first element that cannot be written, so a short array cuts the token
    // list; dest receives how many tokens were stored.
    if (c.m.storeString(texts.variable, texts.element + stored, token.text) != 0) break;
    int result = realCodes ? c.m.storeReal(codes.variable, codes.element + stored, token.code)
                           : c.m.storeInteger(codes.variable, codes.element + stored, token.code);
    if (result != 0) break;
    ++stored;
  }
  // The state is written even when storing stopped early.
  c.m.storeInteger(state.variable, state.element, line.endsInsideComment ? 1 : 0);
  c.m.storeNumber(c.dest, stored);
  return done(c);
}

int8_t stringLengths(Call& c) {
  const Reference texts = referenceOf(c.int1), lengths = referenceOf(c.int2);
  const script::Variable* from = c.m.variables.find(texts.variable);
  const script::Variable* to = c.m.variables.find(lengths.variable);
  int64_t nonEmpty = 0;
  // Walks both arrays in step from their start elements until either ends, the text array is not a
  // string array, or an empty string is met; that empty string's 0 is still written but not
  // counted. Example: "ab", "", "c" writes 2 and 0 and stores 1.
  for (int64_t n = 0; from && to && from->kind == script::kKindString &&
                      from->holds(texts.element + n) && to->holds(lengths.element + n);
       ++n) {
    const int64_t length = static_cast<int64_t>(from->strings[texts.element + n].size());
    if (c.m.storeInteger(lengths.variable, lengths.element + n, length) != 0) break;
    if (length == 0) break;
    ++nonEmpty;
  }
  c.m.storeNumber(c.dest, nonEmpty);
  return done(c);
}

int8_t listPackEntries(Call& c) {
  auto listing = system::listPackEntries(c.e.resources.packs, c.e.process, c.text1);
  if (!listing) {
    // A failed listing is reported and ends the command with -1, leaving the file list as it was.
    reportFailure(c.e.messages, listing.failure(), true);
    return -1;
  }
  publish(c, std::move(*listing));
  return done(c);
}

std::optional<std::string> showFileDialog(Call& c, const platform::FileDialogRequest& request) {
  auto* desktop = services(c.e);
  if (!desktop) return std::nullopt;
  // The cursor is forced visible before the dialog; without desktop services no dialog opens and
  // the cursor is left as it was.
  c.e.input.cursor().setVisible(true);
  c.e.input.applyCursorVisibility();
  return desktop->showFileDialog(request);
}

template <int kPng>
int8_t saveFileDialog(Call& c) {
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogRequest::Kind::SaveFile;
  request.title = "保存する場所を指定してください。";
  request.filter = kPng ? "PNG File(*.png)" : "BMP File(*.bmp)";
  request.initial = utf8Of(c.text1);
  // When no path comes back, dest keeps its value.
  if (auto chosen = showFileDialog(c, request)) c.m.storeText(c.dest, cp932Of(*chosen));
  return done(c);
}

int8_t folderDialog(Call& c) {
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogRequest::Kind::Folder;
  request.title = utf8Of(c.text2);
  request.initial = utf8Of(c.text1);
  if (auto chosen = showFileDialog(c, request)) c.m.storeText(c.dest, cp932Of(*chosen));
  return done(c);
}

template <bool kOn>
int8_t forcedDrawing(Call& c) {
  c.e.frame.forcedDrawing = kOn;
  return done(c);
}
template <bool kOn>
int8_t renderSuspend(Call& c) {
  c.e.frame.renderSuspend = kOn;
  return done(c);
}
template <bool kOn>
int8_t captionDragPause(Call& c) {
  c.e.playClocks.setCaptionDragPause(kOn);
  return done(c);
}
int8_t suspendClocks(Call& c) {
  c.e.playClocks.suspend();
  return done(c);
}
int8_t resumeClocks(Call& c) {
  c.e.playClocks.resume();
  return done(c);
}

int8_t changeDirectory(Call& c) {
  const fs::path folder = diskPath(c.e, c.text1, false);
  std::error_code error;
  // Only an existing folder becomes the data directory, made absolute and passed through
  // systemFormOfDirectory; any other text keeps the current one.
  if (!folder.empty() && fs::is_directory(folder, error))
    c.e.process.dataDirectory = resources::systemFormOfDirectory(fs::absolute(folder, error));
  return done(c);
}

int8_t deleteUserValueAndKey(Call& c) {
  const std::string key = keyUnder("HKEY_CURRENT_USER", c.text1);
  const std::string name = utf8Of(c.text2);
  changeSettings(c, [&](system::SettingsStore& store) {
    // The key is removed only after its value was; when the value is missing neither changes and
    // nothing is written.
    if (!store.removeValue(key, name)) return false;
    store.removeKey(key);
    return true;
  });
  return done(c);
}

int8_t deleteMachineValue(Call& c) {
  const std::string key = keyUnder("HKEY_LOCAL_MACHINE", c.text1);
  const std::string name = utf8Of(c.text2);
  changeSettings(c, [&](system::SettingsStore& store) { return store.removeValue(key, name); });
  return done(c);
}

int8_t deleteMachineKey(Call& c) {
  const std::string key = keyUnder("HKEY_LOCAL_MACHINE", c.text1);
  changeSettings(c, [&](system::SettingsStore& store) { return store.removeKey(key); });
  return done(c);
}

int8_t freeSpace(Call& c) {
  // A drive name ("c:\") means the disk that holds the game; other texts name a folder.
  std::string_view drive = c.text1.substr(0, std::min<size_t>(3, c.text1.size()));
  // Example: "d:\tools" has ':' second, so the disk holding the game is measured; "saves" is
  // mapped as a folder.
  fs::path where = drive.size() >= 2 && drive[1] == ':' ? fs::path(c.e.process.gameDirectoryNative)
                                                        : diskPath(c.e, c.text1, false);
  auto* desktop = services(c.e);
  auto bytes = where.empty() || !desktop ? std::nullopt : desktop->freeDiskBytes(where.string());
  // No services, an unmappable path or no answer stores 0; a count beyond INT64_MAX is held at
  // INT64_MAX.
  c.m.storeNumber(c.dest, static_cast<int64_t>(std::min<uint64_t>(bytes.value_or(0), INT64_MAX)));
  return done(c);
}

int8_t administrator(Call& c) {
  auto* desktop = services(c.e);
  c.m.storeNumber(c.dest, desktop && desktop->isAdministrator() ? 1 : 0);
  return done(c);
}

int8_t deleteDebugLog(Call& c) {
  c.e.debugLog.remove();
  return done(c);
}
int8_t appendDebugLog(Call& c) {
  c.e.debugLog.write(devtools::DebugLog::kFileName, true, c.text1);
  return done(c);
}

template <bool kShown>
int8_t mainWindowShown(Call& c) {
  GameWindow& main = c.e.windows[0];
  // Without a native window the request is ignored and the shown flag stays as it was.
  if (main.handle) {
    main.handle->setVisible(kShown);
    main.shown = kShown;
  }
  return done(c);
}

int8_t openWebPage(Call& c) {
  openThroughShell(c.e, c.text1, {}, false);
  return done(c);
}

int8_t openTextEntry(Call& c) {
  platform::TextEntryRequest request;
  // int1 to int4 give the entry's area, in that order.
  request.area = {static_cast<int>(c.int1), static_cast<int>(c.int2), static_cast<int>(c.int3),
                  static_cast<int>(c.int4)};
  request.text = utf8Of(c.text1);
  request.maxCharacters = kTextLimit;
  if (auto* desktop = services(c.e)) desktop->openTextEntry(request);
  return done(c);
}
int8_t closeTextEntry(Call& c) {
  if (auto* desktop = services(c.e)) desktop->closeTextEntry();
  return done(c);
}
int8_t setTextEntry(Call& c) {
  if (auto* desktop = services(c.e)) desktop->setTextEntryText(utf8Of(c.text1));
  return done(c);
}
int8_t storeTextEntry(Call& c) {
  auto* desktop = services(c.e);
  std::optional<std::string> text = desktop ? desktop->textEntryText() : std::nullopt;
  c.m.storeText(c.dest, cp932Of(text.value_or(std::string())));
  return done(c);
}
template <bool kFocused>
int8_t focusTextEntry(Call& c) {
  if (auto* desktop = services(c.e)) desktop->focusTextEntry(kFocused);
  return done(c);
}

int8_t textDialog(Call& c) {
  platform::TextDialogRequest request;
  request.caption = "編集";
  request.text = utf8Of(c.text1);
  request.maxCharacters = kTextLimit;
  auto* desktop = services(c.e);
  // The dialog is used with the mouse: the cursor shows before it opens.
  c.e.input.cursor().setVisible(true);
  c.e.input.applyCursorVisibility();
  // Only whether text was entered is stored; the text itself is fetched by sub-command 10205.
  bool entered = desktop && desktop->showTextDialog(request).has_value();
  c.m.storeNumber(c.dest, entered ? 1 : 0);
  return done(c);
}
// The text last entered with OK, as much of it as the 4,096-byte buffer holds.
int8_t lastDialogText(Call& c) {
  auto* desktop = services(c.e);
  std::string text = desktop ? cp932Of(desktop->lastEnteredText()) : std::string();
  size_t kept = 0;
  // Whole CP932 characters are kept while they fit, so a two-byte character that would cross 4,096
  // bytes is dropped with everything after it.
  while (kept < text.size() && kept + sjis::charLength(text, kept) <= kDialogTextBytes)
    kept += sjis::charLength(text, kept);
  text.resize(kept);
  c.m.storeText(c.dest, text);
  return done(c);
}

int8_t storeZero(Call& c) {
  c.m.storeNumber(c.dest, 0);
  return done(c);
}

// Games ask for the Windows folder to find system files; there is none here, so they
// get the folder's usual name, which leads nowhere on this disk.
int8_t windowsDirectory(Call& c) {
  c.m.storeText(c.dest, "c:\\windows");
  return done(c);
}

// A row count below 43 leaves zero-numbered rows at the end, which rowsAscend rejects along with
// any row out of order.
constexpr std::array<SubCommandRow, 43> kSubCommands{{
    {1, revision},
    {2, showText},
    {10, retired<10>},
    {12, resourceToFile},
    {15, textToFile},
    {21, listFolder},
    {22, tokeniseLine},
    {23, stringLengths},
    {24, listPackEntries},
    {25, saveFileDialog<0>},
    {26, saveFileDialog<1>},
    // Switches of the main loop: drawing while a window movie plays, composing after
    // a device refresh, the pause while the caption is held, the script's suspend.
    {27, forcedDrawing<true>},
    {28, forcedDrawing<false>},
    {30, retired<30>},
    {31, retired<31>},
    {32, changeDirectory},
    {33, deleteUserValueAndKey},
    {34, freeSpace},
    {36, deleteMachineValue},
    {37, deleteMachineKey},
    {38, administrator},
    {51, deleteDebugLog},
    {52, appendDebugLog},
    {80, renderSuspend<true>},
    {81, renderSuspend<false>},
    {100, mainWindowShown<false>},
    {110, mainWindowShown<true>},
    {120, openWebPage},
    {10102, openTextEntry},
    {10103, closeTextEntry},
    {10104, setTextEntry},
    {10105, storeTextEntry},
    {10201, textDialog},
    {10205, lastDialogText},
    {20005, focusTextEntry<true>},
    {20006, focusTextEntry<false>},
    {20011, captionDragPause<true>},
    {20012, captionDragPause<false>},
    {20013, suspendClocks},
    {20014, resumeClocks},
    {20021, storeZero},
    {21000, folderDialog},
    {21031, windowsDirectory},
}};

constexpr bool rowsAscend() {
  for (size_t i = 1; i < kSubCommands.size(); ++i)
    if (kSubCommands[i - 1].number >= kSubCommands[i].number) return false;
  return true;
}
static_assert(rowsAscend(), "one row per sub-command, in ascending order");

}  // namespace

int8_t systemCommand(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kSystemCommand.slot) != 0) return -1;
  const int64_t number = m.args.value(kSystemCommand.param("command"));
  auto row = std::lower_bound(
      kSubCommands.begin(), kSubCommands.end(), number,
      [](const SubCommandRow& r, int64_t n) { return static_cast<int64_t>(r.number) < n; });
  // lower_bound finds the first row not below the number; a number without an exact row, negative
  // ones included, does nothing and succeeds.
  if (row == kSubCommands.end() || row->number != number) return 0;
  const script::ArgumentBinder& a = m.args;
  // Every operand is read for every sub-command, whether it uses it or not.
  Call call{e,
            m,
            m.args.destination(kSystemCommand.param("result")),
            a.text(kSystemCommand.param("text1")),
            a.text(kSystemCommand.param("text2")),
            a.text(kSystemCommand.param("text3")),
            a.value(kSystemCommand.param("int1")),
            a.value(kSystemCommand.param("int2")),
            a.value(kSystemCommand.param("int3")),
            a.value(kSystemCommand.param("int4"))};
  return row->run(call);
}

}  // namespace vx::system_commands
