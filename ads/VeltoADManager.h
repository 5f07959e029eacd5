// The house ad on the title screen: one of our other games, with its title
// and an animated picture, that opens its store page when tapped. The list
// comes from the house-ad service; games the player tapped once are never
// offered again. Nothing is asked before the third start, and from the
// fifth the ad is picked at random. The panel stays hidden until its GIF or
// MP4 is ready, and only shows while the title does (IsCanShow).
#pragma once

#include <string>
#include <vector>

#include "ads/VeltoAd.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Json.h"

namespace engine {
class GameObject;
class GifPlayer;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

class VeltoADManager : public engine::Component, public engine::SceneManager<VeltoADManager> {
 public:
  // The title screen is showing, so the panel may appear.
  static inline bool IsCanShow = true;
  // The service's request address: the house-ad service named by the build.
  static std::string defAdUrl;

  // Settings the scene may change.
  int AdVersion = 1;
  std::string gameCode = "none";
  std::string appKey;
  int ShowRunCount = 3;
  int RanomCount = 5;
  engine::GameObject* Panel = nullptr;
  engine::Text* TitleForUI = nullptr;
  engine::Image* GifTargetForUI = nullptr;

  // Back on the title: shows and resumes media that were paused.
  void ShowPlay();
  // Leaving the title: hides the panel and pauses what plays.
  void ShowStop();
  // A tap on the panel: remembers the game for good and opens its store page.
  void ButtonRun();
  // The card's close button: no ad for the rest of this start.
  void Close();
  static std::string toOS() { return "android"; }
  // Every tapped game code followed by "|".
  std::string toClickList() const;

  int RunCount() const { return m_runcount; }
  const std::vector<std::string>& AlreadyClickList() const { return m_AleadyClickList; }
  const std::vector<VeltoAd>& AdList() const { return m_AdList; }
  int NowViewAdIndex() const { return m_nowViewAdIndex; }

  // The service's answer: offers the untapped games and loads the chosen one's media.
  void OnListReceived(const engine::Json& answer);

  static void ResetForTests();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Starts loading the chosen ad's picture; false when it can not be shown.
  void LoadMedia(const VeltoAd& ad);
  void OnGifLoaded(bool loaded);
  void OnVideoPrepared();
  void ShowPanel(bool shown);

  engine::GifPlayer* Gif = nullptr;
  engine::VideoPlayer* Video = nullptr;
  int m_runcount = 0;
  std::vector<std::string> m_AleadyClickList;
  std::vector<VeltoAd> m_AdList;
  int m_nowViewAdIndex = -1;
  bool m_bPaused = false;
  bool m_bStarted = false;
};
