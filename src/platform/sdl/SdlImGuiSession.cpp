#include "platform/sdl/SdlImGuiSession.h"

#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <array>
#include <filesystem>

namespace vx::platform::sdl {

namespace {

constexpr float kFontSize = 18.0f;

// Japanese prompts need a face with kana and kanji; the IPA fonts are the ones the
// player depends on. Without them ImGui's own face shows at least the ASCII text.
constexpr std::array<const char*, 2> kFontFiles{
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
};

}  // namespace

ImGuiSession::ImGuiSession(SDL_Window* window, SDL_Renderer* renderer) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the dialog is remembered on disk
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  for (const char* file : kFontFiles) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) continue;
    if (io.Fonts->AddFontFromFileTTF(file, kFontSize, nullptr, io.Fonts->GetGlyphRangesJapanese()))
      break;
  }
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
}

ImGuiSession::~ImGuiSession() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

int limitCharacters(ImGuiInputTextCallbackData* data) {
  const int limit = *static_cast<int*>(data->UserData);
  if (limit <= 0 || data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
  int count = 0;
  for (int i = 0; i < data->BufTextLen; ++i) {
    if ((uint8_t(data->Buf[i]) & 0xC0) == 0x80) continue;
    if (++count > limit) {
      data->DeleteChars(i, data->BufTextLen - i);
      break;
    }
  }
  return 0;
}

}  // namespace vx::platform::sdl
