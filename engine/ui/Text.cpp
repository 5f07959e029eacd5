/*
 * Turns a string with bold and colour tags into runs of uniformly styled text. Parsing takes three
 * passes: Tokenize splits the string, MatchTags marks the tags that form pairs, and ParseMarkup
 * walks the tokens with a stack of styles. Tags without a partner stay in the text as ordinary
 * characters. Runs caches the result and parses again once the content, the boldness or the drawn
 * colour has changed.
 */
#include "engine/ui/Text.h"

#include <utility>

namespace engine {

namespace {

// The text is a view into the parsed string, so tokens must not outlive it; the finished runs own
// copies.
struct Token {
  enum class Kind { Plain, OpenBold, CloseBold, OpenColor, CloseColor };
  Kind kind;
  std::string_view text;  // as written, for plain text and for tags shown as text
  engine::Color color;
  bool matched = false;
};

// The tag between '<' and '>', or none (plain text) when it is not one we know.
bool ReadTag(std::string_view tag, Token& out) {
  using Kind = Token::Kind;
  if (tag == "b") {
    out.kind = Kind::OpenBold;
  } else if (tag == "/b") {
    out.kind = Kind::CloseBold;
  } else if (tag == "/color") {
    out.kind = Kind::CloseColor;
  } else if (tag.starts_with("color=#")) {
    // Position 6 keeps the '#', so "color=#ff0000" hands "#ff0000" to the colour parser. A colour
    // it rejects leaves the whole tag as plain text.
    auto color = engine::Color::FromHex(tag.substr(6));
    if (!color) return false;
    out.kind = Kind::OpenColor;
    out.color = *color;
  } else {
    return false;
  }
  return true;
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  size_t plainStart = 0;
  auto flushPlain = [&](size_t end) {
    if (end > plainStart) tokens.push_back({Token::Kind::Plain, text.substr(plainStart, end - plainStart), {}});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    size_t close = text.find('>', i);
    // Without a '>' ahead no later tag can close either, so the rest is plain.
    if (close == std::string_view::npos) break;
    Token tag{Token::Kind::Plain, text.substr(i, close - i + 1), {}};
    // Only this '<' is passed over, not the text up to '>'. In "1 < 2 <b>x</b>" the first '<'
    // reaches to the end of "<b>" and fails, yet the scan still finds "<b>" itself.
    if (!ReadTag(text.substr(i + 1, close - i - 1), tag)) continue;
    flushPlain(i);
    tokens.push_back(tag);
    i = close;
    plainStart = close + 1;
  }
  flushPlain(text.size());
  return tokens;
}

// Pairs each closing tag with the innermost open one of its kind; what stays
// unpaired is shown as written.
void MatchTags(std::vector<Token>& tokens) {
  using Kind = Token::Kind;
  // Holds pointers into the token vector, which must not grow during this pass.
  std::vector<Token*> open;
  for (Token& t : tokens) {
    if (t.kind == Kind::OpenBold || t.kind == Kind::OpenColor) {
      open.push_back(&t);
    } else if (t.kind == Kind::CloseBold || t.kind == Kind::CloseColor) {
      Kind wanted = t.kind == Kind::CloseBold ? Kind::OpenBold : Kind::OpenColor;
      // Only the innermost open tag can be closed, which keeps pairs properly nested. In "<b>", a
      // colour tag, "x", "</b>", "</color>" the colour pair matches, and both bold tags stay as
      // text.
      if (!open.empty() && open.back()->kind == wanted) {
        open.back()->matched = true;
        t.matched = true;
        open.pop_back();
      }
    }
  }
}

void Append(std::vector<TextRun>& runs, std::string_view text, engine::Color color, bool bold) {
  if (text.empty()) return;
  // Neighbours of equal style merge, so "<b>a</b><b>b</b>" gives a single run.
  if (!runs.empty() && runs.back().color == color && runs.back().bold == bold) {
    runs.back().text += text;
    return;
  }
  runs.push_back({std::string(text), color, bold});
}

}  // namespace

std::vector<TextRun> Text::ParseMarkup(std::string_view text, engine::Color base, bool bold) {
  using Kind = Token::Kind;
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  struct Style {
    engine::Color color;
    bool bold;
  };
  // The base style stays at the bottom: a matched closing tag follows its opening one, so each pop
  // has its push.
  std::vector<Style> styles = {{base, bold}};
  std::vector<TextRun> runs;
  for (const Token& t : tokens) {
    // Plain text is never marked as matched, so it takes this path along with the unpaired tags.
    if (!t.matched) {
      Append(runs, t.text, styles.back().color, styles.back().bold);
      continue;
    }
    switch (t.kind) {
      case Kind::OpenBold: styles.push_back({styles.back().color, true}); break;
      case Kind::OpenColor: {
        // The text's own alpha still applies, so fading a text fades all of it.
        engine::Color c = t.color;
        // The factor is the base alpha, not the enclosing style's, so nested colours do not fade
        // twice: at a base alpha of 0.5, an opaque colour is drawn at 0.5 at any depth.
        c.a *= base.a;
        styles.push_back({c, styles.back().bold});
        break;
      }
      case Kind::CloseBold:
      case Kind::CloseColor: styles.pop_back(); break;
      case Kind::Plain: break;
    }
  }
  return runs;
}

void Text::Content(std::string content) {
  if (content == content_) return;
  content_ = std::move(content);
  parsed_ = false;
}

void Text::Bold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  parsed_ = false;
}

const std::vector<TextRun>& Text::Runs() const {
  engine::Color color = DrawnColor();
  // The colour is compared on each read, because the colour setters do not clear the parsed flag
  // as Content and Bold do. The returned reference shows new contents after the next parse.
  if (!parsed_ || color != parsedColor_) {
    runs_ = ParseMarkup(content_, color, bold_);
    parsedColor_ = color;
    parsed_ = true;
  }
  return runs_;
}

std::string Text::PlainText() const {
  std::string out;
  // Built from the runs, so paired tags are gone while unpaired ones remain.
  for (const TextRun& run : Runs()) out += run.text;
  return out;
}

}  // namespace engine
