// The rows of the last ranking list the service sent, in its order.
#pragma once

#include <vector>

#include "engine/net/Json.h"
#include "web/RankerRecord.h"

class RankerList {
 public:
  std::vector<RankerRecord> DataList;

  int Count() const { return static_cast<int>(DataList.size()); }
  void Clear() { DataList.clear(); }
  // Appends a row made from one element of the answer's "rank" array.
  void Add(const engine::Json& rankdata);
};
