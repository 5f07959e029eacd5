/*
 * Polls the input each frame for dropped files, passes each one to the album and gathers one entry
 * per file into a single message. The text is filled in before its pop-up is shown. If at least
 * one picture was added and the game screen is not active, the album's stage list opens
 * afterwards.
 */
#include "shell/PhotoDrop.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "puzzle/GameView.h"
#include "shell/ViewController.h"
#include "stagelist/StageView.h"
#include "text/LangManager.h"

std::string PhotoDrop::MessageFor(PhotoAlbum::Outcome outcome, const std::string& fileName) {
  // This starting value also covers an outcome that no case lists.
  int32_t text = LangText::PhotoNotSaved;
  switch (outcome) {
    case PhotoAlbum::Outcome::Added: text = LangText::PhotoAdded; break;
    case PhotoAlbum::Outcome::NotAPicture: text = LangText::PhotoNotAPicture; break;
    case PhotoAlbum::Outcome::Broken: text = LangText::PhotoBroken; break;
    case PhotoAlbum::Outcome::TooLarge: text = LangText::PhotoTooLarge; break;
    case PhotoAlbum::Outcome::Duplicate: text = LangText::PhotoDuplicate; break;
    case PhotoAlbum::Outcome::Unreadable: text = LangText::PhotoUnreadable; break;
    case PhotoAlbum::Outcome::Failed: text = LangText::PhotoNotSaved; break;
  }
  // The name is wrapped in curly quotes before it is filled in, so cat.png reads “cat.png”.
  return LangManager::FillIn(LangManager::GetString(text), "\u201c" + fileName + "\u201d");
}

void PhotoDrop::Update() {
  const std::vector<std::string>& dropped = GetEngine().GetInput().DroppedFiles();
  if (!dropped.empty()) AddPhotos(dropped);
}

void PhotoDrop::AddPhotos(const std::vector<std::string>& files) {
  // Files dropped one after another while the message shows join it.
  std::string message = sMessagePopUp && sMessagePopUp->ActiveSelf() && sMessage ? sMessage->Content() : "";
  bool added = false;
  for (const std::string& file : files) {
    PhotoAlbum::Outcome outcome = PhotoAlbum::Add(file);
    // One success is enough: a later refusal in the same drop does not clear it.
    added = added || outcome == PhotoAlbum::Outcome::Added;
    // Breaks go only between entries, so two files on an empty message give two lines and one
    // break.
    if (!message.empty()) message += "\n";
    message += MessageFor(outcome, std::filesystem::path(file).filename().string());
  }
  if (sMessage) sMessage->Content(message);
  if (sMessagePopUp) sMessagePopUp->SetActive(true);
  if (!added || !sViewController) return;
  GameView* game = sViewController->sGameView;
  if (game && game->GetGameObject().ActiveSelf()) return;
  sViewController->ShowAlbum();
}
