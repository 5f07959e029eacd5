// A text inside its object's rectangle. The content may carry markup:
// <color=#rrggbbaa> (or #rrggbb) ... </color> and <b> ... </b>, nested; a
// tag without its partner, or one that does not parse, is shown as it is
// written, so a damaged text table never loses words or crashes. Font sizes
// are canvas units; pointer hits pass through texts unless asked otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  using Align = TextDraw::Align;

  Text() : Graphic(false) {}

  const std::string& Content() const { return content_; }
  void Content(std::string content);
  float FontSize() const { return fontSize_; }
  void FontSize(float size) { fontSize_ = size; }
  bool Bold() const { return bold_; }
  void Bold(bool bold);
  Align HorizontalAlign() const { return horizontal_; }
  void HorizontalAlign(Align a) { horizontal_ = a; }
  Align VerticalAlign() const { return vertical_; }
  void VerticalAlign(Align a) { vertical_ = a; }
  // The size (canvas units) a text too long for its box may shrink down to,
  // as a title on a plate of fixed width must; 0: never below its size.
  float ShrinkTo() const { return shrinkTo_; }
  void ShrinkTo(float size) { shrinkTo_ = size; }
  // Breaks lines to fit the width of the rectangle.
  bool Wrap() const { return wrap_; }
  void Wrap(bool wrap) { wrap_ = wrap; }

  // The content as runs of plain text with the colour drawn (colour times
  // state tint) unless markup says otherwise; parsed once per change.
  const std::vector<TextRun>& Runs() const;
  // The visible words without markup.
  std::string PlainText() const;

  // Splits marked-up text into runs of one colour and weight; base is the
  // style outside any tag. Adjacent pieces of the same style share a run.
  static std::vector<TextRun> ParseMarkup(std::string_view text, engine::Color base, bool bold);

 private:
  std::string content_;
  float fontSize_ = 32;
  float shrinkTo_ = 0;
  bool bold_ = false;
  Align horizontal_ = Align::Center;
  Align vertical_ = Align::Center;
  bool wrap_ = true;
  mutable std::vector<TextRun> runs_;
  mutable bool parsed_ = false;
  mutable engine::Color parsedColor_;
};

}  // namespace engine
