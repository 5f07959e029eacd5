// A line through points in world units, its width (world units) and colour
// running from the start values to the end values along its length.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  const std::vector<Vec3>& Positions() const { return positions_; }
  void Positions(std::vector<Vec3> points) { positions_ = std::move(points); }
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows or shrinks the line; new points sit at the origin.
  void PositionCount(int count) { positions_.resize(count > 0 ? static_cast<size_t>(count) : 0); }
  // Ignored when index is out of range.
  void SetPosition(int index, Vec3 point) {
    if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = point;
  }
  float StartWidth() const { return startWidth_; }
  void StartWidth(float w) { startWidth_ = w; }
  float EndWidth() const { return endWidth_; }
  void EndWidth(float w) { endWidth_ = w; }
  Color StartColor() const { return startColor_; }
  void StartColor(Color c) { startColor_ = c; }
  Color EndColor() const { return endColor_; }
  void EndColor(Color c) { endColor_ = c; }

 private:
  std::vector<Vec3> positions_;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
};

}  // namespace engine
