// The third-party libraries this build links, each with its copyright and licence:
// the one list the licence notice (message 100000, "/info") is built from. Keep it in
// step with cmake/Dependencies.cmake; a test checks every linked library has a row.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vx::msg {

struct LinkedLibrary {
  std::string_view pkgConfigName;  // the module name cmake/Dependencies.cmake asks for
  std::string_view title;
  std::string_view copyright;
  std::string_view licence;
};

std::span<const LinkedLibrary> linkedLibraries();

// The licence notice in UTF-8: a heading and one section per linked library (title,
// licence, copyright), short enough for the 1024-byte message buffer.
std::string licenceNotice(bool english);

}  // namespace vx::msg
