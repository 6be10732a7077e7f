/*
 * Runs a modal Dear ImGui form inside a game window. Each pass polls SDL, lays out the form, draws
 * the game's frame with the form on top and presents, until the text is accepted or cancelled. The
 * window is flagged as showing a dialog from the end of the first frame until the loop ends.
 */
#include "platform/sdl/SdlFormDialog.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/SdlImGuiSession.h"

namespace vx::platform::sdl {

namespace {

// Size of the edit buffer in bytes, terminating zero included.
constexpr size_t kEntryBytes = 4096;

}  // namespace

std::optional<std::string> runFormDialog(SdlWindow& window, const FormDialog& form) {
  ImGuiSession session(window.handle(), window.renderer());
  std::vector<char> entry(kEntryBytes, 0);
  // Copies at most 4,095 bytes of the pre-filled text so the buffer keeps its terminating zero.
  std::copy_n(form.text.begin(), std::min(form.text.size(), kEntryBytes - 1), entry.begin());
  int limit = form.maxCharacters;
  const Uint32 id = SDL_GetWindowID(window.handle());

  SDL_ShowCursor(SDL_ENABLE);
  SDL_StartTextInput();
  std::optional<bool> accepted;
  bool firstFrame = true;
  while (!accepted) {
    SDL_Event event;
    // Every pending event is taken off SDL's queue; keyboard, text and window events of other
    // windows are discarded, not put back.
    while (SDL_PollEvent(&event)) {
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
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoSavedSettings;
    float width = std::max(320.0f, viewport->Size.x * 0.5f);
    // With a field rectangle the form is just the edit box, unframed and unpadded at that client
    // position and at least 16 pixels wide; otherwise it is a centred window at least 320 pixels
    // or half the viewport wide.
    if (form.field) {
      ImGui::SetNextWindowPos(ImVec2(float(form.field->x), float(form.field->y)));
      flags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground;
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
      width = float(std::max(form.field->width, 16));
    } else {
      ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    ImGui::SetNextWindowFocus();
    const std::string title =
        (form.caption.empty() ? std::string(" ") : form.caption) + "###vx-form";
    ImGui::Begin(title.c_str(), nullptr, flags);
    if (!form.note.empty() && !form.field) ImGui::TextUnformatted(form.note.c_str());
    if (firstFrame) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(width);
    ImGuiInputTextFlags editFlags = ImGuiInputTextFlags_CallbackEdit;
    bool entered = false;
    if (form.multiLine) {
      ImGui::InputTextMultiline("##entry", entry.data(), entry.size(), ImVec2(width, 120),
                                editFlags, limitCharacters, &limit);
    } else {
      entered = ImGui::InputText("##entry", entry.data(), entry.size(),
                                 editFlags | ImGuiInputTextFlags_EnterReturnsTrue, limitCharacters,
                                 &limit);
    }
    ImVec2 at = ImGui::GetItemRectMin(), size = ImGui::GetItemRectSize();
    SDL_Rect imeRect{int(at.x), int(at.y), int(size.x), int(size.y)};
    SDL_SetTextInputRect(&imeRect);
    if (entered) accepted = true;
    if (!form.field) {
      if (ImGui::Button("OK", ImVec2(96, 0))) accepted = true;
      ImGui::SameLine();
      if (ImGui::Button("ｷｬﾝｾﾙ", ImVec2(96, 0))) accepted = false;
    }
    // Escape ends the dialog: with a field it accepts the text, without one it cancels.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) accepted = form.field.has_value();
    ImGui::End();
    // Pops the padding pushed for the field layout, keeping the style stack balanced.
    if (form.field) ImGui::PopStyleVar();
    ImGui::Render();
    // The game's frame is drawn first so the form appears over it.
    window.redraw();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(window.renderer());
    if (firstFrame) window.setDialogOpen(true);
    firstFrame = false;
    // About 10 ms between passes keeps the loop from spinning.
    if (!accepted) SDL_Delay(10);
  }
  SDL_StopTextInput();
  window.setDialogOpen(false);
  if (!*accepted) return std::nullopt;
  return std::string(entry.data());
}

}  // namespace vx::platform::sdl
