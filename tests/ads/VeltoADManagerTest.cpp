/*
 * Runs the title screen's house ad against a web server inside the test, from the list request to
 * the picture on the panel. A test sets the stored start counter and the list to serve, then
 * StartRun builds a new title object and runs frames in real time. Results are read from the
 * panel, the two media players, the preferences, the log and the requests the server received.
 * Preferences last from one StartRun to the next, which lets one test play several starts of the
 * game.
 */
#include "ads/VeltoADManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/FfmpegVideoPlayer.h"
#include "engine/sdk/SdlGifPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

using engine::Json;
using testing_support::LocalHttpServer;

namespace {

// A file that cannot be opened gives an empty string and no error, so missing test data would show
// up as media that fail to load.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class VeltoADManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Log::SetEcho(false);
    engine::Log::SetListener([this](engine::Log::Level, std::string_view line) {
      std::lock_guard lock(mutex);
      logged.emplace_back(line);
    });
    // The list is read when a request comes in, so a ServeList() call between two runs changes
    // what the next one gets.
    server.On("/veltod/get", [this](const LocalHttpServer::Request&) {
      std::lock_guard lock(mutex);
      return LocalHttpServer::Reply{200, list, "application/json"};
    });
    server.On("/media/ad.gif", [](const LocalHttpServer::Request&) {
      return LocalHttpServer::Reply{200, ReadFile(TestDataDir() / "gif" / "red-blue-4x4.gif"), "image/gif"};
    });
    server.On("/media/ad.mp4", [](const LocalHttpServer::Request&) {
      return LocalHttpServer::Reply{200, ReadFile(TestDataDir() / "video" / "red-green-blue.mp4"), "video/mp4"};
    });
    // The text begins with a GIF signature but holds no image, so the failure comes from decoding
    // and not from the transfer.
    server.On("/media/broken.gif", [](const LocalHttpServer::Request&) {
      return LocalHttpServer::Reply{200, "GIF89a this is not a picture", "image/gif"};
    });
    server.Start();
    VeltoADManager::defAdUrl = server.Url("/veltod/get");
  }
  void TearDown() override {
    engine::Log::SetListener({});
    engine::Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  void ServeList(const std::string& json) {
    std::lock_guard lock(mutex);
    list = json;
  }
  // The arguments are pasted into the JSON unescaped, so they must hold no quotes or backslashes.
  // Ad("lumen", m) gives the title "Play lumen" and a store page for com.example.lumen.
  static std::string Ad(const std::string& game, const std::string& media) {
    return R"({"game":")" + game + R"(","title":"Play )" + game + R"(","url":"market://details?id=com.example.)" +
           game + R"(","gif":")" + media + R"("})";
  }
  std::string Media(const std::string& name) const { return server.Url("/media/" + name); }

  // One start of the game: a fresh title object with the ad on it, as the
  // scene builds it, then frames until its answer and media had time to come.
  VeltoADManager* StartRun(double seconds = 0.6) {
    if (house) GetScene().Destroy(house);
    // A frame for the old title object to go before the new one is built.
    Frames(1);
    house = GetScene().CreateObject("HouseAd");
    house->AddComponent<engine::SdlGifPlayer>();
    house->AddComponent<engine::FfmpegVideoPlayer>();
    engine::GameObject* panel = GetScene().CreateObject("Panel", house);
    image = panel->AddComponent<engine::Image>();
    title = GetScene().CreateObject("Title", panel)->AddComponent<engine::Text>();
    // The fields below are filled in after the component is added but before the next frame runs,
    // so its first frame finds them set.
    VeltoADManager* ad = house->AddComponent<VeltoADManager>();
    ad->Panel = panel;
    ad->TitleForUI = title;
    ad->GifTargetForUI = image;
    ad->gameCode = "globelle";
    ad->appKey = "house-key";
    RealTime(seconds);
    return ad;
  }
  // Frames in real time: transfers and decoding happen off the frame.
  void RealTime(double seconds) {
    // With 0 seconds the loop normally runs no frame at all, which tests use to act before the
    // ad's first frame. Otherwise each turn moves game time by kDt, however long it really took.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      GetEngine().Frame(kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool PanelShown() const { return house->FindChild("Panel")->ActiveSelf(); }
  size_t Requests(const std::string& path) const {
    size_t n = 0;
    for (const auto& r : server.Received()) n += r.path == path;
    return n;
  }
  // Each matching request overwrites the one before, so the latest wins; with none received the
  // result is a null Json.
  Json LastListRequest() const {
    Json body;
    for (const auto& r : server.Received())
      if (r.path == "/veltod/get") body = Json::parse(r.body);
    return body;
  }
  // Lines from earlier runs stay in the list, so a text is proof for one run only if no earlier
  // run could have logged it.
  bool Logged(const std::string& part) {
    std::lock_guard lock(mutex);
    for (const std::string& line : logged)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // Guards logged and list, which the log listener and the server's handler also touch. It is not
  // recursive: do not call ServeList() or Logged() while holding it.
  std::mutex mutex;
  std::vector<std::string> logged;
  std::string list = R"({"error":0,"list":[]})";
  engine::GameObject* house = nullptr;
  engine::Image* image = nullptr;
  engine::Text* title = nullptr;
  LocalHttpServer server;
};

}  // namespace

TEST_F(VeltoADManagerTest, TheServiceIsAskedFromTheThirdStartOn) {
  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  for (int run = 1; run <= 3; ++run) {
    VeltoADManager* ad = StartRun(run < 3 ? 0.1 : 0.6);
    EXPECT_EQ(ad->RunCount(), run);
    EXPECT_EQ(GetEngine().Prefs().GetInt("veltoadcount", 0), run);
    // Received() keeps growing over the three runs, so one request after the third also means that
    // the first two sent none.
    EXPECT_EQ(Requests("/veltod/get"), run < 3 ? 0u : 1u) << "run " << run;
    EXPECT_EQ(PanelShown(), run == 3) << "run " << run;
  }
  auto request = server.Received().front();
  EXPECT_EQ(request.method, "PUT");
  // Compared as text, so the order of the members counts too. Nothing has been tapped yet, hence
  // the empty click.
  EXPECT_EQ(request.body,
            R"({"version":1,"token":"house-key","game":"globelle","nation":"English","click":"","os":"android"})");
}

TEST_F(VeltoADManagerTest, AGifAndAnMp4AdReachThePanelWithTheirTitle) {
  // A stored count of 2 makes the next start the third, the first that asks the service.
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ServeList(std::string(R"({"error":0,"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  VeltoADManager* ad = StartRun();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(title->Content(), "Play lumen");
  EXPECT_TRUE(house->GetComponent<engine::SdlGifPlayer>()->IsPlaying());
  ASSERT_NE(image->Sprite(), nullptr);
  EXPECT_EQ(image->Sprite(), house->GetComponent<engine::SdlGifPlayer>()->CurrentFrame());
  // Only the player that fits the ad's media stays enabled; the mp4 below reverses this.
  EXPECT_FALSE(house->GetComponent<engine::FfmpegVideoPlayer>()->Enabled());
  EXPECT_EQ(ad->NowViewAdIndex(), 0);

  ServeList(std::string(R"({"list":[)") + Ad("tidal", Media("ad.mp4")) + "]}");
  StartRun(1.0);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(title->Content(), "Play tidal");
  auto* video = house->GetComponent<engine::FfmpegVideoPlayer>();
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_TRUE(video->IsLooping());
  EXPECT_EQ(image->Sprite(), video->Frame());
  EXPECT_FALSE(house->GetComponent<engine::SdlGifPlayer>()->Enabled());

  // Leaving the title hides and pauses it; coming back shows it again.
  ad = VeltoADManager::Manager.Get();
  ad->ShowStop();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(video->IsPaused());
  ad->ShowPlay();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(video->IsPlaying());
}

// A title is cut to the panel's title line when the list is read: one of a
// million characters once took 1.26 GB and a frame of 3 s to lay out.
TEST_F(VeltoADManagerTest, ALongTitleIsCutWhenTheListIsRead) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  // This local hides the fixture's title, which is why the check on the panel's text goes through
  // this->title.
  const std::string title(1000000, 'T');
  ServeList(R"({"list":[{"game":"lumen","title":")" + title + R"(","url":"market://details?id=x","gif":")" +
            Media("ad.gif") + R"("}]})");
  VeltoADManager* ad = StartRun();
  ASSERT_EQ(ad->AdList().size(), 1u);
  // The ellipsis counts towards the limit, so kTitleCharacters - 1 letters stay in front of it. It
  // is one character but three bytes in UTF-8, so the string's size() is larger than the limit.
  const std::string cut = std::string(VeltoAd::kTitleCharacters - 1, 'T') + "…";
  EXPECT_EQ(ad->AdList()[0].title, cut);
  EXPECT_EQ(this->title->Content(), cut);
  EXPECT_TRUE(PanelShown());
}

TEST_F(VeltoADManagerTest, MediaThatFailOrComeFromElsewhereShowNoPanel) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  struct Case {
    std::string media;
    std::string logged;
  };
  // The rows fail at different points: decoding, a path with no handler on the server, a host that
  // is not accepted, and a kind of media that is neither gif nor mp4. The last has no log line to
  // check.
  const std::vector<Case> cases = {
      {Media("broken.gif"), "house ad: the picture did not load"},
      {Media("missing.mp4"), "house ad: the video did not load"},
      {"http://media.example.invalid/ad.gif", "not on a host this game takes house-ad media from"},
      {Media("poster.png"), ""},
  };
  for (const Case& c : cases) {
    ServeList(std::string(R"({"list":[)") + Ad("lumen", c.media) + "]}");
    StartRun(1.0);
    EXPECT_FALSE(PanelShown()) << c.media;
    // The title is set even when the media fail, which shows that the list was read and the ad
    // picked; only the panel stays hidden.
    EXPECT_EQ(title->Content(), "Play lumen") << c.media;
    if (!c.logged.empty()) {
      EXPECT_TRUE(Logged(c.logged)) << c.media;
    }
  }
  // The service answering an error, or garbage, is a log line too.
  ServeList(R"({"error":3})");
  StartRun();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Logged("house ad: error : 3"));
  ServeList(R"(not json)");
  StartRun();
  EXPECT_TRUE(Logged("house ad: invalid json"));
  // 100,000 nested lists in a member the ad never reads, 200 KB: this once
  // ended the game at every start from the third.
  ServeList(R"({"error":0,"list":[],"more":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
  StartRun();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Logged("house ad: invalid json: nested deeper than 64"));
}

TEST_F(VeltoADManagerTest, ATappedGameOpensItsStorePageAndIsNeverOfferedAgain) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  VeltoADManager* ad = StartRun();
  ASSERT_TRUE(PanelShown());
  ad->ButtonRun();
  EXPECT_FALSE(PanelShown());
  ASSERT_EQ(GetEngine().GetDevice().OpenedUrls().size(), 1u);
  EXPECT_EQ(GetEngine().GetDevice().OpenedUrls()[0], "market://details?id=com.example.lumen&fromapp=globelle");
  // veltoadclick holds how many games were tapped and veltod_0 the first of them, so after one tap
  // the values are 1 and "lumen".
  EXPECT_EQ(GetEngine().Prefs().GetInt("veltoadclick", 0), 1);
  EXPECT_EQ(GetEngine().Prefs().GetString("veltod_0", ""), "lumen");
  // Back from the map in the same run: the tapped ad stays away.
  ad->ShowStop();
  ad->ShowPlay();
  EXPECT_FALSE(PanelShown());

  // The next start tells the service, and skips the game if it comes anyway.
  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "," + Ad("tidal", Media("ad.mp4")) + "]}");
  ad = StartRun(1.0);
  // Each tapped game is sent with a bar after it, even when there is only one.
  EXPECT_EQ(LastListRequest()["click"], "lumen|");
  // The service offered two games, but the tapped one is dropped while the list is read, so tidal
  // moves up to index 0.
  ASSERT_EQ(ad->AdList().size(), 1u);
  EXPECT_EQ(ad->AdList()[0].gameCode, "tidal");
  EXPECT_TRUE(PanelShown());

  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  ad = StartRun();
  EXPECT_TRUE(ad->AdList().empty());
  EXPECT_FALSE(PanelShown());
}

TEST_F(VeltoADManagerTest, TheFirstAdIsShownUntilTheFifthStartThenOneAtRandom) {
  ServeList(std::string(R"({"list":[)") + Ad("lumen", "x.png") + "," + Ad("tidal", "y.png") + "," +
            Ad("ember", "z.png") + "]}");
  std::set<int> picked;
  for (int run = 3; run <= 14; ++run) {
    // StartRun adds one to the stored count, so run 3 needs a 2 here. Presetting it makes each
    // round independent of the one before.
    GetEngine().Prefs().SetInt("veltoadcount", run - 1);
    VeltoADManager* ad = StartRun(0.15);
    ASSERT_EQ(ad->AdList().size(), 3u) << "run " << run;
    if (run < 5)
      EXPECT_EQ(ad->NowViewAdIndex(), 0) << "run " << run;
    else
      picked.insert(ad->NowViewAdIndex());
  }
  // Starts 5 to 14 give ten picks among three ads. If all are equally likely, ten equal picks come
  // up about once in 19,683.
  EXPECT_GT(picked.size(), 1u);
}

TEST_F(VeltoADManagerTest, LeavingTheTitleBeforeTheMediaAreReadyKeepsThePanelHidden) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  // No frame has run when ShowStop() is called, so the list and the picture both arrive while the
  // title is already left.
  VeltoADManager* ad = StartRun(0);
  ad->ShowStop();
  RealTime(0.6);
  EXPECT_FALSE(PanelShown());
  // Back on the title: media that never started are not started now.
  ad->ShowPlay();
  RealTime(0.1);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(house->GetComponent<engine::SdlGifPlayer>()->IsPlaying());
}

// The card's close button hides the ad for this start only: it does not
// come back with the title, nor when media still loading get ready, and
// the game is not remembered as tapped, so a later start offers it again.
TEST_F(VeltoADManagerTest, AClosedAdStaysHiddenForThisStartOnly) {
  GetEngine().Prefs().SetInt("veltoadcount", 2);
  ServeList(std::string(R"({"list":[)") + Ad("lumen", Media("ad.gif")) + "]}");
  VeltoADManager* ad = StartRun();
  ASSERT_TRUE(PanelShown());
  ad->Close();
  EXPECT_FALSE(PanelShown());
  ad->ShowStop();
  ad->ShowPlay();
  RealTime(0.1);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(GetEngine().GetDevice().OpenedUrls().empty());
  EXPECT_EQ(ad->AlreadyClickList().size(), 0u);

  ad = StartRun(0);
  // Closed before the ad's first frame, so the choice must outlast the arrival of the list and the
  // picture.
  ad->Close();
  RealTime(0.6);
  EXPECT_FALSE(PanelShown()) << "closed while its picture was on its way";

  StartRun();
  EXPECT_TRUE(PanelShown()) << "the next start offers it again";
}
