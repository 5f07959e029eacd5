// Placeholder until the null backend records frames.
#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
 public:
  void BeginFrame(Color) override {}
  void Draw(const SpriteDraw&) override {}
  void Draw(const TextDraw&) override {}
  void Draw(const LineDraw&) override {}
  void Draw(const FillDraw&) override {}
  void EndFrame() override {}
};

}  // namespace engine
