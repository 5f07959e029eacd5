/*
 * Checks LangManager in two layers. The table tests call its static functions on plain strings;
 * the fixture tests run an engine over small language files and follow the language from the
 * device, through a stored choice and its handlers, to the labels on a canvas. The fixtures differ
 * only in the device language, which their constructors set before Configure reads it. Restart
 * plays the part of a new process between two steps of a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/device/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "text/CustomGlobalTextScriptUI.h"
#include "text/GlobalTextScriptUI.h"
#include "text/LangManager.h"

using namespace engine;

TEST(LangManagerTableTest, ReadsLinesUpToTheFirstEmptyOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // LF, CR LF and CR each end one line. Two CRs therefore enclose an empty line, while CR LF does
  // not, and the first empty line drops everything after it. A row number in the table is a text
  // ID, so a stray empty line would cost all later texts.
  const std::vector<Case> cases = {
      {"LF", "a\nb\nc\n", {"a", "b", "c"}},
      {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
      {"CR", "a\rb\rc\r", {"a", "b", "c"}},
      {"mixed ends, no final end", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"byte-order mark skipped", "\xEF\xBB\xBFStart\nOptions\n", {"Start", "Options"}},
      {"empty line 3 ends the table", "0\n1\n2\n\n4\n5\n", {"0", "1", "2"}},
      {"CR LF then an empty CR LF line", "0\r\n1\r\n\r\n3\r\n", {"0", "1"}},
      {"two CRs are an empty line", "0\r\r2\r", {"0"}},
      {"empty", "", {}},
      {"only a mark", "\xEF\xBB\xBF", {}},
      {"starts empty", "\nlost\n", {}},
      {"backslash-n stays raw", "one\\ntwo\n", {"one\\ntwo"}},
  };
  for (const Case& c : cases) EXPECT_EQ(LangManager::ParseTable(c.bytes), c.lines) << c.name;
}

TEST(LangManagerTableTest, ResourceNamesFollowTheCode) {
  EXPECT_EQ(LangManager::ResourceName(eNATIONCODE::KO), "lang/str_ko");
  EXPECT_EQ(LangManager::ResourceName(eNATIONCODE::EN), "lang/str_en");
  EXPECT_EQ(LangManager::ResourceName(eNATIONCODE::SP), "lang/str_sp");
  EXPECT_EQ(LangManager::ResourceName(eNATIONCODE::ID), "lang/str_id");
  // Codes without a table name of their own, and the enum's marker values, share the plain name.
  for (eNATIONCODE code : {eNATIONCODE::GB, eNATIONCODE::NZ, eNATIONCODE::MAX, eNATIONCODE::eNATIONCODE_ALL,
                           eNATIONCODE::eNATIONCODE_NONE})
    EXPECT_EQ(LangManager::ResourceName(code), "lang/str") << static_cast<int>(code);
}

TEST(LangManagerTableTest, FillInReplacesEveryPlaceholder) {
  EXPECT_EQ(LangManager::FillIn("Stage {0}", "12"), "Stage 12");
  // The inserted text is not searched again; otherwise a value that itself holds "{0}" would be
  // replaced without end.
  EXPECT_EQ(LangManager::FillIn("{0} and {0}", "{0}"), "{0} and {0}");
  EXPECT_EQ(LangManager::FillIn("no slot", "x"), "no slot");
}

// Korean writes 로 after a vowel or ㄹ and 으로 after any other final consonant. Unicode lays out
// Hangul syllables from U+AC00 in groups of 28, one per final: 울 is 6840 past the start, remainder
// 8, which is ㄹ; 본 is 4344 past it, remainder 4, which is ㄴ. Names that do not end in such a
// syllable keep both forms.
TEST(LangManagerTableTest, TravelParticleFollowsTheLastSyllable) {
  const std::string question = "{0}(으)로 여행을 떠나 볼까요?";
  struct Case {
    const char* name;
    const char* filled;
  };
  const Case cases[] = {
      {"아시아", "아시아로 여행을 떠나 볼까요?"},      // ends in a vowel
      {"서울", "서울로 여행을 떠나 볼까요?"},          // ends in ㄹ
      {"일본", "일본으로 여행을 떠나 볼까요?"},        // ends in ㄴ
      {"북극", "북극으로 여행을 떠나 볼까요?"},        // ends in ㄱ
      {"힣", "힣으로 여행을 떠나 볼까요?"},            // the last syllable there is
      {"가", "가로 여행을 떠나 볼까요?"},              // the first one
      {"Europe", "Europe(으)로 여행을 떠나 볼까요?"},  // no Hangul: both forms stay
      {"", "(으)로 여행을 떠나 볼까요?"},
      {"ㄱ", "ㄱ(으)로 여행을 떠나 볼까요?"},      // a lone letter is no syllable
      {"\xEA", "\xEA(으)로 여행을 떠나 볼까요?"},  // a cut-off sequence
  };
  for (const Case& c : cases) EXPECT_EQ(LangManager::FillIn(question, c.name), c.filled) << c.name;
  // A template without the double form takes the name as it is, even a Korean one.
  EXPECT_EQ(LangManager::FillIn("Shall we start a journey to {0}?", "아시아"), "Shall we start a journey to 아시아?");
}

namespace {

// An engine over a small content tree of its own: an English and a Korean
// table (the Korean one in CR LF with a byte-order mark) and a fallback.
class LangManagerTest : public testing_support::EngineFixture {
 public:
  // Runs after the constructors, so language_ has to be set there; a test body comes too late to
  // change the device the engine starts with.
  void Configure(EngineOptions& options) override {
    assets_ = DataDir() / "assets";
    std::filesystem::create_directories(assets_ / "lang");
    // The third line holds a backslash and an n as two characters. ParseTable leaves them so, and
    // GetString returns a real line break.
    Write("lang/str_en.txt", "Tap to start\nStage {0}\nOne\\nTwo\n");
    Write("lang/str_ko.txt", "\xEF\xBB\xBF터치하여 시작하기\r\n스테이지 {0}\r\n하나\\n둘\r\n");
    Write("lang/str.txt", "Fallback\n");
    options.assets = assets_;
    auto device = std::make_unique<Device>();
    device->SystemLanguage(language_);
    options.device = std::move(device);
  }

  // The manager as a new process finds it: nothing in memory, the stored
  // settings as they are.
  LangManager& Restart() {
    // The old manager's object is destroyed first, and a frame is run so the scene can drop it
    // before the statics are reset. The preferences stay untouched, so whatever Init finds
    // afterwards comes from them or from the device.
    if (LangManager::Manager) GetScene().Destroy(&LangManager::Manager->GetGameObject());
    Frames(1);
    LangManager::ResetForTests();
    LangManager::Init();
    return *LangManager::Manager;
  }

 protected:
  Device::Language language_ = Device::Language::English;

 private:
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine opens it. Binary mode keeps the CR LF and LF ends exactly as given.
    std::ofstream(assets_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path assets_;
};

// Other is a device language without a nation code of its own.
class GermanDeviceTest : public LangManagerTest {
 public:
  GermanDeviceTest() { language_ = Device::Language::Other; }
};

// Japanese has a code but no table in this content tree, unlike Other, which has neither.
class JapaneseDeviceTest : public LangManagerTest {
 public:
  JapaneseDeviceTest() { language_ = Device::Language::Japanese; }
};

class KoreanDeviceTest : public LangManagerTest {
 public:
  KoreanDeviceTest() { language_ = Device::Language::Korean; }
};

}  // namespace

TEST_F(GermanDeviceTest, GetsEnglishAndWritesNothing) {
  LangManager::Init();
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::EN);
  EXPECT_EQ(LangManager::GetString(0), "Tap to start");
  // A stored language wins over the device's at the next start, so a default must not be stored as
  // if the player had chosen it.
  EXPECT_FALSE(GetEngine().Prefs().HasKey("lang"));
}

TEST_F(JapaneseDeviceTest, AMissingTableFallsBackToEnglishWithoutStoringIt) {
  LangManager::Init();
  // Only the texts fall back. The code remains JP, and the texts come from the English table, not
  // from str.txt, whose first line is "Fallback".
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::JP);
  EXPECT_FALSE(LangManager::Manager->CanChangeNationCode(eNATIONCODE::JP));
  EXPECT_EQ(LangManager::GetString(0), "Tap to start");
  EXPECT_FALSE(GetEngine().Prefs().HasKey("lang"));
}

TEST_F(KoreanDeviceTest, FollowsTheDeviceUntilThePlayerChooses) {
  LangManager::Init();
  EXPECT_EQ(LangManager::GetString(0), "터치하여 시작하기");
  // The Korean file has a byte-order mark and CR LF ends, so these exact matches also show that
  // neither leaks into the texts.
  EXPECT_EQ(LangManager::GetString(2), "하나\n둘");
  EXPECT_FALSE(GetEngine().Prefs().HasKey("lang"));
}

TEST_F(LangManagerTest, TextsByLineWithLineBreaksAndNothingPastTheEnd) {
  LangManager::Init();
  EXPECT_EQ(LangManager::GetString(2), "One\nTwo");
  EXPECT_EQ(LangManager::GetString(3), "");
  EXPECT_EQ(LangManager::GetString(-1), "");
}

TEST_F(LangManagerTest, DeviceLanguagesMapToCodes) {
  using L = Device::Language;
  const std::vector<std::pair<L, eNATIONCODE>> cases = {{L::Korean, eNATIONCODE::KO},
                                                        {L::Japanese, eNATIONCODE::JP},
                                                        {L::ChineseSimplified, eNATIONCODE::CN},
                                                        {L::ChineseTraditional, eNATIONCODE::TW},
                                                        {L::French, eNATIONCODE::FR},
                                                        {L::Spanish, eNATIONCODE::SP},
                                                        {L::English, eNATIONCODE::EN},
                                                        {L::Other, eNATIONCODE::EN}};
  for (auto [language, code] : cases) {
    // The device is changed in place without a new Init, so the answer must come from the device
    // as it is at the call.
    GetEngine().GetDevice().SystemLanguage(language);
    EXPECT_EQ(LangManager::GetSystemNationCode(), code) << Device::LanguageName(language);
  }
}

TEST_F(LangManagerTest, AChosenLanguageIsStoredRunsHandlersInOrderAndSurvivesARestart) {
  LangManager::Init();
  std::vector<int> calls;
  LangManager::AddLangChangeEvent([&] { calls.push_back(1); });
  LangManager::AddLangChangeEvent([&] { calls.push_back(2); });

  LangManager::Manager->ChangeNationCode(eNATIONCODE::EN);  // the current one: nothing at all
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(GetEngine().Prefs().HasKey("lang"));

  LangManager::Manager->ChangeNationCode(eNATIONCODE::KO);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  // The enum's number is stored, and KO is 0. The default of -1 tells a stored 0 from a missing
  // entry.
  EXPECT_EQ(GetEngine().Prefs().GetInt("lang", -1), 0);
  // GetString hands out the placeholder unfilled; filling it is a separate step.
  EXPECT_EQ(LangManager::GetString(1), "스테이지 {0}");

  // The device still speaks English, so Korean after the restart can only come from the stored
  // choice.
  Restart();
  EXPECT_EQ(LangManager::GetGameNationCode(), eNATIONCODE::KO);
  EXPECT_EQ(LangManager::GetString(0), "터치하여 시작하기");
}

TEST_F(LangManagerTest, ASecondInitDropsTheHandlersAndAFailingHandlerStopsTheRest) {
  std::vector<int> calls;
  LangManager::AddLangChangeEvent([&] { calls.push_back(1); });  // starts the manager itself
  ASSERT_TRUE(LangManager::Manager);
  LangManager::Init();
  LangManager::Manager->ChangeNationCode(eNATIONCODE::KO);
  // The language did change, but the handler added before the second Init was dropped with it.
  EXPECT_TRUE(calls.empty());

  LangManager::AddLangChangeEvent([&] { calls.push_back(2); });
  LangManager::AddLangChangeEvent([] { throw std::runtime_error("broken label"); });
  LangManager::AddLangChangeEvent([&] { calls.push_back(4); });
  LangManager::Manager->ChangeNationCode(eNATIONCODE::EN);
  // Handler 2 runs, the next one throws and 4 is never reached. The exception must also stay
  // inside ChangeNationCode, or it would fail the test.
  EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(LangManagerTest, LabelsFillInAndFollowTheLanguage) {
  LangManager::Init();
  GameObject* canvas = GetScene().CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  // The second argument only carries the script's type; it is null and never dereferenced.
  auto label = [&](const char* name, auto* tag) {
    GameObject* object = GetScene().CreateObject(name, canvas);
    object->AddComponent<RectTransform>();
    object->AddComponent<Text>()->Content("as built");
    using Script = std::remove_pointer_t<decltype(tag)>;
    return object->AddComponent<Script>();
  };
  auto* title = label("Title", static_cast<GlobalTextScriptUI*>(nullptr));
  title->TextID = 0;
  // Keeps its default TextID, which must leave the built text alone in every language.
  auto* none = label("NoText", static_cast<GlobalTextScriptUI*>(nullptr));
  auto* stage = label("Stage", static_cast<CustomGlobalTextScriptUI*>(nullptr));
  stage->TextID = 1;
  auto* gone = label("Gone", static_cast<GlobalTextScriptUI*>(nullptr));
  gone->TextID = 0;
  auto text = [](Component* c) { return c->GetComponent<Text>()->Content(); };

  // Before the first frame nothing is written, except by SetData.
  EXPECT_EQ(text(title), "as built");
  // SetData writes at once, so a number set before the first frame is visible without waiting for
  // one.
  stage->SetData(12);
  EXPECT_EQ(text(stage), "Stage 12");
  Frames(1);
  EXPECT_EQ(text(title), "Tap to start");
  EXPECT_EQ(text(none), "as built");
  EXPECT_EQ(text(stage), "Stage 12");

  // The label is destroyed before the language changes, so the change must get past it and still
  // reach the others.
  GetScene().Destroy(&gone->GetGameObject());
  Frames(1);
  LangManager::Manager->ChangeNationCode(eNATIONCODE::KO);
  EXPECT_EQ(text(title), "터치하여 시작하기");
  EXPECT_EQ(text(none), "as built");
  // The label remembers its 12 and fills it into the new language's template.
  EXPECT_EQ(text(stage), "스테이지 12");
}
