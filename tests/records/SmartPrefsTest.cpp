/*
 * Checks the layer that keeps each value with two companions, "_enc_check" with a SHA-1 digest and
 * "_used_key" with the index of the key that went into it, and that answers the default when they
 * do not fit together. The tests write through SmartPrefs and look at or edit the same entries in
 * the raw store. The last two watch the moments inside a write, first through a hook on every
 * change, then by killing child processes. The digests match only while kPrivateKey and kKeys are
 * the secrets that SmartPrefs uses.
 */
#include "records/SmartPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/crypto/Sha1.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/StoredChecks.h"

namespace {

class SmartPrefsTest : public testing_support::ProgressFixture {
 public:
  // The raw store under SmartPrefs, where a test can see and change entries without any check.
  engine::PlayerPrefs& Facility() { return GetEngine().Prefs(); }
};

}  // namespace

// The stored format checked from the outside: the check entry is the SHA-1 of
// "<tag>_<private key>_<key chosen>_<value text>", written out here by hand.
TEST_F(SmartPrefsTest, CheckValueIsTheSha1OfTheCheckText) {
  struct Case {
    const char* key;
    std::function<void()> write;
    // A function and not a value, since the stored type varies: a boolean is kept as an integer
    // and a long as a string.
    std::function<bool(engine::PlayerPrefs&)> plainEntryHolds;
    std::string tag, valueText;
  };
  // A float is stored as it is but hashed as thousandths: 2.5 gives "2500", and -0.0004 gives
  // -0.4, which goes down to "-1" and not to 0. For 12345.678 the thousandths are 12345678, which
  // seven digits shorten to "1.234568E+07".
  const std::vector<Case> cases = {
      {"k", [] { SmartPrefs::SetInt("k", 42); }, [](auto& p) { return p.GetInt("k", 0) == 42; }, "i", "42"},
      {"n", [] { SmartPrefs::SetInt("n", -3); }, [](auto& p) { return p.GetInt("n", 0) == -3; }, "i", "-3"},
      {"b", [] { SmartPrefs::SetBool("b", true); }, [](auto& p) { return p.GetInt("b", 0) == 1; }, "i", "1"},
      {"f", [] { SmartPrefs::SetFloat("f", 2.5f); }, [](auto& p) { return p.GetFloat("f", 0) == 2.5f; }, "f", "2500"},
      {"g", [] { SmartPrefs::SetFloat("g", -0.0004f); }, [](auto& p) { return p.GetFloat("g", 0) == -0.0004f; }, "f",
       "-1"},
      // From 10 000 on, the general format's exponent: upper-case, two digits at least.
      {"e", [] { SmartPrefs::SetFloat("e", 12345.678f); }, [](auto& p) { return p.GetFloat("e", 0) == 12345.678f; },
       "f", "1.234568E+07"},
      {"m", [] { SmartPrefs::SetFloat("m", -100000.0f); }, [](auto& p) { return p.GetFloat("m", 0) == -100000.0f; },
       "f", "-1E+08"},
      {"s", [] { SmartPrefs::SetString("s", "한글"); }, [](auto& p) { return p.GetString("s", "") == "한글"; }, "s",
       "한글"},
      {"id", [] { SmartPrefs::SetLong("id", 8589934592LL); },
       [](auto& p) { return p.GetString("id", "") == "8589934592"; }, "s", "8589934592"},
  };
  for (const Case& c : cases) {
    c.write();
    EXPECT_TRUE(c.plainEntryHolds(Facility())) << c.key;
    int index = Facility().GetInt(std::string(c.key) + "_used_key", -1);
    // These stop the test, because the index is used on kKeys below; a missing entry arrives here
    // as -1.
    ASSERT_GE(index, 0) << c.key;
    ASSERT_LE(index, 2) << c.key;
    // For SetInt("k", 42) this is "i", the private key, the drawn key and "42", joined by
    // underscores. The tag makes the digest of the number 42 differ from that of the text "42".
    std::string checkText = c.tag + "_" + kPrivateKey + "_" + kKeys[static_cast<size_t>(index)] + "_" + c.valueText;
    EXPECT_EQ(Facility().GetString(std::string(c.key) + "_enc_check", ""), engine::Sha1::HexDigest(checkText)) << c.key;
  }
}

TEST_F(SmartPrefsTest, EveryWriteDrawsItsKeyAfresh) {
  // If the three indexes are equally likely, the chance that 60 writes miss one is about 3 ×
  // (2/3)^60, less than one in a billion.
  std::set<int> used;
  for (int i = 0; i < 60; ++i) {
    SmartPrefs::SetInt("k", 42);
    used.insert(Facility().GetInt("k_used_key", -1));
    ASSERT_EQ(SmartPrefs::GetInt("k", 0), 42);
  }
  EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
}

TEST_F(SmartPrefsTest, ValuesReadBackAsWritten) {
  SmartPrefs::SetInt("i", -3);
  SmartPrefs::SetBool("b", true);
  SmartPrefs::SetString("s", "Seoul 서울");
  // This is 2 to the power of 33, so a value cut to 32 bits would read back as 0.
  SmartPrefs::SetLong("id", 8589934592LL);
  SmartPrefs::SetFloat("f", 2.5f);
  EXPECT_EQ(SmartPrefs::GetInt("i", 0), -3);
  EXPECT_TRUE(SmartPrefs::GetBool("b", false));
  EXPECT_EQ(SmartPrefs::GetInt("b", 7), 1);  // booleans are integers
  EXPECT_EQ(SmartPrefs::GetString("s", ""), "Seoul 서울");
  EXPECT_EQ(SmartPrefs::GetLong("id", 0), 8589934592LL);
  EXPECT_EQ(SmartPrefs::GetFloat("f", -1), 2.5f);
}

TEST_F(SmartPrefsTest, MissingOrOtherTypedValuesAnswerTheDefault) {
  EXPECT_TRUE(SmartPrefs::GetBool("never", true));
  EXPECT_FALSE(SmartPrefs::GetBool("never", false));
  EXPECT_EQ(SmartPrefs::GetInt("never", 9), 9);
  EXPECT_EQ(SmartPrefs::GetLong("never", -77), -77);
  EXPECT_EQ(SmartPrefs::GetString("never", "x"), "x");
  EXPECT_EQ(SmartPrefs::GetFloat("never", -1), -1);

  // A present entry of another type counts as missing: the number 5 is not turned into text, nor
  // the text "5" into a number.
  SmartPrefs::SetInt("k", 5);
  EXPECT_EQ(SmartPrefs::GetString("k", "x"), "x");
  EXPECT_EQ(SmartPrefs::GetFloat("k", -1), -1);
  SmartPrefs::SetString("s", "5");
  EXPECT_EQ(SmartPrefs::GetInt("s", 7), 7);
  // A checked text that is no number is 0, not the default.
  SmartPrefs::SetString("id", "twelve");
  // A long is stored and hashed as a string is, so the text passes its check and the default 5
  // does not apply.
  EXPECT_EQ(SmartPrefs::GetLong("id", 5), 0);
}

TEST_F(SmartPrefsTest, EditedEntriesReadAsTheDefaultUntilTheNextWrite) {
  struct Case {
    const char* name;
    std::function<void(engine::PlayerPrefs&)> edit;
  };
  const std::vector<Case> cases = {
      {"value raised", [](auto& p) { p.SetInt("k", 43); }},
      {"value retyped", [](auto& p) { p.SetString("k", "42"); }},
      {"check deleted", [](auto& p) { p.DeleteKey("k_enc_check"); }},
      {"check edited", [](auto& p) { p.SetString("k_enc_check", std::string(40, '0')); }},
      {"check in capitals",
       [](auto& p) {
         std::string check = p.GetString("k_enc_check");
         // The digest is compared with its case, so the same hex digits in capitals no longer
         // match. The cast is needed because toupper is undefined for negative characters.
         for (char& c : check) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         p.SetString("k_enc_check", check);
       }},
      {"key index out of range", [](auto& p) { p.SetInt("k_used_key", 3); }},
      {"key index changed", [](auto& p) { p.SetInt("k_used_key", (p.GetInt("k_used_key") + 1) % 3); }},
  };
  for (const Case& c : cases) {
    // Starts each case from a whole set, so that it is refused for its own edit alone.
    SmartPrefs::SetInt("k", 42);
    c.edit(Facility());
    EXPECT_EQ(SmartPrefs::GetInt("k", 0), 0) << c.name;
    // HasKey tells only that the value is there, not that a read will accept it.
    EXPECT_TRUE(SmartPrefs::HasKey("k")) << c.name;
    // A write replaces the value and both companions, so it mends the set whichever of them was
    // edited.
    SmartPrefs::SetInt("k", 43);
    EXPECT_EQ(SmartPrefs::GetInt("k", 0), 43) << c.name;
  }
}

TEST_F(SmartPrefsTest, DeleteKeyRemovesTheValueAndBothChecks) {
  SmartPrefs::SetString("k", "v");
  SmartPrefs::DeleteKey("k");
  for (const char* entry : {"k", "k_enc_check", "k_used_key"}) EXPECT_FALSE(Facility().HasKey(entry)) << entry;
  EXPECT_FALSE(SmartPrefs::HasKey("k"));
}

TEST_F(SmartPrefsTest, OtherSecretsDoNotVerify) {
  SmartPrefs::SetInt("k", 42);
  // Only the private key changes, which shows that it alone is enough to make a stored digest
  // fail.
  SmartPrefs::SetSecretsForTests("otherprivate", kKeys);
  EXPECT_EQ(SmartPrefs::GetInt("k", 0), 0);
}

// The writer thread may save at any moment, so every moment of the store
// must hold each value with its own check: a score whose check is the one
// of the score before reads back as 0.
TEST_F(SmartPrefsTest, TheWriterOnlyEverFindsWholeSets) {
  std::vector<std::string> torn;
  // The hook runs at changes to the store, so it also sees the state between the steps of one
  // write, which a look afterwards would miss.
  Facility().OnChangedForTests([&] {
    for (const std::string& key : testing_support::UncheckedValues(Facility(), kPrivateKey, kKeys)) torn.push_back(key);
  });
  SmartPrefs::SetInt("TotalScore", 980);
  // Overwriting is the harder case: the check of 980 is already there, and 990 must at no moment
  // stand beside it.
  SmartPrefs::SetInt("TotalScore", 990);
  SmartPrefs::SetBool("GameSound", true);
  SmartPrefs::SetString("CLEAR_REGION_STAGE_DATAS", "SampleRegion=3/3:1/4/3/2/0/3/0");
  SmartPrefs::SetString("CLEAR_REGION_STAGE_DATAS", "SampleRegion=3/3:1/4/3/2/0/3/1");
  SmartPrefs::SetLong("gridx", 8589934592LL);
  SmartPrefs::SetFloat("volume", 0.5f);
  SmartPrefs::SetFloat("volume", 0.75f);
  // The hook refers to the local list, so it has to go before the list does.
  Facility().OnChangedForTests({});
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(torn.empty()) << torn.size() << " torn moments, the first of " << torn.front();
  EXPECT_EQ(SmartPrefs::GetInt("TotalScore", 0), 990);
}

// Killed at any moment, with the store saved at every change it makes (so
// that kills land inside sets): every value on the disk has its own check.
TEST_F(SmartPrefsTest, AKillAtAnyMomentLeavesEveryValueWithItsCheck) {
  const std::filesystem::path file = DataDir() / "prefs.json";
  // Both the digit and the length change between writes: n = 7 gives 2 misses and seven commas.
  // The commas need not parse, since only the checks are looked at.
  auto record = [](int n) {
    return "SampleRegion=3/3:1/4/3/2/0/3/" + std::to_string(n % 5) + std::string(size_t(n % 300), ',');
  };
  // The fixed seed repeats the waiting times, though where a kill lands still depends on the
  // machine.
  std::mt19937 random(20261225);
  int sawWritten = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Fork copies only the calling thread, so the child cannot count on a writer thread and
      // saves by itself. Its loop has no end, which keeps it from running on into the parent's
      // part of the test.
      Facility().OnChangedForTests([this] { Facility().Save(); });
      for (int n = 1;; ++n) {
        SmartPrefs::SetInt("TotalScore", n * 10);
        SmartPrefs::SetString("CLEAR_REGION_STAGE_DATAS", record(n));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ::kill(child, SIGKILL);
    // A signal is not yet a death: the parent waits, so that nothing writes the file while it is
    // read, and no dead child is left behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed before its first save may leave no file. The file is not removed between
    // rounds, so an earlier child's can be checked again.
    if (!std::filesystem::exists(file)) continue;
    engine::PlayerPrefs after(file);
    std::vector<std::string> unchecked = testing_support::UncheckedValues(after, kPrivateKey, kKeys);
    ASSERT_TRUE(unchecked.empty()) << "after kill " << kill << ": " << unchecked.front() << " is torn from its check";
    sawWritten += after.HasKey("TotalScore");
  }
  // Keeps the test from passing on empty stores: more than half of the 200 kills must leave a
  // score to check.
  EXPECT_GT(sawWritten, 100);
}
