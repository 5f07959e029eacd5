// The tamper-evident preference store over the stored-settings facility.
// A value V under key K is kept in plain form under K, beside two check
// entries: K + "_enc_check", the SHA-1 (40 lower-case hex digits) of
//   <tag> "_" privateKey "_" keys[index] "_" <value text>
// with the tag "i" (integers, booleans), "s" (texts, 64-bit integers) or "f"
// (floats), and K + "_used_key", the index (0 to 2) chosen at random for that
// write. A read whose check fails answers the caller's default: a value
// edited outside the game reads as if it had never been written. Nothing is
// logged, repaired or deleted; the next write of the key replaces all three,
// in one change of the facility, so that its writer never saves a value
// beside the check of another.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

class SmartPrefs {
 public:
  // Takes the three secret texts from the build settings the first time;
  // every read and write calls it, so use before start-up is safe.
  static void Init();

  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue);
  // Booleans are the integers 1 and 0 with the integer tag.
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultvale);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  // 64-bit integers are kept as their decimal text, which a 32-bit entry
  // could not hold.
  static void SetLong(const std::string& key, int64_t value);
  // A verified text that is not a decimal 64-bit integer answers 0.
  static int64_t GetLong(const std::string& key, int64_t defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue);
  // Whether the plain entry exists, checked or not.
  static bool HasKey(const std::string& key);
  // Deletes the plain entry and both check entries.
  static void DeleteKey(const std::string& key);

  // Writes the two check entries of a value just written.
  static void SaveEncryption(const std::string& key, std::string_view type, std::string_view value);
  // Whether the value text read from the plain entry matches its check entries.
  static bool CheckEncryption(const std::string& key, std::string_view type, std::string_view value);
  // The check of a whole text kept outside the store (a carried save), by
  // the scheme of the entries' checks with the text tag and key index.
  static std::string SealOf(std::string_view text, int index);
  // The keys of a set of entries (a carried save's) whose value does not
  // match its check entries, as a read from the store would find them, and
  // check entries without their value; a key with neither check entry is a
  // plain setting and is not named.
  static std::vector<std::string> UncheckedKeys(const engine::PlayerPrefs::Entries& entries);
  // The SHA-1 of the UTF-8 bytes of the text, as 40 lower-case hex digits.
  static std::string Crypto(std::string_view strToEncrypt);
  // Tests check the store format with secrets of their own.
  static void SetSecretsForTests(std::string privateKeyText, const std::array<std::string, 3>& keyTexts);
  // Back to the build's secrets, with keys empty until the next Init.
  static void ResetForTests();

 private:
  // The value text a float is checked over: floor(value * 1000) in the
  // general format with up to 7 significant digits ("2500" for 2.5), so that
  // the check does not hang on the last bits of the float.
  static std::string FloatValueText(float value);
  static std::string CheckText(std::string_view type, int index, std::string_view value);
  // The two check entries of a value text, under a key index drawn afresh.
  static engine::PlayerPrefs::Entries CheckEntries(const std::string& key, std::string_view type,
                                                   std::string_view value);
  // Writes the value and its two check entries as one change of the facility.
  static void Set(const std::string& key, engine::PlayerPrefs::Value value, std::string_view type,
                  std::string_view valueText);

  static std::string privateKey;
  static std::vector<std::string> keys;
};
