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

}  // namespace vx::platform::sdl
