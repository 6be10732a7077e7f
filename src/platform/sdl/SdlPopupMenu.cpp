/*
 * Shows a menu table as a Dear ImGui pop-up inside an SDL window, and runs its own event and frame
 * loop until an item is chosen or the pop-up closes. runPopupMenu feeds SDL events to ImGui and
 * opens the pop-up at the given point on the first frame. On each frame it redraws the window's
 * last picture, then draws ImGui over it. drawMenuItems walks one menu and calls itself for
 * submenus. labelOf splits each raw label into display text and shortcut column.
 */
#include "platform/sdl/SdlPopupMenu.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <string>

#include "platform/sdl/SdlImGuiSession.h"

namespace vx::platform::sdl {

namespace {

// The leading "##" gives ImGui an id that shows no label; the same id opens, begins and closes the
// pop-up.
constexpr const char* kPopupId = "##vx-popup-menu";

// A menu label as the system's menus take it: "&" marks the access key (dropped here;
// "&&" is a plain "&"), and a tab puts the rest in the shortcut column.
struct Label {
  std::string text;
  std::string shortcut;
};

// Example: "&Save\tCtrl+S" gives text "Save" and shortcut "Ctrl+S", and "A && B" gives "A & B".
// Only the first tab switches columns; later tabs stay in the shortcut. A lone "&" at the end is
// dropped.
Label labelOf(const std::string& raw) {
  Label label;
  std::string* into = &label.text;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\t' && into == &label.text) {
      into = &label.shortcut;
      continue;
    }
    if (c == '&') {
      if (i + 1 < raw.size() && raw[i + 1] == '&') {
        into->push_back('&');
        ++i;
      }
      continue;
    }
    into->push_back(c);
  }
  return label;
}

}  // namespace

uint32_t drawMenuItems(const MenuTable& table, int menu, int depth) {
  const auto* items = table.menu(menu);
  // The depth cap ends the recursion when a table's submenus lead back into each other. Past
  // kMenus levels nothing is drawn and 0 is returned.
  if (!items || depth > MenuTable::kMenus) return 0;
  uint32_t chosen = 0;
  int index = 0;
  for (const MenuEntry& e : *items) {
    // Numbering the ids per item keeps items with equal labels apart in ImGui.
    ImGui::PushID(index++);
    if (e.separator) {
      ImGui::Separator();
    } else {
      const Label label = labelOf(e.text);
      if (e.submenu >= 0) {
        if (ImGui::BeginMenu(label.text.c_str(), e.enabled)) {
          // A nonzero command from a nested submenu becomes this level's answer.
          if (const uint32_t c = drawMenuItems(table, e.submenu, depth + 1)) chosen = c;
          ImGui::EndMenu();
        }
      } else if (ImGui::MenuItem(label.text.c_str(),
                                 label.shortcut.empty() ? nullptr : label.shortcut.c_str(),
                                 e.checked, e.enabled)) {
        chosen = e.command;
      }
    }
    ImGui::PopID();
  }
  return chosen;
}

uint32_t runPopupMenu(SdlWindow& window, const MenuTable& table, int menu, int x, int y) {
  ImGuiSession session(window.handle(), window.renderer());
  SDL_ShowCursor(SDL_ENABLE);
  const Uint32 id = SDL_GetWindowID(window.handle());
  uint32_t chosen = 0;
  bool opened = false;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Only window and key events are filtered by window id; every other event goes to ImGui. All
      // polled events are taken off SDL's queue here, so they never reach the engine.
      bool ours = true;
      if (event.type == SDL_WINDOWEVENT) ours = event.window.windowID == id;
      if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) ours = event.key.windowID == id;
      if (ours) ImGui_ImplSDL2_ProcessEvent(&event);
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Position and OpenPopup are set on the first frame only; after that ImGui keeps the pop-up
    // where it opened.
    if (!opened) {
      ImGui::SetNextWindowPos(ImVec2(float(x), float(y)));
      ImGui::OpenPopup(kPopupId);
      opened = true;
    }
    bool open = false;
    if (ImGui::BeginPopup(kPopupId)) {
      open = true;
      chosen = drawMenuItems(table, menu);
      if (chosen) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    ImGui::Render();
    // Each frame the window's last picture (or black) is drawn again under the ImGui output, which
    // is then rendered on top.
    window.redraw();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(window.renderer());
    // BeginPopup fails once ImGui has closed the pop-up (Escape, a click outside), and that ends
    // the loop with chosen still 0. The loop also ends when an item gave a command.
    if (!open || chosen) break;
    // The pause keeps the loop from spinning while the menu waits for input.
    SDL_Delay(10);
  }
  // One last present without ImGui wipes the menu off the picture before returning.
  window.redraw();
  SDL_RenderPresent(window.renderer());
  return chosen;
}

}  // namespace vx::platform::sdl
