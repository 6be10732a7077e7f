#include "platform/sdl/SdlInputDialog.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "platform/sdl/SdlImGuiSession.h"

namespace vx::platform::sdl {
namespace {

constexpr size_t kEntryBytes = 4096;
// Cuts a UTF-8 text to at most `characters` characters (0: no limit) and to what
// fits the entry buffer, on a character boundary.
std::string limited(const std::string& text, int characters) {
  size_t end = 0;
  int count = 0;
  while (end < text.size() && (characters <= 0 || count < characters)) {
    size_t next = end + 1;
    while (next < text.size() && (uint8_t(text[next]) & 0xC0) == 0x80) ++next;
    if (next >= kEntryBytes) break;
    end = next;
    ++count;
  }
  return text.substr(0, end);
}

}  // namespace

std::string runInputDialog(SdlWindow& window, const InputDialogRequest& request) {
  ImGuiSession session(window.handle(), window.renderer());
  std::vector<char> entry(kEntryBytes, 0);
  std::string initial = limited(request.text, request.maxCharacters);
  std::copy(initial.begin(), initial.end(), entry.begin());
  int limit = request.maxCharacters;

  SDL_ShowCursor(SDL_ENABLE);
  SDL_StartTextInput();
  bool done = false;
  bool firstFrame = true;
  constexpr int kFramesUntilTyping = 3;
  int framesShown = 0;
  while (!done) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Only the dialog's window talks to it; closing is not offered.
      const Uint32 id = SDL_GetWindowID(window.handle());
      bool ours = true;
      if (event.type == SDL_WINDOWEVENT) ours = event.window.windowID == id;
      if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) ours = event.key.windowID == id;
      if (event.type == SDL_TEXTINPUT) ours = event.text.windowID == id;
      if (ours) ImGui_ImplSDL2_ProcessEvent(&event);
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowFocus();
    const std::string title =
        (request.caption.empty() ? std::string(" ") : request.caption) + "###vx-input";
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted(request.prompt.c_str());
    if (firstFrame) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(std::max(320.0f, viewport->Size.x * 0.5f));
    if (ImGui::InputText("##entry", entry.data(), entry.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit,
                         limitCharacters, &limit))
      done = true;
    // The IME's candidate window opens under the edit line.
    ImVec2 at = ImGui::GetItemRectMin(), size = ImGui::GetItemRectSize();
    SDL_Rect imeRect{int(at.x), int(at.y), int(size.x), int(size.y)};
    SDL_SetTextInputRect(&imeRect);
    if (ImGui::Button("OK", ImVec2(96, 0))) done = true;
    if (firstFrame) ImGui::SetItemDefaultFocus();
    ImGui::End();
    ImGui::Render();

    window.redraw();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(window.renderer());
    // The focus asked for in the first frame makes the edit line active a frame or two
    // later; from then on it takes typing.
    if (++framesShown == kFramesUntilTyping) window.setDialogOpen(true);
    firstFrame = false;
    if (!done) SDL_Delay(10);
  }
  SDL_StopTextInput();
  window.setDialogOpen(false);
  return limited(std::string(entry.data()), request.maxCharacters);
}

}  // namespace vx::platform::sdl
