// A ranking answer of 100 rows, as the service sends the total ranking:
// parsed and every row read into a RankerRecord (rank, own row, masked
// name, score), as the ranking client does with each answer. The rows mix
// the kinds services send: numbers as text, booleans and integers for
// "isme", Korean and Latin names.
#include <benchmark/benchmark.h>

#include <string>

#include "web/JsonReader.h"
#include "web/RankerList.h"

namespace {

std::string RankingAnswer(int rows) {
  static const char* names[] = {"Traveller", "하은여행자", "Sol", "", "Marguerite", "Jun"};
  engine::Json rank = engine::Json::array();
  for (int i = 1; i <= rows; ++i) {
    engine::Json row;
    row["rank"] = i % 3 == 0 ? engine::Json(std::to_string(i)) : engine::Json(i);
    row["isme"] = i == 42 ? engine::Json(true) : engine::Json(0);
    row["name"] = names[i % 6];
    row["score"] = i % 4 == 0 ? engine::Json(std::to_string(900000 - i * 731)) : engine::Json(900000 - i * 731);
    rank.push_back(row);
  }
  engine::Json answer;
  answer["error"] = 0;
  answer["token"] = "0123456789abcdef0123456789abcdef";
  answer["myrank"] = 42;
  answer["rank"] = rank;
  return answer.dump();
}

void BM_RankingAnswer(benchmark::State& state) {
  std::string text = RankingAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::Json answer = JsonReader::GetJsonData(text);
    RankerList rows;
    for (const engine::Json& row : answer["rank"]) rows.Add(row);
    benchmark::DoNotOptimize(rows.DataList.data());
    benchmark::DoNotOptimize(JsonReader::ToInt(answer, "myrank"));
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_RankingAnswer)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
