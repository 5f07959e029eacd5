// Who made each stage photograph and what it shows, as the content tools
// write them beside the attribution page (assets/PhotoCredits.json): most
// of the photographs' licences ask for credit where the work is shown, so
// the clear panel and the stage list's cleared cells name them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

struct PhotoCredit {
  std::string subject;    // English
  std::string subjectKo;  // Korean
  std::string author;
  std::string licence;
};

class PhotoCredits {
 public:
  static constexpr const char* kResource = "PhotoCredits";

  // Every listed credit, and the player's own photos by their file names;
  // none listed (and a log line) when the file is missing or malformed, and
  // an entry without its four texts is left out.
  static PhotoCredits Load(const engine::Resources& resources);

  // The credit of a photograph by its resource name, in any letter case; none when unlisted.
  const PhotoCredit* Find(std::string_view picture) const;
  size_t Count() const { return credits_.size(); }

  // "Statue of Liberty, New York · (WT-shared) Ypsilonatshared · Public domain",
  // the subject in Korean or English; the subject alone for a credit of no author.
  static std::string Line(const PhotoCredit& credit, bool korean);

 private:
  std::map<std::string, PhotoCredit> credits_;
};
