/*
 * Checks the random selection and the shuffle of ListExtensions. A selection is a lazy range:
 * enumerating it draws a prime step and then a start, and walks the list modulo its length, which
 * never repeats an element when step and length share no divisor. The tests use seeded generators,
 * and compare generator states to prove how many draws were made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/utils/ListExtensions.h"

using Corvane::Utils::ListExtensions;
using Corvane::Utils::RandomElements;
using Engine::Random;

namespace {

// Checked at compile time: the selection has to work with range-for and with the standard range
// algorithms.
static_assert(std::ranges::input_range<RandomElements<std::vector<int>>>);

std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

template <class Range>
std::vector<int> Collect(const Range& range) {
  std::vector<int> out;
  for (int v : range) out.push_back(v);
  return out;
}

// The step of a walk over 0..m-1 read from its first two indices.
int StepOf(const std::vector<int>& walk, int m) { return ((walk[1] - walk[0]) % m + m) % m; }

// True when the next draws of two generators agree: they are in the same state.
bool SameState(Random a, Random b) {
  // Both generators were passed by value, so these draws do not advance the caller's.
  for (int i = 0; i < 4; ++i)
    if (a.NextU32() != b.NextU32()) return false;
  return true;
}

TEST(ListExtensionsTest, TheStepsAreThePrimesBelow1000) {
  const auto& primes = ListExtensions::PrimesBefore1000;
  EXPECT_EQ(std::accumulate(primes.begin(), primes.end(), 0), 76127);  // the known sum
  EXPECT_TRUE(std::is_sorted(primes.begin(), primes.end()));
  // Counting from 0, the primes run 2, 3, 5, 7, 11.
  EXPECT_EQ(primes[4], 11);
}

TEST(ListExtensionsTest, AWalkVisitsDistinctElementsWithAConstantStepCoprimeWithTheLength) {
  // 5 is itself a prime in the table, and 10, 12 and 30 are divisible by several of the smallest
  // ones, so steps that would revisit elements early can come up.
  for (int m : {5, 10, 12, 30}) {
    std::vector<int> list = Iota(m);
    std::set<int> starts;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE("m=" + std::to_string(m) + " seed=" + std::to_string(seed));
      Random random(seed);
      std::vector<int> walk = Collect(ListExtensions::GetRandomElements(list, m, random));
      ASSERT_EQ(walk.size(), static_cast<size_t>(m));
      std::vector<int> sorted = walk;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(sorted, list) << "every element exactly once";
      // The list holds its own indices, so differences between values are steps modulo m. A prime
      // of 13 in a list of 10 shows up as 3.
      int step = StepOf(walk, m);
      ASSERT_EQ(std::gcd(step, m), 1);
      for (int i = 1; i < m; ++i) ASSERT_EQ(((walk[i] - walk[i - 1]) % m + m) % m, step);
      starts.insert(walk[0]);
    }
    // Two hundred seeds are enough for each of at most 30 starting points to turn up.
    EXPECT_EQ(starts.size(), static_cast<size_t>(m)) << "the start is random";
  }
}

TEST(ListExtensionsTest, APrimeThatDividesTheLengthIsPassedOver) {
  // Find generators whose first draw lands on 2 or on 5 (indices 0 and 2): for a list of 10
  // the walk must move on to the next prime, 3 or 7.
  bool sawTwo = false, sawFive = false;
  std::vector<int> list = Iota(10);
  for (uint64_t seed = 1; seed < 100000 && !(sawTwo && sawFive); ++seed) {
    Random probe(seed);
    // Repeats the draws the walk will make, with the same bounds and in the same order: an index
    // into the 168 primes, then a start in the list. Changing either draw in the helper breaks
    // this replay.
    int j = probe.Next(0, 168);
    if (j != 0 && j != 2) continue;
    int expectedStep = j == 0 ? 3 : 7;
    int expectedStart = probe.Next(0, 10);
    Random random(seed);
    std::vector<int> walk = Collect(ListExtensions::GetRandomElements(list, 3, random));
    std::vector<int> expected;
    // For example, index 2 is the prime 5, which divides 10, so the step becomes 7; from a start
    // of 4 the walk is 4, 1, 8.
    for (int i = 0; i < 3; ++i) expected.push_back((expectedStart + expectedStep * i) % 10);
    EXPECT_EQ(walk, expected) << "seed " << seed;
    EXPECT_TRUE(SameState(random, probe)) << "exactly two draws: the step, then the start";
    (j == 0 ? sawTwo : sawFive) = true;
  }
  // Keeps the test from passing without having met both cases.
  EXPECT_TRUE(sawTwo && sawFive);
}

TEST(ListExtensionsTest, NothingIsCheckedOrDrawnUntilEnumeratedAndEachEnumerationDrawsAfresh) {
  std::vector<int> list = {10, 20, 30};
  Random random(7);
  const Random untouched = random;
  // The range refers to the list and the generator instead of copying them, so both must outlive
  // it.
  auto tooMany = ListExtensions::GetRandomElements(list, 4, random);
  auto range = ListExtensions::GetRandomElements(list, 2, random);
  EXPECT_TRUE(SameState(random, untouched));
  try {
    (void)tooMany.begin();
    ADD_FAILURE() << "expected an argument error";
  } catch (const Engine::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Collection size(3) is smaller than requested elements count(4).");
  }

  // The list is read as it is at enumeration time: grown after the call, it is enough.
  list.push_back(40);
  EXPECT_NO_THROW(Collect(tooMany));

  std::set<std::vector<int>> selections;
  // Enumerates the same range object again and again; more than one distinct result proves that
  // the choice is not stored in it.
  for (int i = 0; i < 30; ++i) selections.insert(Collect(range));
  EXPECT_GT(selections.size(), 1u);
}

TEST(ListExtensionsTest, EdgeCountsAndLengths) {
  std::vector<int> four = {1, 2, 3, 4};
  Random random(3);
  const Random before = random;
  EXPECT_TRUE(Collect(ListExtensions::GetRandomElements(four, 0, random)).empty());
  EXPECT_TRUE(SameState(random, before)) << "a count of 0 draws nothing";

  std::vector<int> empty;
  EXPECT_TRUE(Collect(ListExtensions::GetRandomElements(empty, 0, random)).empty());
  EXPECT_THROW(Collect(ListExtensions::GetRandomElements(four, -1, random)), Engine::ArgumentOutOfRangeError);

  // A length of 1 is the smallest that can be walked, and the deque of strings shows that the
  // helper is not tied to vectors of int.
  std::deque<std::string> one = {"only"};
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Random r(seed);
    std::vector<std::string> got;
    for (const std::string& s : ListExtensions::GetRandomElements(one, 1, r)) got.push_back(s);
    ASSERT_EQ(got, std::vector<std::string>{"only"});
  }

  // The shared generator serves the overload without one.
  std::vector<int> five = Iota(5);
  EXPECT_EQ(Collect(ListExtensions::GetRandomElements(five, 5)).size(), 5u);
}

TEST(ListExtensionsTest, ShuffleReachesEveryOrderAndLeavesShortListsAndTheGeneratorAlone) {
  std::vector<int> empty;
  std::array<int, 1> single = {9};
  // A copy of the shared generator's state, to be compared after the two calls that must not draw.
  const Random before = ListExtensions::Rng();
  ListExtensions::Shuffle(empty);
  ListExtensions::Shuffle(single);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(single[0], 9);
  EXPECT_TRUE(SameState(ListExtensions::Rng(), before)) << "nothing drawn for 0 or 1 elements";

  // A shuffle that never leaves an element in place (a classic off-by-one) reaches only 2 of
  // the 6 orders of three elements.
  std::set<std::vector<int>> orders;
  // With six equally likely orders, the chance that 600 shuffles miss one of them is negligible.
  for (int i = 0; i < 600; ++i) {
    std::vector<int> v = {1, 2, 3};
    ListExtensions::Shuffle(v);
    orders.insert(v);
  }
  EXPECT_EQ(orders.size(), 6u);

  std::vector<int> many = Iota(100);
  ListExtensions::Shuffle(many);
  // Could fail by pure chance only once in 100! shuffles. Sorting afterwards shows that no element
  // was lost or doubled.
  EXPECT_NE(many, Iota(100));
  std::sort(many.begin(), many.end());
  EXPECT_EQ(many, Iota(100));
}

}  // namespace
