// One check of a typed password against pw.orb's record: the time a user
// waits at the prompt, and what one guess at a copied record costs. The
// goal is under 0.3 s on a 2-core machine; run it pinned to two cores
// (taskset -c 0,1) while the machine does other work.
#include <benchmark/benchmark.h>

#include "core/password_file.h"

namespace {

orb::PasswordState stateOf(const std::string& record) {
  orb::PasswordState state;
  state.verifier = orb::decodePasswordRecord(record).verifier;
  return state;
}

void BM_CheckOfACurrentRecord(benchmark::State& bench) {
  const orb::PasswordState state = stateOf(orb::makePasswordRecord("ABCDE", "BENCH001", 'X'));
  for (auto _ : bench) benchmark::DoNotOptimize(orb::passwordMatches(state, "ABCDE"));
}
BENCHMARK(BM_CheckOfACurrentRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wrong guess at a current record also tries the earlier settings.
void BM_WrongGuessAtACurrentRecord(benchmark::State& bench) {
  const orb::PasswordState state = stateOf(orb::makePasswordRecord("ABCDE", "BENCH001", 'X'));
  for (auto _ : bench) benchmark::DoNotOptimize(orb::passwordMatches(state, "WRONG"));
}
BENCHMARK(BM_WrongGuessAtACurrentRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckOfAnEarlierRecord(benchmark::State& bench) {
  std::string salt = orb::saltWithCurrentMark("BENCH001");
  salt[7] = salt[7] == 'Z' ? 'Y' : 'Z';
  const orb::PasswordState state = stateOf(orb::makeEarlierPasswordRecord("ABCDE", salt, 'X'));
  for (auto _ : bench) benchmark::DoNotOptimize(orb::passwordMatches(state, "ABCDE"));
}
BENCHMARK(BM_CheckOfAnEarlierRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
