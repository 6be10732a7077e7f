// One Dear ImGui context over a game window for the length of a modal dialog: the
// SDL and SDL_Renderer backends, keyboard and gamepad navigation and a Japanese face.
#pragma once

#include <SDL.h>
#include <imgui.h>

namespace vx::platform::sdl {

class ImGuiSession {
 public:
  ImGuiSession(SDL_Window* window, SDL_Renderer* renderer);
  ~ImGuiSession();
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;

 private:
  ImGuiContext* context_;
};

// An InputText edit callback that drops what goes past the character limit (an int
// in UserData; 0 or below: no limit) as soon as the entry changes: typing, pasting, IME.
int limitCharacters(ImGuiInputTextCallbackData* data);

}  // namespace vx::platform::sdl
