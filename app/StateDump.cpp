/*
 * Turns the state of the running engine into one JSON value and writes it to a file as indented
 * text. Write opens the file, then calls Snapshot, which reads the engine and leaves the larger
 * members to the helpers above it. The order of the assignments in Snapshot is the order of the
 * members in the output, because ordered_json keeps insertion order. The window size is read once
 * and handed to the helpers that convert rectangles, so interface and focus share one scale.
 */
#include "app/StateDump.h"

#include <fstream>
#include <map>
#include <variant>

#include "engine/Engine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/DumpSection.h"
#include "engine/device/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkServices.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/UiQuery.h"

using nlohmann::ordered_json;

namespace {

ordered_json Sections(engine::Engine& engine) {
  ordered_json sections = ordered_json::object();
  std::map<std::string, int> seen;
  // Every section on an active object, also a disabled one: a board that
  // has stopped taking taps after a clear is still worth a look.
  for (engine::DumpSection* section : engine.GetScene().FindObjectsOfType<engine::DumpSection>()) {
    std::string name = section->DumpName();
    // The count is kept under the bare name, as it is raised before the suffix goes on. Three
    // sections called "board" become "board", "board#2" and "board#3"; without the suffix a later
    // one would replace the earlier one.
    if (int n = ++seen[name]; n > 1) name += "#" + std::to_string(n);
    ordered_json out = ordered_json::object();
    section->Dump(out);
    sections[name] = std::move(out);
  }
  return sections;
}

ordered_json Ui(const engine::Scene& scene, engine::Vec2 screen) {
  ordered_json elements = ordered_json::array();
  for (const engine::UiElement& e : engine::UiQuery::Elements(scene)) {
    ordered_json element = {{"kind", e.kind == engine::UiElement::Kind::Button ? "button" : "text"},
                            {"name", e.name},
                            {"path", e.path},
                            {"rect", engine::DumpSection::ReferenceRect(e.screenRect, screen)},
                            {"text", e.text}};
    // Texts have no such key at all, so a reader must look at the kind first.
    if (e.kind == engine::UiElement::Kind::Button) element["interactable"] = e.interactable;
    elements.push_back(std::move(element));
  }
  return elements;
}

// Where the keyboard's focus is: "world" for the board's cursor, else the
// focused element's path; its ring's rectangle and whether it shows.
ordered_json Focus(engine::FocusRing& focus, engine::Vec2 screen) {
  ordered_json out;
  out["visible"] = focus.Visible();
  const engine::GameObject* object = focus.Focused();
  // The world is asked first and wins over a focused object; with neither, the value is null. The
  // explicit wrapping gives the branches one common type.
  out["object"] = focus.OnWorld() ? ordered_json("world") : object ? ordered_json(object->Path()) : ordered_json();
  std::optional<engine::Rect> ring = focus.RingRect();
  out["rect"] = ring ? engine::DumpSection::ReferenceRect(*ring, screen) : ordered_json();
  ordered_json stops = ordered_json::array();
  for (const engine::FocusRing::Stop& stop : focus.Stops()) stops.push_back(stop.object->Path());
  out["stops"] = std::move(stops);
  return out;
}

ordered_json Device(const engine::Device& device) {
  ordered_json shared = ordered_json::array();
  for (const auto& s : device.SharedTexts())
    shared.push_back({{"subject", s.subject}, {"title", s.title}, {"text", s.text}});
  return {{"language", engine::Device::LanguageName(device.SystemLanguage())},
          {"platform", device.PlatformName()},
          {"openedUrls", device.OpenedUrls()},
          {"shared", std::move(shared)},
          {"quitRequests", device.QuitRequests()}};
}

}  // namespace

ordered_json StateDump::Snapshot(engine::Engine& engine) {
  ordered_json dump;
  dump["frame"] = engine.GetTime().FrameCount();
  dump["time"] = engine.GetTime().Now();
  engine::Vec2 screen = engine.GetPlatform().ScreenSize();
  dump["screen"] = {screen.x, screen.y};

  ordered_json screens = ordered_json::array();
  engine::Scene& scene = engine.GetScene();
  // Only roots are looked at, so an active child is not listed here. A root already being
  // destroyed is left out even while the scene still holds it.
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (scene.Root(i)->ActiveInHierarchy() && !scene.Root(i)->IsDestroying()) screens.push_back(scene.Root(i)->Name());
  dump["screens"] = std::move(screens);
  dump["ui"] = Ui(scene, screen);
  dump["focus"] = Focus(engine.Focus(), screen);
  dump["sections"] = Sections(engine);

  // Made an object up front so that an empty store gives {} and not null.
  ordered_json prefs = ordered_json::object();
  engine.Prefs().ForEach([&](const std::string& key, const engine::PlayerPrefs::Value& value) {
    // Each value keeps its own JSON type. A type added to the variant must convert to JSON, or
    // this stops compiling.
    std::visit([&](const auto& v) { prefs[key] = v; }, value);
  });
  dump["prefs"] = std::move(prefs);
  dump["device"] = Device(engine.GetDevice());
  const engine::AdOverlay& ads = engine.Sdk().Overlay();
  dump["ads"] = {{"showing", ads.ShowingSlot()}, {"banners", ads.BannerSlots()}};

  // With another audio backend the "sounds" member is missing, not empty.
  if (auto* audio = dynamic_cast<engine::NullAudioBackend*>(&engine.Audio())) {
    ordered_json sounds = ordered_json::array();
    for (const auto& play : audio->History())
      sounds.push_back({{"source", play.source}, {"clip", play.clip}, {"time", play.time}, {"loop", play.loop}});
    dump["sounds"] = std::move(sounds);
  }
  return dump;
}

bool StateDump::Write(engine::Engine& engine, const std::filesystem::path& file) {
  // An existing file is emptied here, before the snapshot is taken.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Texts from outside may hold bytes that are not UTF-8: replaced, not fatal.
  if (out) out << Snapshot(engine).dump(2, ' ', false, ordered_json::error_handler_t::replace) << "\n";
  // Catches a failed open, for which no snapshot was taken, as well as an error met while writing.
  if (!out) {
    engine::Log::Error("cannot write the dump " + file.string());
    return false;
  }
  engine::Log::Info("dump " + file.string());
  return true;
}
