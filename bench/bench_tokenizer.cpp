// The source analyser over a 10 MB scenario-like text: tokens with comments, quotes and
// numbers, against a plain scan for delimiters over the same bytes.
// Run: tools/bench bench_tokenizer
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/GFileAnalyzeCpp.h"
#include "ratio_reporter.h"

namespace {

constexpr size_t kSourceSize = 10 * 1000 * 1000;

std::string Source() {
  static const char* const lines[] = {
      "// scene 12: the station at night\r\n",
      "label_station_%d:\r\n",
      "BgChange \"bg_station_night\", 0x10, 500\r\n",
      "VoiceName \"v_hina_0012\" Hina \"A line of dialogue, with commas.\"\r\n",
      "FlagSet f12, 3  /* counter */\r\n",
      "if f12 >= 3\r\n    Jump label_end\r\nendif\r\n",
      "CharMove 2, -1.25, 0b*--*, x-o*\r\n",
  };
  std::string source;
  // The loop stops at the first line that reaches kSourceSize, so the text can run over by part of
  // a line; the spare 128 bytes hold that without a reallocation.
  source.reserve(kSourceSize + 128);
  for (int i = 0; source.size() < kSourceSize; ++i) {
    std::string line = lines[i % 7];
    // Only the label line has a %d; it takes the line index, so labels stay distinct:
    // label_station_1, then label_station_8.
    size_t at = line.find("%d");
    if (at != std::string::npos) line.replace(at, 2, std::to_string(i));
    source += line;
  }
  return source;
}

// Allocate comes first, as the copy fills the analyser's own buffer.
void Load(GFileAnalyzeCpp& analyzer, const std::string& source) {
  analyzer.Allocate(static_cast<uint32_t>(source.size()));
  std::copy(source.begin(), source.end(), analyzer.GetBuffer());
}

void BM_DelimiterScan(benchmark::State& state) {
  std::string source = Source();
  for (auto _ : state) {
    size_t delimiters = 0;
    // Adds each comparison as 0 or 1, with no regard to quotes or comments.
    for (char c : source) delimiters += (c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t');
    benchmark::DoNotOptimize(delimiters);
  }
  state.SetBytesProcessed(static_cast<int64_t>(source.size()) * state.iterations());
}

void BM_Tokenize(benchmark::State& state) {
  std::string source = Source();
  GFileAnalyzeCpp analyzer;
  Load(analyzer, source);
  std::vector<char> token(GFileAnalyze::kTokenMax + 1);
  for (auto _ : state) {
    // The previous pass ended at the end of the text, so each pass rewinds; the load stays outside
    // the timing.
    analyzer.Seek(0);
    analyzer.SetLine(0);
    int64_t tokens = 0;
    while (analyzer.NextToken(token.data()) == 0) ++tokens;
    benchmark::DoNotOptimize(tokens);
    // Overwritten on each pass, so it reports one pass's tokens, not a sum.
    state.counters["tokens"] = static_cast<double>(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(source.size()) * state.iterations());
}

}  // namespace

BENCHMARK(BM_DelimiterScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

// The baseline's name leaves an empty suffix, which every other name matches, so BM_Tokenize is
// printed as a multiple of the scan's CPU time.
int main(int argc, char** argv) { return RunWithRatios(argc, argv, "BM_DelimiterScan"); }
