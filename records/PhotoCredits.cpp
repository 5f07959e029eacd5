/*
 * Builds a lookup from picture resource names to credits and formats a credit as one display line.
 * Load fills the map from a JSON resource first and from the player's album second. Find passes
 * its argument through the same Resources::Key conversion that made the map's keys, so both sides
 * must keep using it.
 */
#include "records/PhotoCredits.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "records/PhotoAlbum.h"
#include "records/StageData.h"

namespace {

bool Text(const nlohmann::json& entry, const char* field, std::string& out) {
  auto it = entry.find(field);
  if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

PhotoCredits PhotoCredits::Load(const engine::Resources& resources) {
  PhotoCredits credits;
  auto text = resources.LoadText(kResource);
  // With exceptions turned off, a parse failure gives a discarded value, which is not an object
  // and so reaches the error branch. An absent resource becomes an empty object and skips it.
  nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
  if (!doc.is_object()) {
    engine::Log::Error("PhotoCredits.json does not parse; no photograph is credited");
    doc = nlohmann::json::object();
  }
  for (const auto& [name, entry] : doc.items()) {
    PhotoCredit credit;
    if (!entry.is_object() || !Text(entry, "subject", credit.subject) || !Text(entry, "subjectKo", credit.subjectKo) ||
        !Text(entry, "author", credit.author) || !Text(entry, "licence", credit.licence)) {
      engine::Log::Error("PhotoCredits.json: the credit of " + name + " lacks a text; it is left out");
      continue;
    }
    credits.credits_[engine::Resources::Key(name)] = std::move(credit);
  }
  // The player's own photos are named by their files, and credit nobody.
  int stage = 0;
  // Album positions are stage numbers counted from 1, so the first photo is filed under the
  // picture name of stage 1.
  for (const PhotoAlbum::Photo& photo : PhotoAlbum::Photos())
    credits.credits_[engine::Resources::Key(StageData::PictureName(PhotoAlbum::RegionName, ++stage))] = {
        photo.name, photo.name, "", ""};
  return credits;
}

const PhotoCredit* PhotoCredits::Find(std::string_view picture) const {
  auto it = credits_.find(engine::Resources::Key(picture));
  return it == credits_.end() ? nullptr : &it->second;
}

std::string PhotoCredits::Line(const PhotoCredit& credit, bool korean) {
  if (credit.author.empty()) return korean ? credit.subjectKo : credit.subject;
  return (korean ? credit.subjectKo : credit.subject) + " · " + credit.author + " · " + credit.licence;
}
