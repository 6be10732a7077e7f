// The licence notice names exactly the libraries the build links: every pkg-config
// module of cmake/Dependencies.cmake has a row, and no row names one that is not linked.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "base/ShiftJis.h"
#include "messages/LinkedLibraries.h"
#include "messages/MessageCatalogue.h"

namespace vx::msg {
namespace {

std::set<std::string> modulesTheBuildLinks() {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/cmake/Dependencies.cmake");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> modules;
  const std::regex check(
      R"(pkg_check_modules\(\s*\w+\s+REQUIRED\s+IMPORTED_TARGET\s+([\w.+-]+)\s*\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), check);
       it != std::sregex_iterator(); ++it)
    modules.insert((*it)[1]);
  return modules;
}

TEST(LinkedLibraries, OneRowPerLinkedModuleAndNoOther) {
  const std::set<std::string> linked = modulesTheBuildLinks();
  ASSERT_FALSE(linked.empty());
  std::set<std::string> rows;
  for (const LinkedLibrary& l : linkedLibraries()) {
    rows.insert(std::string(l.pkgConfigName));
    EXPECT_FALSE(l.licence.empty()) << l.title;
    EXPECT_FALSE(l.copyright.empty()) << l.title;
  }
  EXPECT_EQ(rows, linked);
}

TEST(LinkedLibraries, TheLicenceNoticeListsEachWithItsLicence) {
  MessageCatalogue catalogue;
  const std::string notice = sjis::toUtf8Lossy(catalogue.text(MessageCatalogue::kLicenceNotice));
  EXPECT_EQ(notice.rfind("■ライセンスについて", 0), 0u) << notice;
  for (const LinkedLibrary& l : linkedLibraries()) {
    EXPECT_NE(notice.find("【" + std::string(l.title) + "】"), std::string::npos) << l.title;
    EXPECT_NE(notice.find(std::string(l.licence)), std::string::npos) << l.title;
  }
  EXPECT_EQ(notice.find("Vorbis"), std::string::npos) << "a library that is not linked";
  // The whole notice fits the 1024-byte message buffer it is formatted into.
  EXPECT_LT(catalogue.text(MessageCatalogue::kLicenceNotice).size(), 1024u);
}

}  // namespace
}  // namespace vx::msg
