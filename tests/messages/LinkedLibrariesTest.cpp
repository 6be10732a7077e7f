// The licence notice names exactly the libraries the build links: every pkg-config
// module linked by cmake/Dependencies.cmake has a row, no row names one that is not
// linked, and the notice has one section per row.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "base/ShiftJis.h"
#include "messages/LinkedLibraries.h"
#include "messages/MessageCatalogue.h"

namespace vx::msg {
namespace {

// The pkg-config modules the build links: those whose imported targets the
// dependency target `vx_deps` lists, named as pkg_check_modules asked for them (a
// module checked but not linked is not counted; a check of several modules counts
// as its first).
std::set<std::string> modulesTheBuildLinks() {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/cmake/Dependencies.cmake");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, std::string> moduleOfPrefix;
  // A check of several modules is one row, named after its first module.
  const std::regex check(
      R"(pkg_check_modules\(\s*(\w+)\s+(?:REQUIRED\s+)?(?:IMPORTED_TARGET\s+)?([\w.+-]+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), check);
       it != std::sregex_iterator(); ++it)
    moduleOfPrefix[(*it)[1]] = (*it)[2];
  std::set<std::string> modules;
  const std::regex linkList(R"(target_link_libraries\(\s*vx_deps\s+INTERFACE([^)]*)\))");
  const std::regex imported(R"(PkgConfig::(\w+))");
  for (auto list = std::sregex_iterator(text.begin(), text.end(), linkList);
       list != std::sregex_iterator(); ++list) {
    const std::string targets = (*list)[1];
    for (auto it = std::sregex_iterator(targets.begin(), targets.end(), imported);
         it != std::sregex_iterator(); ++it) {
      const auto found = moduleOfPrefix.find((*it)[1]);
      EXPECT_NE(found, moduleOfPrefix.end()) << (*it)[1] << " is linked but never checked";
      if (found != moduleOfPrefix.end()) modules.insert(found->second);
    }
  }
  return modules;
}

// The titles of the notice's sections, "【title】" each.
std::set<std::string> sectionTitles(const std::string& notice) {
  std::set<std::string> titles;
  const std::string open = "【", close = "】";
  for (size_t at = notice.find(open); at != std::string::npos; at = notice.find(open, at)) {
    at += open.size();
    const size_t end = notice.find(close, at);
    if (end == std::string::npos) break;
    titles.insert(notice.substr(at, end - at));
  }
  return titles;
}

TEST(LinkedLibraries, OneRowPerLinkedModuleAndNoOther) {
  const std::set<std::string> linked = modulesTheBuildLinks();
  // The libraries the player cannot run without are among them.
  for (const char* module : {"sdl2", "zlib", "libpng", "vorbisfile"})
    EXPECT_EQ(linked.count(module), 1u) << module;
  std::set<std::string> rows;
  for (const LinkedLibrary& l : linkedLibraries()) {
    rows.insert(std::string(l.pkgConfigName));
    EXPECT_FALSE(l.licence.empty()) << l.title;
    EXPECT_FALSE(l.copyright.empty()) << l.title;
  }
  EXPECT_EQ(rows, linked);
}

// Both notices (the catalogue's Japanese one, which the player shows, and the English
// one) have exactly one section per row, each with that row's licence.
TEST(LinkedLibraries, TheLicenceNoticeListsEachWithItsLicence) {
  MessageCatalogue catalogue;
  const std::string japanese = sjis::toUtf8Lossy(catalogue.text(MessageCatalogue::kLicenceNotice));
  EXPECT_EQ(japanese.rfind("■ライセンスについて", 0), 0u) << japanese;
  std::set<std::string> titles;
  for (const LinkedLibrary& l : linkedLibraries()) titles.insert(std::string(l.title));
  for (const std::string& notice : {japanese, licenceNotice(true)}) {
    SCOPED_TRACE(notice);
    EXPECT_EQ(sectionTitles(notice), titles);
    for (const LinkedLibrary& l : linkedLibraries()) {
      const size_t section = notice.find("【" + std::string(l.title) + "】");
      ASSERT_NE(section, std::string::npos) << l.title;
      EXPECT_EQ(notice.find(std::string(l.licence), section), section + l.title.size() + 7)
          << l.title;
    }
  }
  // The whole notice fits the 1024-byte message buffer it is formatted into.
  EXPECT_LT(catalogue.text(MessageCatalogue::kLicenceNotice).size(), 1024u);
}

}  // namespace
}  // namespace vx::msg
