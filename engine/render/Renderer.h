// What the world layer's drawables share: the draw order. Lower orders draw
// first; equal orders keep hierarchy order.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SortingOrder(int order) { sortingOrder_ = order; }

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
