/*
 * Appends a row only after Set has read it whole, so its exception leaves DataList unchanged.
 */
#include "web/RankerList.h"

void RankerList::Add(const engine::Json& rankdata) {
  RankerRecord record;
  record.Set(rankdata);
  DataList.push_back(std::move(record));
}
