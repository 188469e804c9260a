#pragma once
// ListExtensions: random operations over any indexable list (anything with size() and
// operator[]: std::vector, std::deque, std::array, std::span).
//
// GetRandomElements draws `count` distinct elements without copying or shuffling the list: it
// walks the list from a random start with a random prime step that does not divide the list's
// length, so the indices it visits are all different. That is cheap, but it is not a uniformly
// random subset, only a random walk. The result is a lazy range: nothing is checked or drawn
// until it is enumerated, and every enumeration (every begin()) draws afresh, so a caller who
// needs one selection enumerates once, into a container of its own. The range refers to the
// list and to the generator; both must outlive its enumeration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"

namespace Corvane::Utils {

namespace detail {
constexpr std::array<int, 168> MakePrimesBefore1000() {
  std::array<int, 168> primes{};
  size_t found = 0;
  for (int n = 2; n < 1000; ++n) {
    bool prime = true;
    for (int d = 2; d * d <= n; ++d)
      if (n % d == 0) prime = false;
    if (prime) primes[found++] = n;
  }
  return primes;
}
}  // namespace detail

template <class List>
class RandomElements;

class ListExtensions {
 public:
  // The 168 primes below 1000, ascending: the steps of the random walk.
  static constexpr std::array<int, 168> PrimesBefore1000 = detail::MakePrimesBefore1000();
  static_assert(PrimesBefore1000.front() == 2 && PrimesBefore1000.back() == 997);

  // The generator shared by both operations, seeded from the clock on first use. Main thread
  // only.
  static Engine::Random& Rng();

  // Fisher-Yates from the end, in place, with Rng(). Lists of 0 or 1 elements draw nothing.
  template <class List>
  static void Shuffle(List& list) {
    Engine::Random& rng = Rng();
    int n = static_cast<int>(std::size(list));
    while (n > 1) {
      int k = rng.Next(n);
      --n;
      // The element at k goes to the end of the unshuffled part, the one there takes its place.
      using std::swap;
      swap(list[k], list[n]);
    }
  }

  template <class List>
  static RandomElements<List> GetRandomElements(List& list, int count) {
    return RandomElements<List>(list, count, Rng());
  }
  template <class List>
  static RandomElements<List> GetRandomElements(List& list, int count, Engine::Random& random) {
    return RandomElements<List>(list, count, random);
  }
};

// The lazy range GetRandomElements answers; see above. An input range: each begin() is a new
// draw, and an iterator yields the element at its index when dereferenced.
template <class List>
class RandomElements {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = std::remove_cvref_t<decltype(std::declval<List&>()[0])>;
    using reference = decltype(std::declval<List&>()[0]);

    Iterator() = default;
    reference operator*() const { return (*list_)[Index()]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    void operator++(int) { ++i_; }
    // Iterators compare by how far they have walked; end() has walked `count`.
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

    // The list index this step reads: (start + step * i) mod length.
    size_t Index() const { return static_cast<size_t>((start_ + step_ * i_) % length_); }

   private:
    friend class RandomElements;
    Iterator(List* list, int64_t start, int64_t step, int64_t length, int64_t i)
        : list_(list), start_(start), step_(step), length_(length), i_(i) {}

    List* list_ = nullptr;
    int64_t start_ = 0;
    int64_t step_ = 1;
    int64_t length_ = 1;
    int64_t i_ = 0;
  };

  RandomElements(List& list, int count, Engine::Random& random) : list_(&list), count_(count), random_(&random) {}

  // Starts a new draw over the list as it is now. Throws Engine::ArgumentError when the list
  // holds fewer than `count` elements.
  Iterator begin() const {
    int64_t length = static_cast<int64_t>(std::size(*list_));
    if (count_ < 0) throw Engine::ArgumentOutOfRangeError("count", "The count of elements cannot be negative.");
    if (length < count_) {
      throw Engine::ArgumentError(
          Engine::Format("Collection size({0}) is smaller than requested elements count({1}).", length, count_));
    }
    if (count_ == 0) return end();
    const auto& primes = ListExtensions::PrimesBefore1000;
    int j = random_->Next(0, static_cast<int>(primes.size()));
    while (length % primes[j] == 0) j = (j + 1) % static_cast<int>(primes.size());
    int64_t start = random_->Next(0, static_cast<int>(length));
    return Iterator(list_, start, primes[j], length, 0);
  }
  Iterator end() const { return Iterator(list_, 0, 1, 1, count_); }

  int Count() const { return count_; }

 private:
  List* list_;
  int count_;
  Engine::Random* random_;
};

}  // namespace Corvane::Utils
