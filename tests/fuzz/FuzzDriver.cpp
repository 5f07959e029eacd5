// Runs a fuzz target (the libFuzzer entry point LLVMFuzzerTestOneInput)
// without libFuzzer: first every seed file of the corpus folders given, then
// a fixed number of inputs mutated from the small ones by a seeded
// generator, so a run is repeatable and fits in the test suite. Built with clang's
// -fsanitize=fuzzer instead, the same targets fuzz without end.
//
//   StageTableFuzz [--runs N] [--seed S] CORPUS_DIR...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

constexpr size_t kMaxMutatedSeed = 64 * 1024;

// Small edits of the kinds that break parsers: flipped, dropped, repeated
// and swapped bytes, separators and digits, truncation, splicing.
Input Mutate(const Input& base, const std::vector<Input>& pool, std::mt19937& rng) {
  Input out = base;
  static const uint8_t kInteresting[] = {'\n', '\r', ',', ';', '=', ':', '/', '-',  '0',  '9',  ' ',
                                         '\0', '{',  '}', '"', '<', '>', '#', 0xff, 0xc3, 0x80, 'e'};
  int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits; ++e) {
    size_t at = out.empty() ? 0 : rng() % (out.size() + 1);
    switch (rng() % 7) {
      case 0:
        if (at < out.size()) out[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (at < out.size()) out.erase(out.begin() + static_cast<long>(at));
        break;
      case 2: out.insert(out.begin() + static_cast<long>(at), kInteresting[rng() % sizeof kInteresting]); break;
      case 3:
        if (at < out.size()) out[at] = kInteresting[rng() % sizeof kInteresting];
        break;
      case 4: out.resize(at); break;
      case 5: {  // repeat a piece
        if (out.empty()) break;
        size_t from = rng() % out.size(), len = 1 + rng() % std::min<size_t>(16, out.size() - from);
        Input piece(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(from + len));
        out.insert(out.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
      case 6: {  // splice in part of another seed
        const Input& other = pool[rng() % pool.size()];
        if (other.empty()) break;
        size_t from = rng() % other.size(), len = 1 + rng() % std::min<size_t>(64, other.size() - from);
        out.insert(out.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                   other.begin() + static_cast<long>(from + len));
        break;
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  unsigned seed = 1;
  std::vector<Input> pool;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::atol(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atol(argv[++i]));
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        std::ifstream in(entry.path(), std::ios::binary);
        pool.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--seed S] CORPUS_DIR...\n", argv[0]);
      return 2;
    }
  }
  if (pool.empty()) pool.emplace_back();
  for (const Input& input : pool) LLVMFuzzerTestOneInput(input.data(), input.size());
  // Every seed runs whole; mutations start from the small ones only, so
  // that a few seeds of a megabyte do not make the suite's run take minutes.
  std::vector<Input> small;
  for (const Input& input : pool)
    if (input.size() <= kMaxMutatedSeed) small.push_back(input);
  if (small.empty()) small.emplace_back();
  std::mt19937 rng(seed);
  for (long run = 0; run < runs; ++run) {
    Input input = Mutate(small[rng() % small.size()], small, rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu seeds and %ld mutated inputs: no fault\n", pool.size(), runs);
  return 0;
}
