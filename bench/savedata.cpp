// The saved game: encode and decode of a large record (30 vehicles with 20 body areas and 10 parts of
// each kind, 100 colour ids, 20 levels), and the atomic save beside a plain write + fsync of the same
// bytes in the same folder. Goals: encode and decode under 100 us each; the atomic save within 2.5x
// the plain write (it adds a rename and an fsync of the folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "game/savedata/SaveFormat.h"
#include "game/savedata/SaveSample.h"

namespace {

using namespace Korvane;

const Data::GameData& LargeRecord() {
  static const auto data = Data::MakeSampleGameData({30, 20, 10, 100, 20});
  return *data;
}

const std::vector<uint8_t>& LargeStream() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b;
    Data::WriteGameData(LargeRecord(), b);
    return b;
  }();
  return bytes;
}

// A scratch folder on the disk the build lives on (not a memory file system, where fsync is free).
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("KORVANE_BENCH_DIR");
    std::string pattern =
        (base ? std::string(base) : std::filesystem::current_path().string()) + "/bench-savedata-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_EncodeLarge(benchmark::State& state) {
  const Data::GameData& data = LargeRecord();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    out.clear();
    Data::WriteGameData(data, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeLarge)->Unit(benchmark::kMicrosecond);

void BM_DecodeLarge(benchmark::State& state) {
  const auto& bytes = LargeStream();
  for (auto _ : state) {
    auto read = Data::ReadGameData(bytes);
    if (!read.data) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read.data.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeLarge)->Unit(benchmark::kMicrosecond);

void BM_SaveAtomic(benchmark::State& state) {
  ScratchFolder folder;
  const std::string path = folder.Path() + "/GameData.data";
  const auto& bytes = LargeStream();
  std::string error;
  for (auto _ : state)
    if (!Platform::WriteFileAtomic(path, bytes, &error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SaveAtomic)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the save would cost without its guarantees: truncate in place, write, fsync.
void BM_SavePlainWriteFsync(benchmark::State& state) {
  ScratchFolder folder;
  const std::string path = folder.Path() + "/GameData.data";
  const auto& bytes = LargeStream();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      state.SkipWithError("plain write failed");
    if (fd >= 0) ::close(fd);
  }
}
BENCHMARK(BM_SavePlainWriteFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
